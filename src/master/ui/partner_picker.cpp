/*
 * A dialog that lists partners under a search box and hands the chosen name back to a
 * PartnerCaller. Each change to the search text reloads the grid through rowsFor(text). Each show
 * clears the search without a reload and fills the grid from rowsOnShow(). choose() passes the
 * current row's name field to the caller set by setCaller, under its mark, and then accepts.
 */
#include "master/ui/partner_picker.h"

#include "app/data/database.h"
#include "app/prompter.h"
#include "app/widgets/button_row.h"
#include "app/widgets/key_flow.h"
#include "app/widgets/list_window.h"
#include "master/ui/partner_caller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

PartnerPicker::PartnerPicker(Setup setup, QWidget *parent) : QDialog(parent), setup_(std::move(setup))
{
    setWindowTitle(setup_.caption);
    model_ = new RecordTableModel(setup_.columns, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    ListWindow::setupGrid(grid_, model_);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("Edit1"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查找："), this));
    top->addWidget(search_, 1);
    const auto b = ButtonRow::add(this, top,
                                  {{QStringLiteral("BitBtn1"), QStringLiteral("选择"), [this] { choose(); }},
                                   {QStringLiteral("BitBtn2"), QStringLiteral("新增"), [this] { addClicked(); }},
                                   {QStringLiteral("BitBtn3"), QStringLiteral("关闭"), [this] { reject(); }}});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_);
    resize(640, 400);

    // Every keystroke runs a new query, so the grid always matches the current text.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString &t) { display([&] { return rowsFor(t); }); });
    // The search box is the picker's only field: Enter in it chooses.
    KeyFlow::enterMovesFocus(this, b.value(QStringLiteral("BitBtn1")));
    KeyFlow::gridActivates(grid_, b.value(QStringLiteral("BitBtn1")));
    KeyFlow::escCloses(this, b.value(QStringLiteral("BitBtn3")));
}

void PartnerPicker::setCaller(PartnerCaller *caller, const QString &mark)
{
    caller_ = caller;
    mark_ = mark;
}

template <class F> void PartnerPicker::display(F rows)
{
    try {
        QSqlQuery q = rows();
        model_->load(q);
    } catch (const DbError &err) {
        prompt().warn(err.text());
        return;
    }
    // After each load the first row is current, so Enter or 选择 can choose at once.
    if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
}

void PartnerPicker::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    {
        // The blocker keeps clear() from firing textChanged, so the grid loads once, from
        // rowsOnShow(), and not also through rowsFor with empty text.
        const QSignalBlocker quiet(search_);
        search_->clear();
    }
    display([this] { return rowsOnShow(); });
    search_->setFocus();
}

void PartnerPicker::choose()
{
    if (!ListWindow::requireRows(model_, setup_.noun, ListWindow::Choose)) return;
    // With no current index this falls back to row 0; requireRows has already stopped an empty
    // list.
    const int row = qMax(0, grid_->currentIndex().row());
    const QString name = model_->text(row, setup_.nameField);
    // A mark the picker does not serve fills nothing.
    if (caller_ && setup_.marks.contains(mark_)) caller_->partnerChosen(mark_, name);
    accept();
}

void PartnerPicker::addClicked()
{
    openAddDialog();
    // After an add, the current search runs again, so a matching new record shows up and the
    // filter is kept.
    const QString typed = search_->text();
    display([&] { return rowsFor(typed); });
}
