/*
 * A list window over one table of partners, shaped by a Setup that gives its caption, columns,
 * noun and print settings. A RecordTableModel fills the grid from a row source, and a button row
 * plus a context-menu action drive import, add, edit, delete, query, print and export. rows_ keeps
 * the last row source that loaded, so reload() repeats the current view, whether the whole book or
 * a query result, and can reselect a record by id. The first show loads all rows, and closing the
 * window closes the model.
 */
#include "master/ui/partner_list_window.h"

#include "app/data/database.h"
#include "app/data/dm1.h"
#include "app/prompter.h"
#include "app/widgets/button_row.h"
#include "app/widgets/grid_export.h"
#include "app/widgets/key_flow.h"
#include "app/widgets/list_window.h"
#include "master/company_info.h"
#include "master/ui/partner_form.h"
#include "print/ui/print_preview.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

PartnerListWindow::PartnerListWindow(Setup setup, QWidget *parent) : QWidget(parent), setup_(std::move(setup))
{
    setWindowTitle(setup_.caption);
    model_ = new RecordTableModel(setup_.columns, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    ListWindow::setupGrid(grid_, model_);

    // The context-menu 删除 runs the same handler as the BitBtn4 button, so both go through the same
    // checks and confirmation.
    auto *remove = new QAction(QStringLiteral("删除"), grid_);
    remove->setObjectName(QStringLiteral("N1"));
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid_->addAction(remove);
    connect(remove, &QAction::triggered, this, &PartnerListWindow::deleteClicked);

    auto *buttons = new QHBoxLayout;
    const auto b = ButtonRow::add(this, buttons,
                                  {{QStringLiteral("BitBtn1"), QStringLiteral("导入"), [this] { importClicked(); }},
                                   {QStringLiteral("BitBtn2"), QStringLiteral("新增"), [this] { addClicked(); }},
                                   {QStringLiteral("BitBtn3"), QStringLiteral("修改"), [this] { editClicked(); }},
                                   {QStringLiteral("BitBtn4"), QStringLiteral("删除"), [this] { deleteClicked(); }},
                                   {QStringLiteral("BitBtn5"), QStringLiteral("查询"), [this] { queryClicked(); }},
                                   {QStringLiteral("BitBtn6"), QStringLiteral("打印"), [this] { printClicked(); }},
                                   {QStringLiteral("BitBtn7"), QStringLiteral("导出"), [this] { exportClicked(); }},
                                   {QStringLiteral("BitBtn8"), QStringLiteral("关闭"), [this] { KeyFlow::closeWindow(this); }}});
    buttons->addStretch();
    hj_ = new QLabel(this);
    hj_->setObjectName(QStringLiteral("HJ"));
    buttons->addWidget(hj_);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(grid_);

    KeyFlow::gridEnterAsTab(grid_);
    // Activating a grid row goes to the 修改 button, so a double-click or Enter on a row edits that
    // record.
    KeyFlow::gridActivates(grid_, qobject_cast<QPushButton *>(findChild<QPushButton *>("BitBtn3")), false);
    KeyFlow::escCloses(this, b.value(QStringLiteral("BitBtn8")));
    // The window starts on the whole book; display() replaces this only after another source loads
    // without error.
    rows_ = [this] { return allRows(); };
}

qint64 PartnerListWindow::currentId() const
{
    const int row = grid_->currentIndex().row();
    // 0 stands for "no record": it is returned when there is no current row, and editClicked and
    // deleteClicked stop on it.
    if (row < 0 || row >= model_->rowCount()) return 0;
    return model_->integer(row, QStringLiteral("id"));
}

void PartnerListWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Only the first show loads, so hiding and reshowing the window keeps a query result and the
    // current selection.
    if (shown_) return;
    shown_ = true;
    reload();
}

void PartnerListWindow::closeEvent(QCloseEvent *e)
{
    model_->close();
    QWidget::closeEvent(e);
}

void PartnerListWindow::display(const Rows &rows, qint64 selectId)
{
    try {
        QSqlQuery q = rows();
        model_->load(q);
        // rows_ is set only after the load succeeds, so a failing query leaves the old view and
        // reload() keeps repeating the last source that worked.
        rows_ = rows;
    } catch (const DbError &err) {
        prompt().warn(err.text());
        return;
    }
    // The first row is the default selection, and a matching id overrides it. For example,
    // selectId 42 found at row 3 selects row 3; an id that is not found selects row 0; an empty
    // result selects nothing.
    int select = model_->rowCount() > 0 ? 0 : -1;
    for (int r = 0; selectId && r < model_->rowCount(); ++r)
        if (model_->integer(r, QStringLiteral("id")) == selectId) select = r;
    if (select >= 0) grid_->setCurrentIndex(model_->index(select, 0));
    updateCount();
}

void PartnerListWindow::reload(qint64 selectId) { display(rows_, selectId); }

void PartnerListWindow::updateCount() { hj_->setText(ListWindow::recordCountText(model_->rowCount())); }

void PartnerListWindow::importClicked()
{
    if (!ListWindow::requireOpen(model_)) return;
    // Imported rows join the book: show the whole book again.
    if (openImport()) display([this] { return allRows(); }, 0);
}

void PartnerListWindow::addClicked()
{
    // Whether adding needs an open list is a per-setup choice.
    if (setup_.addNeedsOpenList && !ListWindow::requireOpen(model_)) return;
    const qint64 id = openDialog(0);
    // The view reloads with the id openDialog returns; an id of 0 matches no row and leaves row 0
    // selected.
    reload(id);
}

void PartnerListWindow::editClicked()
{
    if (!ListWindow::requireRows(model_, setup_.noun, ListWindow::Edit)) return;
    const qint64 id = currentId();
    if (!id) return;
    openDialog(id);
    // The view reloads even when the dialog changes nothing, and the edited record stays selected.
    reload(id);
}

void PartnerListWindow::deleteClicked()
{
    if (!ListWindow::requireRows(model_, setup_.noun, ListWindow::Delete)) return;
    // The row is taken before the record is removed. Only that model row is dropped afterwards, so
    // the rest of the view and any query stay as they are, with no reload.
    const int row = grid_->currentIndex().row();
    const qint64 id = currentId();
    if (!id || !ListWindow::confirmDelete(setup_.noun)) return;
    removeRecord(id);
    model_->removeRows(row, 1);
    updateCount();
}

void PartnerListWindow::queryClicked()
{
    // A null Rows from openQuery shows nothing new. A query that loads becomes rows_, so later
    // reloads repeat it.
    if (Rows rows = openQuery()) display(rows, 0);
}

ReportData PartnerListWindow::reportData() const
{
    ReportData report;
    try {
        // A database error while building the company heading still prints, with a title made of
        // printName alone.
        report.title = company::printHeading(book()) + setup_.printName;
    } catch (const DbError &) {
        report.title = setup_.printName;
    }
    QHash<QString, int> columns;
    // Each print field is mapped to its model column by name, for appendRows.
    for (const QString &f : setup_.printFields) columns.insert(f, model_->columnOf(f));
    report.appendRows(*model_, columns);
    return report;
}

void PartnerListWindow::printClicked()
{
    if (!ListWindow::requireOpen(model_)) return;
    previewReport(setup_.printLayout, reportData(), this);
}

void PartnerListWindow::exportClicked()
{
    if (!ListWindow::requireOpen(model_)) return;
    // The grid is exported as it is shown, so the current query result is what gets saved.
    ExportGridToExcel(grid_, setup_.caption, partner_form::dataDir());
}
