/*
 * Gives the program its arguments and its console output on both systems. On Windows the arguments
 * come from the wide command line instead of argv. attachToStartingConsole hooks stdout and stderr
 * to the parent's console when either of them has no handle. print writes wide text straight to a
 * console, but UTF-8 bytes to a file or pipe. Elsewhere the arguments and output use the local
 * 8-bit encoding, and attaching does nothing.
 */
#include "app/platform/console.h"

#include <QByteArray>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>
#endif

namespace console {

#ifdef Q_OS_WIN

QStringList arguments(int, char **)
{
    // argv holds the names in the system's code page; the wide command line holds them all.
    QStringList out;
    int n = 0;
    // CommandLineToArgvW allocates one block that the caller releases with LocalFree. If it fails,
    // the list stays empty, because argc and argv are not used as a fallback.
    if (LPWSTR *w = CommandLineToArgvW(GetCommandLineW(), &n)) {
        for (int i = 0; i < n; ++i) out << QString::fromWCharArray(w[i]);
        LocalFree(w);
    }
    return out;
}

void attachToStartingConsole()
{
    const auto nowhere = [](DWORD which) {
        const HANDLE h = GetStdHandle(which);
        return h == nullptr || h == INVALID_HANDLE_VALUE;
    };
    if (!nowhere(STD_OUTPUT_HANDLE) && !nowhere(STD_ERROR_HANDLE)) return;   // redirected: keep it
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;   // started from the desktop: no console
    // Only a stream that had no handle is reopened, so a stream that was redirected keeps its
    // target.
    if (nowhere(STD_OUTPUT_HANDLE)) std::freopen("CONOUT$", "w", stdout);
    if (nowhere(STD_ERROR_HANDLE)) std::freopen("CONOUT$", "w", stderr);
}

void print(std::FILE *to, const QString &text)
{
    // Flushing first keeps bytes already buffered in the C stream ahead of the text that goes to
    // the handle directly.
    std::fflush(to);
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(to)));
    DWORD mode = 0;
    if (h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode)) {
        // A console shows wide text whatever its code page.
        DWORD written = 0;
        // size() counts UTF-16 units, which is the length WriteConsoleW expects.
        WriteConsoleW(h, reinterpret_cast<const wchar_t *>(text.utf16()), DWORD(text.size()), &written, nullptr);
        return;
    }
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
    std::fflush(to);
}

#else

QStringList arguments(int argc, char **argv)
{
    QStringList out;
    for (int i = 0; i < argc; ++i) out << QString::fromLocal8Bit(argv[i]);
    return out;
}

void attachToStartingConsole() {}

void print(std::FILE *to, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
    std::fflush(to);
}

#endif

void printLine(std::FILE *to, const QString &line) { print(to, line + u'\n'); }

} // namespace console
