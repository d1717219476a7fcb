/*
 * Drives `DocumentService` end to end against a test book: save with or without approval,
 * un-approval, and removal of purchase, retail, transfer and adjustment documents. Each test fills
 * `OpenDocumentLines`, a pending-lines buffer that writes through to the line table, and then
 * saves it with a header from `headerFor`. The test then reads back stock rows, ledger, money and
 * log tables. The order of calls matters here: `startNew` or `takeUp` comes before lines are
 * added, and two buffers given the same number must not touch each other's pending lines. Fixed
 * dates make the generated numbers predictable.
 */
#include "app/session.h"
#include "document_fixture.h"
#include "documents/document_numbering.h"
#include "test_book.h"
#include "test_main.h"

#include <QTest>

namespace {
// Fixed date, so the first purchase number of a book is CG20240305001.
const QDate Today(2024, 3, 5);
const DocumentKind &purchase() { return documentKind(DocType::Purchase); }
const DocumentKind &retail() { return documentKind(DocType::Retail); }
const DocumentKind &transfer() { return documentKind(DocType::Transfer); }
const DocumentKind &adjustment() { return documentKind(DocType::Adjustment); }

// Asks the numbering for the next free number on Today and keeps only the number text.
QString newNumber(Database &db, const DocumentKind &k) { return DocumentNumbering::next(db, k, Today).dh; }
} // namespace

class TestDocumentService : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test; the approving user is what the header's zhidan column is checked
    // against.
    void init() { session::current().stYhm1 = "系统管理员"; }

    void approvingAPurchasePostsStockLedgerAndMoney()
    {
        TestBook book;
        Database &db = book.db();
        // Warehouse, code, quantity, unit price and amount, in the same order that stockOf reports
        // them: 10 at 4.00 worth 40.00.
        addGoods(db, "一号库", "A1", "10", "4", "40");
        OpenDocumentLines lines(db, purchase());
        lines.startNew(newNumber(db, purchase()));
        lines.add(line("A1", "10", "5"));
        const QString dh = DocumentService(db, purchase()).save(headerFor(purchase(), lines, "一号库"), lines, true, Today);
        QCOMPARE(dh, "CG20240305001");
        // Weighted average: 40 + 10×5 = 90 over 20 units gives 4.50.
        QCOMPARE(stockOf(db, "一号库", "A1"), "20 4.50 90.00");
        QSqlQuery h = db.exec("SELECT hjje, yfe, sfe, qk, shbj, kdrq, zhidan FROM cgglz WHERE dh = ?", {dh});
        QVERIFY(h.next());
        QCOMPARE(Decimal::fromRaw(h.value(0).toLongLong()).toPlain(), "50");
        // With no paid figure passed, headerFor's header has the full 50 paid, so the debt is 0.
        QCOMPARE(Decimal::fromRaw(h.value(2).toLongLong()).toPlain(), "50");
        QCOMPARE(Decimal::fromRaw(h.value(3).toLongLong()).toPlain(), "0");
        QCOMPARE(h.value(4).toString(), "已审核");
        QCOMPARE(h.value(5).toString(), "2024-03-05");
        QCOMPARE(h.value(6).toString(), "系统管理员");
        QCOMPARE(countRows(db, "SELECT count(*) FROM cgfx WHERE dh = ? AND ghs = ? AND je = ?", {dh, "宏达建材", dec("50").raw()}), 1);
        QCOMPARE(countRows(db, "SELECT count(*) FROM fkfx WHERE dh = ? AND je = ? AND shbj = '已审核'", {dh, dec("50").raw()}), 1);
        QCOMPARE(countRows(db, "SELECT count(*) FROM cgglc WHERE dh = ? AND bj = 'yz'", {dh}), 1);
        QCOMPARE(countRows(db, "SELECT count(*) FROM czrz WHERE dh = ? AND cz = '结单'", {dh}), 1);

        // Un-approval gives the stock back and removes ledger and money rows, later payments too.
        db.insert("fkfx", {{"dh", dh}, {"je", dec("5").raw()}, {"shbj", "已审核"}});
        // A payment added by hand after approval, for the same document.
        DocumentService service(db, purchase());
        QCOMPARE(service.unapprove(dh), DocumentService::Outcome::Done);
        QCOMPARE(stockOf(db, "一号库", "A1"), "10 4.00 40.00");
        QCOMPARE(countRows(db, "SELECT count(*) FROM cgfx"), 0);
        // The hand-added payment of 5 goes as well, since no fkfx row at all is left.
        QCOMPARE(countRows(db, "SELECT count(*) FROM fkfx"), 0);
        QCOMPARE(service.header(dh)->shbj, "未审核");
        QCOMPARE(service.header(dh)->paid.toPlain(), "50");   // paid and debt stay as they were
        // A second un-approval reports the state and reverses nothing, so the stock is not taken
        // back twice.
        QCOMPARE(service.unapprove(dh), DocumentService::Outcome::AlreadyNotApproved);
        QCOMPARE(stockOf(db, "一号库", "A1"), "10 4.00 40.00");
    }

    void nothingPaidWritesNoMoneyRow()
    {
        TestBook book;
        Database &db = book.db();
        OpenDocumentLines lines(db, purchase());
        lines.startNew(newNumber(db, purchase()));
        lines.add(line("N1", "10", "5"));
        // Paid "0" leaves the whole 50 as debt and writes no payment row.
        const QString dh = DocumentService(db, purchase()).save(headerFor(purchase(), lines, "二号库", "0"), lines, true, Today);
        QCOMPARE(countRows(db, "SELECT count(*) FROM fkfx"), 0);
        QCOMPARE(DocumentService(db, purchase()).header(dh)->qk.toPlain(), "50");
        // Goods the warehouse did not hold: a new row in "未知" at the line's price.
        QCOMPARE(stockOf(db, "二号库", "N1"), "10 5.00 50.00");
        QCOMPARE(countRows(db, "SELECT count(*) FROM sp WHERE lb = '未知'"), 1);
    }

    void salesPostAtTheRowsOwnCost()
    {
        TestBook book;
        Database &db = book.db();
        addGoods(db, "一号库", "S1", "20", "4.5", "90");
        addGoods(db, "二号库", "S1", "5", "3", "15");
        OpenDocumentLines lines(db, retail());
        lines.startNew(newNumber(db, retail()));
        // The fourth value is the line's unit cost, 6.5, which is used for the sales ledger below.
        lines.add(line("S1", "3", "10", "6.5"));
        lines.add(line("S9", "2", "10", "3.2"));   // not held: a row of -2 at its unit cost
        DocumentHeader h = headerFor(retail(), lines, "一号库");
        h.setField("kh", "路人甲");   // typed by hand, not a customer of the book
        DocumentService service(db, retail());
        const QString dh = service.save(h, lines, true, Today);
        // Stock leaves at the row's own average 4.50: 90 − 3×4.50 = 76.50. The 二号库 row is
        // untouched because the header names 一号库.
        QCOMPARE(stockOf(db, "一号库", "S1"), "17 4.50 76.50");
        QCOMPARE(stockOf(db, "二号库", "S1"), "5 3.00 15.00");
        // An unheld item is created below zero, valued at the line's 3.20 unit cost.
        QCOMPARE(stockOf(db, "一号库", "S9"), "-2 3.20 -6.40");
        QSqlQuery q = db.exec("SELECT je, cbje, maoli, kh FROM xsfx WHERE dh = ? AND txm = 'S1'", {dh});
        QVERIFY(q.next());
        QCOMPARE(Decimal::fromRaw(q.value(0).toLongLong()).toFixed2(), "30.00");
        // Ledger cost comes from the line, 3×6.5 = 19.50, and margin is 30 − 19.50.
        QCOMPARE(Decimal::fromRaw(q.value(1).toLongLong()).toFixed2(), "19.50");
        QCOMPARE(Decimal::fromRaw(q.value(2).toLongLong()).toFixed2(), "10.50");
        QCOMPARE(q.value(3).toString(), "路人甲");
        // A customer typed by hand is written into the sales and receipt rows without creating a
        // customer record.
        QCOMPARE(countRows(db, "SELECT count(*) FROM kh"), 0);
        QCOMPARE(countRows(db, "SELECT count(*) FROM skfx WHERE dh = ? AND kh = '路人甲'", {dh}), 1);

        QCOMPARE(service.unapprove(dh), DocumentService::Outcome::Done);
        QCOMPARE(stockOf(db, "一号库", "S1"), "20 4.50 90.00");
        QCOMPARE(stockOf(db, "二号库", "S1"), "5 3.00 15.00");
        // Un-approval leaves the created row in place at zero quantity, keeping its 3.20 price.
        QCOMPARE(stockOf(db, "一号库", "S9"), "0 3.20 0.00");
        QCOMPARE(countRows(db, "SELECT count(*) FROM xsfx"), 0);
        QCOMPARE(countRows(db, "SELECT count(*) FROM skfx"), 0);
    }

    void transfersAndAdjustmentsMoveAtFixedCost()
    {
        TestBook book;
        Database &db = book.db();
        addGoods(db, "一号库", "T1", "20", "5", "100");
        // The target already holds T1 at 6, with no quantity.
        addGoods(db, "二号库", "T1", "0", "6", "0");
        OpenDocumentLines lines(db, transfer());
        lines.startNew(newNumber(db, transfer()));
        lines.add(line("T1", "10", "5"));
        lines.add(line("T2", "4", "2.5"));   // the source holds no T2
        DocumentHeader h = headerFor(transfer(), lines, "一号库");
        h.setField("ck2", "二号库");
        DocumentService service(db, transfer());
        const QString dh = service.save(h, lines, true, Today);
        // Transfers number with their own prefix and count separately from purchases.
        QCOMPARE(dh, "DB20240305001");
        QCOMPARE(stockOf(db, "一号库", "T1"), "10 5.00 50.00");
        // The target keeps its own unit price: 10 arrive valued 10×6 = 60, not at the source's 5.
        QCOMPARE(stockOf(db, "二号库", "T1"), "10 6.00 60.00");
        QCOMPARE(stockOf(db, "一号库", "T2"), "-4 2.50 -10.00");
        // The source holds no T2, so it goes to −4 and a new target row is created at the line's
        // 2.50.
        QCOMPARE(stockOf(db, "二号库", "T2"), "4 2.50 10.00");
        // One outgoing ledger row per line, but only one incoming row has quantity 10, the T1
        // line.
        QCOMPARE(countRows(db, "SELECT count(*) FROM rkfx WHERE dh = ? AND lx = '库存调出' AND ck = '一号库'", {dh}), 2);
        QCOMPARE(countRows(db, "SELECT count(*) FROM rkfx WHERE dh = ? AND lx = '库存调入' AND ck = '二号库' AND sl = ?",
                           {dh, dec("10").raw()}), 1);

        // The target row was deleted meanwhile: un-approval makes it again, below zero.
        db.exec("DELETE FROM sp WHERE ck = '二号库' AND txm = 'T2'");
        QCOMPARE(service.unapprove(dh), DocumentService::Outcome::Done);
        QCOMPARE(stockOf(db, "一号库", "T1"), "20 5.00 100.00");
        QCOMPARE(stockOf(db, "二号库", "T1"), "0 6.00 0.00");
        // The recreated target row goes to −4 at 2.50, because the removed quantity is taken from
        // a row that no longer held it.
        QCOMPARE(stockOf(db, "二号库", "T2"), "-4 2.50 -10.00");
        QCOMPARE(countRows(db, "SELECT count(*) FROM rkfx"), 0);

        // Source equal to target: two ledger rows, quantity unchanged.
        OpenDocumentLines same(db, transfer());
        same.startNew(newNumber(db, transfer()));
        same.add(line("T1", "5", "9"));
        // A fresh header with no ck2 set, used here as the case where source and target are the
        // same.
        h = headerFor(transfer(), same, "一号库");
        service.save(h, same, true, Today);
        // Out and in cancel, and the line's price of 9 changes nothing in stock value.
        QCOMPARE(stockOf(db, "一号库", "T1"), "20 5.00 100.00");
        QCOMPARE(countRows(db, "SELECT count(*) FROM rkfx WHERE dh = ?", {same.number()}), 2);

        // An adjustment carries its reason into the ledger.
        addGoods(db, "三号库", "J1", "10", "7.5", "75");
        OpenDocumentLines adj(db, adjustment());
        adj.startNew(newNumber(db, adjustment()));
        adj.add(line("J1", "-3", "7.5"));
        adj.add(line("J1", "2", "9"));
        const QString yd = DocumentService(db, adjustment()).save(headerFor(adjustment(), adj, "三号库"), adj, true, Today);
        // Net −3 + 2 = −1 at the row's fixed 7.50: 9 units worth 67.50; the 9 on the second line
        // is not used.
        QCOMPARE(stockOf(db, "三号库", "J1"), "9 7.50 67.50");
        // Both rows carry the same type whether their quantity is negative or positive.
        QCOMPARE(countRows(db, "SELECT count(*) FROM rkfx WHERE dh = ? AND lx = '盘盈'", {yd}), 2);
    }

    void aDocumentMovesEachGoodsRowInLineOrder()
    {
        TestBook book;
        Database &db = book.db();
        addGoods(db, "一号库", "A1", "10", "4", "40");
        addGoods(db, "一号库", "D1", "5", "2", "10");
        // This id lets the test check that only the first D1 row moves.
        const qint64 secondD1 = addGoods(db, "一号库", "D1", "7", "3", "21");   // held twice: the first row moves
        DocumentService service(db, purchase());
        OpenDocumentLines lines(db, purchase());
        lines.startNew(newNumber(db, purchase()));
        lines.add(line("A1", "10", "5"));
        lines.add(line("N1", "2", "3"));   // not held: made by this line, moved by the next one
        lines.add(line("A1", "10", "6"));
        lines.add(line("N1", "2", "5"));
        lines.add(line("D1", "5", "4"));
        const QString dh = service.save(headerFor(purchase(), lines, "一号库"), lines, true, Today);
        // A1 goes 10/40 → 20/90 → 30/150, averaging again after each line: 150/30 = 5.00.
        QCOMPARE(stockOf(db, "一号库", "A1"), "30 5.00 150.00");
        // N1 is made at 2 worth 6, then 4 worth 16 gives 4.00.
        QCOMPARE(stockOf(db, "一号库", "N1"), "4 4.00 16.00");
        QCOMPARE(countRows(db, "SELECT count(*) FROM sp WHERE txm = 'N1'"), 1);
        // The first D1 row: 5×2 + 5×4 = 30 over 10 gives 3.00.
        QCOMPARE(stockOf(db, "一号库", "D1"), "10 3.00 30.00");
        QCOMPARE(countRows(db, "SELECT count(*) FROM sp WHERE id = ? AND kcsl = ?", {secondD1, dec("7").raw()}), 1);

        QCOMPARE(service.unapprove(dh), DocumentService::Outcome::Done);
        QCOMPARE(stockOf(db, "一号库", "A1"), "10 4.00 40.00");
        // Taking the N1 lines back in line order fits the result: 4/16 less 2 at 3 leaves 2/10
        // (5.00), then less 2 at 5 leaves 0, with the price kept at 5.00.
        QCOMPARE(stockOf(db, "一号库", "N1"), "0 5.00 0.00");
        QCOMPARE(stockOf(db, "一号库", "D1"), "5 2.00 10.00");

        // More goods than one statement takes: every row moves once.
        constexpr int Many = 1100;
        OpenDocumentLines big(db, purchase());
        big.startNew(newNumber(db, purchase()));
        for (int i = 0; i < Many; ++i) {
            // Codes G0000 to G1099, zero-padded to four digits.
            const QString txm = QStringLiteral("G%1").arg(i, 4, 10, QChar(u'0'));
            // Only even-numbered codes exist beforehand, at 1 unit worth 2.
            if (i % 2 == 0) addGoods(db, "二号库", txm, "1", "2", "2");
            big.add(line(txm, "1", "4"));
        }
        service.save(headerFor(purchase(), big, "二号库"), big, true, Today);
        // Held goods become 2 units worth 2 + 4 = 6; the other half are created at 1 worth 4.
        QCOMPARE(countRows(db, "SELECT count(*) FROM sp WHERE ck = '二号库' AND kcsl = ? AND kcje = ?",
                           {dec("2").raw(), dec("6").raw()}), Many / 2);
        QCOMPARE(countRows(db, "SELECT count(*) FROM sp WHERE ck = '二号库' AND kcsl = ? AND kcje = ?",
                           {dec("1").raw(), dec("4").raw()}), Many / 2);
        // Total rows equal Many, so no code gets a second row.
        QCOMPARE(countRows(db, "SELECT count(*) FROM sp WHERE ck = '二号库'"), Many);
    }

    void deletingAnApprovedDocumentReversesItFirst()
    {
        TestBook book;
        Database &db = book.db();
        addGoods(db, "一号库", "A1", "10", "4", "40");
        DocumentService service(db, purchase());
        OpenDocumentLines lines(db, purchase());
        lines.startNew(newNumber(db, purchase()));
        lines.add(line("A1", "10", "5"));
        const QString approved = service.save(headerFor(purchase(), lines, "一号库"), lines, true, Today);
        lines.startNew(newNumber(db, purchase()));
        lines.add(line("A1", "1", "1"));
        // Saved without approval, it takes the next number, 002.
        const QString held = service.save(headerFor(purchase(), lines, "一号库"), lines, false, Today);
        QCOMPARE(held, "CG20240305002");
        // Only the approved 10 at 5 has moved the stock; the held line of 1 at 1 has not.
        QCOMPARE(stockOf(db, "一号库", "A1"), "20 4.50 90.00");   // holding moves nothing

        // Removing an approved document first reverses stock, ledger and money, then deletes its
        // lines.
        QCOMPARE(service.remove(approved), DocumentService::Outcome::Done);
        QCOMPARE(stockOf(db, "一号库", "A1"), "10 4.00 40.00");
        QCOMPARE(countRows(db, "SELECT count(*) FROM cgfx"), 0);
        QCOMPARE(countRows(db, "SELECT count(*) FROM fkfx"), 0);
        QCOMPARE(countRows(db, "SELECT count(*) FROM cgglc WHERE dh = ?", {approved}), 0);
        QCOMPARE(service.remove(held), DocumentService::Outcome::Done);
        QCOMPARE(countRows(db, "SELECT count(*) FROM cgglz"), 0);
        QCOMPARE(countRows(db, "SELECT count(*) FROM cgglc"), 0);
        // Each successful removal writes one log row.
        QCOMPARE(countRows(db, "SELECT count(*) FROM czrz WHERE cz = '删除'"), 2);
        // A number that is no longer stored reports Missing.
        QCOMPARE(service.remove(held), DocumentService::Outcome::Missing);
    }

    void unapprovingLeavesAnotherCountersPendingLinesAlone()
    {
        TestBook book;
        Database &db = book.db();
        addGoods(db, "一号库", "A1", "10", "4", "40");
        DocumentService service(db, purchase());
        // Two counters are shown the same number; one approves while the other is still entering.
        OpenDocumentLines mine(db, purchase()), theirs(db, purchase());
        mine.startNew(newNumber(db, purchase()));
        // Both buffers work under one number.
        theirs.startNew(mine.number());
        mine.add(line("A1", "10", "5"));
        theirs.add(line("A1", "7", "5"));
        const QString approved = service.save(headerFor(purchase(), mine, "一号库"), mine, true, Today);
        // The first save keeps the shared number.
        QCOMPARE(approved, theirs.number());
        QCOMPARE(stockOf(db, "一号库", "A1"), "20 4.50 90.00");

        QCOMPARE(service.unapprove(approved), DocumentService::Outcome::Done);
        QCOMPARE(stockOf(db, "一号库", "A1"), "10 4.00 40.00");
        QCOMPARE(service.remove(approved), DocumentService::Outcome::Done);
        QCOMPARE(stockOf(db, "一号库", "A1"), "10 4.00 40.00");
        // Their pending line, marked dz, survives both the un-approval and the removal of the
        // approved document.
        QCOMPARE(countRows(db, "SELECT count(*) FROM cgglc WHERE bj = 'dz'"), 1);
        // Their document is saved whole.
        const QString second = service.save(headerFor(purchase(), theirs, "一号库"), theirs, true, Today);
        QCOMPARE(loadDocumentLines(db, purchase(), second).size(), 1);
        // 10 at 4 plus 7 at 5 gives 75 over 17 units, about 4.41.
        QCOMPARE(stockOf(db, "一号库", "A1"), "17 4.41 75.00");
    }

    void theBufferKeepsToItsOwnDocument()
    {
        TestBook book;
        Database &db = book.db();
        DocumentService service(db, purchase());
        OpenDocumentLines first(db, purchase());
        first.startNew(newNumber(db, purchase()));
        first.add(line("A1", "1", "1"));
        first.add(line("A2", "2", "1"));
        const QString held = service.save(headerFor(purchase(), first, "一号库"), first, false, Today);

        // Taking it up, deleting a line and closing without saving: the line is still there.
        OpenDocumentLines edit(db, purchase());
        // Loads the held document's two stored lines into the buffer.
        edit.takeUp(held);
        QCOMPARE(edit.lines().size(), 2);
        edit.remove(0);
        edit.add(line("A3", "3", "1"));
        // Deleting a stored line only marks it ds until the document is saved.
        QCOMPARE(countRows(db, "SELECT count(*) FROM cgglc WHERE dh = ? AND bj = 'ds'", {held}), 1);
        // Discarding drops the pending addition and clears the ds mark, leaving only yz lines.
        edit.discard();
        QCOMPARE(loadDocumentLines(db, purchase(), held).size(), 2);
        QCOMPARE(countRows(db, "SELECT count(*) FROM cgglc WHERE bj <> 'yz'"), 0);

        // Another window's pending lines survive this window's save and discard.
        OpenDocumentLines other(db, purchase());
        other.startNew(newNumber(db, purchase()));
        other.add(line("B1", "1", "1"));
        OpenDocumentLines mine(db, purchase());
        mine.startNew(other.number());   // both counters were shown the same number
        mine.add(line("C1", "4", "1"));
        mine.add(line("C2", "5", "1"));
        // A line added since opening is deleted outright rather than marked.
        mine.remove(1);   // a line added since opening simply goes
        const QString saved = service.save(headerFor(purchase(), mine, "一号库"), mine, false, Today);
        QCOMPARE(saved, other.number());
        // Only the other buffer's B1 is still pending under that number; mine's C1 was committed.
        QCOMPARE(countRows(db, "SELECT count(*) FROM cgglc WHERE dh = ? AND bj = 'dz'", {saved}), 1);
        // The other counter saves later under the same number: it takes the next one.
        const QString second = service.save(headerFor(purchase(), other, "一号库"), other, false, Today);
        // The number is taken, so the later save gets the next one after 001 (held) and 002
        // (mine).
        QCOMPARE(second, "CG20240305003");
        QCOMPARE(loadDocumentLines(db, purchase(), second).size(), 1);
        QCOMPARE(loadDocumentLines(db, purchase(), saved).size(), 1);

        // Taking up the held document and saving it commits additions and carries out deletions.
        edit.takeUp(held);
        edit.remove(1);
        edit.add(line("A4", "4", "2"));
        // Approving commits A4 and removes the ds-marked A2.
        service.save(headerFor(purchase(), edit, "一号库"), edit, true, Today);
        const auto stored = loadDocumentLines(db, purchase(), held);
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[0].txm, "A1");
        QCOMPARE(stored[1].txm, "A4");
        const auto h = service.header(held);
        QCOMPARE(h->kdrq, "2024-03-05");
        // Totals come from the stored lines: 1 + 4 units, and 1×1 + 4×2 = 9 in amount.
        QCOMPARE(h->hjsl.toPlain(), "5");
        QCOMPARE(h->hjje.toPlain(), "9");
    }

    void aHeldDocumentKeepsItsNumberAndFirstSaveDate()
    {
        TestBook book;
        Database &db = book.db();
        DocumentService service(db, purchase());
        OpenDocumentLines lines(db, purchase());
        lines.startNew(newNumber(db, purchase()));
        lines.add(line("A1", "1", "1"));
        const QString dh = service.save(headerFor(purchase(), lines, "一号库"), lines, false, Today);
        lines.takeUp(dh);
        // Approving a day later keeps the number, and the first save date stays unchanged.
        QCOMPARE(service.save(headerFor(purchase(), lines, "一号库"), lines, true, Today.addDays(1)), dh);
        QCOMPARE(service.header(dh)->kdrq, "2024-03-05");
        // The next day numbers from 001 again: the held document counts on its first day.
        QCOMPARE(DocumentNumbering::next(db, purchase(), Today.addDays(1)).dh, "CG20240306001");
    }

    void discountAndLineChangesRecomputeAmounts()
    {
        TestBook book;
        Database &db = book.db();
        OpenDocumentLines lines(db, retail());
        lines.startNew(newNumber(db, retail()));
        lines.add(line("A", "10", "5", "3.2"));
        lines.add(line("B", "3", "2.5", "1"));
        // Scales each line's amount: 10×5×0.8 = 40 and 3×2.5×0.8 = 6.
        lines.discountAll(dec("0.8"));
        QCOMPARE(lines.lines()[0].je.toFixed2(), "40.00");
        QCOMPARE(lines.lines()[1].je.toFixed2(), "6.00");
        QCOMPARE(lines.totals().hjje.toPlain(), "46");
        DocumentLine changed = lines.lines()[0];
        changed.sl = dec("5");
        changed.recompute(true);
        // Writes the changed line to the buffer table at once, before any save.
        lines.update(0, changed);
        QSqlQuery stored = db.exec("SELECT cbje, maoli, zk, bj FROM xsglc WHERE dh = ? ORDER BY id", {lines.number()});
        QVERIFY(stored.next());
        // Cost 5×3.2 = 16.00; margin is 5×5×0.8 − 16 = 4.00.
        QCOMPARE(Decimal::fromRaw(stored.value(0).toLongLong()).toFixed2(), "16.00");
        QCOMPARE(Decimal::fromRaw(stored.value(1).toLongLong()).toFixed2(), "4.00");
        // The line is still pending (dz), since the document was never saved.
        QCOMPARE(stored.value(3).toString(), "dz");
        QVERIFY(stored.next());
        // The untouched second line keeps its 0.8 discount.
        QCOMPARE(Decimal::fromRaw(stored.value(2).toLongLong()).toPlain(), "0.8");
    }
};
MARVODA_TEST(TestDocumentService)
#include "tst_document_service.moc"
