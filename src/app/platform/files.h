// File operations a book's safety rests on, with the system's own guarantees: a copy, the
// bytes on the disk, one file put in another's place in one step, a second name for a file.
// Windows refuses to rename or delete a file that is still open anywhere: callers close first.
#pragma once

#include <QByteArray>
#include <QString>

namespace files {

// Copies a regular file (replacing `to`); false with the reason in *why.
bool copy(const QString &from, const QString &to, QString *why);
// Waits until the file's bytes are on the disk.
bool sync(const QString &path, QString *why);
// Puts `from` in the place of `to` (which may exist) in one step, the change itself on the disk.
bool replace(const QString &from, const QString &to, QString *why);
// A second name for the same file; false when the filesystem offers none.
bool link(const QString &path, const QString &linkName);
// Waits until the folder's entries (a new or renamed file in it) are on the disk.
bool syncFolderOf(const QString &path);

// The name a C library's fopen/open takes for this file: the system's code page where it can
// spell the name, else (Windows) the file's short name, which is plain ASCII.
QByteArray nameForCLibrary(const QString &path);

// The system's own words for why the last call failed (GetLastError on Windows, errno elsewhere).
QString lastSystemError();

} // namespace files
