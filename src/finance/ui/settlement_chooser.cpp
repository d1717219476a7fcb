/*
 * Shows the approved documents that still carry a debt for one side, and hands the chosen one back
 * through a callback. setPreset must come before exec, because showEvent resets the dates and
 * queries with whatever partner text the edit already holds. choose re-reads the picked document
 * from the service by its number before passing it on, so the caller gets the debt as it stands
 * now, not as the grid showed it.
 */
#include "finance/ui/settlement_chooser.h"

#include "app/data/dm1.h"
#include "app/prompter.h"
#include "app/widgets/button_row.h"
#include "app/widgets/key_flow.h"
#include "app/widgets/list_window.h"
#include "app/widgets/record_table_model.h"
#include "finance/ui/settlement_list_frame.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

OwedDocumentChooser::OwedDocumentChooser(SettlementKind kind, QWidget *parent)
    : QDialog(parent), service_(book(), kind), dates_(DateRange::make(this, QStringLiteral("日期")))
{
    const SettlementConfig &c = service_.config();
    setWindowTitle(c.chooserCaption);
    using C = RecordTableModel::Column;
    model_ = new RecordTableModel({C{"rq", "日期"}, C{"dh", "单号"}, C{c.partner, c.partnerCaption},
                                   C{c.payable, c.payableCaption, RecordTableModel::Amount},
                                   C{c.paid, c.paidCaption, RecordTableModel::Amount},
                                   C{"qk", "欠款", RecordTableModel::Amount}, C{"jsr", "经办人"},
                                   C{"id", "id", RecordTableModel::Integer, false}},
                                  this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    ListWindow::setupGrid(grid_, model_);
    // Document numbers are 13 characters: show them whole.
    if (const int dh = model_->columnOf(QStringLiteral("dh")); dh >= 0) grid_->setColumnWidth(dh, 130);

    partner_ = new QLineEdit(this);
    partner_->setObjectName(QStringLiteral("Edit1"));
    auto *top = new QHBoxLayout;
    top->addWidget(dates_.box);
    top->addWidget(dates_.from);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(dates_.to);
    top->addWidget(new QLabel(c.partnerCaption, this));
    top->addWidget(partner_, 1);
    const auto b = ButtonRow::add(
        this, top, ButtonRow::chooserRow([this] { query(); }, [this] { choose(); }, [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_);
    resize(760, 420);

    KeyFlow::enterMovesFocus(this, nullptr);
    // Enter in the partner field reruns the query instead of only moving the focus on.
    KeyFlow::onEnter(partner_, [this] {
        query();
        return true;
    });
    // Activating a grid row acts as the choose button, and Esc acts as the close button.
    KeyFlow::gridActivates(grid_, b.value(ButtonRow::ChooserChoose));
    KeyFlow::escCloses(this, b.value(ButtonRow::ChooserClose));
}

void OwedDocumentChooser::setPreset(const QString &partner, Chosen chosen)
{
    partner_->setText(partner);
    chosen_ = std::move(chosen);
}

void OwedDocumentChooser::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Each showing starts from the default date range, so a reused chooser does not keep an
    // earlier range.
    dates_.reset();
    query();
}

void OwedDocumentChooser::query()
{
    QSqlQuery q = service_.owedDocuments(partner_->text(), dates_.range());
    model_->load(q);
    // The first row becomes current, so choose() has a row to take without a click.
    if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
    grid_->setFocus();
}

void OwedDocumentChooser::choose()
{
    if (model_->rowCount() == 0) {
        prompt().warn(QStringLiteral("没有帐单可选择！"));
        return;
    }
    // With no current index, row() is -1 and qMax falls back to the first row, which exists
    // because the count was checked above.
    const int row = qMax(0, grid_->currentIndex().row());
    // The debt as the book holds it now: another counter may have settled it since the query.
    const std::optional<OwedDocument> d = service_.owedDocument(model_->text(row, QStringLiteral("dh")));
    // The document is gone or no longer owed, so the list is refreshed before the warning, letting
    // the operator see what is left.
    if (!d) {
        query();
        prompt().warn(QStringLiteral("没有帐单可选择！"));
        return;
    }
    if (chosen_) chosen_(*d);
    accept();
}
