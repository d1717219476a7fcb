// How each column of a new book is filled from its Access table: which Access column feeds it,
// how its values come over (text exactly, amounts to the ten-thousandth, dates without their
// time of day), and what the report says of the columns that do not fit.
#pragma once

#include "admin/table_source.h"
#include "app/data/bulk_writer.h"
#include "app/data/schema.h"
#include "app/text/decimal.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace takeover {

// A problem met many times in one column is named this many times, then counted.
constexpr int ExamplesPerColumn = 20;

QString typeName(SourceType t);
// A whole number in the column's own kind; nullopt when the value is none.
std::optional<qint64> integerOf(SourceType type, QByteArrayView t);
// A value as the book's text: a date with no time of day is the book's "yyyy-mm-dd".
QByteArrayView textOf(SourceType type, QByteArrayView t);

// How one column of the new book is filled.
struct ColumnPlan {
    QString name;
    schema::ColumnKind kind = schema::ColumnKind::Text;
    int source = -1;   // column of the Access table; -1: it has none, the book's default stays
    SourceType type = SourceType::Text;
    bool emptyAsText = false;   // an empty value is written as empty text, not NULL
    bool dateOnly = false;      // a date and time of the Access book into one of the book's dates
    qint64 timesDropped = 0;    // values of a dateOnly column that had a time of day
    Decimal sum;
    int problems = 0;
};

// The columns of one table: what fills each column of the book, and what of the Access table
// has no place in it.
struct TablePlan {
    QString table;                // the book's name of it
    int idColumn = -1;            // the Access table's id column, -1 when it has none
    QList<ColumnPlan> columns;    // every column of the book's table, in its order
    QStringList insertColumns;    // "id", then each column that has a source: a row of cells
    QList<int> cellOf;            // plan column -> its place in a row of cells, -1 when none
    QList<int> unknown;           // Access columns the book has no place for
    QList<int> programOnly;       // those of them named like one of this program's own columns
    QList<qint64> unknownValues;  // for each unknown column, the rows read that had a value there
    int cellOfColumn(QStringView name) const;   // -1 when it is not written
};

// Plans `target` from the Access table `sourceName` with those columns; what cannot come over
// as it stands is noted.
TablePlan planTable(const schema::Table &target, const QString &sourceName, const QList<SourceColumn> &cols,
                    QStringList &notes);

// One value of a row on its way into the book: a view of the source's text where it can be
// (valid until the source steps on), or text of its own (hashes, new numbers, rows held back).
struct Cell {
    enum Kind : char { Null, Int, Text };
    Kind kind = Null;
    qint64 n = 0;
    QByteArrayView text;
    QByteArray owned;

    void setInt(qint64 v) { kind = Int, n = v; }
    void setNull() { kind = Null; }
    void setText(QByteArrayView v) { kind = Text, text = v; }
    void setOwned(QByteArray v)
    {
        kind = Text;
        owned = std::move(v);
        text = owned;
    }
    QString toString() const { return kind == Text ? QString::fromUtf8(text) : kind == Int ? QString::number(n) : QString(); }
    // Keeps the text when the source moves on.
    void own()
    {
        if (kind == Text && text.data() != owned.constData()) setOwned(text.toByteArray());
    }
};
using Cells = std::vector<Cell>;

void add(BulkWriter &out, const Cells &row);

// How the report names the row being read: by its id, or by its place when it has none.
struct RowName {
    const SourceTable &source;
    int idColumn;
    qint64 read;   // rows read so far, this one included
    bool hasId() const { return idColumn >= 0 && !source.isNull(idColumn); }
    QString operator()() const;
};

// The current row of the Access table into the cells of a row of the book (the id cell left
// for the caller); problems are noted, the first ExamplesPerColumn of each column by name, and
// the values of unknown columns counted.
void convertRow(TablePlan &plan, const SourceTable &row, const RowName &rowName, Cells &cells, QStringList &notes);

// What the report says of a table's columns once all its rows are read: the Access columns
// left out (with how many rows had a value there), dates cut to their day, values that
// were no number.
void noteColumns(const TablePlan &plan, const QList<SourceColumn> &cols, QStringList &notes);

} // namespace takeover
