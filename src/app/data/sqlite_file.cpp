/*
 * Wraps one raw SQLite connection held in db_. open sets it up with a five-second busy wait, exec
 * and copyPagesFrom run on it, and close or the destructor release it. copyPagesFrom drives
 * SQLite's online backup from another open SqliteFile into this one. checkStructure opens an
 * existing file without creating it and runs a quick check.
 */
#include "app/data/sqlite_file.h"

#include <sqlite3.h>

#include <algorithm>

SqliteFile::~SqliteFile() { close(); }

bool SqliteFile::open(const QString &path, bool create, QString *why)
{
    close();
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    // SQLite takes UTF-8 names on every system (not Windows' code page).
    if (sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr) != SQLITE_OK) {
        if (why) *why = lastError();
        // The open can leave a handle behind even when it fails, so it is released here after
        // lastError has read its message.
        close();
        return false;
    }
    // A statement waits up to five seconds for another connection's lock before it reports busy.
    sqlite3_busy_timeout(db_, 5000);
    return true;
}

void SqliteFile::close()
{
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

QString SqliteFile::lastError() const
{
    return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("无法打开文件");
}

bool SqliteFile::exec(const QString &sql, QStringList *rows, QString *why)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        if (why) *why = lastError();
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        if (rows) rows->append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
    sqlite3_finalize(st);
    // Any end of stepping other than SQLITE_DONE counts as a failure; the statement is finalized
    // first either way.
    if (rc != SQLITE_DONE) {
        if (why) *why = lastError();
        return false;
    }
    return true;
}

bool SqliteFile::copyPagesFrom(SqliteFile &source, const std::function<bool(qint64, qint64)> &progress, QString *why)
{
    sqlite3_backup *copy = sqlite3_backup_init(db_, "main", source.db_, "main");
    if (!copy) {
        if (why) *why = lastError();
        return false;
    }
    // Starts at 64 pages a step. After each good step this becomes a thirty-second of the total: a
    // 6400-page book copies 200 pages a step, with about 32 progress calls.
    int pages = 64;
    int rc = SQLITE_OK;
    // Only busy or locked steps count as waits. After 250 of them, 20 ms apart, the loop ends with
    // rc still busy, and the check below reports failure.
    for (int waits = 0; waits < 250;) {
        rc = sqlite3_backup_step(copy, pages);
        if (rc == SQLITE_DONE) break;
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            ++waits;
            sqlite3_sleep(20);
            continue;
        }
        if (rc != SQLITE_OK) break;
        const int total = sqlite3_backup_pagecount(copy);
        pages = std::max(64, total / 32);
        if (progress && !progress(total - sqlite3_backup_remaining(copy), total)) {
            sqlite3_backup_finish(copy);
            if (why) *why = QStringLiteral("备份已中止");
            return false;
        }
    }
    const int finished = sqlite3_backup_finish(copy);
    // Success needs both the last step's DONE and a clean finish.
    if (rc == SQLITE_DONE && finished == SQLITE_OK) return true;
    if (why) *why = lastError();
    return false;
}

bool checkStructure(const QString &path, QString *why)
{
    SqliteFile f;
    if (!f.open(path, false, why)) return false;
    QStringList problems;
    if (!f.exec(QStringLiteral("PRAGMA quick_check"), &problems, why)) return false;
    // A sound file answers with the single row "ok"; any other answer starts with the first
    // problem found.
    if (problems == QStringList{QStringLiteral("ok")}) return true;
    if (why) *why = problems.value(0);
    return false;
}
