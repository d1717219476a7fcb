#include "app/platform/child_process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace child_process {

namespace {

constexpr char Mode[] = "--marvoda-child";

std::map<std::string, Task> &tasks()
{
    static std::map<std::string, Task> t;
    return t;
}

// The child bounds itself: its memory, its clock (it ends itself a second after the program's
// limit, even when the program is gone), and it dies with the program where the system allows.
void limitSelf(int timeMs, qint64 memoryBytes)
{
#ifdef Q_OS_WIN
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
#else
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    alarm(unsigned(timeMs / 1000 + 1));
    if (memoryBytes > 0) {
        const rlimit mem{rlim_t(memoryBytes), rlim_t(memoryBytes)};
        setrlimit(RLIMIT_AS, &mem);
    }
#endif
}

bool writeOut(const QByteArray &bytes)
{
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
}

} // namespace

int registerTask(const char *name, Task task)
{
    tasks()[name] = std::move(task);
    return int(tasks().size());
}

std::optional<int> runIfChild(int argc, char **argv)
{
    // child: <program> --marvoda-child <task> <time ms> <memory bytes> <args as UTF-8>...
    if (argc < 5 || std::strcmp(argv[1], Mode) != 0) return std::nullopt;
    const auto it = tasks().find(argv[2]);
    if (it == tasks().end()) return 4;
    limitSelf(std::atoi(argv[3]), std::atoll(argv[4]));
#ifdef Q_OS_WIN
    // The answer is bytes: no line-end translation on the way out.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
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
    p.setProcessChannelMode(QProcess::SeparateChannels);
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

} // namespace child_process
