// Restore, compaction and clearing of a shared book replace or empty what every counter works
// on. Each connection to the shared book holds it shared for as long as it stands; those three
// hold it exclusively for their whole run. So they start only when no other counter is
// connected, and a counter connecting meanwhile is turned away until they are done, instead of
// writing into a book being replaced.
#pragma once

#include <QString>

class Database;
class QSqlDatabase;

namespace MaintenanceLock {

// Takes the book shared on a connection just opened; false when a restore, compaction or
// clearing holds it.
bool enter(QSqlDatabase &connection);

// Holds the shared book exclusively from construction to destruction (nothing to hold for a
// file book); held() is false when another connection holds it too.
class Exclusive {
public:
    explicit Exclusive(Database &db);
    ~Exclusive();
    Exclusive(const Exclusive &) = delete;
    Exclusive &operator=(const Exclusive &) = delete;
    bool held() const { return held_; }

private:
    Database &db_;
    bool held_ = false;
    bool taken_ = false;
};

inline const QString BusyMessage = QStringLiteral("服务器账套正在恢复、压缩或清除数据，请稍后再连接！");

} // namespace MaintenanceLock
