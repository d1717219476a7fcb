/*
 * Lists the documents that still owe money, on the payables or the receivables side chosen by
 * windows.side. The constructor wires four toolbar commands and the double-click action. opened()
 * runs an empty filter, and the query dialog replaces it with its own filter. rowsComplete writes
 * the sum of the qk column into the status line, and reportData reuses that status text as the
 * printed total. Viewing opens the current document in a viewer together with the numbers of all
 * listed documents.
 */
#include "finance/ui/payables_list_window.h"

#include "app/data/dm1.h"
#include "app/prompter.h"
#include "app/widgets/list_window.h"
#include "finance/ui/document_viewers.h"
#include "print/ui/print_preview.h"

#include <QSqlQuery>

#include <memory>

namespace {

// The partner, payable and paid columns take their names and captions from the side's
// configuration, so one column list serves both sides.
QList<RecordTableModel::Column> columns(const SettlementConfig &c)
{
    using C = RecordTableModel::Column;
    return {C{"rq", "日期"},
            C{"dh", "单号"},
            C{c.partner, c.partnerCaption},
            C{c.payable, c.payableCaption, RecordTableModel::Amount},
            C{c.paid, c.paidCaption, RecordTableModel::Amount},
            C{"qk", "欠款", RecordTableModel::Amount},
            C{"jsr", "经办人"},
            C{"bz", "备注"},
            C{"id", "id", RecordTableModel::Integer, false}};
}

} // namespace

PayablesListWindow::PayablesListWindow(PayablesListConfig windows, QWidget *parent)
    : MoneyListFrame(PayablesTexts::of(windows.side).caption, columns(SettlementConfig::of(windows.side)),
                     PayablesTexts::of(windows.side).legend, parent),
      windows_(std::move(windows)), book_(book(), windows_.side), texts_(PayablesTexts::of(windows_.side))
{
    addCommands({{QStringLiteral("SB66"), QStringLiteral("查单"), [this] { viewClicked(); }},
                 {QStringLiteral("SB77"), QStringLiteral("查询"), [this] { queryClicked(); }},
                 {QStringLiteral("SB88"), QStringLiteral("打印"), [this] { printClicked(); }},
                 {QStringLiteral("SB99"), QStringLiteral("导出"), [this] { exportGrid(); }}});
    setDoubleClick([this] { viewClicked(); });
    model()->redRowsWhenNegative(QStringLiteral("qk"));   // money owed back
}

// An empty filter leaves out the typed texts and the direction condition, so the list shows every
// approved document with a non-zero debt.
void PayablesListWindow::opened() { runQuery({}); }

void PayablesListWindow::runQuery(const PayablesFilter &f)
{
    display(book_.rows(f));
}

void PayablesListWindow::rowsComplete()
{
    setStatus({QStringLiteral("总计"), sum(QStringLiteral("qk")).toPlain(), QStringLiteral("默认显示全部数据")});
}

void PayablesListWindow::viewClicked()
{
    if (!ListWindow::requireOpen(model())) return;
    const int row = currentRow();
    // With no rows or no current row there is nothing to open, so a warning is shown instead.
    if (model()->rowCount() == 0 || row < 0) {
        prompt().warn(texts_.nothingToView);
        return;
    }
    QStringList listed;
    // Every listed number is passed to the viewer along with the current one, listed[row], so the
    // viewer can reach the other listed documents.
    for (int r = 0; r < model()->rowCount(); ++r) listed << model()->text(r, QStringLiteral("dh"));
    DocumentViewers::open(config().documents, listed[row], listed);
}

void PayablesListWindow::queryClicked()
{
    // The dialog is owned by the unique_ptr and is destroyed when this method returns, after its
    // filter has been read.
    const std::unique_ptr<PayablesQueryDialog> d = windows_.queryDialog(this);
    if (d->exec() == QDialog::Accepted) runQuery(d->filter());
}

ReportData PayablesListWindow::reportData() const
{
    const SettlementConfig &c = config();
    ReportData r = report(texts_.printName, {"rq", "dh", c.partner, c.payable, c.paid, "qk"});
    // Indexes 2 to 4 are the partner, payable and paid columns of the field list above, and they
    // take the side's captions.
    r.caption(2, c.partnerCaption).caption(3, c.payableCaption).caption(4, c.paidCaption);
    // Status text 1 is the qk sum that rowsComplete set, so the printed total matches the one on
    // screen.
    r.total(QStringLiteral("qk"), statusText(1));
    return r;
}

void PayablesListWindow::printClicked()
{
    // Printing is guarded in the same way as viewing: nothing happens unless the model is open.
    if (!ListWindow::requireOpen(model())) return;
    previewReport(QStringLiteral("TFdyyffx1"), reportData(), this);
}
