/*
 * Tests SettlementService on both the payment and the collection side. It covers the owed-document
 * lookup and chooser, the order of validation refusals, and how saving, modifying, un-approving
 * and deleting a ledger row move the document's paid and owed amounts. It also checks list filters
 * and totals. Each test starts from a fresh TestBook and adds documents with add(). It then saves
 * through the service, mostly via pay(), which mimics the dialog's lookup-then-save. Results are
 * read back through of() for the document's money and flag() for the row's approval text.
 */
#include "finance/settlement.h"
#include "test_book.h"
#include "test_main.h"
#include "trade_documents.h"

#include <QSqlQuery>
#include <QTest>

using namespace trade_documents;

Q_DECLARE_METATYPE(SettlementKind)
Q_DECLARE_METATYPE(Decimal)
Q_DECLARE_METATYPE(SettlementFilter)

namespace {

// These shorthands keep the data rows short.
const SettlementKind Payment = SettlementKind::Payment;
const SettlementKind Collection = SettlementKind::Collection;

// Entries are dated 2026-03-02 with the note "备注"; modifyAndUnapproveAskTheBook reads both back.
SettlementEntry entry(const QString &dh, const QString &partner, Decimal owed, Decimal amount,
                      const QString &jsr = QStringLiteral("李四"))
{
    return {QDate(2026, 3, 2), dh, partner, owed, amount, jsr, QStringLiteral("备注")};
}

// Saves a payment or collection against a document as the dialog would after its lookup.
qint64 pay(SettlementService &s, const QString &dh, Decimal amount, qint64 id = 0)
{
    // When the lookup finds nothing, an empty partner and a zero owed are passed, just as an
    // unfilled dialog would hold.
    const auto doc = s.owedDocument(dh);
    auto r = s.save(entry(dh, doc ? doc->partner : QString(), doc ? doc->owed : Decimal(), amount), id);
    // qFatal ends the whole test program, so a refused setup step can never leave a test working
    // with a bogus id.
    if (!std::holds_alternative<qint64>(r)) qFatal("refused: %s", qPrintable(std::get<Refusal>(r).message));
    return std::get<qint64>(r);
}

// Returns the row's approval text, or "(gone)" when no row has the id. This lets tests tell a
// deleted row from an un-approved one.
QString flag(Database &db, SettlementKind k, qint64 id)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT shbj FROM %1 WHERE id = ?").arg(SettlementConfig::of(k).ledger), {id});
    return q.next() ? q.value(0).toString() : QStringLiteral("(gone)");
}

// Adds the kind column that most data functions begin with.
void addKinds()
{
    QTest::addColumn<SettlementKind>("kind");
}

} // namespace

class TestSettlement : public QObject {
    Q_OBJECT
private slots:
    void lookupFindsOnlyApprovedOwedDocuments_data()
    {
        addKinds();
        QTest::addColumn<QString>("dh");
        QTest::addColumn<bool>("found");
        for (SettlementKind k : {Payment, Collection}) {
            const QByteArray t = SettlementConfig::of(k).ledger.toLatin1();
            // D1 owes 60. D2 has payable 0 and paid 30, so it owes -30 and is still found as owed
            // back.
            QTest::newRow(t + " owed") << k << "D1" << true;
            QTest::newRow(t + " owed back") << k << "D2" << true;
            // D3 owes nothing and D4 is not approved; neither is found.
            QTest::newRow(t + " settled") << k << "D3" << false;
            QTest::newRow(t + " not approved") << k << "D4" << false;
            QTest::newRow(t + " unknown") << k << "D9" << false;
            // The lookup must match the whole number, so "D" alone finds nothing.
            QTest::newRow(t + " part of a number") << k << "D" << false;
        }
    }
    void lookupFindsOnlyApprovedOwedDocuments()
    {
        QFETCH(SettlementKind, kind);
        QFETCH(QString, dh);
        QFETCH(bool, found);
        TestBook b;
        add(b.db(), kind, "D1", "华新", money("100"), money("40"));
        add(b.db(), kind, "D2", "华新", money("0"), money("30"));
        add(b.db(), kind, "D3", "华新", money("100"), money("100"));
        add(b.db(), kind, "D4", "华新", money("100"), {}, false);
        SettlementService s(b.db(), kind);
        const auto doc = s.owedDocument(dh);
        QCOMPARE(bool(doc), found);
        // The chooser offers exactly what the lookup accepts.
        QSqlQuery q = s.owedDocuments(QString());
        QStringList offered;
        while (q.next()) offered << q.value("dh").toString();
        QCOMPARE(offered, QStringList({"D1", "D2"}));
        // The owed amount from the lookup equals what the document itself holds.
        if (found) QCOMPARE(doc->owed, of(b.db(), kind, dh).owed);
    }

    void chooserFiltersPartnerAndDates()
    {
        TestBook b;
        add(b.db(), Payment, "D1", "华新水泥", money("10"), {}, true, "2026-02-01");
        add(b.db(), Payment, "D2", "华新建材", money("10"), {}, true, "2026-03-01");
        add(b.db(), Payment, "D3", "海螺100%", money("10"), {}, true, "2026-03-05");
        SettlementService s(b.db(), Payment);
        auto listed = [&](const QString &p, DatePeriod r) {
            QSqlQuery q = s.owedDocuments(p, r);
            QStringList out;
            while (q.next()) out << q.value("dh").toString();
            return out;
        };
        // "华新" matches both names that contain it, as part of the name.
        QCOMPARE(listed("华新", {}), QStringList({"D1", "D2"}));
        // Partner text may hold a percent sign; only the name containing "0%" is listed.
        QCOMPARE(listed("0%", {}), QStringList({"D3"}));
        // The date range includes both ends: D2 on 3-01 and D3 on 3-05 are kept, D1 on 2-01 is
        // not.
        QCOMPARE(listed("", std::make_pair(QDate(2026, 3, 1), QDate(2026, 3, 5))), QStringList({"D2", "D3"}));
    }

    void checksInOrder_data()
    {
        addKinds();
        QTest::addColumn<QString>("partner");
        QTest::addColumn<Decimal>("owed");
        QTest::addColumn<Decimal>("amount");
        QTest::addColumn<QString>("jsr");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        for (SettlementKind k : {Payment, Collection}) {
            const SettlementConfig &c = SettlementConfig::of(k);
            const QByteArray t = c.ledger.toLatin1();
            // The number is "D1" in every row, yet a blank partner, as a failed lookup leaves it,
            // is refused as a missing document. This check comes ahead of the other bad fields.
            QTest::newRow(t + " no document, nothing else either") << k << " " << money("0") << money("0") << "" << "帐单不可为空！" << "dh";
            // A zero owed is refused on field qk before the amount is looked at.
            QTest::newRow(t + " nothing owed") << k << "华新" << money("0") << money("5") << "" << "欠款为零，无须支付！" << "qk";
            // The zero-amount message and field come from the side's configuration, since they
            // differ by side.
            QTest::newRow(t + " zero amount") << k << "华新" << money("5") << money("0") << "" << c.zeroMessage << c.amountField;
            // 0.004 rounds to zero at cents and is refused like zero, even with a handler given.
            QTest::newRow(t + " amount rounds to zero") << k << "华新" << money("5") << money("0.004") << "李四" << c.zeroMessage << c.amountField;
            QTest::newRow(t + " no handler") << k << "华新" << money("5") << money("5") << "  " << "经办人不可为空！" << "jsr";
            // A negative owed with a negative amount passes every check. An empty message marks
            // the row as accepted.
            QTest::newRow(t + " refund accepted") << k << "华新" << money("-5") << money("-5") << "李四" << "" << "";
        }
    }
    void checksInOrder()
    {
        QFETCH(SettlementKind, kind);
        QFETCH(QString, partner);
        QFETCH(Decimal, owed);
        QFETCH(Decimal, amount);
        QFETCH(QString, jsr);
        QFETCH(QString, message);
        QFETCH(QString, field);
        TestBook b;
        add(b.db(), kind, "D1", "华新", money("100"));
        SettlementService s(b.db(), kind);
        auto r = s.save(entry("D1", partner, owed, amount, jsr));
        if (message.isEmpty()) {
            QVERIFY(std::holds_alternative<qint64>(r));
            return;
        }
        QVERIFY(std::holds_alternative<Refusal>(r));
        QCOMPARE(std::get<Refusal>(r).message, message);
        QCOMPARE(std::get<Refusal>(r).field, field);
        // A refused save leaves the document's paid amount unchanged and adds no ledger row.
        QCOMPARE(of(b.db(), kind, "D1").paid, money("0"));
        QSqlQuery q = b.db().exec("SELECT COUNT(*) FROM " + s.config().ledger);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    void savingSettlesTheDocument_data()
    {
        addKinds();
        QTest::addColumn<Decimal>("payable");
        QTest::addColumn<Decimal>("paid");
        QTest::addColumn<Decimal>("amount");
        QTest::addColumn<Decimal>("stored");
        QTest::addColumn<Decimal>("owedAfter");
        for (SettlementKind k : {Payment, Collection}) {
            const QByteArray t = SettlementConfig::of(k).ledger.toLatin1();
            // With payable 1000, paid 200 and a payment of 300, paid becomes 500 and owed becomes
            // 1000 - 500 = 500.
            QTest::newRow(t + " part") << k << money("1000") << money("200") << money("300") << money("300") << money("500");
            // 100.456 is stored as 100.46, so owed is 1000 - 100.46 = 899.54.
            QTest::newRow(t + " three decimals rounded to cents") << k << money("1000") << money("0") << money("100.456") << money("100.46") << money("899.54");
            // A half cent rounds to even: 0.125 becomes 0.12, not 0.13.
            QTest::newRow(t + " half cent to even") << k << money("1000") << money("0") << money("0.125") << money("0.12") << money("999.88");
            // Paying more than is owed is accepted, and owed goes to 100 - 150 = -50.
            QTest::newRow(t + " more than owed") << k << money("100") << money("0") << money("150") << money("150") << money("-50");
            // A document already owed back still takes a further payment: paid becomes 150 and
            // owed -50.
            QTest::newRow(t + " owed back, still paid") << k << money("100") << money("130") << money("20") << money("20") << money("-50");
            // A refund of -30 brings paid from 130 back to 100, so owed is 0.
            QTest::newRow(t + " refund") << k << money("100") << money("130") << money("-30") << money("-30") << money("0");
        }
    }
    void savingSettlesTheDocument()
    {
        QFETCH(SettlementKind, kind);
        QFETCH(Decimal, payable);
        QFETCH(Decimal, paid);
        QFETCH(Decimal, amount);
        QFETCH(Decimal, stored);
        QFETCH(Decimal, owedAfter);
        TestBook b;
        add(b.db(), kind, "D1", "华新", payable, paid);
        // The identical D2 shows that a save changes only the document it names.
        add(b.db(), kind, "D2", "华新", payable, paid);
        SettlementService s(b.db(), kind);
        const qint64 id = pay(s, "D1", amount);
        const Money m = of(b.db(), kind, "D1");
        QCOMPARE(m.paid, paid + stored);
        QCOMPARE(m.owed, owedAfter);
        QCOMPARE(of(b.db(), kind, "D2").paid, paid);   // only its own document
        QSqlQuery q = b.db().exec(QStringLiteral("SELECT je, shbj, rq FROM %1 WHERE id = ?").arg(s.config().ledger), {id});
        QVERIFY(q.next());
        QCOMPARE(Decimal::fromRaw(q.value(0).toLongLong()), stored);
        // A new row is stored approved and carries the entry's date.
        QCOMPARE(q.value(1).toString(), QStringLiteral("已审核"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("2026-03-02"));
    }

    void unapproveModifyAndDelete_data()
    {
        addKinds();
        for (SettlementKind k : {Payment, Collection}) QTest::newRow(SettlementConfig::of(k).ledger.toLatin1()) << k;
    }
    void unapproveModifyAndDelete()
    {
        QFETCH(SettlementKind, kind);
        TestBook b;
        add(b.db(), kind, "D1", "华新", money("1000"));
        add(b.db(), kind, "D2", "海螺", money("500"));
        SettlementService s(b.db(), kind);
        const qint64 first = pay(s, "D1", money("300"));
        const qint64 second = pay(s, "D1", money("200"));
        // After paying 300 and 200 on D1, it owes 1000 - 300 - 200 = 500.
        QCOMPARE(of(b.db(), kind, "D1").owed, money("500"));

        // Un-approving takes the amount out; a second time is refused and changes nothing.
        QVERIFY(!s.unapprove(second));
        QCOMPARE(flag(b.db(), kind, second), QStringLiteral("未审核"));
        QCOMPARE(of(b.db(), kind, "D1").owed, money("700"));
        const auto again = s.unapprove(second);
        QVERIFY(again);
        QCOMPARE(again->message, QStringLiteral("数据已经反审！"));
        QCOMPARE(of(b.db(), kind, "D1").owed, money("700"));

        // Modified, it moves to another document and counts there.
        pay(s, "D2", money("120"), second);
        QCOMPARE(of(b.db(), kind, "D1").owed, money("700"));
        QCOMPARE(of(b.db(), kind, "D2").owed, money("380"));
        QCOMPARE(flag(b.db(), kind, second), QStringLiteral("已审核"));

        // Deleting an approved row takes its amount back out of the document.
        s.remove(first);
        QCOMPARE(of(b.db(), kind, "D1").paid, money("0"));
        QCOMPARE(of(b.db(), kind, "D1").owed, money("1000"));
        QCOMPARE(flag(b.db(), kind, first), QStringLiteral("(gone)"));
        // Deleting an un-approved one only removes the row.
        QVERIFY(!s.unapprove(second));
        s.remove(second);
        QCOMPARE(of(b.db(), kind, "D2").owed, money("500"));
    }

    // What modify and un-approve may do is decided on the row as the book holds it now, not
    // on what a list read earlier.
    void modifyAndUnapproveAskTheBook_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("modifyRefusal");
        QTest::addColumn<QString>("unapproveRefusal");
        QTest::newRow("approved") << "approved" << "审核数据不可修改，请先反审核！" << QString();
        QTest::newRow("not approved") << "not approved" << QString() << "数据已经反审！";
        // A row deleted elsewhere makes both modify and un-approve refuse with the gone message.
        QTest::newRow("deleted at another counter") << "gone" << "该记录已不存在！" << "该记录已不存在！";
    }
    void modifyAndUnapproveAskTheBook()
    {
        QFETCH(QString, state);
        QFETCH(QString, modifyRefusal);
        QFETCH(QString, unapproveRefusal);
        TestBook b;
        add(b.db(), Payment, "D1", "华新", money("1000"));
        SettlementService s(b.db(), Payment);
        const qint64 id = pay(s, "D1", money("300"));
        // This step brings the row into the state under test before anything is asked of it.
        if (state != "approved") QVERIFY(!s.unapprove(id));
        if (state == "gone") s.remove(id);

        // forModifying reads the row from the ledger now. It hands back every field as saved only
        // when the row is not approved.
        const auto row = s.forModifying(id);
        if (modifyRefusal.isEmpty()) {
            QVERIFY(std::holds_alternative<SettlementRow>(row));
            const SettlementRow &r = std::get<SettlementRow>(row);
            QCOMPARE(r.id, id);
            QCOMPARE(r.date, QDate(2026, 3, 2));
            QCOMPARE(r.dh, QStringLiteral("D1"));
            QCOMPARE(r.partner, QStringLiteral("华新"));
            QCOMPARE(r.je, money("300"));
            QCOMPARE(r.bz, QStringLiteral("备注"));
        } else {
            QVERIFY(std::holds_alternative<Refusal>(row));
            QCOMPARE(std::get<Refusal>(row).message, modifyRefusal);
        }
        const auto refused = s.checkUnapprove(id);
        QCOMPARE(refused ? refused->message : QString(), unapproveRefusal);
        // D1 owes 700 only while the 300 row is approved. forModifying and checkUnapprove must not
        // move any money.
        QCOMPARE(of(b.db(), Payment, "D1").owed, money(state == "approved" ? "700" : "1000"));   // asking changes nothing
    }

    void modifyingAnApprovedRowNeverCountsItTwice()
    {
        TestBook b;
        add(b.db(), Payment, "D1", "华新", money("1000"));
        SettlementService s(b.db(), Payment);
        const qint64 id = pay(s, "D1", money("300"));
        // Modifying the approved 300 row into 250 takes the old amount out before adding the new
        // one. Paid ends at 250, not 550.
        pay(s, "D1", money("250"), id);
        QCOMPARE(of(b.db(), Payment, "D1").paid, money("250"));
    }

    void documentGoneOnlyChangesTheFlag()
    {
        TestBook b;
        add(b.db(), Collection, "D1", "王五", money("80"));
        add(b.db(), Collection, "D2", "王五", money("80"));
        SettlementService s(b.db(), Collection);
        const qint64 id = pay(s, "D1", money("30"));
        // The document is deleted straight from the table. Un-approving still succeeds, flipping
        // only the row's flag, and leaves the other document's paid untouched.
        b.db().exec("DELETE FROM xsglz WHERE dh = 'D1'");
        QVERIFY(!s.unapprove(id));
        QCOMPARE(flag(b.db(), Collection, id), QStringLiteral("未审核"));
        QCOMPARE(of(b.db(), Collection, "D2").paid, money("0"));
    }

    void aFailedSaveLeavesNoRow()
    {
        // CREATE TRIGGER with RAISE(ABORT) is SQLite syntax, so the test is skipped on PostgreSQL.
        if (TestBook::onPostgres()) QSKIP("the refusing trigger is written for SQLite");
        TestBook b;
        add(b.db(), Payment, "D1", "华新", money("1000"));
        // The trigger aborts every update of cgglz, so the save fails while updating the document.
        b.db().exec("CREATE TRIGGER refuse BEFORE UPDATE ON cgglz BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        SettlementService s(b.db(), Payment);
        // The failure surfaces as a thrown DbError. The count that follows shows no fkfx row is
        // kept either.
        QVERIFY_THROWS_EXCEPTION(DbError, s.save(entry("D1", "华新", money("1000"), money("10"))));
        QSqlQuery q = b.db().exec("SELECT COUNT(*) FROM fkfx");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    void listConditions_data()
    {
        QTest::addColumn<SettlementFilter>("filter");
        QTest::addColumn<QStringList>("bz");
        QTest::addColumn<Decimal>("total");
        // The single day 3-02 lists a and b, totalling 100 + 150 = 250.
        SettlementFilter f = SettlementFilter::day(QDate(2026, 3, 2));
        QTest::newRow("one day") << f << QStringList{"a", "b"} << money("250");
        SettlementFilter typed;
        typed.matchTexts = true;
        // With matchTexts and every text empty, all four rows are listed. The total 100 + 150 +
        // 100 - 100 = 250 includes un-approved c and refund d.
        QTest::newRow("all texts empty") << typed << QStringList{"a", "b", "c", "d"} << money("250");
        f = typed;
        f.partner = "华";
        // "华" matches 华新 and 华联: 100 + 100 = 200.
        QTest::newRow("partner") << f << QStringList{"a", "c"} << money("200");
        f = typed;
        f.employee = "li";
        // "li" matches the handler "Li 四" regardless of case.
        QTest::newRow("employee ignores case") << f << QStringList{"b"} << money("150");
        f = typed;
        f.dh = "_";
        // "_" matches only the number CG_4, so it is taken as a plain character and not as a
        // wildcard.
        QTest::newRow("underscore is a character") << f << QStringList{"d"} << money("-100");
        f = typed;
        f.approval = SettlementFilter::NotApproved;
        // Only the un-approved row c (100) is kept.
        QTest::newRow("not approved") << f << QStringList{"c"} << money("100");
        f = typed;
        f.approval = SettlementFilter::Approved;
        f.direction = SettlementFilter::Settled;
        // Approved settlements are the approved rows with positive amounts: a and b. The refund d
        // is left out.
        QTest::newRow("approved settlements") << f << QStringList{"a", "b"} << money("250");
        f = typed;
        f.direction = SettlementFilter::Refunded;
        // Refunded keeps the negative row d at -100.
        QTest::newRow("refunds") << f << QStringList{"d"} << money("-100");
        f = typed;
        f.dates = std::make_pair(QDate(2026, 3, 2), QDate(2026, 3, 3));
        QTest::newRow("date range includes both ends") << f << QStringList{"a", "b", "c"} << money("350");
        f.dates = std::make_pair(QDate(2026, 3, 10), QDate(2026, 3, 20));
        // With no matching rows, the total is 0 rather than empty.
        QTest::newRow("nothing") << f << QStringList{} << money("0");
    }
    void listConditions()
    {
        QFETCH(SettlementFilter, filter);
        QFETCH(QStringList, bz);
        QFETCH(Decimal, total);
        TestBook b;
        // Rows are inserted straight into fkfx, so un-approved and negative rows exist without any
        // document being touched.
        auto row = [&](const char *rq, const char *dh, const char *ghs, const char *je, const char *jsr,
                       const char *shbj, const char *note) {
            b.db().insert("fkfx", {{"rq", rq}, {"dh", dh}, {"ghs", QString::fromUtf8(ghs)}, {"je", money(je).raw()},
                                   {"jsr", QString::fromUtf8(jsr)}, {"shbj", QString::fromUtf8(shbj)}, {"bz", note}});
        };
        row("2026-03-02", "CG1", "华新", "100", "张三", "已审核", "a");
        row("2026-03-02", "CG2", "海螺", "150", "Li 四", "已审核", "b");
        row("2026-03-03", "CG3", "华联", "100", "张三", "未审核", "c");
        row("2026-03-04", "CG_4", "海螺", "-100", "张三", "已审核", "d");
        SettlementService s(b.db(), Payment);
        QSqlQuery q = s.rows(filter);
        QStringList listed;
        while (q.next()) listed << q.value("bz").toString();
        QCOMPARE(listed, bz);
        QCOMPARE(s.total(filter), total);
    }
};

MARVODA_TEST(TestSettlement)
#include "tst_settlement.moc"
