/*
 * Shows the combined purchase, sales, stock and money statistics for an optional date range. The
 * constructor builds one read-only box per figure and files each under its field name in figures_.
 * computeClick fills the boxes from CombinedStatistics::compute. printClick prints whatever the
 * boxes show at that moment and does not recompute, so before the first computation every figure
 * prints as "0". Both take the range from dates_, so the period line matches the range only if the
 * dates have not been changed since computing.
 */
#include "finance/ui/tfsztj1.h"

#include "app/data/dm1.h"
#include "app/prompter.h"
#include "app/widgets/key_flow.h"
#include "app/widgets/button_row.h"
#include "finance/combined_statistics.h"
#include "master/company_info.h"
#include "print/ui/print_preview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFsztj1::TFsztj1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFsztj1"));
    setWindowTitle(QStringLiteral("进销存财综合统计表"));

    dates_ = DateRange::make(this, QStringLiteral("日期范围"));
    auto *top = new QHBoxLayout;
    top->addLayout(dates_.layout(QStringLiteral("至")));
    // The button ids BB1 to BB3 are the keys used for the connections just below.
    const auto b = ButtonRow::add(this, top, {{"BB1", "统计"}, {"BB2", "打印"}, {"BB3", "关闭"}});
    connect(b["BB1"], &QPushButton::clicked, this, &TFsztj1::computeClick);
    connect(b["BB2"], &QPushButton::clicked, this, &TFsztj1::printClick);
    QPushButton *close = b["BB3"];
    connect(close, &QPushButton::clicked, this, [this] { KeyFlow::closeWindow(this); });

    // The figures in their rows: purchases, sales, stock changes, stock, payables, owed,
    // receivables, owed, money.
    const QList<QList<std::pair<const char *, const char *>>> rows = {
        {{"cgsl", "采购数量:"}, {"cgje", "采购金额:"}}, {{"xssl", "销售数量:"}, {"xsje", "销售金额:"}},
        {{"rksl", "异动数量:"}, {"rkje", "异动金额:"}}, {{"kcsl", "库存数量:"}, {"kcje", "库存金额:"}},
        {{"yf", "应付金额:"}, {"sf", "实付金额:"}},     {{"qk1", "欠款金额:"}},
        {{"ys", "应收金额:"}, {"ss", "实收金额:"}},     {{"qk2", "欠款金额:"}},
        {{"fk", "营业付款:"}, {"sk", "营业收款:"}},     {{"sz", "其他收支:"}}};
    auto *grid = new QGridLayout;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            // Each figure starts as "0", is read-only and takes no focus. Its label goes in column
            // c*2 and its box in c*2+1: cgje, the second figure of row 0, has its label in column
            // 2 and its box in column 3.
            auto *e = new QLineEdit(QStringLiteral("0"), this);
            e->setObjectName(QString::fromLatin1(rows[r][c].first));
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            // Keyed by object name, which is the field name, so the lookups in figure and
            // computeClick use the same keys.
            figures_.insert(e->objectName(), e);
            grid->addWidget(new QLabel(QString::fromUtf8(rows[r][c].second), this), r, c * 2);
            grid->addWidget(e, r, c * 2 + 1);
        }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addStretch();
    resize(620, 440);
    KeyFlow::enterMovesFocus(this, nullptr);
    KeyFlow::escCloses(this, close);
}

QString TFsztj1::figure(const QString &field) const
{
    // An unknown field yields an empty string.
    QLineEdit *e = figures_.value(field);
    return e ? e->text() : QString();
}

void TFsztj1::computeClick()
{
    const auto values = CombinedStatistics::compute(book(), {dates_.checked(), dates_.fromText(), dates_.toText()});
    // Every key that compute returns is looked up in figures_, so its keys must match the field
    // names set in the grid above.
    for (auto it = values.cbegin(); it != values.cend(); ++it) figures_.value(it.key())->setText(it.value().toPlain());
    prompt().info(QStringLiteral("统计完毕！"));
}

void TFsztj1::printClick()
{
    // The figures as they stand on screen, under the period line the date box shows now.
    ReportData report;
    report.title = company::printHeading(book()) + QStringLiteral("进销存财综合统计表");
    report.text(QStringLiteral("period"),
                CombinedStatistics::periodLine({dates_.checked(), dates_.fromText(), dates_.toText()}));
    // Fields from CombinedStatistics::fields that have no box in the grid print as empty text.
    for (const QString &f : CombinedStatistics::fields()) report.text(f, figure(f));
    previewReport(QStringLiteral("TFdysztj1"), report, this);
}
