// Locks on single bytes of a file beside the book: each held by one open handle, taken without
// waiting, given back when that handle is closed or its process ends, however it ends. The
// handle is an int on both systems (a C runtime descriptor on Windows) and never passes to a
// child process.
#pragma once

#include <QString>
#include <QtGlobal>

namespace byte_lock {

// Opens (creating) the lock file; -1 when it cannot, with the reason in *why.
int open(const QString &path, QString *why);
void close(int handle);

enum class Result { Yes, No, Failed };
// Takes byte `at` for this handle: No when another handle holds it.
Result take(int handle, qint64 at, QString *why);
// Whether another handle holds byte `at`; ask through a handle that holds no bytes itself.
Result heldElsewhere(int handle, qint64 at, QString *why);

} // namespace byte_lock
