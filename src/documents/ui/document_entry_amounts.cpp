// The entry window's amounts: the totals under the grid, and below the entry row the discount,
// payable and paid of a trade document (the note for every kind, the adjustment's rule beside
// it), with the cascade that keeps payable = total − discount and paid = payable as they change.
#include "documents/ui/document_entry_window.h"

#include "documents/ui/document_entry_parts.h"

#include <QBoxLayout>
#include <QLineEdit>

using EntryParts::labelled;
using EntryParts::setIfChanged;
using EntryParts::valueOf;

QLayout *DocumentEntryWindow::buildTotalsRow()
{
    auto *totals = new QHBoxLayout;
    totals->addStretch();
    labelled(totals, QStringLiteral("总数量:"), field(QStringLiteral("hjsl")));
    labelled(totals, QStringLiteral("总金额:"), field(QStringLiteral("hjje")));
    return totals;
}

QLayout *DocumentEntryWindow::buildAmountsRow()
{
    const DocumentKind &k = kind();
    auto *amounts = new QHBoxLayout;
    if (k.hasMoney()) {
        labelled(amounts, QStringLiteral("优惠额"), field(QStringLiteral("yhe")));
        labelled(amounts, k.payableName, field(k.payableColumn));
        labelled(amounts, k.paidName, field(k.paidColumn));
    }
    labelled(amounts, QStringLiteral("备注"), field(QStringLiteral("bz")));
    if (!config_.explanation.isEmpty()) {
        auto *sm = new QLineEdit(config_.explanation, this);
        sm->setObjectName(QStringLiteral("sm"));
        sm->setReadOnly(true);
        sm->setFocusPolicy(Qt::NoFocus);
        labelled(amounts, QStringLiteral("异动说明"), sm);
    }
    return amounts;
}

void DocumentEntryWindow::connectAmountCascade()
{
    const DocumentKind &k = kind();
    if (!k.hasMoney()) return;
    connect(field(QStringLiteral("hjje")), &QLineEdit::textChanged, this, &DocumentEntryWindow::followDiscount);
    connect(field(QStringLiteral("yhe")), &QLineEdit::textChanged, this, &DocumentEntryWindow::followDiscount);
    QLineEdit *paid = field(k.paidColumn);
    connect(field(k.payableColumn), &QLineEdit::textChanged, paid, [paid](const QString &t) { paid->setText(t); });
}

// payable = total − discount; a discount still being typed ("-") counts as none.
void DocumentEntryWindow::followDiscount()
{
    if (!kind().hasMoney()) return;
    const Decimal total = Decimal::parseOr0(field("hjje")->text());
    setIfChanged(field(kind().payableColumn), (total - valueOf(field("yhe"))).toPlain());
}
