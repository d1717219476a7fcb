/*
 * Builds the payables query dialog on the shared query form and turns its fields into a
 * PayablesFilter.
 */
#include "finance/ui/payables_query_dialog.h"

#include <QComboBox>
#include <QLineEdit>

PayablesQueryDialog::PayablesQueryDialog(SettlementKind side, QWidget *parent)
    : MoneyQueryDialog({{QStringLiteral("类　型"),
                         {QStringLiteral("全部"), PayablesTexts::of(side).owedType, PayablesTexts::of(side).owedBackType}}},
                       {SettlementConfig::of(side).queryPartnerCaption,
                        QStringLiteral("员　　工"), QStringLiteral("单　　号")},
                       parent)
{
}

PayablesFilter PayablesQueryDialog::filter() const
{
    PayablesFilter f;
    f.matchTexts = true;
    f.partner = text(0)->text();
    f.employee = text(1)->text();
    f.dh = text(2)->text();
    f.dates = dates().range();
    // The type box lists 全部, the owed type and the owed-back type in that order, so its index
    // casts straight to Direction; reordering the items changes the filter.
    f.direction = PayablesFilter::Direction(combo(0)->currentIndex());
    return f;
}
