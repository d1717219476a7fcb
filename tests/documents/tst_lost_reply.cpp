#include "app/session.h"
#include "commit_cutter.h"
#include "document_fixture.h"
#include "test_book.h"
#include "test_main.h"

#include <QDate>
#include <QTest>

class TestLostReply : public QObject {
    Q_OBJECT
private slots:
    void init() { session::current().stYhm1 = "系统管理员"; }

    // A purchase approved at a counter whose connection breaks right after it sent COMMIT.
    // Saved: the approval returns as saved and the window's lines are the document's. Not
    // saved: the operator is told so, and approving again books the purchase once, under its
    // number, with stock moved once.
    void anApprovalWhoseReplyIsLostIsBookedOnce_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << true;
        QTest::newRow("not saved") << false;
    }
    void anApprovalWhoseReplyIsLostIsBookedOnce()
    {
        if (!TestBook::onPostgres()) QSKIP("an embedded book has no reply to lose");
        QFETCH(bool, saved);
        const DocumentKind &purchase = documentKind(DocType::Purchase);
        TestBook book;
        addGoods(book.db(), "一号库", "DXG20", "10", "4", "40");
        CommitCutter relay(book.location());
        DM1 counter(relay.location());
        QVERIFY(counter.open());
        Database &db = counter.db();
        DocumentService service(db, purchase);
        OpenDocumentLines buffer(db, purchase);
        const QString dh = "CG" + QDate::currentDate().toString("yyyyMMdd") + "001";
        buffer.startNew(dh);
        buffer.add(line("DXG20", "3", "4"));

        relay.cutNextCommit(saved ? CommitCutter::Cut::AfterServer : CommitCutter::Cut::BeforeServer);
        const auto approve = [&] { return service.save(headerFor(purchase, buffer, "一号库"), buffer, true, QDate::currentDate()); };
        if (saved) {
            QCOMPARE(approve(), dh);
        } else {
            try {
                approve();
                QFAIL("a save the server never had must not be reported as saved");
            } catch (const DbError &e) {
                QCOMPARE(e.text(), DbError::LostWhileWriting);
            }
            QCOMPARE(countRows(book.db(), "SELECT count(*) FROM cgglz"), 0);
            QCOMPARE(stockOf(book.db(), "一号库", "DXG20"), QString("10 4.00 40.00"));
            QCOMPARE(approve(), dh);   // the operator's retry
        }
        QVERIFY(relay.cutDone());
        QVERIFY(!buffer.hasPendingChanges());
        QCOMPARE(countRows(book.db(), "SELECT count(*) FROM cgglz"), 1);
        QCOMPARE(countRows(book.db(), "SELECT count(*) FROM cgglc WHERE dh = ? AND bj = 'yz'", {dh}), 1);
        QCOMPARE(countRows(book.db(), "SELECT count(*) FROM cgfx"), 1);
        QCOMPARE(stockOf(book.db(), "一号库", "DXG20"), QString("13 4.00 52.00"));
    }
};
MARVODA_TEST(TestLostReply)
#include "tst_lost_reply.moc"
