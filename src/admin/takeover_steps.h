// What the steps of a take-over share: how they stop, how often they tell their progress, and
// the report they fill in.
#pragma once

#include "admin/takeover.h"

#include <QString>

#include <atomic>
#include <stdexcept>

namespace takeover {

// The operator cancelled: nothing is kept.
struct Cancelled {};

// The take-over cannot go on; the text says why, in the operator's words.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString &m) : std::runtime_error(m.toStdString()) {}
};

// Progress is told (and a cancel noticed) this often.
constexpr qint64 RowsPerProgress = 2048;

// The tally of one table of the new book; throws Failure when the report has none.
TableTally &tallyOf(Report &report, const QString &table);

// Copies every table of `source` into the open, empty book `db`, inside the caller's
// transaction, and completes the book with what the program needs to run.
void copyTables(TableSource &source, Database &db, Report &report, const ProgressFn &progress,
                const std::atomic<bool> *cancel);

// Row counts and amount sums of the new book against what was read; any difference fails.
void check(Database &db, Report &report);

} // namespace takeover
