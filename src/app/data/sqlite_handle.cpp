/*
 * Reaches the sqlite3 pointer under Qt's SQL driver, and turns SQLite's last message into a
 * DbError.
 */
#include "app/data/sqlite_handle.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

sqlite3 *sqliteHandle(Database &db)
{
    const QVariant handle = db.connection().driver()->handle();
    // Only a SQLite driver hands back a handle of this type.
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0) throw DbError(QStringLiteral("SQLite接口不可用"));
    return *static_cast<sqlite3 *const *>(handle.data());
}

DbError sqliteError(sqlite3 *db)
{
    return DbError(QString::fromUtf8(sqlite3_errmsg(db)), QString::number(sqlite3_extended_errcode(db)));
}
