/*
 * Lets the operator change one line of an open document. Code, name and unit are shown read-only;
 * price, rate and quantity can be edited as the kind allows, and the amount is recomputed as they
 * type. edit() binds the line list, row and caller and fills the fields, and it must be called
 * before the dialog is shown. saveClick() normalises the numbers and asks LineBuilder::changed to
 * build the new line. It then either shows the refusal or writes the line back and has the caller
 * recompute the totals.
 */
#include "documents/ui/tfxgmx1.h"

#include "app/prompter.h"
#include "app/widgets/form_dialog.h"
#include "app/widgets/key_flow.h"
#include "app/widgets/number_field.h"
#include "documents/open_document_lines.h"
#include "documents/ui/line_dialogs.h"
#include "documents/line_builder.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Text that does not parse counts as zero.
Decimal valueOf(const QLineEdit *e) { return NumberField::value(e).value_or(Decimal()); }
} // namespace

TFxgmx1::TFxgmx1(const DocumentKind &kind, const LineDialogShape &shape, QWidget *parent) : QDialog(parent), kind_(kind)
{
    setObjectName(shape.name);
    st1_ = LineDialogs::modeLabel(this);
    auto *form = new QGridLayout;
    struct FieldSpec {
        const char *name, *caption, *hint;
        bool editable;
    };
    // Each field takes one grid row in this order, so zk sits on row 4 and sl on row 5; the hiding
    // and legend code below depends on these positions.
    const FieldSpec fields[] = {{"txm", "编码", nullptr, false}, {"ppgg", "商品名称", nullptr, false},
                          {"dw", "", "计量单位", false},    {"jg", "单价", nullptr, true},
                          {"zk", "", "折扣率", true},       {"sl", "数量", nullptr, true},
                          {"je", "金额", nullptr, false}};
    int row = 0;
    for (const FieldSpec &s : fields) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(s.name));
        e->setReadOnly(!s.editable);
        if (s.hint) e->setToolTip(QString::fromUtf8(s.hint));
        fields_.insert(e->objectName(), e);
        form->addWidget(new QLabel(QString::fromUtf8(s.caption), this), row, 0);
        form->addWidget(e, row, 1);
        ++row;
    }
    if (!shape.legend.isEmpty()) form->addWidget(new QLabel(shape.legend, this), 5, 2);
    // Stock lines have no rate (it stays 1) and keep the price they were entered with.
    const bool priceEditable = kind.hasMoney();
    if (!kind.linesHaveDiscount) {
        fields_["zk"]->hide();
        // itemAtPosition(4, 0) is the label of zk, the fifth field.
        form->itemAtPosition(4, 0)->widget()->hide();
    }
    fields_["jg"]->setReadOnly(!priceEditable);
    NumberField::attach(fields_["jg"], NumberField::Unsigned);
    NumberField::attach(fields_["zk"], NumberField::Unsigned, NumberField::MayBeEmpty);
    NumberField::attach(fields_["sl"], kind.signedQuantity ? NumberField::Signed : NumberField::Unsigned);
    // An emptied rate means no discount.
    connect(fields_["zk"], &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t.trimmed().isEmpty()) fields_["zk"]->setText(LineDialogs::NoRate);
    });
    for (const char *f : {"jg", "sl", "zk"})
        connect(fields_[QString::fromLatin1(f)], &QLineEdit::textChanged, this, &TFxgmx1::recomputeAmount);

    const FormDialogButtons b = layOutFormDialog(this, form, QStringLiteral("保存"), QStringLiteral("BitBtn1"), QStringLiteral("BitBtn2"));
    connect(b.main, &QPushButton::clicked, this, &TFxgmx1::saveClick);
    auto toPrice = [this] {
        // Enter in the read-only fields goes to the price when lines carry a rate, and straight to
        // the quantity otherwise.
        fields_[kind_.linesHaveDiscount ? "jg" : "sl"]->setFocus(Qt::TabFocusReason);
        return true;
    };
    auto save = [this] {
        saveClick();
        return true;
    };
    for (const char *f : {"txm", "ppgg", "dw"}) KeyFlow::onEnter(fields_[QString::fromLatin1(f)], toPrice);
    if (!priceEditable) KeyFlow::onEnter(fields_["jg"], [this] {
        fields_["sl"]->setFocus(Qt::TabFocusReason);
        return true;
    });
    KeyFlow::onEnter(fields_["sl"], save);
    KeyFlow::onEnter(fields_["je"], save);
}

QString TFxgmx1::mode() const { return st1_->text(); }

void TFxgmx1::edit(const QString &mode, OpenDocumentLines &lines, int row, GoodsLineCaller &caller)
{
    st1_->setText(mode);
    lines_ = &lines;
    caller_ = &caller;
    row_ = row;
    const DocumentLine &l = lines.lines().at(row);
    const QHash<QString, QString> values = {{"txm", l.txm}, {"ppgg", l.ppgg}, {"dw", l.dw}, {"sl", l.sl.toFixed2()},
                                            {"jg", l.jg.toFixed2()}, {"zk", kind_.linesHaveDiscount ? l.zk.toFixed2() : LineDialogs::NoRate},
                                            {"je", l.je.toFixed2()}};
    // The purchase window fills the quantity before the price, the sales windows after; the
    // stored amount is set last and stands until a value changes.
    const QStringList order = mode == u"cgmx" ? QStringList{"txm", "ppgg", "dw", "sl", "jg", "zk", "je"}
                                              : QStringList{"txm", "ppgg", "dw", "jg", "zk", "sl", "je"};
    for (const QString &f : order) fields_[f]->setText(values[f]);
}

void TFxgmx1::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Focus starts on the quantity with its text selected, so typing replaces it.
    fields_["sl"]->setFocus();
    fields_["sl"]->selectAll();
}

void TFxgmx1::recomputeAmount()
{
    // Quantity times price times rate, rounded to two places: 2 × 10.00 × 0.9 gives 18.00, and a
    // field that does not parse makes the amount 0.00.
    const Decimal je = (valueOf(fields_["sl"]) * valueOf(fields_["jg"]) * valueOf(fields_["zk"])).round2();
    fields_["je"]->setText(je.toFixed2());
}

void TFxgmx1::saveClick()
{
    for (const char *f : {"jg", "zk", "sl", "je"}) NumberField::normalize(fields_[QString::fromLatin1(f)]);
    // With no bound lines, the check runs against an empty line and nothing is stored.
    const DocumentLine before = lines_ ? lines_->lines().at(row_) : DocumentLine();
    const LineBuilder::Built built = LineBuilder::changed(lines_ ? lines_->kind() : kind_, before, valueOf(fields_["sl"]),
                                                          valueOf(fields_["jg"]), valueOf(fields_["zk"]), valueOf(fields_["je"]));
    if (!built) {
        // The refusal names the field to fix; focus goes there and the dialog stays open.
        built.refusal->show();
        fields_[built.refusal->field]->setFocus();
        return;
    }
    if (!lines_) return;
    lines_->update(row_, *built.line);
    // The totals are recomputed after the row update so that they include the changed line.
    caller_->recomputeTotals();
    accept();
}
