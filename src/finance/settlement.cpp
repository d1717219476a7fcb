/*
 * Settles payments and collections against trade documents. A ledger row (fkfx or skfx) records an
 * amount, and approving it moves that amount into the paid column of its purchase or sales
 * document and recomputes the document's debt, all through settle. Before an approved row is
 * changed, un-approved or deleted, takeOut reverses its amount, so a document counts only the
 * amounts of approved rows that still exist. Every write that touches both tables runs in one
 * Transaction and is committed only after both updates. The list filters are built from the shared
 * helpers addDateRange, addTexts and whereKeeping.
 */
#include "finance/settlement.h"

#include "app/data/sql_filter.h"
#include "app/data/schema.h"

namespace {

// The purchase side: supplier payments against purchase documents. collection() below fills the
// same fields for the sales side.
SettlementConfig payment()
{
    SettlementConfig c;
    c.kind = SettlementKind::Payment;
    c.ledger = QStringLiteral("fkfx");
    c.documents = QStringLiteral("cgglz");
    c.partner = QStringLiteral("ghs");
    c.payable = QStringLiteral("yfe");
    c.paid = QStringLiteral("sfe");
    c.partnerCaption = QStringLiteral("厂商");
    c.payableCaption = QStringLiteral("应付额");
    c.paidCaption = QStringLiteral("实付额");
    c.listCaption = QStringLiteral("采购付款明细表");
    c.legend = QStringLiteral("付款＜0：采购退款");
    c.amountCaption = QStringLiteral("付款金额");
    c.addCaption = QStringLiteral("新增付款");
    c.editCaption = QStringLiteral("修改付款");
    c.amountField = QStringLiteral("fk");
    c.amountLabel = QStringLiteral("本次付款");
    c.emptyAmount = QStringLiteral("0");
    c.zeroMessage = QStringLiteral("本次付款不可为零！");
    c.chooserCaption = QStringLiteral("选择应付帐单（采购欠款单）");
    c.chooserHint = QStringLiteral("选择应付帐单");
    c.positiveType = QStringLiteral("采购付款");
    c.negativeType = QStringLiteral("采购退款");
    c.printName = QStringLiteral("付款明细表");
    c.employeeMark = QStringLiteral("tjfkfx");
    c.queryPartnerCaption = QStringLiteral("厂　　商");
    return c;
}

SettlementConfig collection()
{
    SettlementConfig c;
    c.kind = SettlementKind::Collection;
    c.ledger = QStringLiteral("skfx");
    c.documents = QStringLiteral("xsglz");
    c.partner = QStringLiteral("kh");
    c.payable = QStringLiteral("yse");
    c.paid = QStringLiteral("sse");
    c.partnerCaption = QStringLiteral("客户");
    c.payableCaption = QStringLiteral("应收额");
    c.paidCaption = QStringLiteral("实收额");
    c.listCaption = QStringLiteral("销售收款明细表");
    c.legend = QStringLiteral("收款＜0：销售退款");
    c.amountCaption = QStringLiteral("收款金额");
    c.addCaption = QStringLiteral("新增收款");
    c.editCaption = QStringLiteral("修改收款");
    c.amountField = QStringLiteral("sk");
    c.amountLabel = QStringLiteral("本次收款");
    c.emptyAmount = QStringLiteral("0.00");
    c.zeroMessage = QStringLiteral("本次收款不可为零！");
    c.chooserCaption = QStringLiteral("选择应收帐单（销售欠款单）");
    c.chooserHint = QStringLiteral("选择应收帐单");
    c.positiveType = QStringLiteral("销售收款");
    c.negativeType = QStringLiteral("销售退款");
    c.printName = QStringLiteral("收款明细表");
    c.employeeMark = QStringLiteral("tjskfx");
    c.queryPartnerCaption = QStringLiteral("客　　户");
    return c;
}

} // namespace

const SettlementConfig &SettlementConfig::of(SettlementKind kind)
{
    // Both configurations are built once, on first use, and live until the program ends. This
    // matters because SettlementService keeps a reference to one of them in config_.
    static const SettlementConfig p = payment();
    static const SettlementConfig c = collection();
    return kind == SettlementKind::Payment ? p : c;
}

void addDateRange(SqlFilter &f, const DatePeriod &dates)
{
    // Nothing is added without dates. When there are dates, both ends are included.
    if (dates) f.add(QStringLiteral("rq >= ? AND rq <= ?"), {dateText(dates->first), dateText(dates->second)});
}

void addTexts(SqlFilter &f, const QString &partnerColumn, const QString &partner, const QString &employee,
              const QString &dh)
{
    f.contains(partnerColumn, partner);
    f.contains(QStringLiteral("jsr"), employee);
    f.contains(QStringLiteral("dh"), dh);
}

QString whereKeeping(const SqlFilter &f, const QList<qint64> &kept, QVariantList &values)
{
    values = f.values();
    const QString where = f.where();
    // With no kept ids there is nothing to add. With no conditions every row is already listed, so
    // the clause is returned unchanged.
    if (kept.isEmpty() || where.isEmpty()) return where;
    QStringList marks;
    for (qint64 id : kept) {
        marks << QStringLiteral("?");
        values << id;
    }
    // This step relies on a non-empty where() beginning with " WHERE ". For example, " WHERE shbj
    // = ?" with kept ids {7, 9} becomes " WHERE (shbj = ?) OR id IN (?,?)" with values [flag, 7,
    // 9]. The parentheses keep the ANDed conditions together ahead of the OR.
    const QString conditions = where.mid(QStringLiteral(" WHERE ").size());
    return QStringLiteral(" WHERE (%1) OR id IN (%2)").arg(conditions, marks.join(u','));
}

SettlementFilter SettlementFilter::day(const QDate &d)
{
    SettlementFilter f;
    f.dates = std::make_pair(d, d);
    return f;
}

SettlementService::SettlementService(Database &db, SettlementKind kind) : db_(db), config_(SettlementConfig::of(kind)) {}

std::optional<OwedDocument> SettlementService::owedDocument(const QString &dh)
{
    if (dh.isEmpty()) return std::nullopt;
    // The query is a cached one, held by reference. finish() on the found path releases its result
    // before the next lookup reuses it.
    QSqlQuery &q = db_.execCached(
        QStringLiteral("SELECT dh, %1, qk FROM %2 WHERE dh = ? AND shbj = ? AND qk <> 0").arg(config_.partner, config_.documents),
        {dh, schema::ApprovalFlag::Approved});
    // A number that is unknown, unapproved or already fully settled all give nothing.
    if (!q.next()) return std::nullopt;
    OwedDocument d{q.value(0).toString(), q.value(1).toString(), Decimal::fromRaw(q.value(2).toLongLong())};
    q.finish();
    return d;
}

QSqlQuery SettlementService::owedDocuments(const QString &partner, const DatePeriod &dates)
{
    SqlFilter f(db_);
    f.contains(config_.partner, partner);
    addDateRange(f, dates);
    f.equals(QStringLiteral("shbj"), schema::ApprovalFlag::Approved);
    f.add(QStringLiteral("qk <> 0"));
    return db_.exec(QStringLiteral("SELECT id, rq, dh, %1, %2, %3, qk, jsr FROM %4%5 ORDER BY id")
                        .arg(config_.partner, config_.payable, config_.paid, config_.documents, f.where()),
                    f.values());
}

std::optional<Refusal> SettlementService::check(const SettlementEntry &e) const
{
    if (e.partner.trimmed().isEmpty()) return Refusal{QStringLiteral("帐单不可为空！"), QStringLiteral("dh")};
    // The dialog shows an owed amount of 0 when no document was found, so this step also refuses
    // an unknown number.
    if (e.owed.isZero()) return Refusal{QStringLiteral("欠款为零，无须支付！"), QStringLiteral("qk")};
    // The message and the field to focus come from the configuration: "fk" for payments and "sk"
    // for collections.
    if (e.amount.round2().isZero()) return Refusal{config_.zeroMessage, config_.amountField};
    if (e.jsr.trimmed().isEmpty()) return Refusal{QStringLiteral("经办人不可为空！"), QStringLiteral("jsr")};
    return std::nullopt;
}

// The same amount is bound to both placeholders, and SET expressions read the old paid value. For
// example, with payable 1000, paid 300 and amount 200, paid becomes 500 and qk becomes 500. A dh
// that no document carries updates no row.
void SettlementService::settle(const QString &dh, Decimal amount)
{
    // One statement, so two counters settling the same document never lose an amount.
    db_.exec(QStringLiteral("UPDATE %1 SET %2 = %2 + ?, qk = %3 - (%2 + ?) WHERE dh = ?")
                 .arg(config_.documents, config_.paid, config_.payable),
             {amount.raw(), amount.raw(), dh});
}

std::variant<qint64, Refusal> SettlementService::save(const SettlementEntry &e, qint64 id)
{
    if (auto r = check(e)) return *r;
    // The amount is rounded once, so the ledger's je and the document's paid total receive the
    // same value.
    const Decimal amount = e.amount.round2();
    const QList<std::pair<QString, QVariant>> values = {
        {QStringLiteral("rq"), dateText(e.date)}, {QStringLiteral("dh"), e.dh},   {config_.partner, e.partner},
        {QStringLiteral("je"), amount.raw()},     {QStringLiteral("jsr"), e.jsr}, {QStringLiteral("bz"), e.bz},
        {QStringLiteral("shbj"), schema::ApprovalFlag::Approved}};
    Transaction tx(db_);
    if (id == 0) {
        id = db_.insert(config_.ledger, values);
    } else {
        // takeOut reads the old dh and je before update overwrites them. If the row was approved,
        // its old amount leaves the old document. A row that no longer exists raises DbError here.
        takeOut(id);
        db_.update(config_.ledger, id, values);
    }
    // The new amount goes to the document now named in the entry, which may differ from the old
    // one.
    settle(e.dh, amount);
    tx.commit();
    return id;
}

bool SettlementService::takeOut(qint64 id)
{
    QSqlQuery q = db_.exec(QStringLiteral("SELECT dh, je, shbj FROM %1 WHERE id = ?").arg(config_.ledger), {id});
    // A missing row raises an error instead of returning a refusal, so the caller's open
    // transaction is not committed.
    if (!q.next()) throw DbError(QStringLiteral("该记录已不存在"));
    // Rows that are not approved were never added to a document, so there is nothing to reverse.
    if (q.value(2).toString() != schema::ApprovalFlag::Approved) return false;
    settle(q.value(0).toString(), -Decimal::fromRaw(q.value(1).toLongLong()));
    return true;
}

std::variant<SettlementRow, Refusal> SettlementService::forModifying(qint64 id)
{
    QSqlQuery q = db_.exec(QStringLiteral("SELECT id, rq, dh, %1, je, jsr, bz, shbj FROM %2 WHERE id = ?")
                               .arg(config_.partner, config_.ledger),
                           {id});
    if (!q.next()) return Refusal{MoneyRowGone, QString(), Refusal::Refused};
    // An approved row's amount is counted in its document, so it can be modified only after it is
    // un-approved.
    if (q.value(7).toString() == schema::ApprovalFlag::Approved) return Refusal{ApprovedNotModifiable, QString(), Refusal::Refused};
    return SettlementRow{q.value(0).toLongLong(),
                         QDate::fromString(q.value(1).toString(), QStringLiteral("yyyy-MM-dd")),
                         q.value(2).toString(),
                         q.value(3).toString(),
                         Decimal::fromRaw(q.value(4).toLongLong()),
                         q.value(5).toString(),
                         q.value(6).toString()};
}

std::optional<Refusal> SettlementService::checkUnapprove(qint64 id)
{
    QSqlQuery q = db_.exec(QStringLiteral("SELECT shbj FROM %1 WHERE id = ?").arg(config_.ledger), {id});
    if (!q.next()) return Refusal{MoneyRowGone, QString(), Refusal::Refused};
    if (q.value(0).toString() != schema::ApprovalFlag::Approved) return Refusal{AlreadyUnapproved, QString(), Refusal::Refused};
    return std::nullopt;
}

std::optional<Refusal> SettlementService::unapprove(qint64 id)
{
    Transaction tx(db_);
    // The state is checked again inside the transaction, because a checkUnapprove result may be
    // stale by the time this runs.
    if (!takeOut(id)) return Refusal{AlreadyUnapproved, QString(), Refusal::Refused};
    db_.exec(QStringLiteral("UPDATE %1 SET shbj = ? WHERE id = ?").arg(config_.ledger), {schema::ApprovalFlag::NotApproved, id});
    tx.commit();
    return std::nullopt;
}

void SettlementService::remove(qint64 id)
{
    Transaction tx(db_);
    // The result is ignored: a row that is not approved is deleted without touching any document.
    takeOut(id);
    db_.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(config_.ledger), {id});
    tx.commit();
}

SqlFilter SettlementService::filter(const SettlementFilter &f) const
{
    SqlFilter s(db_);
    if (f.matchTexts) addTexts(s, config_.partner, f.partner, f.employee, f.dh);
    // Approved maps to the approved flag, and NotApproved maps to the not-approved flag.
    // AnyApproval adds no condition.
    if (f.approval != SettlementFilter::AnyApproval)
        s.equals(QStringLiteral("shbj"), f.approval == SettlementFilter::Approved ? schema::ApprovalFlag::Approved : schema::ApprovalFlag::NotApproved);
    if (f.direction == SettlementFilter::Settled) s.add(QStringLiteral("je > 0"));
    if (f.direction == SettlementFilter::Refunded) s.add(QStringLiteral("je < 0"));
    addDateRange(s, f.dates);
    return s;
}

QSqlQuery SettlementService::rows(const SettlementFilter &f)
{
    QVariantList values;
    const QString where = whereKeeping(filter(f), f.kept, values);
    return db_.exec(QStringLiteral("SELECT id, rq, dh, %1, je, jsr, bz, shbj FROM %2%3 ORDER BY id")
                        .arg(config_.partner, config_.ledger, where),
                    values);
}

Decimal SettlementService::total(const SettlementFilter &f)
{
    const SqlFilter s = filter(f);
    QSqlQuery q = db_.exec(QStringLiteral("SELECT SUM(je) FROM %1%2").arg(config_.ledger, s.where()), s.values());
    // With no matching rows the SUM is NULL and the total is 0.
    return Decimal::fromRaw(q.next() ? q.value(0).toLongLong() : 0);
}
