#include "app/data/database.h"

#include "app/data/maintenance_lock.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringList>
#include <QThread>
#include <QUuid>

#include <libpq-fe.h>

#include <atomic>

namespace {

std::atomic<int> connectionCounter{0};

QString errorText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty()) t = e.driverText().trimmed();
    if (t.isEmpty()) t = e.text().trimmed();
    return t;
}

// True when the server is gone from under an open connection: a restart, a terminated session, a
// broken network. libpq knows it once a statement has met the closed socket.
bool connectionBroken(const QSqlDriver *d)
{
    // (The driver itself then reports the connection as closed.)
    if (!d) return false;
    const QVariant h = d->handle();
    if (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0) return false;
    PGconn *c = *static_cast<PGconn *const *>(h.constData());
    return c && PQstatus(c) == CONNECTION_BAD;
}

// The refusal as thrown. A broken connection is closed at once: the next statement outside a
// transaction connects again, and one inside the lost transaction is refused.
DbError failure(const QSqlError &e, const QSqlDriver *d)
{
    if (connectionBroken(d)) {
        const_cast<QSqlDriver *>(d)->close();
        return DbError::connectionLost(true, errorText(e));
    }
    return DbError(errorText(e), e.nativeErrorCode());
}

// A statement that only reads, so running it again changes nothing.
bool isRead(const QString &sql)
{
    const QStringView s = QStringView(sql).trimmed();
    return s.startsWith(u"SELECT", Qt::CaseInsensitive);
}

// A statement that writes rows, the kind a counter sends one at a time (a line, a goods row).
bool isRowWrite(const QString &sql)
{
    const QStringView s = QStringView(sql).trimmed();
    for (const char16_t *w : {u"INSERT", u"UPDATE", u"DELETE"})
        if (s.startsWith(QStringView(w), Qt::CaseInsensitive)) return true;
    return false;
}

// How long a counter waits for the server to come back to learn whether a save went through:
// a server restart takes a few seconds.
constexpr int SettleWaitMs = 15000;

} // namespace

DbError DbError::connectionLost(bool wasWriting, const QString &serverText)
{
    return connectionLost(wasWriting ? LostWhileWriting : LostWhileReading, serverText);
}

DbError DbError::connectionLost(const QString &text, const QString &serverText)
{
    DbError e(text);
    e.detail_ = serverText;
    e.lost_ = true;
    return e;
}

bool DbError::isUniqueViolation() const
{
    // SQLite: SQLITE_CONSTRAINT_UNIQUE (2067), or plain SQLITE_CONSTRAINT from older drivers.
    return code_ == u"23505" || code_ == u"2067" || code_ == u"1555"
           || (code_ == u"19" && text().contains(QStringLiteral("UNIQUE")));
}

bool DbError::isRetryable() const
{
    return code_ == u"40001" || code_ == u"40P01" || code_ == u"5" || code_ == u"517";
}

Database::Database(BookLocation where)
    : where_(std::move(where)),
      connectionName_(QStringLiteral("book-%1").arg(++connectionCounter)),
      mark_(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

Database::~Database()
{
    cached_.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

bool Database::open(QString *why)
{
    auto fail = [&](const QString &text) {
        if (why) *why = text;
        return false;
    };
    if (isOpen()) return true;
    QSqlDatabase db = QSqlDatabase::contains(connectionName_)
                          ? QSqlDatabase::database(connectionName_, false)
                          : QSqlDatabase::addDatabase(where_.engine == Engine::SQLite ? QStringLiteral("QSQLITE")
                                                                                      : QStringLiteral("QPSQL"),
                                                      connectionName_);
    if (!db.isValid()) return fail(QStringLiteral("数据库驱动不可用"));
    if (where_.engine == Engine::SQLite) {
        // Opening a missing file would silently make an empty one.
        if (!QFileInfo(where_.file).isFile()) return fail(QStringLiteral("文件不存在：") + where_.file);
        db.setDatabaseName(where_.file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    } else {
        db.setHostName(where_.host);
        db.setPort(where_.port);
        db.setDatabaseName(where_.database);
        db.setUserName(where_.user);
        db.setPassword(where_.password);
        // A server that is off or unreachable answers within seconds, not the network's minutes.
        QString options = QStringLiteral("connect_timeout=5");
        if (!where_.sslmode.isEmpty()) options += QStringLiteral(";sslmode=") + where_.sslmode;
        db.setConnectOptions(options);
    }
    if (!db.open()) return fail(errorText(db.lastError()));
    ++generation_;
    if (where_.engine == Engine::SQLite) {
        QSqlQuery q(db);
        // WAL keeps readers and the writer apart; FULL makes a committed document survive power loss.
        for (const char *pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=OFF"}) {
            if (!q.exec(QString::fromLatin1(pragma))) {
                const QString text = errorText(q.lastError());
                db.close();
                return fail(text);
            }
        }
    } else {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SET client_min_messages TO WARNING"));
        // A restore, compaction or clearing running on the shared book turns new connections away.
        if (!MaintenanceLock::enter(db)) {
            db.close();
            return fail(MaintenanceLock::BusyMessage);
        }
    }
    if (generation_ > 1) runReconnectHooks();
    return true;
}

int Database::addReconnectHook(std::function<void()> hook)
{
    reconnectHooks_.emplace(++nextHook_, std::move(hook));
    return nextHook_;
}

void Database::removeReconnectHook(int handle) { reconnectHooks_.erase(handle); }

void Database::runReconnectHooks()
{
    if (inHooks_) return;
    inHooks_ = true;
    // A hook may remove itself (a session found settled): walk a copy.
    const auto hooks = reconnectHooks_;
    for (const auto &[handle, hook] : hooks) {
        Q_UNUSED(handle);
        try {
            hook();
        } catch (const DbError &) {
        }
    }
    inHooks_ = false;
}

void Database::keepAlive()
{
    if (where_.engine != Engine::PostgreSQL || reconnectHooks_.empty() || transactionDepth_ > 0) return;
    // While the server is away each try may wait for the connect timeout: the window is not
    // held up by it more than now and then.
    if (keepAliveFailed_.isValid() && !keepAliveFailed_.hasExpired(KeepAliveBackOffMs)) return;
    try {
        exec(QStringLiteral("SELECT 1"));
        keepAliveFailed_.invalidate();
    } catch (const DbError &) {
        keepAliveFailed_.start();
    }
}

void Database::guardWrites(int schemaVersion) { guardedVersion_ = schemaVersion; }

void Database::stampCommit()
{
    // One row per running program, rewritten by each of its transactions: the server has saved
    // the transaction exactly when the row holds its number.
    const qint64 seq = ++commitSeq_;
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QVariant version = guardedVersion_;
    QSqlQuery q = markWritten_
                      ? exec(QStringLiteral("UPDATE tjbj SET xh = ?, sj = ? WHERE lj = ? AND (SELECT version FROM schema_version) <= ?"),
                             {seq, now, mark_, version})
                      : exec(QStringLiteral("INSERT INTO tjbj (lj, xh, sj) SELECT ?, ?, ? FROM schema_version WHERE version <= ?"),
                             {mark_, seq, now, version});
    if (q.numRowsAffected() == 1) {
        markWritten_ = true;
        return;
    }
    QSqlQuery v = exec(QStringLiteral("SELECT version FROM schema_version"));
    if (!v.next() || v.value(0).toInt() > guardedVersion_) throw DbError(DbError::NewerBook);
    // The row went with a clearing of old marks: written anew.
    exec(QStringLiteral("INSERT INTO tjbj (lj, xh, sj) VALUES (?, ?, ?)"), {mark_, seq, now});
    markWritten_ = true;
}

std::optional<bool> Database::savedMark(qint64 seq)
{
    try {
        connection();
        QSqlQuery q = exec(QStringLiteral("SELECT xh FROM tjbj WHERE lj = ?"), {mark_});
        markWritten_ = q.next();
        return markWritten_ && q.value(0).toLongLong() == seq;
    } catch (const DbError &e) {
        if (!e.isConnectionLost()) throw;
        return std::nullopt;
    }
}

void Database::settleLostCommit()
{
    const qint64 seq = commitSeq_;
    QDeadlineTimer deadline(SettleWaitMs);
    for (;;) {
        const std::optional<bool> saved = savedMark(seq);
        if (saved) {
            if (*saved) return;
            throw DbError::connectionLost(true, QStringLiteral("connection lost at commit; not saved"));
        }
        if (deadline.hasExpired()) break;
        QThread::msleep(250);
    }
    unknownCommit_ = seq;
    throw DbError::connectionLost(DbError::LostUnknown, QStringLiteral("connection lost at commit; outcome unknown"));
}

void Database::settleUnknownCommit()
{
    if (!unknownCommit_) return;
    const std::optional<bool> saved = savedMark(*unknownCommit_);
    if (!saved) throw DbError::connectionLost(true, QStringLiteral("still unreachable after a lost commit"));
    unknownCommit_.reset();
    if (*saved) throw DbError(DbError::EarlierSaved);
}

void Database::disconnect()
{
    cached_.clear();
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (db.isValid() && db.isOpen()) db.close();
}

void Database::relocate(const BookLocation &where)
{
    disconnect();
    markWritten_ = false;
    unknownCommit_.reset();
    // The driver differs between the engines: the named connection is made anew.
    QSqlDatabase::removeDatabase(connectionName_);
    where_ = where;
}

bool Database::isOpen() const
{
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    return db.isValid() && db.isOpen();
}

QSqlDatabase Database::connection()
{
    if (!isOpen()) {
        // Connecting again inside a transaction would run the rest of it piecemeal on its own.
        if (transactionDepth_ > 0) throw DbError::connectionLost(true, QStringLiteral("connection closed inside a transaction"));
        cached_.clear();
        QString why;
        if (!open(&why)) {
            if (where_.engine == Engine::PostgreSQL) throw DbError::connectionLost(true, why);
            throw DbError(why);
        }
    }
    return QSqlDatabase::database(connectionName_, false);
}

template <class Run>
auto Database::readAgainIfLost(const QString &sql, Run run) -> decltype(run())
{
    try {
        return run();
    } catch (const DbError &first) {
        if (!first.isConnectionLost() || transactionDepth_ > 0 || !isRead(sql)) throw;
        try {
            return run();
        } catch (const DbError &again) {
            if (!again.isConnectionLost()) throw;
            throw DbError::connectionLost(false, again.detail());
        }
    }
}

QSqlQuery Database::newQuery()
{
    QSqlQuery q(connection());
    // SQLite steps the rows as they are read. A forward-only PostgreSQL result is read row by row
    // on the connection itself, and the next statement silently drops the rows not yet read:
    // a long list still loading, or a report reading several ledgers side by side, would come
    // out short. PostgreSQL results are therefore received whole.
    q.setForwardOnly(where_.engine == Engine::SQLite);
    return q;
}

QSqlQuery Database::prepare(const QString &sql)
{
    // Preparing runs nothing: outside a transaction it is done again on a fresh connection.
    try {
        return prepareOnce(sql);
    } catch (const DbError &e) {
        if (!e.isConnectionLost() || transactionDepth_ > 0) throw;
        return prepareOnce(sql);
    }
}

QSqlQuery Database::prepareOnce(const QString &sql)
{
    QSqlQuery q = newQuery();
    if (!q.prepare(sql)) throw failure(q.lastError(), q.driver());
    return q;
}

void Database::run(QSqlQuery &q)
{
    if (!q.exec()) throw failure(q.lastError(), q.driver());
}

QSqlQuery Database::exec(const QString &sql, std::initializer_list<QVariant> values)
{
    return exec(sql, QVariantList(values));
}

template <class Run>
decltype(auto) Database::asOneWrite(const QString &sql, Run run)
{
    if (transactionDepth_ > 0 || guardedVersion_ == 0 || where_.engine != Engine::PostgreSQL || !isRowWrite(sql))
        return run();
    Transaction tx(*this);
    decltype(auto) result = run();
    tx.commit();
    return result;
}

QSqlQuery Database::exec(const QString &sql, const QVariantList &values)
{
    return asOneWrite(sql, [&] { return readAgainIfLost(sql, [&] {
        if (values.isEmpty()) {
            // Nothing to bind: run it directly (PostgreSQL cannot prepare schema statements).
            QSqlQuery q = newQuery();
            if (!q.exec(sql)) throw failure(q.lastError(), q.driver());
            return q;
        }
        QSqlQuery q = prepare(sql);
        for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
        run(q);
        return q;
    }); });
}

QSqlQuery &Database::execCached(const QString &sql, std::initializer_list<QVariant> values)
{
    return execCached(sql, QVariantList(values));
}

void Database::insertCached(const QString &table, const QList<std::pair<QString, QVariant>> &values)
{
    QStringList cols, marks;
    QVariantList bound;
    for (const auto &[col, value] : values) {
        cols << col;
        marks << QStringLiteral("?");
        bound << value;
    }
    execCached(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u',')), bound);
}

QSqlQuery &Database::execCached(const QString &sql, const QVariantList &values)
{
    return asOneWrite(sql, [&]() -> QSqlQuery & { return readAgainIfLost(sql, [&]() -> QSqlQuery & {
        if (!isOpen()) connection();   // a statement kept from a closed connection is gone
        auto it = cached_.find(sql);
        if (it == cached_.end()) it = cached_.emplace(sql, std::make_unique<QSqlQuery>(prepare(sql))).first;
        QSqlQuery &q = *it->second;
        q.finish();
        int i = 0;
        for (const QVariant &v : values) q.bindValue(i++, v);
        run(q);
        return q;
    }); });
}

bool Database::exists(const QString &sql, std::initializer_list<QVariant> values)
{
    QSqlQuery q = exec(sql, values);
    return q.next();
}

qint64 Database::insert(const QString &table, const QList<std::pair<QString, QVariant>> &values)
{
    QStringList cols, marks;
    for (const auto &[col, value] : values) {
        cols << col;
        marks << QStringLiteral("?");
        Q_UNUSED(value);
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u','));
    const bool returning = where_.engine == Engine::PostgreSQL;
    if (returning) sql += QStringLiteral(" RETURNING id");
    return asOneWrite(sql, [&] {
        QSqlQuery q = prepare(sql);
        int i = 0;
        for (const auto &[col, value] : values) {
            Q_UNUSED(col);
            q.bindValue(i++, value);
        }
        run(q);
        if (returning) {
            if (!q.next()) throw DbError(QStringLiteral("新记录没有返回编号"));
            return q.value(0).toLongLong();
        }
        return q.lastInsertId().toLongLong();
    });
}

void Database::update(const QString &table, qint64 id, const QList<std::pair<QString, QVariant>> &values)
{
    QStringList sets;
    QVariantList bound;
    for (const auto &[col, value] : values) {
        sets << col + QStringLiteral(" = ?");
        bound << value;
    }
    bound << id;
    QSqlQuery q = exec(QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(table, sets.join(QStringLiteral(", "))), bound);
    if (q.numRowsAffected() == 0) throw DbError(QStringLiteral("该记录已不存在"));
}

Transaction::Transaction(Database &db) : db_(db)
{
    if (db_.transactionDepth_ == 0) {
        // A write whose reply was lost is settled before anything else is written.
        db_.settleUnknownCommit();
        const auto begin = [this] {
            QSqlDatabase c = db_.connection();
            if (db_.engine() == Database::Engine::SQLite) {
                // Every transaction here writes: taking the write lock at BEGIN makes a second
                // counter wait for it (busy timeout) instead of failing when its read turns into a
                // write, and a posting's reads of goods rows see no other writer until it commits.
                QSqlQuery q(c);
                if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) throw failure(q.lastError(), q.driver());
            } else if (!c.transaction()) {
                throw failure(c.lastError(), c.driver());
            }
        };
        try {
            begin();
        } catch (const DbError &e) {
            if (!e.isConnectionLost()) throw;
            begin();   // nothing of it had been done: it begins on a fresh connection
        }
        db_.innerFailed_ = false;
        db_.transactionGeneration_ = db_.generation_;
    }
    ++db_.transactionDepth_;
}

Transaction::~Transaction()
{
    if (done_) return;
    --db_.transactionDepth_;
    if (db_.transactionDepth_ > 0) {
        db_.innerFailed_ = true;
        return;
    }
    // A connection closed under the transaction took it with it: the server has dropped it.
    if (db_.isOpen()) db_.connection().rollback();
}

void Transaction::commit()
{
    if (done_) return;
    // This guard is done with the transaction, whatever the outcome below.
    const auto leave = [this] {
        done_ = true;
        --db_.transactionDepth_;
    };
    if (db_.transactionDepth_ > 1) return leave();
    // The connection it began on is gone (and with it the transaction): nothing was saved.
    if (!db_.isOpen() || db_.generation_ != db_.transactionGeneration_) {
        leave();
        throw DbError::connectionLost(true, QStringLiteral("connection lost before commit"));
    }
    if (db_.innerFailed_) {
        leave();
        db_.connection().rollback();
        throw DbError(QStringLiteral("操作未完成，已全部撤销"));
    }
    // Still inside the transaction: a refusal here rolls it back through the destructor.
    if (db_.guardedVersion_ > 0) db_.stampCommit();
    leave();
    QSqlDatabase c = db_.connection();
    if (!c.commit()) {
        const DbError e = failure(c.lastError(), c.driver());
        if (e.isConnectionLost() && db_.guardedVersion_ > 0) {
            // The server may have saved it before the connection broke: asked, not guessed.
            db_.settleLostCommit();
            return;
        }
        if (db_.isOpen()) c.rollback();
        throw e;
    }
}
