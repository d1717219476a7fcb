#include "app/data/bulk_writer.h"
#include "test_book.h"
#include "test_main.h"

#include <QSqlQuery>
#include <QTest>

#include <limits>

namespace {

const QStringList GoodsColumns = {"id", "ppgg", "dw", "ms", "jj"};

// Goods rows with ids from `firstId`, all in one transaction as every caller writes them.
void writeGoods(Database &db, int firstId, int count)
{
    Transaction tx(db);
    BulkWriter out(db, "sp", GoodsColumns);
    for (int i = 0; i < count; ++i) {
        const QByteArray name = QStringLiteral("螺纹钢 %1号").arg(firstId + i).toUtf8();
        out.setInt(0, firstId + i);
        out.setText(1, QByteArrayView(name));
        out.setText(2, QStringLiteral("吨"));
        out.setNull(3);
        out.setInt(4, qint64(i) * 10000 + 25);
        out.addRow();
    }
    out.flush();
    tx.commit();
}

} // namespace

class TestBulkWriter : public QObject {
    Q_OBJECT
private slots:
    // The shared book writes rows in batches: a short one, and enough for several full batches
    // and a tail, all arrive exactly.
    void everyRowArrives_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("several batches and a tail") << 3001;
    }
    void everyRowArrives()
    {
        QFETCH(int, count);
        TestBook book;
        writeGoods(book.db(), 1, count);
        QSqlQuery q = book.db().exec("SELECT COUNT(*), SUM(jj), MIN(id), MAX(id) FROM sp");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toLongLong(), qint64(count));
        QCOMPARE(q.value(1).toLongLong(), qint64(count) * (count - 1) / 2 * 10000 + qint64(count) * 25);
        QCOMPARE(q.value(2).toLongLong(), 1);
        QCOMPARE(q.value(3).toLongLong(), qint64(count));
        q = book.db().exec("SELECT ppgg, dw, ms FROM sp WHERE id = ?", {count});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("螺纹钢 %1号").arg(count));
        QCOMPARE(q.value(1).toString(), QStringLiteral("吨"));
        QVERIFY(q.value(2).isNull());
    }

    // NULL only where asked for: an empty text is text (postings find goods by "=" on these
    // columns), in both ways of giving text; numbers keep their whole range.
    void valuesKeepTheirKind()
    {
        TestBook book;
        Database &db = book.db();
        const QByteArray quoted = "O'Neil \\ \"甲\"";
        {
            Transaction tx(db);
            BulkWriter out(db, "sp", GoodsColumns);
            out.setInt(0, 1);
            out.setText(1, QByteArrayView(""));
            out.setText(2, QString());
            out.setText(3, QByteArrayView());
            out.setInt(4, std::numeric_limits<qint64>::max());
            out.addRow();
            out.setInt(0, 2);
            out.setText(1, QByteArrayView(quoted));
            out.setText(2, QStringLiteral("𠮷"));
            out.setNull(3);
            out.setInt(4, std::numeric_limits<qint64>::min());
            out.addRow();
            out.flush();
            tx.commit();
        }
        QSqlQuery q = db.exec("SELECT ppgg, dw, ms, jj FROM sp ORDER BY id");
        QVERIFY(q.next());
        for (int c = 0; c < 3; ++c) {
            QVERIFY2(!q.value(c).isNull(), qPrintable(GoodsColumns[c + 1]));
            QCOMPARE(q.value(c).toString(), QString());
        }
        QCOMPARE(q.value(3).toLongLong(), std::numeric_limits<qint64>::max());
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString::fromUtf8(quoted));
        QCOMPARE(q.value(1).toString(), QStringLiteral("𠮷"));
        QVERIFY(q.value(2).isNull());
        QCOMPARE(q.value(3).toLongLong(), std::numeric_limits<qint64>::min());
    }

    void aRefusedRowIsReported()
    {
        TestBook book;
        writeGoods(book.db(), 1, 3);
        Transaction tx(book.db());
        BulkWriter out(book.db(), "sp", GoodsColumns);
        out.setInt(0, 2);
        for (int c = 1; c < 4; ++c) out.setText(c, QStringLiteral("x"));
        out.setInt(4, 0);
        try {
            out.addRow();
            out.flush();
            QFAIL("a second row with id 2 was taken");
        } catch (const DbError &e) {
            QVERIFY2(e.isUniqueViolation(), qPrintable(e.code() + u' ' + e.text()));
        }
    }

    // After rows came with their own ids, a new row takes the next id after the largest, also
    // where rows once written and deleted had taken the numbering further.
    void newRowsFollowTheLargestId_data()
    {
        QTest::addColumn<bool>("numberingRanAhead");
        QTest::newRow("fresh table") << false;
        QTest::newRow("numbering ran ahead") << true;
    }
    void newRowsFollowTheLargestId()
    {
        QFETCH(bool, numberingRanAhead);
        TestBook book;
        Database &db = book.db();
        if (numberingRanAhead) {
            writeGoods(db, 500, 1);
            db.continueIds("sp");
            db.exec("DELETE FROM sp");
        }
        writeGoods(db, 5, 3);
        db.continueIds("sp");
        QCOMPARE(db.insert("sp", {{"ppgg", QStringLiteral("水泥")}}), 8);
    }
};

MARVODA_TEST(TestBulkWriter)
#include "tst_bulk_writer.moc"
