// The tables and columns of a book, their indexes, and the making of a new book.
#pragma once

#include "app/data/database.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace schema {

// A book made by this program carries its schema version; later versions upgrade in place.
constexpr int CurrentVersion = 8;

enum class ColumnKind {
    Text,     // names, codes, dates "yyyy-mm-dd", flags
    Amount,   // Decimal raw count (ten-thousandths): money and quantities
    Integer,  // plain whole numbers (row references)
};

struct Column {
    const char *name;
    ColumnKind kind;
    // This program's own bookkeeping, which a book kept elsewhere never has (and must not
    // fill): a take-over leaves it at its default without naming it as missing.
    bool programOnly = false;
};

struct Table {
    const char *name;
    QList<Column> columns;          // without id: every table has a generated id first
    QList<QStringList> indexes;     // column lists to index
    // Columns that must be unique (one unique index): document numbers and operator names.
    // Names in the lookup lists and partner books are checked when added but may be edited to
    // an existing name, so they carry plain indexes only.
    QStringList unique;
    bool programOnly = false;   // as Column::programOnly, for a whole table
};

const QList<Table> &tables();
const Table *table(const QString &name);

// The twelve permissions, in the order the main window checks them.
const QStringList &permissionNames();

// The columns a goods row is found by (warehouses, goods name, code, unit), wherever they
// appear: never NULL, as every posting matches them with "=".
const QStringList &goodsNameColumns();

// The columns holding a date, always "yyyy-mm-dd": every period filter compares them as text.
const QStringList &dateColumns();

// The approval flag `shbj` of documents and money rows, as stored and shown.
namespace ApprovalFlag {
inline const QString Approved = QStringLiteral("已审核");
inline const QString NotApproved = QStringLiteral("未审核");
} // namespace ApprovalFlag

// The built-in operator: can be neither deleted nor have its permissions changed.
inline QString builtInOperator() { return QStringLiteral("系统管理员"); }

// Creates every table and index, the schema version, the company row, the built-in operator
// with the given password (hashed) and its twelve permissions, in one transaction.
void create(Database &db, const QString &adminPassword);

// The version of an open book, or 0 when it is not a book of this program.
int version(Database &db);

// Brings a book of an older version up to CurrentVersion in place, in one transaction; a
// current book is left alone. Throws DbError when a step is refused, and, on the shop's server,
// when other counters are connected (UpgradeBlockedMessage): they would go on writing under the
// old tables.
void upgrade(Database &db);

inline const QString UpgradeBlockedMessage =
    QStringLiteral("服务器账套需要升级，但还有%1个连接正在使用本账套，请先退出其他终端上的本软件，再重新打开！");
// A counter's login may not change tables: the server's owner upgrades the book.
inline const QString UpgradeByServerMessage =
    QStringLiteral("服务器账套版本低于本程序，请在服务器上运行 tools/server.sh 升级账套后再打开！");

// Other sessions connected to the shop's server book (other counters, tools); 0 for a file book.
int otherConnections(Database &db);

} // namespace schema
