// Work that must not take the program down with it (reading a damaged file through a library
// that trusts the file) runs in a child process, bounded in memory and time, that hands back
// its answer as bytes. Linux forks; Windows, which cannot fork, starts the program itself again
// in a child mode (runIfChild, first thing in main) that runs the same registered task.
#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <optional>

namespace child_process {

using Send = std::function<bool(const QByteArray &)>;
// A task: gets its arguments, writes its answer through `send`, returns its exit code.
using Task = std::function<int(const QStringList &args, const Send &send)>;

// Registers a task under a name (at static initialisation); the result only serves that.
int registerTask(const char *name, Task task);

struct Limits {
    int timeMs = 30000;                     // then the child is ended
    qint64 memoryBytes = qint64(1) << 30;   // the most it may take (0: no cap)
    qint64 outputBytes = qint64(1) << 30;   // the most of its answer the program accepts
};

// Runs the task in a child: its answer, or nullopt when it did not finish with exit code 0
// (ended by a fault, its memory or its time, an answer past the limit, or no such task).
std::optional<QByteArray> run(const char *task, const QStringList &args, const Limits &limits);

// Windows: in a child started by `run`, runs its task and returns the exit code for main();
// otherwise (and always on Linux) nullopt, and the program goes on.
std::optional<int> runIfChild(int argc, char **argv);

} // namespace child_process
