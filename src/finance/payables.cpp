/*
 * Reads the payables or receivables detail list: approved purchase or sales documents that still
 * carry a debt, with the table and column names taken from config_. PayablesTexts::of picks the
 * captions and messages for one side. filter() builds the conditions that both rows and total use,
 * so the listed documents and the summed debt always cover the same set.
 */
#include "finance/payables.h"
#include "app/data/schema.h"

const PayablesTexts &PayablesTexts::of(SettlementKind side)
{
    static const PayablesTexts payables{QStringLiteral("采购应付明细表"), QStringLiteral("欠款＜0：采购应退款（厂商欠本店的款）"),
                                        QStringLiteral("采购应付"),       QStringLiteral("采购应退"),
                                        QStringLiteral("没有单据可查阅！"), QStringLiteral("应付明细表")};
    static const PayablesTexts receivables{QStringLiteral("销售应收明细表"), QStringLiteral("欠款＜0：销售应退款（本店欠客户的款）"),
                                           QStringLiteral("销售应收"),       QStringLiteral("销售应退"),
                                           QStringLiteral("没有明细可查阅！"), QStringLiteral("应收明细表")};
    // Any kind other than Payment gets the receivables texts.
    return side == SettlementKind::Payment ? payables : receivables;
}

SqlFilter PayablesBook::filter(const PayablesFilter &f) const
{
    SqlFilter s(db_);
    // The partner, employee and document-number texts take part only when the query dialog sets
    // matchTexts.
    if (f.matchTexts) addTexts(s, config_.partner, f.partner, f.employee, f.dh);
    addDateRange(s, f.dates);
    s.equals(QStringLiteral("shbj"), schema::ApprovalFlag::Approved);
    switch (f.direction) {
    // Even with no direction chosen, fully settled documents (qk = 0) stay out of the list.
    case PayablesFilter::AnyDirection: s.add(QStringLiteral("qk <> 0")); break;
    case PayablesFilter::Owed: s.add(QStringLiteral("qk > 0")); break;
    case PayablesFilter::OwedBack: s.add(QStringLiteral("qk < 0")); break;
    }
    return s;
}

QSqlQuery PayablesBook::rows(const PayablesFilter &f)
{
    const SqlFilter s = filter(f);
    return db_.exec(QStringLiteral("SELECT id, rq, dh, %1, %2, %3, qk, jsr, bz, yhe, hjsl, hjje, shbj FROM %4%5 ORDER BY id")
                        .arg(config_.partner, config_.payable, config_.paid, config_.documents, s.where()),
                    s.values());
}

Decimal PayablesBook::total(const PayablesFilter &f)
{
    const SqlFilter s = filter(f);
    QSqlQuery q = db_.exec(QStringLiteral("SELECT SUM(qk) FROM %1%2").arg(config_.documents, s.where()), s.values());
    // A SUM over no rows is NULL and reads as 0, and an empty result also gives 0.
    return Decimal::fromRaw(q.next() ? q.value(0).toLongLong() : 0);
}
