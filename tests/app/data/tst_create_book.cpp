/*
 * Checks that createBook, when called twice at once on one location, makes exactly one book. In
 * each of eight rounds, two threads released together by a latch try to create a book, either as
 * an SQLite file in a fresh temporary folder or in a PostgreSQL database whose public schema has
 * just been emptied. One call must succeed and the other must return the refusal message. The book
 * left behind must then open through DM1 at the current schema version and hold exactly one
 * operator row.
 */
#include "app/data/dm1.h"
#include "app/data/schema.h"
#include "test_book.h"
#include "test_main.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <latch>
#include <thread>

class TestCreateBook : public QObject {
    Q_OBJECT
private slots:
    // Two programs started at once with --create-database on one folder (or one server
    // database): one book is made, the other start is refused and leaves that book alone.
    void twoCreationsAtOnceMakeOneBook()
    {
        // A race shows only under some interleavings, so it is run several times.
        for (int round = 0; round < 8; ++round) {
            QTemporaryDir dir;
            BookLocation where = BookLocation::sqlite(QDir(dir.path()).filePath(QStringLiteral("KLVData1.db")));
            if (TestBook::onPostgres()) {
                { TestBook makesTheDatabase; }
                where = TestBook::postgresLocation();
                Database admin(where);
                QVERIFY(admin.open());
                // Dropping and recreating the public schema leaves both threads facing a database
                // with no tables.
                admin.exec(QStringLiteral("DROP SCHEMA IF EXISTS public CASCADE"));
                admin.exec(QStringLiteral("CREATE SCHEMA public"));
            }
            bool made[2] = {false, false};
            QString why[2];
            // Each thread waits here until both have arrived, so the two createBook calls start as
            // close together as possible.
            std::latch start(2);
            auto create = [&](int i) {
                start.arrive_and_wait();
                made[i] = createBook(where, QStringLiteral("pw%1").arg(i), &why[i]);
            };
            std::thread a(create, 0), b(create, 1);
            a.join();
            b.join();
            // Exactly one of the two calls must report success; on failure both reasons are
            // printed.
            QVERIFY2(made[0] != made[1], qPrintable(QStringLiteral("round %1: %2 / %3").arg(round).arg(why[0], why[1])));
            const QString refusal = why[made[0] ? 1 : 0];
            QVERIFY2(refusal.startsWith(QStringLiteral("账套已存在，不可覆盖：")), qPrintable(refusal));

            DM1 dm(where);
            QString openWhy;
            QVERIFY2(dm.open(&openWhy), qPrintable(openWhy));
            QCOMPARE(schema::version(dm.db()), schema::CurrentVersion);
            QSqlQuery q = dm.db().exec(QStringLiteral("SELECT COUNT(*) FROM yhsz"));
            QVERIFY(q.next());
            // One row in yhsz shows that only the winning call's operator was stored.
            QCOMPARE(q.value(0).toInt(), 1);
        }
    }
};

MARVODA_TEST(TestCreateBook)
#include "tst_create_book.moc"
