/*
 * For the life of a StatementWatch, installs an SQLite progress handler on a file book's
 * connection. Every StepsPerCall steps it asks stopped_, and a true answer interrupts the running
 * statement. On another engine sqlite_ stays null, nothing is installed, and runLong just calls
 * Database::exec.
 */
#include "app/data/statement_watch.h"

#include "app/data/sqlite_handle.h"

#include <sqlite3.h>

#include <chrono>
#include <future>

namespace {

// SQLite's steps between two calls back: a few hundred times a second on a large table.
constexpr int StepsPerCall = 50000;

} // namespace

StatementWatch::StatementWatch(Database &db, std::function<void()> tick, std::function<bool()> stopped)
    : db_(db), tick_(std::move(tick)), stopped_(std::move(stopped))
{
    if (db.engine() != Database::Engine::SQLite) return;
    sqlite_ = sqliteHandle(db);
    watch(true);
}

StatementWatch::~StatementWatch()
{
    // Removes the handler so SQLite never calls back into a destroyed watch.
    if (sqlite_) sqlite3_progress_handler(sqlite_, 0, nullptr, nullptr);
}

void StatementWatch::watch(bool tickToo)
{
    if (tickToo) {
        sqlite3_progress_handler(sqlite_, StepsPerCall, [](void *self) {
            auto *w = static_cast<StatementWatch *>(self);
            w->tick_();
            return w->stopped_() ? 1 : 0;
        }, this);
    } else {
        // From another thread the call back may only stop the statement, never show anything.
        sqlite3_progress_handler(sqlite_, StepsPerCall, [](void *self) {
            return static_cast<StatementWatch *>(self)->stopped_() ? 1 : 0;
        }, this);
    }
}

void StatementWatch::runLong(const QString &sql)
{
    if (!sqlite_) {
        db_.exec(sql);
        return;
    }
    // The worker thread will set off the call backs, so tick_ is left out of them until it is
    // done.
    watch(false);
    const QByteArray text = sql.toUtf8();
    sqlite3 *h = sqlite_;
    // text is captured by reference; this is sound because get() below waits for the thread before
    // text goes out of scope.
    std::future<int> done = std::async(std::launch::async, [h, &text] { return sqlite3_exec(h, text.constData(), nullptr, nullptr, nullptr); });
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) tick_();
    const int rc = done.get();
    // The full handler is restored before any throw, so later statements tick again.
    watch(true);
    if (rc != SQLITE_OK) throw sqliteError(h);
}
