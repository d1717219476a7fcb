// The take-over as the operator runs it: a work file (or an empty shared database), the
// schema, the tables copied, the indexes built, the book checked, the file put in its place.
// The steps themselves: takeover_columns (each column's values), takeover_repeats (names and
// numbers held more than once), takeover_copy (the tables row by row), takeover_report.
#include "admin/takeover.h"

#include "admin/book_files.h"
#include "admin/mdb_source.h"
#include "admin/takeover_steps.h"
#include "app/data/schema.h"
#include "app/data/statement_watch.h"
#include "app/platform/console.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlQuery>

#include <chrono>
#include <cstdio>
#include <future>

namespace takeover {

namespace {

bool postgresHoldsBook(Database &db)
{
    return db.exists(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                                    "AND table_name IN ('schema_version', 'sp')"));
}

// Progress at least a few times a second, also while one long step runs (an index over a
// million rows, the final write to the disk): the last progress is told again.
class Heartbeat {
public:
    Heartbeat(const ProgressFn &progress, const std::atomic<bool> *cancel) : progress_(progress), cancel_(cancel)
    {
        clock_.start();
    }

    void operator()(const Progress &p)
    {
        last_ = p;
        tell();
    }
    void again()
    {
        if (clock_.elapsed() >= 200) tell();
    }
    bool cancelled() const { return cancel_ && cancel_->load(); }

private:
    void tell()
    {
        clock_.restart();
        if (progress_) progress_(last_);
    }

    const ProgressFn &progress_;
    const std::atomic<bool> *cancel_;
    Progress last_;
    QElapsedTimer clock_;
};

// The lookup indexes of a new book: built once over the rows taken over, instead of row by row
// as they arrive, which costs several times the copying. The unique ones stay: they keep
// document numbers and operator names apart while the rows come in.
QStringList dropLookupIndexes(Database &db)
{
    QStringList names, definitions;
    QSqlQuery q = db.exec(db.engine() == Database::Engine::SQLite
                              ? QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL")
                              : QStringLiteral("SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = current_schema()"));
    while (q.next()) {
        const QString sql = q.value(1).toString();
        if (sql.startsWith(QStringLiteral("CREATE UNIQUE"), Qt::CaseInsensitive)) continue;
        names << q.value(0).toString();
        definitions << sql;
    }
    for (const QString &n : names) db.exec(QStringLiteral("DROP INDEX %1").arg(n));
    return definitions;
}

// Creates the schema and copies every table inside one transaction of `db`, then checks.
void fill(TableSource &source, Database &db, Report &report, Heartbeat &beat, const std::atomic<bool> *cancel)
{
    // Every statement on a file book tells the heartbeat and stops at a cancel.
    StatementWatch watch(db, [&beat] { beat.again(); }, [&beat] { return beat.cancelled(); });
    Transaction tx(db);
    schema::create(db, QString());
    // The new book's own company row and operator give way to the Access book's.
    for (const char *t : {"danwei", "yhsz", "quanxian"}) db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    const QStringList indexes = dropLookupIndexes(db);
    const ProgressFn tell = [&beat](const Progress &p) { beat(p); };
    copyTables(source, db, report, tell, cancel);
    Progress building{BuildingIndexesStep, 0, 0, 0, qint64(indexes.size())};
    for (const QString &sql : indexes) {
        if (beat.cancelled()) throw Cancelled{};
        beat(building);
        watch.runLong(sql);
        ++building.rows;
    }
    beat(Progress{CheckingStep, 0, 0, 0, -1});
    check(db, report);
    if (beat.cancelled()) throw Cancelled{};
    tx.commit();
}

} // namespace

Result takeOver(TableSource &source, const BookLocation &where, const ProgressFn &progress, const std::atomic<bool> *cancel)
{
    Result r;
    r.report.source = source.describe();
    r.report.book = where.describe();
    Heartbeat beat(progress, cancel);
    auto fail = [&](const QString &why) {
        r.ok = false;
        r.why = why;
        r.report.tables.clear();
        return r;
    };
    try {
        if (where.engine == Database::Engine::SQLite) {
            if (QFileInfo::exists(where.file)) return fail(ExistsMessage + where.file);
            const QFileInfo fi(where.file);
            if (!QDir().mkpath(fi.absolutePath())) return fail(QStringLiteral("无法创建目录：") + fi.absolutePath());
            const QString work = where.file + QStringLiteral(".takeover");
            // One take-over at a time into a folder; a lock left by a killed one is taken over.
            QLockFile lock(work + QStringLiteral(".lock"));
            if (!lock.tryLock(0)) return fail(BusyMessage);
            BookFiles::removeWithCompanions(work);   // left by a take-over that was killed
            {
                QFile f(work);
                if (!f.open(QIODevice::WriteOnly)) return fail(f.errorString());
            }
            try {
                Database db(BookLocation::sqlite(work));
                QString why;
                if (!db.open(&why)) throw Failure(why);
                // The work file is thrown away on any failure: it needs no protection while it fills.
                db.exec(QStringLiteral("PRAGMA journal_mode=MEMORY"));
                db.exec(QStringLiteral("PRAGMA synchronous=OFF"));
                db.exec(QStringLiteral("PRAGMA cache_size=-16384"));   // 16 MiB: more sorts the indexes no faster
                fill(source, db, r.report, beat, cancel);
                // With its journal in memory the book is this one file; the program puts it in
                // WAL mode when it opens it.
                db.disconnect();
                // The book is on the disk before it takes its name.
                beat(Progress{WritingStep, 0, 0, 0, -1});
                std::future<bool> synced = std::async(std::launch::async, [&work] { return BookFiles::sync(work, nullptr); });
                while (synced.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) beat.again();
                if (!synced.get()) throw Failure(QStringLiteral("无法写入磁盘：") + work);
                if (QFileInfo::exists(where.file)) throw Failure(ExistsMessage + where.file);
                if (!QFile::rename(work, where.file)) throw Failure(QStringLiteral("无法改名为 ") + where.file);
                BookFiles::sync(fi.absolutePath(), nullptr);
            } catch (...) {
                BookFiles::removeWithCompanions(work);
                throw;
            }
        } else {
            Database db(where);
            QString why;
            if (!db.open(&why)) return fail(why);
            if (postgresHoldsBook(db)) return fail(ExistsMessage + where.describe());
            fill(source, db, r.report, beat, cancel);
        }
    } catch (const Cancelled &) {
        r.cancelled = true;
        return fail(CancelledMessage);
    } catch (const SourceError &e) {
        return fail(FailedMessage + e.text());
    } catch (const DbError &e) {
        if (beat.cancelled()) {   // the statement a cancel interrupted
            r.cancelled = true;
            return fail(CancelledMessage);
        }
        return fail(FailedMessage + e.text());
    } catch (const std::exception &e) {
        return fail(FailedMessage + QString::fromStdString(e.what()));
    }
    r.ok = true;
    return r;
}

Result takeOverAccessBook(const QString &mdbFile, const BookLocation &where, const ProgressFn &progress,
                          const std::atomic<bool> *cancel)
{
    Result r;
    try {
        MdbSource source(mdbFile);
        r = takeOver(source, where, progress, cancel);
    } catch (const SourceError &e) {
        r.why = e.text();
        return r;
    }
    if (!r.ok) return r;
    const QString folder = where.engine == Database::Engine::SQLite ? QFileInfo(where.file).absolutePath()
                                                                    : QFileInfo(mdbFile).absolutePath();
    r.reportFile = QDir(folder).filePath(QStringLiteral("Access导入报告-%1.txt")
                                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    QFile f(r.reportFile);
    if (f.open(QIODevice::WriteOnly | QIODevice::Text)) f.write(r.report.text().toUtf8());
    else r.reportFile.clear();
    return r;
}

int commandLine(const QString &mdbFile, const BookLocation &where)
{
    int lastTable = 0;
    QString lastStep;
    const Result r = takeOverAccessBook(mdbFile, where, [&](const Progress &p) {
        if (p.tableCount == 0) {
            if (p.table != lastStep) console::printLine(stderr, p.table);
            lastStep = p.table;
            return;
        }
        if (p.tableNo == lastTable) return;
        lastTable = p.tableNo;
        console::printLine(stderr, QStringLiteral("正在导入表 %1（%2/%3）").arg(p.table).arg(p.tableNo).arg(p.tableCount));
    });
    if (!r.ok) {
        console::printLine(stderr, r.why);
        return 1;
    }
    console::print(stdout, r.report.text());
    if (!r.reportFile.isEmpty()) console::printLine(stdout, QStringLiteral("报告已保存为 ") + r.reportFile);
    return 0;
}

} // namespace takeover
