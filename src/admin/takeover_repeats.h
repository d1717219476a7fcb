// Names and numbers an Access book holds more than once. Document numbers and operator names
// are unique in the new book: a repeated one comes over with a suffix, and headers of one number
// are merged afterwards when they can be. List values and partners the windows keep apart only
// when one is added: a repeated one comes over as it is and is named in the report.
#pragma once

#include "admin/takeover_columns.h"
#include "admin/takeover_steps.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>

namespace takeover {

// Document numbers read more than once, per header table: the number and, in the order read,
// what the later headers were written as.
using RepeatedNumbers = QMap<QString, QMap<QString, QStringList>>;

// The values of one table's rows that must stay apart, followed while its rows come over.
class RepeatedValues {
public:
    // Reads the unique values the Access table holds before its rows are copied: a repeated
    // number's suffix must not take a number another row of the book already has.
    RepeatedValues(const schema::Table &target, const TablePlan &plan, TableSource &source, const QString &sourceName,
                   const std::atomic<bool> *cancel);

    // A row read: its unique values made unique, its list value counted. `out` holds the rows
    // of the table written so far.
    void take(Cells &row, const RowName &rowName, Database &db, BulkWriter &out, RepeatedNumbers &numbers,
              QStringList &notes);
    // A row held back until the table's end: its unique values are not in the book yet.
    void holdBack(const Cells &row);
    // The list values read more than once.
    void noteLists(QStringList &notes) const;

private:
    void keepUnique(const QString &column, Cell &cell, const RowName &rowName, Database &db, BulkWriter &out,
                    RepeatedNumbers &numbers, QStringList &notes);

    QString table_;
    QList<int> uniqueAt_;          // cells of the unique columns (document numbers, operator names)
    QSet<size_t> stored_;          // the unique values of the Access table, as hashes
    QSet<size_t> seen_;            // those written or to be written, as hashes
    QSet<QString> notYetWritten_;  // of rows held back
    QList<int> listAt_;            // cells of the list value the windows keep apart
    QHash<QString, int> listCounts_;
    QStringList insertColumns_;
};

// Merges headers of one number into one document where they agree, or fails naming them.
void mergeRepeatedDocuments(Database &db, const RepeatedNumbers &numbers, Report &report);

} // namespace takeover
