#include "app/platform/byte_lock.h"

#include "app/platform/files.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace byte_lock {

#ifdef Q_OS_WIN

namespace {
HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }
OVERLAPPED at(qint64 byte)
{
    OVERLAPPED o{};
    o.Offset = DWORD(quint64(byte) & 0xFFFFFFFFu);
    o.OffsetHigh = DWORD(quint64(byte) >> 32);
    return o;
}
Result lock(int fd, qint64 byte, QString *why)
{
    OVERLAPPED o = at(byte);
    if (LockFileEx(handleOf(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &o)) return Result::Yes;
    if (GetLastError() == ERROR_LOCK_VIOLATION || GetLastError() == ERROR_IO_PENDING) return Result::No;
    if (why) *why = files::lastSystemError();
    return Result::Failed;
}
} // namespace

int open(const QString &path, QString *why)
{
    // Shared for reading and writing by every counter's program; not inherited by children.
    const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (why) *why = files::lastSystemError();
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), 0);
    if (fd < 0) {
        CloseHandle(h);
        if (why) *why = QString::fromLocal8Bit(std::strerror(errno));
    }
    return fd;
}

void close(int handle)
{
    if (handle >= 0) _close(handle);   // the system drops the handle's locks with it
}

Result take(int handle, qint64 byte, QString *why) { return lock(handle, byte, why); }

Result heldElsewhere(int handle, qint64 byte, QString *why)
{
    // Windows cannot ask who holds a range: whether it can be taken tells, and it is given back at once.
    const Result r = lock(handle, byte, why);
    if (r != Result::Yes) return r == Result::No ? Result::Yes : Result::Failed;
    OVERLAPPED o = at(byte);
    UnlockFileEx(handleOf(handle), 0, 1, 0, &o);
    return Result::No;
}

#else

namespace {
struct flock byteAt(qint64 byte)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(byte);
    fl.l_len = 1;
    return fl;
}
} // namespace

int open(const QString &path, QString *why)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && why) *why = files::lastSystemError();
    return fd;
}

void close(int handle)
{
    if (handle >= 0) ::close(handle);
}

// Open-file-description locks belong to the descriptor, not the process: another window of
// this program holding a byte counts as a holder too, and closing the descriptor releases it.
Result take(int handle, qint64 byte, QString *why)
{
    struct flock fl = byteAt(byte);
    if (::fcntl(handle, F_OFD_SETLK, &fl) == 0) return Result::Yes;
    if (errno == EAGAIN || errno == EACCES) return Result::No;
    if (why) *why = files::lastSystemError();
    return Result::Failed;
}

Result heldElsewhere(int handle, qint64 byte, QString *why)
{
    struct flock fl = byteAt(byte);
    if (::fcntl(handle, F_OFD_GETLK, &fl) != 0) {
        if (why) *why = files::lastSystemError();
        return Result::Failed;
    }
    return fl.l_type != F_UNLCK ? Result::Yes : Result::No;
}

#endif

} // namespace byte_lock
