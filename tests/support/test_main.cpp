#include "test_main.h"

#include "app/platform/child_process.h"
#include "app/platform/process_start.h"

#ifdef MARVODA_GUI_TESTS
#include "app/ui/application.h"
// Window tests run under the program's own application object: a database error in a command
// behaves as it does for the operator.
using TestApp = Application;
#else
#include <QCoreApplication>
using TestApp = QCoreApplication;
#endif
#include <QTest>
#ifdef _WIN32
#include <QDir>
#include <QFile>
#endif

#include <cstdio>
#include <cstring>
#include <optional>

namespace marvoda_test {

namespace {
struct Entry {
    const char *name;
    Factory make;
};
std::vector<Entry> &entries()
{
    static std::vector<Entry> e;
    return e;
}
} // namespace

int registerTest(const char *name, Factory f)
{
    entries().push_back({name, std::move(f)});
    return int(entries().size());
}

} // namespace marvoda_test

// Usage: tst_area [ClassName] [QtTest options...]: a first argument naming a registered class
// runs that class alone.
int main(int argc, char **argv)
{
    process_start::beforeQt();
    // Work that runs in a child process (reading a workbook) starts the test binary again.
    if (const std::optional<int> rc = child_process::runIfChild(argc, argv)) return *rc;
    TestApp app(argc, argv);
    process_start::afterQtStarted();
    const char *only = nullptr;
    std::vector<char *> args(argv, argv + argc);
    if (argc > 1) {
        for (const auto &e : marvoda_test::entries())
            if (std::strcmp(e.name, argv[1]) == 0) only = argv[1];
        if (only) args.erase(args.begin() + 1);
    }
    int failed = 0, ran = 0;
    for (const auto &e : marvoda_test::entries()) {
        if (only && std::strcmp(e.name, only) != 0) continue;
        auto obj = e.make();
#ifdef _WIN32
        // Under Wine QtTest's lines do not reach the console the test was started from: each
        // class logs to a file, which is then printed.
        const QByteArray log = QDir::toNativeSeparators(QDir::temp().filePath(QStringLiteral("marvoda-test-%1.txt").arg(QCoreApplication::applicationPid()))).toLocal8Bit();
        QByteArray target = log + ",txt";
        std::vector<char *> logged = args;
        char minusO[] = "-o";
        logged.push_back(minusO);
        logged.push_back(target.data());
        failed += QTest::qExec(obj.get(), int(logged.size()), logged.data()) ? 1 : 0;
        QFile f(QString::fromLocal8Bit(log));
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray text = f.readAll();
            std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
            std::fflush(stdout);
            f.close();
            f.remove();
        }
#else
        failed += QTest::qExec(obj.get(), int(args.size()), args.data()) ? 1 : 0;
#endif
        ++ran;
    }
    std::printf("%d test classes run, %d with failures\n", ran, failed);
    return failed ? 1 : 0;
}
