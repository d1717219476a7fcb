// The manual's demo book and what the tool's parts share.
#pragma once

#include <QHash>
#include <QString>

class Database;

namespace manual {

// Stops the tool with the reason: a manual whose text no longer matches the program is not written.
[[noreturn]] void fail(const QString &why);

// The dealer of the manual's examples: three goods in the first warehouse, two partners of
// each kind, two clerks; then one document of every kind, a payment, a collection and an
// expense, each through the services the windows use. `figures` receives what they produced.
void fillDemoBook(Database &db, QHash<QString, QString> &figures);

} // namespace manual
