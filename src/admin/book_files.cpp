/*
 * Thin wrappers over the platform file helpers, plus handling of a SQLite book's companion files.
 */
#include "admin/book_files.h"

#include "app/platform/files.h"

#include <QFile>
#include <QFileInfo>

namespace BookFiles {

bool copy(const QString &from, const QString &to, QString *why) { return files::copy(from, to, why); }

bool sync(const QString &path, QString *why) { return files::sync(path, why); }

bool replace(const QString &from, const QString &to, QString *why) { return files::replace(from, to, why); }

bool keepAs(const QString &path, const QString &copyName, QString *why)
{
    // A hard link is tried first, then its folder is forced to disk so the new name lasts;
    // otherwise a full copy is written and synced.
    if (files::link(path, copyName)) {
        if (files::syncFolderOf(copyName)) return true;
        if (why) *why = copyName + QStringLiteral("：无法写入磁盘");
        return false;
    }
    return copy(path, copyName, why) && sync(copyName, why);
}

void removeWithCompanions(const QString &path)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(path + QLatin1String(suffix));
}

// A write-ahead log beside the book counts as the book still being in use.
bool logInUse(const QString &book) { return QFileInfo::exists(book + QStringLiteral("-wal")); }

} // namespace BookFiles
