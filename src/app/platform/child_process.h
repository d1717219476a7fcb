// Work that must not take the program down with it (reading a damaged file through a library
// that trusts the file) runs in a child: the program itself, started again in a child mode,
// which does one task and writes its answer to its standard output.
#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <optional>

namespace child_process {

// A task: gets its arguments, writes its answer through `send`, returns its exit code.
using Task = std::function<int(const QStringList &args, const std::function<bool(const QByteArray &)> &send)>;

// Registers a task under a name (at static initialisation); returns a dummy for that purpose.
int registerTask(const char *name, Task task);

struct Limits {
    int timeMs = 30000;                        // then the child is ended
    qint64 memoryBytes = qint64(1) << 30;      // the most it may take (0: no cap)
    qint64 outputBytes = qint64(1) << 30;      // the most of its answer the program accepts
};

// Runs the task in a child of this program: its answer, or nullopt when it did not finish with
// exit code 0 (ended by a fault, its memory or its time, or no such task).
std::optional<QByteArray> run(const char *task, const QStringList &args, const Limits &limits);

// Call first thing in main(): in a child, runs its task and returns its exit code; otherwise
// returns nullopt and the program goes on.
std::optional<int> runIfChild(int argc, char **argv);

} // namespace child_process
