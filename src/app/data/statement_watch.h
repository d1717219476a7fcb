// Long work on a file book stays answerable: a take-over writing a million rows, an index built
// over them. While a StatementWatch lives, SQLite calls back every so many steps of a statement
// on the connection: `tick` may show progress, and `stopped` answering true stops the statement
// with a DbError. The shared book's statements are short batches and are not watched.
#pragma once

#include "app/data/database.h"

#include <QString>

#include <functional>

struct sqlite3;

class StatementWatch {
public:
    // `stopped` may be asked from another thread (see runLong); `tick` only on this one.
    StatementWatch(Database &db, std::function<void()> tick, std::function<bool()> stopped);
    ~StatementWatch();
    StatementWatch(const StatementWatch &) = delete;
    StatementWatch &operator=(const StatementWatch &) = delete;

    // Runs one statement that works long without steps to call back from (SQLite sorts an
    // index's rows outside its steps): in a thread of its own, while this one ticks about ten
    // times a second. Throws DbError, also when stopped.
    void runLong(const QString &sql);

private:
    void watch(bool tickToo);

    Database &db_;
    sqlite3 *sqlite_ = nullptr;
    std::function<void()> tick_;
    std::function<bool()> stopped_;
};
