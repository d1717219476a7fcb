#include "app/data/bulk_writer.h"

#include "app/data/sqlite_handle.h"

#include <sqlite3.h>

#include <algorithm>

namespace {

// Values bound in one statement on the shared book: few round trips, well under the server's
// limit of bound values.
constexpr int ValuesPerBatch = 4000;

QString insertStatement(const QString &table, const QStringList &columns, int rows)
{
    const QString one = u'(' + QStringList(columns.size(), QStringLiteral("?")).join(u',') + u')';
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(table, columns.join(u','), QStringList(rows, one).join(u','));
}

// A text that is no text at all (a default view) is bound as empty text: only setNull() makes NULL.
const char *textData(QByteArrayView utf8) { return utf8.data() ? utf8.data() : ""; }

} // namespace

BulkWriter::BulkWriter(Database &db, const QString &table, const QStringList &columns)
    : db_(db), table_(table), columns_(columns)
{
    if (db.engine() == Database::Engine::SQLite) {
        sqlite_ = sqliteHandle(db);
        const QByteArray sql = insertStatement(table, columns, 1).toUtf8();
        if (sqlite3_prepare_v2(sqlite_, sql.constData(), int(sql.size()), &statement_, nullptr) != SQLITE_OK) failed();
        held_.resize(size_t(columns.size()));
        return;
    }
    rowsPerBatch_ = std::max(1, ValuesPerBatch / int(std::max<qsizetype>(1, columns.size())));
    pending_.resize(rowsPerBatch_ * columns.size());
}

BulkWriter::~BulkWriter() { sqlite3_finalize(statement_); }

void BulkWriter::setNull(int column)
{
    if (statement_) sqlite3_bind_null(statement_, column + 1);
    else pending_[rows_ * columns_.size() + column] = QVariant(QMetaType::fromType<QString>());
}

void BulkWriter::setInt(int column, qint64 value)
{
    if (statement_) sqlite3_bind_int64(statement_, column + 1, value);
    else pending_[rows_ * columns_.size() + column] = value;
}

void BulkWriter::setText(int column, QByteArrayView utf8)
{
    // The text stays where it is until the row is stepped: SQLite need not copy it.
    if (statement_) sqlite3_bind_text(statement_, column + 1, textData(utf8), int(utf8.size()), SQLITE_STATIC);
    else pending_[rows_ * columns_.size() + column] = QString::fromUtf8(textData(utf8), utf8.size());
}

void BulkWriter::setText(int column, const QString &text)
{
    if (!statement_) {
        // A null QString would be bound as NULL.
        pending_[rows_ * columns_.size() + column] = text.isNull() ? QStringLiteral("") : text;
        return;
    }
    QByteArray &utf8 = held_[size_t(column)];
    utf8 = text.toUtf8();
    setText(column, QByteArrayView(utf8));
}

void BulkWriter::addRow()
{
    if (statement_) {
        if (sqlite3_step(statement_) != SQLITE_DONE) failed();
        sqlite3_reset(statement_);
        return;
    }
    if (++rows_ == rowsPerBatch_) flush();
}

void BulkWriter::flush()
{
    if (rows_ == 0) return;
    QSqlQuery tail;
    QSqlQuery *q = &tail;
    if (rows_ == rowsPerBatch_) {
        if (!fullBatch_) fullBatch_.emplace(batchStatement(rowsPerBatch_));
        q = &*fullBatch_;
    } else {
        tail = batchStatement(rows_);
    }
    const qsizetype values = rows_ * columns_.size();
    for (qsizetype i = 0; i < values; ++i) q->bindValue(int(i), pending_[i]);
    rows_ = 0;
    Database::run(*q);
}

QSqlQuery BulkWriter::batchStatement(int rows) { return db_.prepare(insertStatement(table_, columns_, rows)); }

void BulkWriter::failed()
{
    const DbError e = sqliteError(sqlite_);
    if (statement_) sqlite3_reset(statement_);
    throw e;
}
