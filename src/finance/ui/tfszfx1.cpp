/*
 * Keeps the other income and expense list: a filter chosen in TFcxszfx1 (or today's date on
 * opening) is stored in filter_ and re-read from the book on every refresh, the grid shows expense
 * rows in red, and the status bar carries income, expense and balance totals. Adding and modifying
 * go through the modal TFtjszfx1 dialog; every id it reports as saved is collected in
 * filter_.kept, which travels with the filter into each re-query, is emptied by runQuery and is
 * pruned by deleteClicked.
 */
#include "finance/ui/tfszfx1.h"

#include "app/data/dm1.h"
#include "app/prompter.h"
#include "app/widgets/list_window.h"
#include "finance/ui/tfcxszfx1.h"
#include "finance/ui/tftjszfx1.h"
#include "print/ui/print_preview.h"

#include <QSqlQuery>

namespace {

// Shared by export, print and requireRows, so all three warn the same way while no query has
// filled the grid.
const QString NotOpen = QStringLiteral("收支表未打开，请先查询！");

// The id column comes last with a false flag; editClicked and deleteClicked read each row's key
// from it.
QList<RecordTableModel::Column> columns()
{
    using C = RecordTableModel::Column;
    return {C{"rq", "日期"},
            C{"lb", "类别"},
            C{"xm", "项目"},
            C{"se", "收入额", RecordTableModel::Amount},
            C{"ze", "支出额", RecordTableModel::Amount},
            C{"jsr", "经办人"},
            C{"bz", "备注"},
            C{"id", "id", RecordTableModel::Integer, false}};
}

} // namespace

TFszfx1::TFszfx1(QWidget *parent) : MoneyListFrame(QStringLiteral("其他收支明细表"), columns(), QStringLiteral("支出费用"), parent)
{
    setObjectName(QStringLiteral("TFszfx1"));
    // The export command passes NotOpen as the warning to show when the grid has not been filled.
    addCommands({{QStringLiteral("SB44"), QStringLiteral("新增"), [this] { addClicked(); }},
                 {QStringLiteral("SB55"), QStringLiteral("修改"), [this] { editClicked(); }},
                 {QStringLiteral("SB66"), QStringLiteral("删除"), [this] { deleteClicked(); }},
                 {QStringLiteral("SB77"), QStringLiteral("查询"), [this] { queryClicked(); }},
                 {QStringLiteral("SB88"), QStringLiteral("打印"), [this] { printClicked(); }},
                 {QStringLiteral("SB99"), QStringLiteral("导出"), [this] { exportGrid(NotOpen); }}});
    addContextCommand(QStringLiteral("删除"), [this] { deleteClicked(); });
    setDoubleClick([this] { editClicked(); });
    RecordTableModel *m = model();
    const int ze = m->columnOf(QStringLiteral("ze"));
    // The ze column index is looked up once. A row turns red only when its expense is above zero:
    // ze 12.50 is red, ze 0 keeps the default colour.
    m->setRowForeground([m, ze](int row) -> std::optional<QColor> {
        if (m->decimal(row, ze) > Decimal()) return QColor(Qt::red);
        return std::nullopt;
    });
}

void TFszfx1::opened() { runQuery(IncomeExpenseFilter::day(QDate::currentDate())); }

// Clearing kept means entries saved under an earlier query are not carried into the new one.
void TFszfx1::runQuery(const IncomeExpenseFilter &f)
{
    filter_ = f;
    filter_.kept.clear();
    refresh(0);
}

void TFszfx1::refresh(qint64 selectId)
{
    // Every refresh rebuilds all rows from the book. selectId is 0 from runQuery and addClicked,
    // and the just-saved id from openEntry.
    display(IncomeExpenseBook(book()).rows(filter_), selectId);
}

void TFszfx1::updateTotals()
{
    // The balance is income minus expense: se 100.00 and ze 30.00 give 70.00. reportData reads
    // positions 1 and 2 of this status list, so their order must stay.
    const Decimal income = sum(QStringLiteral("se")), expense = sum(QStringLiteral("ze"));
    setStatus({QStringLiteral("总计"), income.toPlain(), expense.toPlain(), (income - expense).toPlain()});
}

bool TFszfx1::requireRows(const QString &action)
{
    // The not-open check comes first, so an unqueried grid gets NotOpen rather than the empty-list
    // message.
    if (!model()->isOpen()) {
        prompt().warn(NotOpen);
        return false;
    }
    if (model()->rowCount() == 0 || currentRow() < 0) {
        prompt().warn(QStringLiteral("没有收支可%1！").arg(action));
        return false;
    }
    return true;
}

void TFszfx1::openEntry(qint64 id)
{
    // The dialog lives on the stack and runs modally, so it is gone when openEntry returns.
    TFtjszfx1 d(this);
    if (id != 0) {
        // The book may refuse to hand out an entry for modifying. Its refusal is shown and no
        // dialog opens.
        const std::variant<IncomeExpenseEntry, Refusal> e = IncomeExpenseBook(book()).forModifying(id);
        if (auto *r = std::get_if<Refusal>(&e)) {
            r->show();
            return;
        }
        d.setEditing(id, std::get<IncomeExpenseEntry>(e));
    }
    // In add mode the dialog stays open after each save, so this may fire several times. Each id
    // enters kept only once, and every save reselects its row.
    connect(&d, &TFtjszfx1::saved, this, [this](qint64 saved) {
        if (!filter_.kept.contains(saved)) filter_.kept << saved;
        refresh(saved);
    });
    d.exec();
}

void TFszfx1::addClicked()
{
    // If the grid was never filled, it is first loaded with the current filter so saved entries
    // have rows to appear among.
    if (!model()->isOpen()) refresh(0);
    openEntry(0);
}

void TFszfx1::editClicked()
{
    if (requireRows(QStringLiteral("修改"))) openEntry(model()->integer(currentRow(), QStringLiteral("id")));
}

void TFszfx1::deleteClicked()
{
    // The confirmation is asked only after the grid has a current row.
    if (!requireRows(QStringLiteral("删除")) || !ListWindow::confirmDelete(QStringLiteral("收支"))) return;
    const int row = currentRow();
    const qint64 id = model()->integer(row, QStringLiteral("id"));
    // Row and id are read before the book deletes the entry. The grid row is then removed locally
    // instead of re-querying, and the totals are summed again.
    IncomeExpenseBook(book()).remove(id);
    filter_.kept.removeAll(id);
    model()->removeRows(row, 1);
    updateTotals();
}

void TFszfx1::queryClicked()
{
    TFcxszfx1 d(this);
    // Only an accepted query dialog replaces the filter; cancelling leaves the list as it is.
    if (d.exec() == QDialog::Accepted) runQuery(d.filter());
}

ReportData TFszfx1::reportData() const
{
    // The printed report leaves out bz and id. Its totals are the status texts, so the print
    // matches the screen.
    ReportData r = report(QStringLiteral("其他收支明细表"), {"rq", "lb", "xm", "se", "ze", "jsr"});
    r.total(QStringLiteral("se"), statusText(1)).total(QStringLiteral("ze"), statusText(2));
    return r;
}

void TFszfx1::printClicked()
{
    // Printing needs only an open grid; an empty list still prints.
    if (!model()->isOpen()) {
        prompt().warn(NotOpen);
        return;
    }
    previewReport(QStringLiteral("TFdyszfx1"), reportData(), this);
}
