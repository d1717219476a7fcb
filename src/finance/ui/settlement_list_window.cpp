/*
 * Drives the payment or collection list over a SettlementService of one kind. filter_ holds the
 * last query plus a kept list of ids saved since, so refresh shows fresh rows without losing what
 * was just entered; runQuery starts a new filter and empties kept. Changes go through the service.
 * Most are followed by refresh, which reloads and reselects. Delete instead removes the single
 * grid row and recomputes the total.
 */
#include "finance/ui/settlement_list_window.h"

#include "app/data/dm1.h"
#include "app/prompter.h"
#include "app/widgets/list_window.h"
#include "print/ui/print_preview.h"

#include <QSqlQuery>

#include <memory>

namespace {

QList<RecordTableModel::Column> columns(const SettlementConfig &c)
{
    using C = RecordTableModel::Column;
    return {C{"rq", "日期"},
            C{"dh", "单号"},
            C{c.partner, c.partnerCaption},
            C{"je", c.amountCaption, RecordTableModel::Amount},
            C{"jsr", "经办人"},
            C{"bz", "备注"},
            C{"shbj", "审核"},
            C{"id", "id", RecordTableModel::Integer, false}};
}

const QString NotOpen = QStringLiteral("数据表未打开，请先查询！");

} // namespace

SettlementListWindow::SettlementListWindow(SettlementListConfig windows, QWidget *parent)
    : MoneyListFrame(SettlementConfig::of(windows.kind).listCaption, columns(SettlementConfig::of(windows.kind)),
                     SettlementConfig::of(windows.kind).legend, parent),
      windows_(std::move(windows)), service_(book(), windows_.kind)
{
    addCommands({{QStringLiteral("SB33"), QStringLiteral("反审"), [this] { unapproveClicked(); }},
                 {QStringLiteral("SB44"), QStringLiteral("新增"), [this] { addClicked(); }},
                 {QStringLiteral("SB55"), QStringLiteral("修改"), [this] { editClicked(); }},
                 {QStringLiteral("SB66"), QStringLiteral("删除"), [this] { deleteClicked(); }},
                 {QStringLiteral("SB77"), QStringLiteral("查询"), [this] { queryClicked(); }},
                 {QStringLiteral("SB88"), QStringLiteral("打印"), [this] { printClicked(); }},
                 {QStringLiteral("SB99"), QStringLiteral("导出"), [this] { exportGrid(); }}});
    addContextCommand(QStringLiteral("删除"), [this] { deleteClicked(); });
    addContextCommand(QStringLiteral("反审核"), [this] { unapproveClicked(); });
    setDoubleClick([this] { editClicked(); });
    // Negative amounts are refunds, shown in red; the model highlights rows that are not approved.
    model()->redRowsWhenNegative(QStringLiteral("je"));   // refunds
    model()->highlightNotApproved();
}

void SettlementListWindow::opened() { runQuery(SettlementFilter::day(QDate::currentDate())); }

void SettlementListWindow::runQuery(const SettlementFilter &f)
{
    filter_ = f;
    filter_.kept.clear();
    refresh(0);
}

void SettlementListWindow::refresh(qint64 selectId)
{
    display(service_.rows(filter_), selectId);
}

void SettlementListWindow::updateTotal() { setStatus({QStringLiteral("总计"), sum(QStringLiteral("je")).toPlain()}); }

qint64 SettlementListWindow::currentId() const
{
    const int row = currentRow();
    // 0 stands for no row; the callers below reach the service only after currentRow was checked.
    return row < 0 ? 0 : model()->integer(row, QStringLiteral("id"));
}

void SettlementListWindow::openEntry(const SettlementRow *row)
{
    const std::unique_ptr<SettlementEntryDialog> d = windows_.entryDialog(this);
    if (row) d->setEditing(*row);
    connect(d.get(), &SettlementEntryDialog::saved, this, [this](qint64 id) {
        // The saved id joins kept once, so the row stays listed even when it falls outside the
        // query, and refresh selects it.
        if (!filter_.kept.contains(id)) filter_.kept << id;
        refresh(id);
    });
    d->exec();
}

void SettlementListWindow::addClicked()
{
    // Loads the current filter first if the list is not open, so the refresh after a save has a
    // list to land in.
    if (!model()->isOpen()) refresh(0);
    openEntry(nullptr);
}

void SettlementListWindow::editClicked()
{
    if (!ListWindow::requireRows(model(), QStringLiteral("数据"), ListWindow::Edit)) return;
    if (currentRow() < 0) return;
    // The row is re-read from the service, which may refuse the edit; the refusal is shown and no
    // dialog opens.
    const std::variant<SettlementRow, Refusal> row = service_.forModifying(currentId());
    if (auto *r = std::get_if<Refusal>(&row)) {
        r->show();
        return;
    }
    openEntry(&std::get<SettlementRow>(row));
}

void SettlementListWindow::unapproveClicked()
{
    if (!model()->isOpen()) {
        prompt().warn(NotOpen);
        return;
    }
    if (model()->rowCount() == 0) {
        prompt().warn(QStringLiteral("没有数据可反审，请先查询！"));
        return;
    }
    if (currentRow() < 0) return;
    const qint64 id = currentId();
    // Refusals are checked before asking, so the operator is not asked to confirm an action that
    // cannot happen.
    if (const std::optional<Refusal> refused = service_.checkUnapprove(id)) {
        refused->show();
        return;
    }
    if (!prompt().confirm(QStringLiteral("确定要反审么？"))) return;
    // The refresh below runs whether or not the service refused, so the grid shows the row's flag
    // as stored.
    const std::optional<Refusal> refused = service_.unapprove(id);
    if (refused) refused->show();
    // The amount stays listed: only the flag of the row changes.
    refresh(id);
}

void SettlementListWindow::deleteClicked()
{
    if (!ListWindow::requireRows(model(), QStringLiteral("数据"), ListWindow::Delete)) return;
    const int r = currentRow();
    if (r < 0 || !ListWindow::confirmDelete(QStringLiteral("记录"))) return;
    const qint64 id = currentId();
    // The grid row is removed in place rather than by re-querying, and the total is recomputed
    // over the remaining rows.
    service_.remove(id);
    filter_.kept.removeAll(id);
    model()->removeRows(r, 1);
    updateTotal();
}

void SettlementListWindow::queryClicked()
{
    const std::unique_ptr<SettlementQueryDialog> d = windows_.queryDialog(this);
    if (d->exec() == QDialog::Accepted) runQuery(d->filter());
}

ReportData SettlementListWindow::reportData() const
{
    const SettlementConfig &c = config();
    ReportData r = report(c.printName, {"rq", "dh", c.partner, "je", "jsr"});
    // Captions 2 and 3 are the partner and amount columns, matching the order of the field list
    // above.
    r.caption(2, c.partnerCaption).caption(3, c.amountCaption);
    // The total printed is the text of status panel 1, the figure updateTotal last put there.
    r.total(QStringLiteral("je"), statusText(1));
    return r;
}

void SettlementListWindow::printClicked()
{
    if (!ListWindow::requireOpen(model())) return;
    previewReport(QStringLiteral("TFdyfkfx1"), reportData(), this);
}
