/*
 * Applies one discount rate to all lines of an open document. edit() binds the lines and caller
 * and resets the rate to 1. saveClick() checks the text, then calls discountAll on the lines and
 * has the caller recompute the totals.
 */
#include "documents/ui/tfxgmx4.h"

#include "app/prompter.h"
#include "app/widgets/form_dialog.h"
#include "app/widgets/number_field.h"
#include "documents/open_document_lines.h"
#include "documents/ui/line_dialogs.h"
#include "documents/line_builder.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFxgmx4::TFxgmx4(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFxgmx4"));
    st1_ = LineDialogs::modeLabel(this);
    zk_ = new QLineEdit(QStringLiteral("1"), this);
    zk_->setObjectName(QStringLiteral("zk"));
    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("整单折扣率"), this), 0, 0);
    form->addWidget(zk_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("（无折扣填写1，八折填写0.8，九折填写0.9）"), this), 1, 0, 1, 2);
    const FormDialogButtons b = layOutFormDialog(this, form, QStringLiteral("保存"), QStringLiteral("BitBtn1"), QStringLiteral("BitBtn2"));
    connect(b.main, &QPushButton::clicked, this, &TFxgmx4::saveClick);
}

QString TFxgmx4::mode() const { return st1_->text(); }

void TFxgmx4::edit(const QString &mode, OpenDocumentLines &lines, GoodsLineCaller &caller)
{
    st1_->setText(mode);
    lines_ = &lines;
    caller_ = &caller;
    zk_->setText(QStringLiteral("1"));
}

void TFxgmx4::saveClick()
{
    // An empty box becomes 1.00, so saving without typing applies a rate of 1.00.
    if (zk_->text().trimmed().isEmpty()) zk_->setText(LineDialogs::NoRate);
    // The box takes any text; a rate that is not a number changes no line.
    const std::optional<Decimal> typed = Decimal::parse(zk_->text().trimmed());
    if (!typed) {
        prompt().error(LineDialogs::RateNotNumber);
        zk_->setFocus();
        return;
    }
    NumberField::normalize(zk_);
    // The text has already parsed, so parseOr0 reads the normalised value here; typing 0.8 gives a
    // rate of 0.8.
    const Decimal rate = Decimal::parseOr0(zk_->text().trimmed());
    // A zero rate is refused and the lines are left as they are.
    if (rate.isZero()) {
        prompt().info(LineBuilder::ZeroRate);
        zk_->setFocus();
        return;
    }
    // Without a call to edit() there are no lines to change.
    if (!lines_) return;
    lines_->discountAll(rate);
    caller_->recomputeTotals();
    accept();
}
