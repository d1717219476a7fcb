/*
 * Stress tests for document saving and approval under failure and concurrency. The first test
 * kills a child process at moments spread around the commit of an approval and checks that the
 * book is always either untouched or fully approved. The others open two or three connections to
 * one book, on the embedded file or on PostgreSQL, and check four things: racing approvals lose no
 * stock, a held document changed elsewhere is refused and then reloaded, a refused line write
 * leaves the lines as the book has them, and a goods row made by two counters at once is made only
 * once. Each test compares stock, ledger rows and header figures read back through small text
 * helpers.
 */
#include "app/session.h"
#include "document_fixture.h"
#include "documents/document_numbering.h"
#include "test_book.h"
#include "test_main.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>
#include <thread>


namespace {

const DocumentKind &purchase() { return documentKind(DocType::Purchase); }

// What the crash test compares: every goods row's stock and the ledger and header state.
QString bookState(Database &db)
{
    // One text per goods row, with its raw kcsl, kcjg and kcje, so any difference in any row
    // changes the text.
    QString s;
    QSqlQuery q = db.exec("SELECT id, kcsl, kcjg, kcje FROM sp ORDER BY id");
    while (q.next()) s += QStringLiteral("%1:%2/%3/%4 ").arg(q.value(0).toString(), q.value(1).toString(),
                                                            q.value(2).toString(), q.value(3).toString());
    // The shbj of the header row, or "no header" when the table is empty.
    q = db.exec("SELECT shbj FROM cgglz");
    s += q.next() ? q.value(0).toString() : QString("no header");
    // Row counts of cgfx, fkfx and czrz, and the count of cgglc lines with bj 'yz'.
    s += QStringLiteral(" cgfx=%1 fkfx=%2 czrz=%3 lines=%4")
             .arg(countRows(db, "SELECT count(*) FROM cgfx"))
             .arg(countRows(db, "SELECT count(*) FROM fkfx"))
             .arg(countRows(db, "SELECT count(*) FROM czrz"))
             .arg(countRows(db, "SELECT count(*) FROM cgglc WHERE bj = 'yz'"));
    return s;
}

// A held purchase of A1 × 2 and B1 × 3 at 5 in 一号库, where both goods hold 10 at 4.
QString heldPurchase(Database &db)
{
    addGoods(db, "一号库", "A1", "10", "4", "40");
    addGoods(db, "一号库", "B1", "10", "4", "40");
    OpenDocumentLines lines(db, purchase());
    lines.startNew(DocumentNumbering::next(db, purchase(), QDate::currentDate()).dh);
    lines.add(line("A1", "2", "5"));
    lines.add(line("B1", "3", "5"));
    // Saved with approval false, so the document is left held, and its number is returned.
    return DocumentService(db, purchase()).save(headerFor(purchase(), lines, "一号库"), lines, false, QDate::currentDate());
}

// Lines as "txm×sl" joined by spaces, for example "A1×2 B1×3", the form used in the expected
// columns.
QString shown(const QList<DocumentLine> &lines)
{
    QStringList out;
    for (const DocumentLine &l : lines) out << l.txm + u'×' + l.sl.toPlain();
    return out.join(u' ');
}

// The header's figures and every stored line of the document, as one text.
QString stored(Database &db, const QString &dh)
{
    // Seven header fields for each header row with this number, then every stored line as
    // txm×sl/je/bj.
    QSqlQuery q = db.exec("SELECT shbj, hjsl, hjje, yfe, sfe, qk, zhidan FROM cgglz WHERE dh = ?", {dh});
    QStringList out;
    while (q.next())
        for (int i = 0; i < 7; ++i) out << q.value(i).toString();
    q = db.exec("SELECT txm, sl, je, bj FROM cgglc WHERE dh = ? ORDER BY id", {dh});
    while (q.next()) out << q.value(0).toString() + u'×' + q.value(1).toString() + u'/' + q.value(2).toString() + u'/' + q.value(3).toString();
    return out.join(u' ');
}

// kcsl of the goods is its start of 10 plus what the document's stored lines bring.
bool stockFollowsTheStoredLines(Database &db, const QString &dh, const QString &txm)
{
    // Dividing by 10000 turns raw quantities into whole units; countRows gives -1 when no row is
    // found.
    const qint64 kcsl = countRows(db, "SELECT kcsl / 10000 FROM sp WHERE txm = ?", {txm});
    const qint64 lines = countRows(db, "SELECT COALESCE(SUM(sl), 0) / 10000 FROM cgglc WHERE dh = ? AND txm = ?", {dh, txm});
    return kcsl == 10 + lines;
}

// What refuses the next change of a purchase line, as a busy book or a broken connection would.
void refuseLineWrites(Database &db, bool refuse)
{
    // The refusal is a trigger on updates of cgglc, so only line changes fail; inserts and reads
    // still work.
    const bool pg = db.engine() == Database::Engine::PostgreSQL;
    if (!refuse) {
        // PostgreSQL needs the table named when the trigger is dropped; SQLite does not.
        db.exec(pg ? "DROP TRIGGER refuse_lines ON cgglc" : "DROP TRIGGER refuse_lines");
        return;
    }
    if (pg) {
        // On PostgreSQL the trigger needs a function of its own, which raises the exception.
        db.exec("CREATE OR REPLACE FUNCTION refuse_lines() RETURNS trigger LANGUAGE plpgsql AS "
                "$$ BEGIN RAISE EXCEPTION 'could not obtain lock on row'; END $$");
        db.exec("CREATE TRIGGER refuse_lines BEFORE UPDATE ON cgglc FOR EACH ROW EXECUTE FUNCTION refuse_lines()");
    } else {
        // SQLite raises the same message its own busy error carries.
        db.exec("CREATE TRIGGER refuse_lines BEFORE UPDATE ON cgglc BEGIN SELECT RAISE(ABORT, 'database is locked'); END");
    }
}

// One counter's document for the goods N1, which no warehouse holds yet.
struct NewGoodsPosting {
    DocType type;
    // ck2 stays empty for any posting that is not a transfer.
    QString ck, ck2;   // the warehouse; a transfer's target
    QString sl;
};

} // namespace

// Needed so NewGoodsPosting can be used as a QTest data column.
Q_DECLARE_METATYPE(NewGoodsPosting)

class TestCrashAndConcurrency : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test, so each save and approval is made as the same operator.
    void init() { session::current().stYhm1 = "系统管理员"; }

    void anApprovalKilledAtAnyMomentIsAllOrNothing()
    {
        // The child opens the book as an SQLite file, so a PostgreSQL run has nothing to kill.
        if (TestBook::onPostgres()) QSKIP("the killed process writes the embedded book");
        TestBook book;
        Database &db = book.db();
        OpenDocumentLines lines(db, purchase());
        lines.startNew(DocumentNumbering::next(db, purchase(), QDate::currentDate()).dh);
        for (int i = 0; i < 200; ++i) {
            const QString txm = QStringLiteral("G%1").arg(i, 3, 10, QChar('0'));
            // The indices 0, 4, 8 and so on get no goods row, so 50 of the 200 lines need their
            // goods row made during the approval.
            if (i % 4) addGoods(db, "一号库", txm, "10", "4", "40");   // every fourth one is new to the warehouse
            lines.add(line(txm, "3", "5.5"));
        }
        const QString dh = DocumentService(db, purchase()).save(headerFor(purchase(), lines, "一号库"), lines, false,
                                                               QDate::currentDate());
        const QString before = bookState(db);
        // The connection is closed before the file is copied and handed to the child, and again
        // after each read below.
        db.disconnect();
        const QString pristine = book.location().file + ".pristine";
        QVERIFY(QFile::copy(book.location().file, pristine));

        // The fully approved state, from an undisturbed run.
        QProcess child;
        QElapsedTimer undisturbed;
        undisturbed.start();
        // An uninterrupted approval gives both the approved state to compare with and the time it
        // takes.
        child.start(CRASH_CHILD, {book.location().file, dh});
        QVERIFY(child.waitForFinished(30000));
        const qint64 runUs = undisturbed.nsecsElapsed() / 1000;
        QCOMPARE(child.exitCode(), 0);
        const QString after = bookState(db);
        db.disconnect();
        QVERIFY(before != after);

        int killed = 0, sawBefore = 0, sawAfter = 0;
        // The kill moment hovers around the commit: later after a kill that found the book as
        // before, earlier after one that found it approved, so most kills land inside the
        // approval however fast or loaded the machine is.
        qint64 aimUs = runUs / 2;
        // For example, a 50000 us run starts aiming at 25000 us with steps of 2000 us; the step is
        // never below 200 us.
        const qint64 stepUs = std::max<qint64>(runUs / 25, 200);
        for (int trial = 0; trial < 100; ++trial) {
            // The killed child may leave the SQLite write-ahead log and shared-memory files, which
            // would otherwise be read together with the restored copy.
            for (const char *suffix : {"", "-wal", "-shm"}) QFile::remove(book.location().file + suffix);
            QVERIFY(QFile::copy(pristine, book.location().file));
            QProcess p;
            p.start(CRASH_CHILD, {book.location().file, dh});
            QVERIFY(p.waitForStarted());
            // The delay is the aim plus a random offset in [-step, step), and never negative.
            QThread::usleep(std::max<qint64>(0, aimUs + QRandomGenerator::global()->bounded(-stepUs, stepUs)));
            p.kill();   // SIGKILL on Linux, TerminateProcess on Windows
            p.waitForFinished(10000);
            // Only a run that was still going when killed counts; a child that finished first
            // exits normally.
            if (p.exitStatus() == QProcess::CrashExit) ++killed;
            const QString state = bookState(db);
            db.disconnect();
            QVERIFY2(state == before || state == after, qPrintable(QStringLiteral("trial %1: %2").arg(trial).arg(state)));
            (state == before ? sawBefore : sawAfter)++;
            // Moves the aim toward the commit: later after finding the book as before, earlier
            // after finding it approved.
            aimUs += state == before ? stepUs : -stepUs;
        }
        qInfo("approval runs %lld us; killed %d of 100, book before %d, approved %d", runUs, killed, sawBefore, sawAfter);
        // At least half of the runs must be real kills, and both outcomes must appear, so the
        // kills landed on both sides of the commit.
        QVERIFY(killed >= 50 && sawBefore >= 10 && sawAfter >= 10);
    }

    void twoCountersApprovingTheSameGoodsLoseNothing()
    {
        if (!TestBook::onPostgres()) QSKIP("two connections at once: the shared PostgreSQL book");
        TestBook book;
        // Both goods start with no stock at 5.
        addGoods(book.db(), "一号库", "A", "0", "5", "0");
        addGoods(book.db(), "一号库", "B", "0", "5", "0");
        const BookLocation where = book.location();
        constexpr int PerCounter = 15;
        std::atomic<int> failures{0};
        QStringList numbers[2];
        // Each thread opens its own connection. Any exception is counted and logged rather than
        // let out of the thread.
        auto counter = [&](int who) {
            try {
                Database db(where);
                if (!db.open()) throw DbError("no connection");
                DocumentService service(db, purchase());
                for (int i = 0; i < PerCounter; ++i) {
                    OpenDocumentLines lines(db, purchase());
                    // Both counters are shown the same next number and race to save it.
                    lines.startNew(DocumentNumbering::next(db, purchase(), QDate::currentDate()).dh);
                    // The two counters list A and B in opposite orders.
                    lines.add(line(who ? "A" : "B", "1", "5"));
                    lines.add(line(who ? "B" : "A", "2", "5"));
                    numbers[who] << service.save(headerFor(purchase(), lines, "一号库"), lines, true, QDate::currentDate());
                }
            } catch (const std::exception &e) {
                qWarning() << "counter" << who << e.what();
                ++failures;
            }
        };
        std::thread a(counter, 0), b(counter, 1);
        a.join();
        b.join();
        QCOMPARE(failures.load(), 0);
        QSet<QString> all;
        for (const QStringList &n : numbers)
            for (const QString &dh : n) all.insert(dh);
        // 2 counters × 15 documents, all with different numbers, though both asked for the same
        // next number each time.
        QCOMPARE(all.size(), 2 * PerCounter);
        // Each counter brought 3 of A and B together per document, 2 documents' worth per round.
        QCOMPARE(stockOf(book.db(), "一号库", "A"), QStringLiteral("%1 5.00 %2.00").arg(3 * PerCounter).arg(15 * PerCounter));
        QCOMPARE(stockOf(book.db(), "一号库", "B"), QStringLiteral("%1 5.00 %2.00").arg(3 * PerCounter).arg(15 * PerCounter));
        // Two lines per document, two documents per round.
        QCOMPARE(countRows(book.db(), "SELECT count(*) FROM cgglc WHERE bj = 'yz'"), 4 * PerCounter);
    }

    // A held document taken up at two counters; the other one changes it between this counter's
    // take-up and its save. This counter's save writes nothing; shown the book's version (with its
    // own pending line kept) and saved again, the other's work stays and stock follows the stored lines.
    void aHeldDocumentChangedAtAnotherCounterIsNotSavedOver_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<bool>("approve");
        QTest::addColumn<QString>("reloaded");
        // The expected column is the reloaded lines: the book's version followed by this counter's
        // own pending A1×1.
        QTest::newRow("line deleted and held, approved here") << "delete" << true << "B1×3 A1×1";
        QTest::newRow("line added and held, approved here") << "add" << true << "A1×2 B1×3 C1×4 A1×1";
        QTest::newRow("quantity changed in place, approved here") << "change" << true << "A1×2 B1×8 A1×1";
        QTest::newRow("paid changed and held, held here") << "paid" << false << "A1×2 B1×3 A1×1";
    }
    void aHeldDocumentChangedAtAnotherCounterIsNotSavedOver()
    {
        QFETCH(QString, elsewhere);
        QFETCH(bool, approve);
        QFETCH(QString, reloaded);
        TestBook book;
        Database &here = book.db();
        // A second connection to the same book plays the other counter.
        Database there(book.location());
        QVERIFY(there.open());
        const QDate today = QDate::currentDate();
        const QString dh = heldPurchase(here);
        OpenDocumentLines mine(here, purchase()), theirs(there, purchase());
        mine.takeUp(dh);
        theirs.takeUp(dh);
        // This counter's pending change, which must survive the reload.
        mine.add(line("A1", "1", "6"));

        DocumentService theirService(there, purchase());
        if (elsewhere == "delete") {
            theirs.remove(0);
            theirService.save(headerFor(purchase(), theirs, "一号库"), theirs, false, today);
        } else if (elsewhere == "add") {
            theirs.add(line("C1", "4", "5"));
            theirService.save(headerFor(purchase(), theirs, "一号库"), theirs, false, today);
        } else if (elsewhere == "change") {
            DocumentLine l = theirs.lines()[1];
            l.sl = dec("8");
            l.recompute(false);
            theirs.update(1, l);
        } else {
            theirService.save(headerFor(purchase(), theirs, "一号库", "10"), theirs, false, today);
        }
        const QString theirVersion = stored(here, dh);

        DocumentService service(here, purchase());
        // The save is refused with DocumentChanged. It leaves the other counter's version intact,
        // adds no cgfx rows and leaves both goods at their start of 10 at 4.
        QVERIFY_THROWS_EXCEPTION(DocumentChanged, service.save(headerFor(purchase(), mine, "一号库"), mine, approve, today));
        QCOMPARE(stored(here, dh), theirVersion);
        QCOMPARE(countRows(here, "SELECT count(*) FROM cgfx"), 0);
        QCOMPARE(stockOf(here, "一号库", "A1"), "10 4.00 40.00");
        QCOMPARE(stockOf(here, "一号库", "B1"), "10 4.00 40.00");

        mine.reload();
        QCOMPARE(shown(mine.lines()), reloaded);
        DocumentHeader h = *mine.takenHeader();   // what the window now shows
        // The payable is recomputed from the reloaded lines, which now include the pending line,
        // less the yhe taken over from the header.
        h.payable = mine.totals().hjje - h.yhe;
        QCOMPARE(service.save(h, mine, approve, today), dh);
        // After the second save the header's hjsl and hjje are the sums of the stored lines.
        QCOMPARE(countRows(here, "SELECT count(*) FROM cgglz WHERE hjsl = (SELECT SUM(sl) FROM cgglc WHERE dh = ?) "
                                 "AND hjje = (SELECT SUM(je) FROM cgglc WHERE dh = ?)", {dh, dh}), 1);
        // The other counter's paid amount of 10 was taken up and kept.
        if (elsewhere == "paid") QCOMPARE(service.header(dh)->paid.toPlain(), "10");
        if (!approve) return;
        // An approval writes one cgfx row for each stored line of the only document in the book.
        QCOMPARE(countRows(here, "SELECT count(*) FROM cgfx WHERE dh = ?", {dh}), countRows(here, "SELECT count(*) FROM cgglc"));
        QVERIFY(stockFollowsTheStoredLines(here, dh, "A1"));
        QVERIFY(stockFollowsTheStoredLines(here, dh, "B1"));
        // Unapproving takes the movement out again, so both goods are back at their start.
        QCOMPARE(service.unapprove(dh), DocumentService::Outcome::Done);
        QCOMPARE(stockOf(here, "一号库", "A1"), "10 4.00 40.00");
        QCOMPARE(stockOf(here, "一号库", "B1"), "10 4.00 40.00");
    }

    // A line write the book refuses changes nothing the counter sees, and the approval posts
    // what the book holds.
    void aRefusedLineWriteLeavesTheLinesAsTheBookHasThem_data()
    {
        QTest::addColumn<QString>("write");
        QTest::newRow("change refused by the book") << "refused";
        QTest::newRow("change of a line another counter deleted") << "change";
        QTest::newRow("deletion of a line another counter deleted") << "delete";
    }
    void aRefusedLineWriteLeavesTheLinesAsTheBookHasThem()
    {
        QFETCH(QString, write);
        TestBook book;
        Database &here = book.db();
        const QDate today = QDate::currentDate();
        const QString dh = heldPurchase(here);
        OpenDocumentLines mine(here, purchase());
        mine.takeUp(dh);
        if (write == "refused") {
            // The trigger only refuses line updates. It is dropped before the save in the refused
            // case.
            refuseLineWrites(here, true);
        } else {
            Database there(book.location());
            QVERIFY(there.open());
            OpenDocumentLines theirs(there, purchase());
            theirs.takeUp(dh);
            theirs.remove(0);
            DocumentService(there, purchase()).save(headerFor(purchase(), theirs, "一号库"), theirs, false, today);
        }

        DocumentLine changed = mine.lines()[0];
        changed.sl = dec("9");
        changed.recompute(false);
        // Removing a line already gone raises DocumentChanged; changing it, whether refused by the
        // trigger or already gone, raises DbError.
        if (write == "delete") QVERIFY_THROWS_EXCEPTION(DocumentChanged, mine.remove(0));
        else QVERIFY_THROWS_EXCEPTION(DbError, mine.update(0, changed));
        QCOMPARE(shown(mine.lines()), "A1×2 B1×3");
        // The totals still come from A1×2 and B1×3, so the failed change of A1 to 9 left no trace.
        QCOMPARE(mine.totals().hjsl.toPlain(), "5");

        DocumentService service(here, purchase());
        if (write == "refused") {
            refuseLineWrites(here, false);
            service.save(headerFor(purchase(), mine, "一号库"), mine, true, today);
            // 10 at 4 plus 2 at 5 gives 12 worth 50.00, which averages 4.17.
            QCOMPARE(stockOf(here, "一号库", "A1"), "12 4.17 50.00");
        } else {
            QVERIFY_THROWS_EXCEPTION(DocumentChanged, service.save(headerFor(purchase(), mine, "一号库"), mine, true, today));
            // The book no longer has A1's line, so the reload shows B1 alone and A1's stock stays
            // untouched.
            mine.reload();
            QCOMPARE(shown(mine.lines()), "B1×3");
            service.save(*mine.takenHeader(), mine, true, today);
            QCOMPARE(stockOf(here, "一号库", "A1"), "10 4.00 40.00");
        }
        // 10 at 4 plus 3 at 5 gives 13 worth 55.00, which averages 4.23.
        QCOMPARE(stockOf(here, "一号库", "B1"), "13 4.23 55.00");
    }

    // Two counters post the first N1 into 三号库 at once, while a third holds the goods table so
    // that both have looked for the row before either can write it: one row is made, holding both
    // movements.
    void twoCountersMakingOneGoodsRowMakeOne_data()
    {
        QTest::addColumn<NewGoodsPosting>("first");
        QTest::addColumn<NewGoodsPosting>("second");
        QTest::newRow("transfer in and adjustment")
            << NewGoodsPosting{DocType::Transfer, "一号库", "三号库", "4"} << NewGoodsPosting{DocType::Adjustment, "三号库", {}, "3"};
        QTest::newRow("two transfers from different warehouses")
            << NewGoodsPosting{DocType::Transfer, "一号库", "三号库", "4"} << NewGoodsPosting{DocType::Transfer, "二号库", "三号库", "3"};
        QTest::newRow("retail return and purchase")
            << NewGoodsPosting{DocType::Retail, "三号库", {}, "-3"} << NewGoodsPosting{DocType::Purchase, "三号库", {}, "4"};
    }
    void twoCountersMakingOneGoodsRowMakeOne()
    {
        QFETCH(NewGoodsPosting, first);
        QFETCH(NewGoodsPosting, second);
        TestBook book;
        const BookLocation where = book.location();
        const QDate today = QDate::currentDate();
        const NewGoodsPosting postings[2] = {first, second};
        // prepared counts counters that are ready or have failed; go releases them together.
        std::atomic<int> prepared{0}, failures{0};
        std::atomic<bool> go{false};
        QString numbers[2];
        auto counter = [&](int who) {
            const NewGoodsPosting &p = postings[who];
            try {
                Database db(where);
                if (!db.open()) throw DbError("no connection");
                const DocumentKind &kind = documentKind(p.type);
                OpenDocumentLines lines(db, kind);
                // Numbers of their own: the two meet at the goods row, not at the number.
                lines.startNew(kind.prefix + today.toString("yyyyMMdd") + QStringLiteral("%1").arg(who + 1, 3, 10, QChar(u'0')));
                // The quantity, with a price of 5 and a cost of 5.
                lines.add(line("N1", p.sl.toLatin1().constData(), "5", "5"));
                DocumentHeader h = headerFor(kind, lines, p.ck);
                if (!p.ck2.isEmpty()) h.setField("ck2", p.ck2);
                ++prepared;
                while (!go) QThread::msleep(5);
                numbers[who] = DocumentService(db, kind).save(h, lines, true, today);
            } catch (const std::exception &e) {
                qWarning() << "counter" << who << e.what();
                ++failures;
                // A failed counter also counts as prepared, so the main thread stops waiting for
                // it at once.
                ++prepared;
            }
        };
        // Nothing returns between starting the counters and joining them.
        auto until = [](const std::function<bool()> &done) {
            // Polls every 20 ms for at most 20 seconds and returns the final result of the check.
            QDeadlineTimer deadline(20000);
            while (!done() && !deadline.hasExpired()) QThread::msleep(20);
            return done();
        };
        std::thread a(counter, 0), b(counter, 1);
        // Waits for both counters to be ready before taking the lock.
        const bool bothPrepared = until([&] { return prepared == 2; });
        bool bothWaited = true;
        {
            Database holder(where);
            if (holder.open()) {
                Transaction hold(holder);   // the embedded book: its one writer
                if (holder.engine() == Database::Engine::PostgreSQL) {
                    // Goods rows may be read and locked but not written: both postings look for
                    // N1, find none, and wait, either to write it or for the other's posting.
                    holder.exec("LOCK TABLE sp IN SHARE MODE");
                    go = true;
                    // Succeeds once two backends of this database are waiting on locks not yet
                    // granted, which shows both postings blocked on sp.
                    bothWaited = until([&] {
                        return countRows(holder, "SELECT count(DISTINCT pid) FROM pg_locks WHERE NOT granted AND database = "
                                                 "(SELECT oid FROM pg_database WHERE datname = current_database())") == 2;
                    });
                } else {
                    go = true;
                    // The embedded book has no lock table to watch, so the holder keeps its write
                    // transaction open for a fixed 300 ms.
                    QThread::msleep(300);
                }
                // Committing releases the lock and lets both postings go on.
                hold.commit();
            }
            // Set again here so the counters are released even if the holder could not open.
            go = true;
        }
        a.join();
        b.join();
        QVERIFY(bothPrepared);
        QVERIFY2(bothWaited, "the two postings did not both wait for the goods rows");
        QCOMPARE(failures.load(), 0);
        Database &db = book.db();
        // One N1 row in 三号库, holding both movements: 4 + 3 = 7.
        QCOMPARE(countRows(db, "SELECT count(*) FROM sp WHERE ck = '三号库' AND txm = 'N1'"), 1);
        QCOMPARE(countRows(db, "SELECT kcsl / 10000 FROM sp WHERE ck = '三号库' AND txm = 'N1'"), 7);
        // Unapproving both postings leaves the single row in place with kcsl at 0.
        for (int who : {0, 1})
            QCOMPARE(DocumentService(db, documentKind(postings[who].type)).unapprove(numbers[who]), DocumentService::Outcome::Done);
        QCOMPARE(countRows(db, "SELECT count(*) FROM sp WHERE ck = '三号库' AND txm = 'N1' AND kcsl = 0"), 1);
    }
};
MARVODA_TEST(TestCrashAndConcurrency)
#include "tst_crash_and_concurrency.moc"
