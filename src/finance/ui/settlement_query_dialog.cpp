/*
 * Builds the shared query form from a list of captioned combo boxes and a list of captioned text
 * fields. It also provides the payment or collection variant that turns them into a
 * SettlementFilter. Rows are laid out with the dates first, then the combos, then the texts, and
 * combo(i) and text(i) follow the order of those lists.
 */
#include "finance/ui/settlement_query_dialog.h"

#include "app/widgets/form_dialog.h"
#include "app/data/schema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

MoneyQueryDialog::MoneyQueryDialog(const QList<std::pair<QString, QStringList>> &combos, const QStringList &texts,
                                   QWidget *parent)
    : QDialog(parent), dates_(DateRange::make(this, QStringLiteral("日期从")))
{
    setWindowTitle(QStringLiteral("按条件查询"));
    auto *form = new QGridLayout;
    // place returns the next free grid row, so the combos and texts continue below the date rows.
    int row = dates_.place(form, 0, QStringLiteral("　　至"));
    for (const auto &[caption, items] : combos) {
        auto *c = new QComboBox(this);
        // Names count from 1 in creation order: ComboBox1, ComboBox2, and likewise Edit1, Edit2.
        c->setObjectName(QStringLiteral("ComboBox%1").arg(combos_.size() + 1));
        c->addItems(items);
        form->addWidget(new QLabel(caption, this), row, 0);
        form->addWidget(c, row++, 1);
        combos_ << c;
    }
    for (const QString &caption : texts) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Edit%1").arg(edits_.size() + 1));
        form->addWidget(new QLabel(caption, this), row, 0);
        form->addWidget(e, row++, 1);
        edits_ << e;
    }
    const FormDialogButtons b = layOutFormDialog(this, form, QStringLiteral("查询"), QStringLiteral("BitBtn1"),
                                                 QStringLiteral("BitBtn2"));
    connect(b.main, &QPushButton::clicked, this, &QDialog::accept);
    reset();
}

void MoneyQueryDialog::reset()
{
    dates_.reset();
    // Index 0 is 全部 in every box of both subclasses shown, so a reset means no restriction by type
    // or approval.
    for (QComboBox *c : combos_) c->setCurrentIndex(0);
    for (QLineEdit *e : edits_) e->clear();
}

void MoneyQueryDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The first text field is the partner field in both dialogs built on this form.
    if (!edits_.isEmpty()) edits_.first()->setFocus();
}

SettlementQueryDialog::SettlementQueryDialog(SettlementKind kind, QWidget *parent)
    : MoneyQueryDialog({{QStringLiteral("审　核"), {QStringLiteral("全部"), schema::ApprovalFlag::NotApproved, schema::ApprovalFlag::Approved}},
                        {QStringLiteral("类　型"),
                         {QStringLiteral("全部"), SettlementConfig::of(kind).positiveType, SettlementConfig::of(kind).negativeType}}},
                       {SettlementConfig::of(kind).queryPartnerCaption,
                        QStringLiteral("员　　工"), QStringLiteral("单　　号")},
                       parent)
{
}

SettlementFilter SettlementQueryDialog::filter() const
{
    SettlementFilter f;
    f.matchTexts = true;
    f.partner = text(0)->text();
    f.employee = text(1)->text();
    f.dh = text(2)->text();
    // Both combo indexes cast straight to enums, so the item order 全部, not approved, approved must
    // match the enum order.
    f.approval = SettlementFilter::Approval(combo(0)->currentIndex());
    f.direction = SettlementFilter::Direction(combo(1)->currentIndex());
    f.dates = dates().range();
    return f;
}
