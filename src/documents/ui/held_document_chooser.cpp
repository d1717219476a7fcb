/*
 * Lists the held documents of one kind so the operator can pick one to reopen. An optional party
 * box and a date range filter a query run through EntryQueries::heldDocuments into a table. Each
 * time the dialog is shown it resets the range and queries again. choose() reads the picked
 * document's header again, refuses it if it has since been approved or removed, and otherwise
 * passes it to the chosen_ callback before accepting.
 */
#include "documents/ui/held_document_chooser.h"

#include "app/data/dm1.h"
#include "app/prompter.h"
#include "app/widgets/button_row.h"
#include "app/widgets/key_flow.h"
#include "app/widgets/list_window.h"
#include "app/widgets/record_table_model.h"
#include "documents/document_service.h"
#include "documents/entry_queries.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

HeldDocumentChooser::HeldDocumentChooser(Setup setup, QWidget *parent)
    : QDialog(parent), setup_(std::move(setup)), kind_(documentKind(setup_.type))
{
    setWindowTitle(setup_.caption);
    party_ = new QLineEdit(this);
    party_->setObjectName(QStringLiteral("Edit2"));
    range_ = DateRange::make(this, QStringLiteral("日期"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const auto b = ButtonRow::add(
        this, buttons, ButtonRow::chooserRow([this] { query(); }, [this] { choose(); }, [this] { reject(); }));

    // Columns: approval, date and number first, then the configured columns or else the kind's
    // party column, then the quantity and amount totals and the handler.
    QList<RecordTableModel::Column> columns = {{"shbj", "审核"}, {"rq", "日期"}, {"dh", "单号"}};
    if (!setup_.shownColumns.isEmpty())
        for (const auto &[column, title] : setup_.shownColumns) columns.append({column, title});
    else if (!kind_.partyColumn.isEmpty())
        columns.append({kind_.partyColumn, setup_.partyCaption});
    columns << RecordTableModel::Column{"hjsl", "合计数量", RecordTableModel::Quantity}
            << RecordTableModel::Column{"hjje", "合计金额", RecordTableModel::Amount}
            << RecordTableModel::Column{"jsr", "经办人"};
    model_ = new RecordTableModel(columns, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    ListWindow::setupGrid(grid_, model_);
    grid_->setColumnWidth(model_->columnOf(QStringLiteral("dh")), 130);   // numbers shown whole

    auto *filters = new QHBoxLayout;
    // When neither the setup nor the kind gives a filter column, the party box is hidden and left
    // out of the layout.
    if (!filterColumn().isEmpty()) {
        filters->addWidget(new QLabel(setup_.partyCaption, this));
        filters->addWidget(party_);
    } else {
        party_->hide();
    }
    filters->addLayout(range_.layout());
    auto *all = new QVBoxLayout(this);
    all->addLayout(filters);
    all->addWidget(grid_, 1);
    all->addLayout(buttons);
    resize(760, 420);

    // Enter in the party box queries; in the box and the dates it walks on; in the grid it chooses.
    KeyFlow::onEnter(party_, [this] {
        query();
        return true;
    });
    KeyFlow::enterMovesFocus(this, nullptr);
    KeyFlow::gridActivates(grid_, b.value(ButtonRow::ChooserChoose));
    KeyFlow::escCloses(this, b.value(ButtonRow::ChooserClose));
}

// showEvent does not clear the party box, so text set here before the dialog is shown filters the
// first query.
void HeldDocumentChooser::setPartyFilter(const QString &party) { party_->setText(party); }

QString HeldDocumentChooser::filterColumn() const
{
    return setup_.filterColumn.isEmpty() ? kind_.partyColumn : setup_.filterColumn;
}

void HeldDocumentChooser::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    range_.reset();
    query();
}

void HeldDocumentChooser::query()
{
    EntryQueries::HeldFilter f;
    f.party = party_->text();
    f.partyColumn = filterColumn();
    // The dates narrow the query only while the range is checked; otherwise from and to keep their
    // defaults.
    if (range_.checked()) {
        f.from = range_.fromText();
        f.to = range_.toText();
    }
    f.warehouseColumn = setup_.warehouseColumn;
    f.warehouse = warehouse_;
    QSqlQuery q = EntryQueries::heldDocuments(book(), kind_, f);
    model_->load(q);
    // Focus moves to the grid and the first row is selected, so Enter can choose at once.
    grid_->setFocus();
    if (model_->rowCount() > 0) grid_->selectRow(0);
}

void HeldDocumentChooser::choose()
{
    const int row = grid_->currentIndex().row();
    // An empty list or no current row leaves the dialog open with a warning.
    if (model_->rowCount() == 0 || row < 0) {
        prompt().warn(QStringLiteral("没有单据可选择！"));
        return;
    }
    const std::optional<DocumentHeader> h = DocumentService(book(), kind_).header(model_->text(row, "dh"));
    if (!h || h->approved()) {   // approved or deleted meanwhile at another counter
        query();
        prompt().warn(QStringLiteral("没有单据可选择！"));
        return;
    }
    // The callback is optional; the dialog is accepted whether or not one is set.
    if (chosen_) chosen_(*h);
    accept();
}
