#include "app/platform/child_process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <thread>
#include <windows.h>
#else
#include <QElapsedTimer>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "app/platform/address_checker.h"
#if MARVODA_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace child_process {

namespace {

std::map<std::string, Task> &tasks()
{
    static std::map<std::string, Task> t;
    return t;
}

} // namespace

int registerTask(const char *name, Task task)
{
    tasks()[name] = std::move(task);
    return int(tasks().size());
}

#ifdef Q_OS_WIN

namespace {

constexpr char Mode[] = "--marvoda-child";

// The child bounds itself: its memory through a job of its own, its clock (it ends itself a
// second after the program's limit, also when the program is gone).
void limitSelf(int timeMs, qint64 memoryBytes)
{
    if (memoryBytes > 0) {
        if (HANDLE job = CreateJobObjectW(nullptr, nullptr)) {
            JOBOBJECT_EXTENDED_LIMIT_INFORMATION info{};
            info.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY;
            info.ProcessMemoryLimit = SIZE_T(memoryBytes);
            SetInformationJobObject(job, JobObjectExtendedLimitInformation, &info, sizeof info);
            AssignProcessToJobObject(job, GetCurrentProcess());
        }
    }
    std::thread([timeMs] {
        Sleep(DWORD(timeMs + 1000));
        TerminateProcess(GetCurrentProcess(), 3);
    }).detach();
}

bool writeOut(const QByteArray &bytes)
{
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
}

} // namespace

std::optional<int> runIfChild(int argc, char **argv)
{
    // child: <program> --marvoda-child <task> <time ms> <memory bytes> <arguments as UTF-8 hex>...
    if (argc < 5 || std::strcmp(argv[1], Mode) != 0) return std::nullopt;
    const auto it = tasks().find(argv[2]);
    if (it == tasks().end()) return 4;
    limitSelf(std::atoi(argv[3]), std::atoll(argv[4]));
    // The answer is bytes: no line-end translation on the way out.
    _setmode(_fileno(stdout), _O_BINARY);
    // The child has nothing to tell the operator: its end is judged by its exit status.
    std::fclose(stderr);
    QStringList args;
    for (int i = 5; i < argc; ++i) args << QString::fromUtf8(QByteArray::fromHex(argv[i]));
    const int rc = it->second(args, writeOut);
    return std::fflush(stdout) == 0 ? rc : 1;
}

std::optional<QByteArray> run(const char *task, const QStringList &args, const Limits &limits)
{
    QProcess p;
    // Arguments travel as hex: file names in any script, whatever the system's code page.
    QStringList argv{QString::fromLatin1(Mode), QString::fromLatin1(task), QString::number(limits.timeMs),
                     QString::number(limits.memoryBytes)};
    for (const QString &a : args) argv << QString::fromLatin1(a.toUtf8().toHex());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QCoreApplication::applicationFilePath(), argv, QIODevice::ReadOnly);
    if (!p.waitForStarted(10000)) return std::nullopt;
    QByteArray got;
    QDeadlineTimer deadline(limits.timeMs);
    bool tooMuch = false;
    for (;;) {
        const int slice = int(std::min<qint64>(deadline.remainingTime(), 100));
        const bool more = p.waitForReadyRead(slice);
        got += p.readAllStandardOutput();
        if (got.size() > limits.outputBytes) {
            tooMuch = true;
            break;
        }
        if (p.state() == QProcess::NotRunning || deadline.hasExpired()) break;
        if (!more) p.waitForFinished(slice);   // its output closed: only its end is still to come
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
        return std::nullopt;
    }
    got += p.readAllStandardOutput();
    if (tooMuch || got.size() > limits.outputBytes || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return got;
}

#else

namespace {

bool writeAll(int fd, const QByteArray &s)
{
    for (qsizetype at = 0; at < s.size();) {
        const ssize_t n = ::write(fd, s.constData() + at, size_t(s.size() - at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
    }
    return true;
}

// In the forked child: it never outlives the program or its clock, even when the program is
// killed meanwhile, and cannot take more memory than allowed.
[[noreturn]] void childMain(const Task &task, const QStringList &args, const Limits &limits, int out)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    alarm(unsigned(limits.timeMs / 1000 + 1));
    // The child has nothing to tell the operator: its end is judged by its exit status.
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0) dup2(devNull, STDERR_FILENO);
#if MARVODA_ASAN
    // Under the address checker (fuzzing, checked builds) a fault ends the child like any crash;
    // the checker's hooks that report it as the program's own belong to the parent.
    __sanitizer_set_death_callback(nullptr);
#else
    if (limits.memoryBytes > 0) {
        const rlimit mem{rlim_t(limits.memoryBytes), rlim_t(limits.memoryBytes)};
        setrlimit(RLIMIT_AS, &mem);
    }
#endif
    const int rc = task(args, [out](const QByteArray &bytes) { return writeAll(out, bytes); });
    _exit(rc);
}

} // namespace

std::optional<int> runIfChild(int, char **) { return std::nullopt; }

std::optional<QByteArray> run(const char *task, const QStringList &args, const Limits &limits)
{
    const auto it = tasks().find(task);
    if (it == tasks().end()) return std::nullopt;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(fds[0]);
        childMain(it->second, args, limits, fds[1]);
    }
    ::close(fds[1]);
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    bool complete = false;
    char buf[1 << 16];
    for (;;) {
        const qint64 left = limits.timeMs - clock.elapsed();
        pollfd p{fds[0], POLLIN, 0};
        const int ready = left > 0 ? poll(&p, 1, int(left)) : 0;
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) {
            complete = true;
            break;
        }
        if (n < 0 || got.size() + n > limits.outputBytes) break;
        got.append(buf, n);
    }
    ::close(fds[0]);
    if (!complete) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return got;
}

#endif

} // namespace child_process
