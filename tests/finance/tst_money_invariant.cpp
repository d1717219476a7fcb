// Random sequences of the operations that move money on documents; after every step each
// approved document owes what it is payable less what was paid, and what was paid is exactly
// the sum of its approved money rows.
#include "documents/document_service.h"
#include "finance/settlement.h"
#include "test_book.h"
#include "test_main.h"
#include "trade_documents.h"

#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <random>

using namespace trade_documents;

namespace {

struct World {
    Database &db;
    std::mt19937 rnd;
    QStringList numbers[2];   // document numbers per side
    QString log;              // the steps taken, shown when the invariant breaks

    SettlementKind side() { return rnd() % 2 ? SettlementKind::Payment : SettlementKind::Collection; }
    QString anyDocument(SettlementKind k)
    {
        const QStringList &n = numbers[int(k)];
        return n[int(rnd() % n.size())];
    }
    // Whole amounts, cents and sub-cent amounts that get rounded, refunds now and then.
    Decimal anyAmount()
    {
        const qint64 raw = qint64(rnd() % 2000000) - 200000;
        return Decimal::fromRaw(rnd() % 3 ? raw / 100 * 100 : raw);
    }
    // A row of that side's ledger, 0 when there is none.
    qint64 anyRow(SettlementKind k)
    {
        QSqlQuery q = db.exec("SELECT id FROM " + SettlementConfig::of(k).ledger + " ORDER BY id");
        QList<qint64> ids;
        while (q.next()) ids << q.value(0).toLongLong();
        return ids.isEmpty() ? 0 : ids[int(rnd() % ids.size())];
    }
    // Saves as the entry dialog does: the lookup fills partner and debt from the number.
    void save(SettlementKind k, qint64 id)
    {
        SettlementService s(db, k);
        const QString dh = anyDocument(k);
        const auto doc = s.owedDocument(dh);
        const SettlementEntry e{QDate(2026, 3, 2), dh, doc ? doc->partner : QString(), doc ? doc->owed : Decimal(),
                                anyAmount(), QStringLiteral("李四"), QString()};
        s.save(e, id);   // a refused entry (document settled, zero amount) changes nothing
        log += QStringLiteral(" %1(%2,%3)").arg(id ? "modify" : "pay", dh, e.amount.toPlain());
    }
};

struct Step {
    const char *name;
    std::function<void(World &)> run;
};

// Approving a held document as the entry window does: taken up, a line added when it has
// none, saved approved with the payable and paid amounts it shows.
void approveDocument(World &w)
{
    const SettlementKind k = w.side();
    const QString dh = w.anyDocument(k);
    const DocumentKind &kind = *documentKindOfNumber(dh);
    DocumentService service(w.db, kind);
    auto h = service.header(dh);
    if (!h || h->approved()) return;
    OpenDocumentLines lines(w.db, kind);
    lines.takeUp(dh);
    if (lines.lines().isEmpty()) {
        DocumentLine l;
        l.txm = QStringLiteral("A");
        l.ppgg = QStringLiteral("水泥");
        l.dw = QStringLiteral("袋");
        l.sl = 1;
        l.jg = h->payable;
        l.recompute(kind.linesCarryCost());
        lines.add(l);
    }
    h->paid = Decimal::fromRaw(qint64(w.rnd() % 3) * h->payable.raw() / 2);   // nothing, half or all
    service.save(*h, lines, true, QDate(2026, 3, 2));
    w.log += QStringLiteral(" approve(%1,%2)").arg(dh, h->paid.toPlain());
}

// The operations that move money on documents.
const QList<Step> &steps()
{
    static const QList<Step> all = {
        {"approve document", approveDocument},
        {"unapprove document",
         [](World &w) {
             const QString dh = w.anyDocument(w.side());
             DocumentService(w.db, *documentKindOfNumber(dh)).unapprove(dh);
         }},
        {"pay", [](World &w) { w.save(w.side(), 0); }},
        {"modify",
         [](World &w) {
             const SettlementKind k = w.side();
             if (const qint64 id = w.anyRow(k)) w.save(k, id);
         }},
        {"unapprove",
         [](World &w) {
             const SettlementKind k = w.side();
             if (const qint64 id = w.anyRow(k)) SettlementService(w.db, k).unapprove(id);
         }},
        {"delete",
         [](World &w) {
             const SettlementKind k = w.side();
             if (const qint64 id = w.anyRow(k)) SettlementService(w.db, k).remove(id);
         }},
    };
    return all;
}

// Empty when the invariant holds, else the first document that breaks it.
QString broken(Database &db)
{
    for (SettlementKind k : {SettlementKind::Payment, SettlementKind::Collection}) {
        const SettlementConfig &c = SettlementConfig::of(k);
        QSqlQuery q = db.exec(QStringLiteral("SELECT d.dh, d.%1, d.%2, d.qk, "
                                             "(SELECT COALESCE(SUM(m.je), 0) FROM %3 m WHERE m.dh = d.dh AND m.shbj = ?) "
                                             "FROM %4 d WHERE d.shbj = ?")
                                  .arg(c.payable, c.paid, c.ledger, c.documents),
                              {schema::ApprovalFlag::Approved, schema::ApprovalFlag::Approved});
        while (q.next()) {
            const qint64 payable = q.value(1).toLongLong(), paid = q.value(2).toLongLong();
            const qint64 owed = q.value(3).toLongLong(), rows = q.value(4).toLongLong();
            if (owed != payable - paid || paid != rows)
                return QStringLiteral("%1: payable %2 paid %3 owed %4 rows %5")
                    .arg(q.value(0).toString()).arg(payable).arg(paid).arg(owed).arg(rows);
        }
    }
    return {};
}

} // namespace

class TestMoneyInvariant : public QObject {
    Q_OBJECT
private slots:
    void randomSequencesKeepDocumentsBalanced_data()
    {
        QTest::addColumn<int>("seed");
        for (int seed : {1, 7, 42, 2026}) QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }
    void randomSequencesKeepDocumentsBalanced()
    {
        QFETCH(int, seed);
        TestBook b;
        World w{b.db(), std::mt19937(unsigned(seed)), {}, {}};
        for (SettlementKind k : {SettlementKind::Payment, SettlementKind::Collection}) {
            const SettlementConfig &c = SettlementConfig::of(k);
            for (int n = 0; n < 4; ++n) {
                const QString dh = QStringLiteral("%1%2").arg(c.documents.left(2).toUpper()).arg(n);
                // As approval leaves a document: the amount paid at entry is an approved row.
                const Decimal paidAtEntry = n % 2 ? money("100") : Decimal();
                add(b.db(), k, dh, QStringLiteral("伙伴%1").arg(n), money("5000"), paidAtEntry);
                if (!paidAtEntry.isZero())
                    b.db().insert(c.ledger, {{"rq", "2026-03-01"}, {"dh", dh}, {c.partner, QStringLiteral("伙伴%1").arg(n)},
                                             {"je", paidAtEntry.raw()}, {"jsr", "张三"}, {"shbj", schema::ApprovalFlag::Approved}});
                w.numbers[int(k)] << dh;
            }
        }
        // Documents approved with nothing owed and not approved at all stay out of reach.
        add(b.db(), SettlementKind::Payment, "CGX", "伙伴X", money("100"), money("100"));
        b.db().insert("fkfx", {{"rq", "2026-03-01"}, {"dh", "CGX"}, {"ghs", "伙伴X"}, {"je", money("100").raw()},
                               {"jsr", "张三"}, {"shbj", schema::ApprovalFlag::Approved}});
        add(b.db(), SettlementKind::Collection, "XSX", "伙伴X", money("100"), {}, false);
        w.numbers[0] << "CGX";
        w.numbers[1] << "XSX";

        const int count = TestBook::onPostgres() ? 40 : 120;
        for (int i = 0; i < count; ++i) {
            const Step &s = steps()[int(w.rnd() % steps().size())];
            w.log += QStringLiteral(" %1:").arg(s.name);
            s.run(w);
            const QString why = broken(b.db());
            QVERIFY2(why.isEmpty(), qPrintable(why + " after" + w.log));
        }
    }
};

MARVODA_TEST(TestMoneyInvariant)
#include "tst_money_invariant.moc"
#include "app/data/schema.h"
