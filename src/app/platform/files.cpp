/*
 * Carries out the file operations with each system's own calls. On Windows these are CopyFileW,
 * FlushFileBuffers, MoveFileExW and CreateHardLinkW; elsewhere open, copy_file_range with a
 * read/write fallback, fsync, rename and link. A failing call returns false through fail, which
 * puts the path and the system's reason from lastSystemError into *why when the caller passed one.
 * Paths reach Windows as wide strings with backslashes, and other systems through
 * QFile::encodeName. On Linux, replace syncs the target's folder after the rename so that the new
 * name itself reaches the disk.
 */
#include "app/platform/files.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <iterator>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace files {

namespace {
bool fail(QString *why, const QString &path, const QString &reason)
{
    // The message is the path, a full-width colon, then the reason. A null `why` just gets false.
    if (why) *why = path + QStringLiteral("：") + reason;
    return false;
}
} // namespace

#ifdef Q_OS_WIN

namespace {
// The pointer is valid only while the QString lives, so each call passes native(...) temporaries
// that last until the end of that statement.
const wchar_t *w(const QString &s) { return reinterpret_cast<const wchar_t *>(s.utf16()); }
QString native(const QString &p) { return QString(p).replace(u'/', u'\\'); }
} // namespace

bool copy(const QString &from, const QString &to, QString *why)
{
    if (!QFileInfo(from).isFile()) return fail(why, from, QStringLiteral("不是文件"));
    // FALSE as the last argument lets an existing `to` be overwritten.
    if (!CopyFileW(w(native(from)), w(native(to)), FALSE)) return fail(why, to, lastSystemError());
    return true;
}

bool sync(const QString &path, QString *why)
{
    // FlushFileBuffers needs a handle opened for writing. The share flags let the file stay open
    // elsewhere while it is flushed.
    const HANDLE h = CreateFileW(w(native(path)), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return fail(why, path, lastSystemError());
    const bool ok = FlushFileBuffers(h);
    // The reason is read before CloseHandle, which could change the last error.
    const QString reason = ok ? QString() : lastSystemError();
    CloseHandle(h);
    return ok || fail(why, path, reason);
}

bool replace(const QString &from, const QString &to, QString *why)
{
    // Write-through: the rename is on the disk when the call returns.
    if (!MoveFileExW(w(native(from)), w(native(to)), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail(why, to, lastSystemError());
    return true;
}

bool link(const QString &path, const QString &linkName) { return CreateHardLinkW(w(native(linkName)), w(native(path)), nullptr); }

bool syncFolderOf(const QString &) { return true; }   // NTFS logs its folder changes itself

QByteArray nameForCLibrary(const QString &path)
{
    const QString n = native(path);
    BOOL lossy = FALSE;
    // The first call only measures. `lossy` reports whether the code page could spell every
    // character, and WC_NO_BEST_FIT_CHARS stops look-alike substitutes from passing as an exact
    // spelling.
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w(n), int(n.size()), nullptr, 0, nullptr, &lossy);
    if (!lossy && size > 0) {
        QByteArray out(size, Qt::Uninitialized);
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w(n), int(n.size()), out.data(), size, nullptr, nullptr);
        return out;
    }
    // GetShortPathNameW returns the needed size when the buffer is too small, so `got` must be
    // below the buffer size. With no short name, the lossy 8-bit form is the last resort.
    wchar_t shortName[MAX_PATH * 2];
    const DWORD got = GetShortPathNameW(w(n), shortName, DWORD(std::size(shortName)));
    if (got > 0 && got < std::size(shortName)) return QString::fromWCharArray(shortName, int(got)).toLocal8Bit();
    return n.toLocal8Bit();
}

#else

namespace {
struct Fd {
    int fd;
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        // Closing in the destructor releases the descriptor on every early return.
        if (fd >= 0) ::close(fd);
    }
};
} // namespace

bool copy(const QString &from, const QString &to, QString *why)
{
    Fd in(::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC));
    if (in.fd < 0) return fail(why, from, lastSystemError());
    struct stat st {};
    // Directories, devices and pipes are refused with the same message as a missing regular file.
    if (::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail(why, from, QStringLiteral("不是文件"));
    Fd out(::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (out.fd < 0) return fail(why, to, lastSystemError());
    // The kernel copies between the files without passing the bytes through the program.
    off_t left = st.st_size;
    while (left > 0) {
        const ssize_t n = ::copy_file_range(in.fd, nullptr, out.fd, nullptr, size_t(left), 0);
        if (n > 0) {
            left -= n;
            continue;
        }
        if (n == 0) break;   // the file shrank meanwhile
        if (errno == EINTR) continue;
        // These errors mean the kernel cannot copy between this pair of files; any other error is
        // a real failure.
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return fail(why, to, lastSystemError());
        // Filesystems that cannot copy in the kernel: plain reads and writes.
        static thread_local char buffer[1 << 20];
        ssize_t r;
        while ((r = ::read(in.fd, buffer, sizeof buffer)) != 0) {
            if (r < 0) {
                if (errno == EINTR) continue;
                return fail(why, from, lastSystemError());
            }
            // write may take fewer bytes than asked, so the loop repeats until the whole chunk is
            // out.
            for (ssize_t done = 0; done < r;) {
                const ssize_t wr = ::write(out.fd, buffer + done, size_t(r - done));
                if (wr < 0) {
                    if (errno == EINTR) continue;
                    return fail(why, to, lastSystemError());
                }
                done += wr;
            }
        }
        // The fallback read to the end of the file, so nothing is left for the outer loop.
        break;
    }
    // `out` is closed here so that a close error is reported. Setting fd to -1 stops the
    // destructor from closing it again.
    const int fd = out.fd;
    out.fd = -1;
    if (::close(fd) != 0) return fail(why, to, lastSystemError());
    return true;
}

bool sync(const QString &path, QString *why)
{
    Fd f(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (f.fd < 0 || ::fsync(f.fd) != 0) return fail(why, path, lastSystemError());
    return true;
}

bool syncFolderOf(const QString &path)
{
    Fd dir(::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Returns no reason; replace reports the current errno instead.
    return dir.fd >= 0 && ::fsync(dir.fd) == 0;
}

bool replace(const QString &from, const QString &to, QString *why)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) return fail(why, to, lastSystemError());
    // If the folder sync fails, the rename has already happened, so false here does not mean `to`
    // is unchanged.
    if (!syncFolderOf(to)) return fail(why, to, lastSystemError());
    return true;
}

bool link(const QString &path, const QString &linkName)
{
    return ::link(QFile::encodeName(path).constData(), QFile::encodeName(linkName).constData()) == 0;
}

QByteArray nameForCLibrary(const QString &path) { return QFile::encodeName(path); }

#endif

#ifdef Q_OS_WIN
QString lastSystemError()
{
    wchar_t *text = nullptr;
    const DWORD code = GetLastError();
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    // When the system has no text for the code, the bare number is shown after the prefix.
    QString s = text ? QString::fromWCharArray(text).trimmed() : QStringLiteral("错误%1").arg(code);
    LocalFree(text);
    return s;
}
#else
// strerror reads errno as it stands, so this must run right after the failing call.
QString lastSystemError() { return QString::fromLocal8Bit(std::strerror(errno)); }
#endif

} // namespace files
