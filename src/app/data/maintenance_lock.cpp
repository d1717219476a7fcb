#include "app/data/maintenance_lock.h"

#include "app/data/database.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace MaintenanceLock {

namespace {

// The advisory lock of the book's maintenance ("mt"); advisory locks are per database already.
constexpr int LockClass = 0x6D74;

QString call(const char *function)
{
    return QStringLiteral("SELECT %1(%2, 0)").arg(QLatin1String(function)).arg(LockClass);
}

} // namespace

bool enter(QSqlDatabase &connection)
{
    QSqlQuery q(connection);
    // A statement that fails here means a connection about to fail anyway; its next statement
    // tells why.
    if (!q.exec(call("pg_try_advisory_lock_shared")) || !q.next()) return true;
    return q.value(0).toBool();
}

Exclusive::Exclusive(Database &db) : db_(db)
{
    if (db.engine() != Database::Engine::PostgreSQL) {
        held_ = true;
        return;
    }
    QSqlQuery q = db.exec(call("pg_try_advisory_lock"));
    held_ = taken_ = q.next() && q.value(0).toBool();
}

Exclusive::~Exclusive()
{
    if (!taken_ || !db_.isOpen()) return;
    try {
        // Only while this connection still holds it: one opened again since holds nothing.
        db_.exec(QStringLiteral("SELECT pg_advisory_unlock(%1, 0) FROM pg_locks WHERE locktype = 'advisory' "
                                "AND pid = pg_backend_pid() AND classid = %1 AND objid = 0 AND mode = 'ExclusiveLock'")
                     .arg(LockClass));
    } catch (const DbError &) {
        // A lost connection took the lock with it.
    }
}

} // namespace MaintenanceLock
