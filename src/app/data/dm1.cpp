#include "app/data/dm1.h"

#include "app/data/schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace {
DM1 *currentDm = nullptr;

bool holdsBook(Database &db)
{
    return db.exists(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                                    "AND table_name IN ('schema_version','sp')"));
}
} // namespace

DM1::DM1(BookLocation where) : db_(std::make_unique<Database>(std::move(where))) {}

DM1 *DM1::current() { return currentDm; }
void DM1::setCurrent(DM1 *dm) { currentDm = dm; }

bool DM1::open(QString *why)
{
    db_->disconnect();
    db_->guardWrites(0);
    if (!db_->open(why)) return false;
    const int found = schema::version(*db_);
    if (found < 1 || found > schema::CurrentVersion) {
        // A newer program's book is left exactly as it is: this one does not know its tables.
        if (why) *why = found < 1 ? QStringLiteral("不是本软件的账套") : DbError::NewerBook;
        db_->disconnect();
        return false;
    }
    try {
        try {
            schema::upgrade(*db_);
        } catch (const DbError &e) {
            if (!e.isPermissionDenied()) throw;
            throw DbError(schema::UpgradeByServerMessage);
        }
        db_->guardWrites(schema::CurrentVersion);
        // Marks of programs long gone; a program still running writes its own anew.
        db_->exec(QStringLiteral("DELETE FROM tjbj WHERE sj < ?"),
                  {QDateTime::currentDateTime().addDays(-7).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        QSqlQuery q = db_->exec(QStringLiteral("SELECT mczc FROM danwei ORDER BY id"));
        if (!q.next()) {
            if (why) *why = QStringLiteral("缺少公司信息");
            return false;
        }
    } catch (const DbError &e) {
        if (why) *why = e.text();
        // A book refused is let go: a connection left open would count as a counter in the
        // way of the upgrade the operator is told to run.
        db_->disconnect();
        return false;
    }
    return true;
}

bool upgradeBook(const BookLocation &where, QString *what)
{
    auto say = [&](const QString &text, bool ok) {
        if (what) *what = text;
        return ok;
    };
    Database db(where);
    QString why;
    if (!db.open(&why)) return say(why, false);
    const int found = schema::version(db);
    if (found < 1) return say(QStringLiteral("不是本软件的账套"), false);
    if (found > schema::CurrentVersion) return say(DbError::NewerBook, false);
    if (found == schema::CurrentVersion) return say(QStringLiteral("账套已是第%1版，无需升级").arg(found), true);
    try {
        schema::upgrade(db);
    } catch (const DbError &e) {
        return say(e.text(), false);
    }
    return say(QStringLiteral("账套已从第%1版升级到第%2版").arg(found).arg(schema::CurrentVersion), true);
}

bool createBook(const BookLocation &where, const QString &adminPassword, QString *why)
{
    auto fail = [&](const QString &t) {
        if (why) *why = t;
        return false;
    };
    if (where.engine == BookLocation::Engine::SQLite) {
        const QString exists = QStringLiteral("账套已存在，不可覆盖：") + where.file;
        if (QFileInfo::exists(where.file)) return fail(exists);
        const QFileInfo fi(where.file);
        if (!QDir().mkpath(fi.absolutePath())) return fail(QStringLiteral("无法创建目录：") + fi.absolutePath());
        // The empty file Database::open expects, made only if no file is there: of two programs
        // started at once on one folder, one makes the book and the other leaves it alone.
        QFile f(where.file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail(QFileInfo::exists(where.file) ? exists : f.errorString());
        f.close();
    }
    Database db(where);
    QString openWhy;
    if (!db.open(&openWhy)) {
        if (where.engine == BookLocation::Engine::SQLite) QFile::remove(where.file);
        return fail(openWhy);
    }
    if (where.engine == BookLocation::Engine::PostgreSQL) {
        try {
            if (holdsBook(db)) return fail(QStringLiteral("账套已存在，不可覆盖：") + where.describe());
        } catch (const DbError &e) {
            return fail(e.text());
        }
    }
    try {
        schema::create(db, adminPassword);
    } catch (const std::exception &e) {
        if (where.engine == BookLocation::Engine::PostgreSQL) {
            // Another program made the book in this database meanwhile: its tables stand.
            bool madeMeanwhile = false;
            try {
                madeMeanwhile = holdsBook(db);
            } catch (const DbError &) {
            }
            if (madeMeanwhile) return fail(QStringLiteral("账套已存在，不可覆盖：") + where.describe());
            return fail(QString::fromStdString(e.what()));
        }
        db.disconnect();
        QFile::remove(where.file);
        QFile::remove(where.file + QStringLiteral("-wal"));
        QFile::remove(where.file + QStringLiteral("-shm"));
        return fail(QString::fromStdString(e.what()));
    }
    return true;
}
