// Many rows into one table in one pass: a take-over, a restore into the shared book, a
// spreadsheet of goods. The statement is prepared once and each row bound and added. On a file
// book every row goes straight through SQLite's own interface, text bound as the UTF-8 it
// arrives in without a copy; on the shared book rows go in batches of many a statement, so they
// do not wait on a round trip each. Run it inside a Transaction.
#pragma once

#include "app/data/database.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <QSqlQuery>
#include <QVariant>

#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class BulkWriter {
public:
    BulkWriter(Database &db, const QString &table, const QStringList &columns);
    ~BulkWriter();
    BulkWriter(const BulkWriter &) = delete;
    BulkWriter &operator=(const BulkWriter &) = delete;

    // The values of the next row by column, in the order the columns were given. Every column
    // of every row is set: a value left unset would be the previous row's.
    void setNull(int column);
    void setInt(int column, qint64 value);
    // UTF-8 text, bound where it lies: it must stay there until addRow(). Text is never NULL,
    // not even when empty.
    void setText(int column, QByteArrayView utf8);
    void setText(int column, const QString &text);

    // The row goes into the book (file book) or joins the batch (shared book); throws DbError.
    void addRow();
    // Every row added so far is in the book: before a statement reads what was written, and
    // when done (the rows of an unfinished batch are not written otherwise).
    void flush();

private:
    [[noreturn]] void failed();
    QSqlQuery batchStatement(int rows);

    Database &db_;
    QString table_;
    QStringList columns_;
    // File book: one kept statement of one row.
    sqlite3 *sqlite_ = nullptr;
    sqlite3_stmt *statement_ = nullptr;
    std::vector<QByteArray> held_;   // the UTF-8 of text given as QString, until the row is added
    // Shared book: the values of the rows waiting for their batch.
    int rowsPerBatch_ = 0;
    int rows_ = 0;
    QVariantList pending_;
    std::optional<QSqlQuery> fullBatch_;
};
