/*
 * The operator list window: a grid of ids and names loaded from OperatorBook::list, with buttons
 * to add, modify or delete operators and to open the permissions window. Each change is followed
 * by requery, which reloads the whole list and reselects a row by name. Modify and Delete first
 * require at least one row, and every call identifies the operator by the yhmc name, not by the
 * id.
 */
#include "admin/ui/tfyhsz1.h"

#include "admin/operator_book.h"
#include "admin/ui/tfquanxian1.h"
#include "admin/ui/tftjyh1.h"
#include "app/data/dm1.h"
#include "app/prompter.h"
#include "app/widgets/button_row.h"
#include "app/widgets/key_flow.h"
#include "app/widgets/list_window.h"
#include "app/widgets/record_table_model.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFyhsz1::TFyhsz1(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("操作员设置"));
    model_ = new RecordTableModel({{"id", "id", RecordTableModel::Integer, false}, {"yhmc", "用户名称"}}, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    ListWindow::setupGrid(grid_, model_);
    grid_->horizontalHeader()->setStretchLastSection(true);

    auto *buttons = new QVBoxLayout;
    ButtonRow::add(this, buttons,
                   {{QStringLiteral("BitBtn1"), QStringLiteral("新增"), [this] { addClicked(); }},
                    {QStringLiteral("BitBtn2"), QStringLiteral("修改"), [this] { modifyClicked(); }},
                    {QStringLiteral("BitBtn3"), QStringLiteral("删除"), [this] { deleteClicked(); }},
                    {QStringLiteral("BitBtn4"), QStringLiteral("权限"), [this] { permissionsClicked(); }}});
    QPushButton *close = ButtonRow::button(this, QStringLiteral("关闭"), QStringLiteral("BitBtn5"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    resize(360, 300);

    KeyFlow::gridEnterAsTab(grid_);
    // Activating a row acts like 修改; the button is looked up by the object name given above, so
    // the two names must match.
    KeyFlow::gridActivates(grid_, findChild<QPushButton *>(QStringLiteral("BitBtn2")), false);
    KeyFlow::escCloses(this, close);
    requery();
}

void TFyhsz1::requery(const QString &name)
{
    QSqlQuery q = OperatorBook(book()).list();
    model_->load(q);
    // The first row is the default. A matching name moves the selection to the last row that
    // matches, and an empty list selects nothing.
    int row = model_->rowCount() > 0 ? 0 : -1;
    for (int r = 0; !name.isEmpty() && r < model_->rowCount(); ++r)
        if (model_->text(r, QStringLiteral("yhmc")) == name) row = r;
    if (row >= 0) grid_->selectRow(row);
}

QString TFyhsz1::currentName() const
{
    const int row = grid_->currentIndex().row();
    return row >= 0 ? model_->text(row, QStringLiteral("yhmc")) : QString();
}

void TFyhsz1::addClicked()
{
    TFtjyh1 d(this);
    d.startAdding();
    d.exec();
    // currentName is read before the reload, so it is the operator that was selected before
    // adding, not the new one.
    requery(currentName());
}

void TFyhsz1::modifyClicked()
{
    if (!ListWindow::requireRows(model_, QStringLiteral("操作员"), ListWindow::Edit)) return;
    const QString name = currentName();
    TFtjyh1 d(this);
    d.startModifying(name);
    d.exec();
    // The name was captured before the dialog, so if the operator was renamed, no row matches and
    // the first row is selected.
    requery(name);
}

void TFyhsz1::deleteClicked()
{
    if (!ListWindow::requireRows(model_, QStringLiteral("操作员"), ListWindow::Delete)) return;
    const QString name = currentName();
    // The refusal check runs before the confirmation, so the operator is never asked about a
    // deletion that would be refused.
    if (const std::optional<Refusal> refused = OperatorBook::checkRemovable(name)) {
        refused->show();
        return;
    }
    if (!prompt().confirm(OperatorBook::DeleteQuestion)) return;
    OperatorBook(book()).remove(name);
    // After a deletion, no name is passed, so the selection returns to the first row.
    requery();
}

void TFyhsz1::permissionsClicked()
{
    TFquanxian1 d(this);
    d.exec();
}
