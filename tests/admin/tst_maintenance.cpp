/*
 * Checks backup, restore, compaction, clearing and moving a file book into a shared one. Each case
 * runs against a file book, or a shared server book when TestBook::onPostgres() holds. A case
 * fills a book through fill() and takes a snapshot() of every table but the log and the write
 * marks. It then acts through BookMaintenance or BookClearing and compares snapshots and the
 * newest log entry from lastLogged(). init() and cleanup() reset the session operator and, on a
 * server, empty the backup folder, so no case sees an earlier case's backups. Refusals are checked
 * to leave the snapshot unchanged and, on a file book, to leave no work or safety files.
 */
#include "admin/book_clearing.h"
#include "admin/book_maintenance.h"
#include "admin/operator_book.h"
#include "app/data/sqlite_file.h"
#include "app/data/maintenance_lock.h"
#include "app/data/schema.h"
#include "app/session.h"
#include "test_book.h"
#include "test_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

// Every row of every table but the log, as text: two books hold the same data when equal.
QString snapshot(Database &db)
{
    QString out;
    for (const schema::Table &t : schema::tables()) {
        // The log, and each program's mark of its last write, change with every operation.
        if (QLatin1String(t.name) == QLatin1String("czrz") || QLatin1String(t.name) == QLatin1String("tjbj")) continue;
        out += QLatin1String(t.name) + u'\n';
        // Ordering by id makes the text independent of storage order, so books holding the same
        // rows give equal strings; each value is followed by '|', so columns stay apart even when
        // a value is empty.
        QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QLatin1String(t.name)));
        while (q.next()) {
            for (int c = 0; c < q.record().count(); ++c) out += q.value(c).toString() + u'|';
            out += u'\n';
        }
    }
    return out;
}

QString lastLogged(Database &db)
{
    // Newest entry first by id; an empty log gives an empty string, which equals no operation's
    // entry.
    QSqlQuery q = db.exec("SELECT cz FROM czrz ORDER BY id DESC");
    return q.next() ? q.value(0).toString() : QString();
}

// Puts one row into several tables: a name with an apostrophe, non-ASCII text, a negative amount
// and an operator added through OperatorBook. Copies must carry all of these over.
void fill(Database &db)
{
    db.exec("UPDATE danwei SET mczc = ?", {"兴达建材"});
    db.insert("kh", {{"mc", "O'Neil 五金"}, {"lxdh", "0571-1234"}});
    db.insert("sp", {{"ck", "总仓"}, {"txm", "001"}, {"ppgg", "镀锌钢管 DN20"}, {"kcsl", 125000}, {"kcjg", 33300}});
    db.insert("xsfx", {{"rq", "2024-03-05"}, {"dh", "XS20240305001"}, {"je", -12345}});
    OperatorBook(db).add("店员", "pw", "pw");
}

// Returns the path only when exactly one file in dir matches; none or several give an empty
// string, which callers treat as failure.
QString onlyFile(const QString &dir, const QString &pattern)
{
    const QStringList found = QDir(dir).entryList({pattern}, QDir::Files);
    return found.size() == 1 ? QDir(dir).filePath(found.first()) : QString();
}

// A book of this program in its own folder, to be spoiled by the caller.
QString freshBookFile(const QTemporaryDir &dir)
{
    const QString file = QDir(dir.path()).filePath("source.db");
    QString why;
    // A book that cannot be made aborts the whole run, since every later step would act on a
    // missing file.
    if (!createBook(BookLocation::sqlite(file), QString(), &why)) qFatal("%s", qPrintable(why));
    return file;
}

// Runs one statement on a book file directly, outside the program's book layer, to damage or age
// it; a failure aborts the run with the statement and the reason.
void runOn(const QString &file, const QString &sql)
{
    SqliteFile f;
    QString why;
    if (!f.open(file, false, &why) || !f.exec(sql, nullptr, &why)) qFatal("%s: %s", qPrintable(sql), qPrintable(why));
}

// The shared book as the shop's server leaves it: its tables owned by an owner login and the
// counters' login given the server script's own rights. Returns the counters' location.
BookLocation asTheShopsServerHasIt(TestBook &b)
{
    Database &db = b.db();
    // Each role is created only when absent, so repeated runs against the same server do not fail
    // on an existing role.
    for (const char *role : {"t_book_owner", "t_counters"})
        db.exec(QString("DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN CREATE ROLE %1 LOGIN; END IF; END$$")
                    .arg(QLatin1String(role)));
    QStringList tables;
    for (QSqlQuery q = db.exec("SELECT tablename FROM pg_tables WHERE schemaname = 'public'"); q.next();) tables << q.value(0).toString();
    // Every public table is handed to the owner login, so the counters' login keeps only what the
    // rights script grants it.
    for (const QString &t : tables) db.exec(QString("ALTER TABLE %1 OWNER TO t_book_owner").arg(t));
    QFile rights(qEnvironmentVariable("MARVODA_SOURCE_DIR") + "/tools/server-rights.sql");
    if (!rights.open(QIODevice::ReadOnly)) qFatal("no rights file");
    QString sql;
    // Lines starting with -- are dropped before splitting, so comment text cannot join a
    // statement.
    for (const QString &line : QString::fromUtf8(rights.readAll()).split(u'\n'))
        if (!line.startsWith("--")) sql += line + u'\n';
    // The script's :"owner", :"counters" and :"dbname" placeholders are replaced here by hand, the
    // database name double-quoted as an identifier.
    sql.replace(R"(:"owner")", "t_book_owner").replace(R"(:"counters")", "t_counters")
        .replace(R"(:"dbname")", '"' + b.location().database + '"');
    // Splitting on ';' gives one statement per piece; blank pieces between or after statements are
    // skipped.
    for (const QString &statement : sql.split(u';'))
        if (!statement.trimmed().isEmpty()) db.exec(statement);
    // The same server and database, with only the login changed.
    BookLocation counters = b.location();
    counters.user = "t_counters";
    return counters;
}

// Waits until the connections this test closed have left the server.
bool othersGone(Database &db)
{
    // Polls up to 200 times at 25 ms, about five seconds, before giving up.
    for (int i = 0; i < 200; ++i) {
        if (BookMaintenance::otherCounters(db) == 0) return true;
        QThread::msleep(25);
    }
    return false;
}

} // namespace

class TestMaintenance : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Operations are logged as this operator; the restore case checks the name survives a
        // restore.
        session::current().stYhm1 = "系统管理员";
        // A shared book keeps its backups in the program's folder: start each case without any.
        if (TestBook::onPostgres())
            QDir(QCoreApplication::applicationDirPath() + "/数据备份库").removeRecursively();
    }
    // Running init() again removes the backups this case made on a server, so the next case starts
    // without them too.
    void cleanup() { init(); }

    void names_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("taken");
        // A name gets .bak appended unless it already carries .bak, even in the middle; another
        // extension such as .db is kept and .bak follows it.
        QTest::newRow("no extension") << "/b/月底" << "/b/月底.bak";
        QTest::newRow("with .bak") << "/b/KLV20240305.bak" << "/b/KLV20240305.bak";
        QTest::newRow(".bak in the middle") << "/b/KLV.bak.old" << "/b/KLV.bak.old";
        QTest::newRow("other extension") << "/b/KLV.db" << "/b/KLV.db.bak";
    }
    void names()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, taken);
        QCOMPARE(BookMaintenance::withBackupExtension(chosen), taken);
        // The default name is KLV plus the date as year, month and day: 2024-03-05 gives
        // KLV20240305.bak.
        QCOMPARE(BookMaintenance::defaultBackupName(QDate(2024, 3, 5)), QString("KLV20240305.bak"));
    }

    void backupThenRestoreGivesTheSameData()
    {
        TestBook b;
        Database &db = b.db();
        fill(db);
        const QString before = snapshot(db);
        // The backup folder is found from the book and must already exist before anything is
        // written into it.
        const QString folder = BookMaintenance::backupFolder(db);
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(QFileInfo(folder).fileName(), QString("数据备份库"));
        const QString target = QDir(folder).filePath(BookMaintenance::defaultBackupName(QDate::currentDate()));
        QString why;
        QVERIFY2(BookMaintenance::backup(db, target, &why), qPrintable(why));
        QCOMPARE(lastLogged(db), QString("备份数据库"));
        // Exactly one file, the new backup: no part file or other leftover is in the folder.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(target).fileName()});

        // The backup is a file book that opens anywhere, alone, with the same data.
        {
            QFile f(target);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray head = f.read(20);
            QVERIFY(head.startsWith("SQLite format 3"));
            // Byte 18 of an SQLite header is the write version: 1 means a rollback journal, so the
            // file holds all its data alone, where 2 would mean write-ahead logging.
            QCOMPARE(int(head[18]), 1);   // no write-ahead log expected beside it
            QTemporaryDir elsewhere;
            // Opened under the book's usual file name in a folder of its own, so nothing that lay
            // beside the original can help it open.
            const QString copy = QDir(elsewhere.path()).filePath("KLVData1.db");
            QVERIFY(QFile::copy(target, copy));
            DM1 other(BookLocation::sqlite(copy));
            QVERIFY(other.open());
            QCOMPARE(snapshot(other.db()), before);
        }

        // An insert, a delete and an update, all of which the restore must undo.
        db.insert("sp", {{"txm", "002"}});
        db.exec("DELETE FROM kh");
        db.exec("UPDATE danwei SET mczc = ?", {"改过的名字"});
        const QString changed = snapshot(db);
        // The restore takes the DM1, yet db is read right after it, so db must still work and show
        // the restored data.
        QVERIFY2(BookMaintenance::restore(b.dm(), target, &why), qPrintable(why));
        QCOMPARE(snapshot(db), before);
        QCOMPARE(lastLogged(db), QString("恢复数据库"));
        // The logged-in operator stays the one set in init(), whatever operators the backup holds.
        QCOMPARE(session::current().stYhm1, QString("系统管理员"));
        db.insert("sp", {{"txm", "003"}});   // the book goes on working

        // What the restore replaced is kept.
        QString kept;
        if (TestBook::onPostgres()) {
            // On a server the replaced data is kept as a backup in the backup folder; on a file
            // book the old file is kept beside the book, and no .restore work file remains.
            kept = onlyFile(folder, "KLV恢复前*.bak");
        } else {
            kept = onlyFile(b.dataDir(), "KLVData1-恢复前-*.db");
            QVERIFY(!QFile::exists(b.location().file + ".restore"));
        }
        QVERIFY2(!kept.isEmpty(), "the replaced book is kept");
        QTemporaryDir elsewhere;
        const QString copy = QDir(elsewhere.path()).filePath("KLVData1.db");
        QVERIFY(QFile::copy(kept, copy));
        DM1 safety(BookLocation::sqlite(copy));
        QVERIFY(safety.open());
        // The kept copy holds the data as it was just before the restore, not the backup's.
        QCOMPARE(snapshot(safety.db()), changed);
    }

    void restoreRefusesWhatIsNotABook_data()
    {
        QTest::addColumn<QString>("kind");
        // Each kind is one way a chosen file can fail to be a whole book of a version the program
        // can open.
        for (const char *k : {"missing file", "text file", "truncated book", "foreign database", "table missing",
                              "column missing", "newer version", "no company row", "the book itself"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }
    void restoreRefusesWhatIsNotABook()
    {
        QFETCH(QString, kind);
        TestBook b;
        Database &db = b.db();
        fill(db);
        const QString before = snapshot(db);
        QTemporaryDir dir;
        QString file = QDir(dir.path()).filePath("chosen.bak");
        if (kind == "text file") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("账套备份\r\n这不是数据库\r\n");
        } else if (kind == "truncated book") {
            const QString source = freshBookFile(dir);
            // DELETE journaling leaves all data in the main file, so the copy cut in half is a
            // true half book and not a short file with a log beside it.
            runOn(source, "PRAGMA journal_mode=DELETE");
            QVERIFY(QFile::copy(source, file));
            QFile f(file);
            QVERIFY(f.resize(f.size() / 2));
        } else if (kind == "foreign database") {
            SqliteFile f;
            // The file does not exist yet, so this open makes it; it holds a table named like the
            // goods table but with other columns.
            QVERIFY(f.open(file, true, nullptr));
            QVERIFY(f.exec("CREATE TABLE sp (id INTEGER PRIMARY KEY, name TEXT)"));
        } else if (kind == "the book itself") {
            if (TestBook::onPostgres()) QSKIP("a shared book has no file");
            // Restoring from the open book's own file must be refused too.
            file = b.location().file;
            // Its newest changes are still in its log: a copy of the file alone would lose them.
            QVERIFY(!BookMaintenance::backup(db, file, nullptr));
        } else if (kind != "missing file") {
            file = freshBookFile(dir);
            // Each remaining kind damages a newly made book in one place: a whole table, one
            // column, the version mark or the single company row.
            const QHash<QString, QString> spoil = {{"table missing", "DROP TABLE szfx"},
                                                   {"column missing", "ALTER TABLE sp DROP COLUMN kcjg"},
                                                   {"newer version", "UPDATE schema_version SET version = 99"},
                                                   {"no company row", "DELETE FROM danwei"}};
            runOn(file, spoil.value(kind));
        }
        QString why;
        QVERIFY(!BookMaintenance::restore(b.dm(), file, &why));
        // A refusal always comes with a reason.
        QVERIFY(!why.isEmpty());
        QCOMPARE(snapshot(db), before);
        QVERIFY(lastLogged(db) != "恢复数据库");
        if (!TestBook::onPostgres()) {
            // Neither a safety copy nor a work file: the book was never let go.
            QCOMPARE(QDir(b.dataDir()).entryList({"KLVData1*.db", "*.restore*"}, QDir::Files), QStringList{"KLVData1.db"});
        }
    }

    void anOlderBookIsUpgradedOnRestore()
    {
        TestBook b;
        QTemporaryDir dir;
        const QString file = freshBookFile(dir);
        // Made to look older, version 1 and without the log table: the restore must upgrade it,
        // and the log must be back, since the restore's entry is written there.
        runOn(file, "DROP TABLE czrz");
        runOn(file, "UPDATE schema_version SET version = 1");
        QString why;
        QVERIFY2(BookMaintenance::restore(b.dm(), file, &why), qPrintable(why));
        QCOMPARE(schema::version(b.db()), schema::CurrentVersion);
        QCOMPARE(lastLogged(b.db()), QString("恢复数据库"));
    }

    void anInterruptedBackupLeavesNothingUnderTheName()
    {
        if (TestBook::onPostgres()) QSKIP("a shared book is written to the work file in one pass");
        TestBook b;
        Database &db = b.db();
        fill(db);
        const QString target = QDir(BookMaintenance::backupFolder(db)).filePath("KLV20240305.bak");
        // While a backup is under way its data goes to the name plus .part, and the target keeps
        // its old content until the copy is whole.
        const QString part = target + ".part";
        {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("yesterday's backup");
        }
        auto content = [&] {
            QFile f(target);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // Half-way through the copy the name still holds the old file: a backup killed now
        // leaves it so.
        int steps = 0;
        QString why;
        // The progress callback returns false at its first call, which must stop the copy.
        const bool done = BookMaintenance::backup(db, target, &why, [&](qint64 copied, qint64 total) {
            ++steps;
            // QVERIFY and QCOMPARE return from the function they sit in, so they live in a void
            // lambda called at once; the callback itself must return a bool.
            [&] {
                QVERIFY(copied < total);
                QCOMPARE(content(), QByteArray("yesterday's backup"));
                QVERIFY(QFile::exists(part));
            }();
            return false;
        });
        QVERIFY(!done);
        // Exactly one progress call: the backup stops as soon as it is told to.
        QCOMPARE(steps, 1);
        QCOMPARE(content(), QByteArray("yesterday's backup"));
        // The stopped backup removes its part file and leaves the old backup untouched.
        QVERIFY(!QFile::exists(part));

        // A whole backup replaces the file of the same name.
        QVERIFY2(BookMaintenance::backup(db, target, &why), qPrintable(why));
        QVERIFY(content().startsWith("SQLite format 3"));
        QVERIFY(!QFile::exists(part));
    }

    void compactionKeepsTheData()
    {
        TestBook b;
        Database &db = b.db();
        fill(db);
        {
            Transaction tx(db);
            // 3000 rows of 200 characters each, in one transaction, grow the file; deleting them
            // leaves free space that only compaction gives back.
            for (int i = 0; i < 3000; ++i) db.insert("cgfx", {{"dh", QString("CG%1").arg(i)}, {"ppgg", QString(200, u'管')}});
            tx.commit();
        }
        db.exec("DELETE FROM cgfx");
        const QString before = snapshot(db);
        const QString book = b.location().file;
        const qint64 grown = QFileInfo(book).size();
        if (!TestBook::onPostgres()) {
            QFile leftOver(book + ".tmp");   // from a compaction that was cut short
            QVERIFY(leftOver.open(QIODevice::WriteOnly));
            leftOver.write("half a book");
        }
        QString why;
        QVERIFY2(BookMaintenance::compact(b.dm(), &why), qPrintable(why));
        QCOMPARE(snapshot(db), before);
        QCOMPARE(lastLogged(db), QString("压缩数据库"));
        if (!TestBook::onPostgres()) {
            QVERIFY(!QFile::exists(book + ".tmp"));
            // Less than half the grown size shows the freed space was dropped from the file, not
            // merely kept for reuse.
            QVERIFY2(QFileInfo(book).size() < grown / 2, "the free space is gone");
        }
    }

    void aFailedCompactionLeavesTheBook()
    {
        if (TestBook::onPostgres()) QSKIP("a shared book is vacuumed in place");
        TestBook b;
        fill(b.db());
        const QString before = snapshot(b.db());
        // The work file cannot be made where it belongs.
        QVERIFY(QDir().mkdir(b.location().file + ".tmp"));
        QString why;
        QVERIFY(!BookMaintenance::compact(b.dm(), &why));
        QCOMPARE(snapshot(b.db()), before);
        // rmdir succeeds only on an empty folder, so the failed compaction wrote nothing into it.
        QVERIFY(QDir().rmdir(b.location().file + ".tmp"));
    }

    void theFileIsNotSwappedUnderAnotherProgram()
    {
        if (TestBook::onPostgres()) QSKIP("only a file book is swapped");
        TestBook b;
        fill(b.db());
        const QString before = snapshot(b.db());
        QTemporaryDir dir;
        const QString backup = QDir(dir.path()).filePath("KLV.bak");
        QVERIFY(BookMaintenance::backup(b.db(), backup, nullptr));
        b.db().exec("DELETE FROM kh");
        const QString changed = snapshot(b.db());
        {
            SqliteFile other;   // a second copy of the program working on the same book
            // A second connection on the same file; the query makes it actually read the book.
            QVERIFY(other.open(b.location().file, false, nullptr));
            QVERIFY(other.exec("SELECT COUNT(*) FROM sp"));
            QString why;
            // Both operations that swap the file must refuse while it is open elsewhere, leaving
            // the data as it was.
            QVERIFY(!BookMaintenance::restore(b.dm(), backup, &why));
            QVERIFY(!BookMaintenance::compact(b.dm(), &why));
            QCOMPARE(snapshot(b.db()), changed);
        }
        // The other connection closed at the end of its block, so the same restore now succeeds.
        QVERIFY(BookMaintenance::restore(b.dm(), backup, nullptr));
        QCOMPARE(snapshot(b.db()), before);
    }

    void aSharedBookIsNotReplacedOrEmptiedUnderOtherCounters()
    {
        if (!TestBook::onPostgres()) QSKIP("only a shared book has other counters connected");
        TestBook b;
        fill(b.db());
        QTemporaryDir dir;
        const QString backup = QDir(dir.path()).filePath("KLV.bak");
        QVERIFY(BookMaintenance::backup(b.db(), backup, nullptr));
        // Connections closed a moment ago may still be leaving the server.
        QTRY_COMPARE(BookMaintenance::otherCounters(b.db()), 0);
        const QString before = snapshot(b.db());
        {
            // Two more connections to the same server book stand for two other counters.
            Database second(b.location()), third(b.location());   // two other counters
            QVERIFY(second.open() && third.open());
            QCOMPARE(BookMaintenance::otherCounters(b.db()), 2);
            // The message carries the number of other connections, here 2.
            const QString refusal = "还有2台电脑连接着服务器账套，请先让其他电脑退出本软件，再进行此操作！";
            QCOMPARE(BookMaintenance::othersConnectedRefusal(b.db()), refusal);
            QString why;
            QVERIFY(!BookMaintenance::restore(b.dm(), backup, &why));
            QCOMPARE(why, refusal);
            QVERIFY(!BookMaintenance::compact(b.dm(), &why));
            QCOMPARE(why, refusal);
            // Clearing reports the same refusal by throwing DbError rather than returning false.
            try {
                BookClearing::clear(b.db(), {0, 1});
                QFAIL("cleared under other counters");
            } catch (const DbError &e) {
                QCOMPARE(e.text(), refusal);
            }
            QCOMPARE(snapshot(b.db()), before);
            // A backup works from any counter.
            QVERIFY(BookMaintenance::backup(second, QDir(dir.path()).filePath("KLV2.bak"), &why));
        }
        QTRY_COMPARE(BookMaintenance::otherCounters(b.db()), 0);
        QString why;
        // With the others gone, the operations refused above succeed.
        QVERIFY2(BookMaintenance::compact(b.dm(), &why), qPrintable(why));
        QVERIFY2(BookMaintenance::restore(b.dm(), backup, &why), qPrintable(why));
    }

    void restoreCompactionAndClearingWorkThroughTheCountersLogin()
    {
        if (!TestBook::onPostgres()) QSKIP("the counters' login is a server's");
        TestBook b;
        fill(b.db());
        // From here the tables belong to the owner login, and the counters' login has only the
        // grants of the rights script.
        const BookLocation counters = asTheShopsServerHasIt(b);
        // Closing the test's own connection leaves the counter as the only one, which restore and
        // compaction need.
        b.db().disconnect();   // the counter below is the only one
        DM1 counter(counters);
        QString why;
        QVERIFY2(counter.open(&why), qPrintable(why));
        Database &db = counter.db();
        QVERIFY(othersGone(db));
        // The login is the restricted one: it changes no table.
        for (const char *change : {"DROP TABLE kh", "TRUNCATE kh", "ALTER TABLE kh ADD COLUMN x INTEGER", "CREATE TABLE x (a INTEGER)"})
            QVERIFY_THROWS_EXCEPTION(DbError, db.exec(QLatin1String(change)));

        const QString before = snapshot(db);
        QTemporaryDir dir;
        const QString backup = QDir(dir.path()).filePath("KLV.bak");
        QVERIFY2(BookMaintenance::backup(db, backup, &why), qPrintable(why));
        // Clearing through the restricted login must still work and be logged.
        BookClearing::clear(db, {0, 1, 2, 3, 4});
        QCOMPARE(lastLogged(db), QString("清空数据库"));
        QVERIFY(!db.exists("SELECT 1 FROM kh"));
        QVERIFY2(BookMaintenance::compact(counter, &why), qPrintable(why));
        QCOMPARE(lastLogged(db), QString("压缩数据库"));
        QVERIFY2(BookMaintenance::restore(counter, backup, &why), qPrintable(why));
        QCOMPARE(snapshot(db), before);
        QCOMPARE(lastLogged(db), QString("恢复数据库"));
        // The ids go on after the restored rows.
        QSqlQuery top = db.exec("SELECT MAX(id) FROM kh");
        QVERIFY(top.next());
        QVERIFY(db.insert("kh", {{"mc", "新客户"}}) > top.value(0).toLongLong());
    }

    void aRestoreHoldsTheSharedBookForItsWholeRun()
    {
        if (!TestBook::onPostgres()) QSKIP("only a shared book has counters connecting");
        TestBook b;
        fill(b.db());
        // Rows enough that the restore takes a while after its safety backup has begun.
        b.db().exec("INSERT INTO kh (mc) SELECT '客户' || n FROM generate_series(1, 20000) AS n");
        QTemporaryDir dir;
        const QString backup = QDir(dir.path()).filePath("KLV.bak");
        QVERIFY(BookMaintenance::backup(b.db(), backup, nullptr));
        const QString before = snapshot(b.db());
        const QDir folder(BookMaintenance::backupFolder(b.db()));
        // Files already in the backup folder; any change marks the restore's safety backup as
        // begun.
        const QStringList earlier = folder.entryList(QDir::Files);
        const BookLocation where = b.location();
        // The test's own connection is closed so the restoring counter finds no others.
        b.db().disconnect();

        // The restore runs at one counter; the test watches only files, so it connects nowhere
        // until the restore has begun.
        std::atomic<bool> restored{false};
        QString restoreWhy;
        std::thread restoring([&] {
            DM1 counter(where);
            // The thread opens its own connection and waits for the test's closed one to leave; if
            // either fails, restored stays false and restoreWhy holds the reason.
            if (!counter.open(&restoreWhy) || !othersGone(counter.db())) return;
            restored = BookMaintenance::restore(counter, backup, &restoreWhy);
        });
        bool begun = false;
        // Waits up to 3000 times 5 ms, about 15 seconds, for the folder to change.
        for (int i = 0; i < 3000 && !begun; ++i) {
            begun = folder.entryList(QDir::Files) != earlier;
            if (!begun) QThread::msleep(5);
        }
        QVERIFY(begun);
        // A counter connecting meanwhile is turned away, with the reason.
        Database late(where);
        QString why;
        // Tried while the restore still runs, after its safety backup has begun.
        const bool admitted = late.open(&why);
        restoring.join();
        QVERIFY2(restored, qPrintable(restoreWhy));
        QVERIFY(!admitted);
        QCOMPARE(why, MaintenanceLock::BusyMessage);
        // Once it is done, counters come in again and find the restored book.
        QVERIFY(late.open(&why));
        QCOMPARE(snapshot(late), before);
    }

    void aFileBookMovesIntoANewSharedBookWhole()
    {
        if (!TestBook::onPostgres()) QSKIP("a file book moves into a server's book");
        QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath("KLVData1.db");
        QString why;
        // A file book with its administrator password set, so the login below shows the operators
        // came across with their passwords.
        QVERIFY(createBook(BookLocation::sqlite(file), "8888", &why));
        QString expected;
        {
            DM1 source(BookLocation::sqlite(file));
            QVERIFY(source.open());
            fill(source.db());
            expected = snapshot(source.db());
        }
        // The destination is an empty shared book.
        TestBook b;   // the new, empty shared book
        QVERIFY2(BookMaintenance::loadIntoShared(b.dm(), file, &why), qPrintable(why));
        QCOMPARE(snapshot(b.db()), expected);
        QCOMPARE(lastLogged(b.db()), QString("转入账套"));
        QCOMPARE(session::login(b.db(), "系统管理员", "8888"), session::LoginResult::Ok);
        b.db().insert("sp", {{"txm", "new"}});   // ids go on after the moved rows

        // What is not a sound book moves nothing.
        runOn(file, "DROP TABLE sp");
        QVERIFY(!BookMaintenance::loadIntoShared(b.dm(), file, &why));
        QVERIFY(b.db().exists("SELECT 1 FROM sp WHERE txm = 'new'"));
    }
};

// Runs the class under the tests' shared main.
MARVODA_TEST(TestMaintenance)
#include "tst_maintenance.moc"
