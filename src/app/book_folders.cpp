/*
 * Decides where the program's data, templates and documents live. resolve turns the gathered Facts
 * into Folders by a fixed priority: an explicit data folder option first; then the program folder,
 * if it already holds the book or is a writable copy that was not installed; otherwise a marvoda
 * folder in the user's data home. current() resolves once, on first use, and keeps the result in a
 * function static, which setCurrent replaces. Template and document lookups try the program folder
 * first and fall back to the shared folder.
 */
#include "app/book_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace book_folders {

namespace {

// cleanPath folds "..": for example, join("/opt/m/bin", "../share/marvoda") gives
// "/opt/m/share/marvoda".
QString join(const QString &dir, const QString &name) { return QDir::cleanPath(QDir(dir).filePath(name)); }

// An installed program sits in <prefix>/bin with its shared files in <prefix>/share/marvoda.
QString sharedOf(const QString &programDir) { return join(programDir, QStringLiteral("../share/marvoda")); }

std::optional<Folders> &chosen()
{
    static std::optional<Folders> f;
    return f;
}

} // namespace

QString Folders::bookFile() const { return join(data, QString::fromLatin1(Database::BookFileName)); }
QString Folders::backups() const { return join(data, BackupFolder); }
QString Folders::exports() const { return join(data, ExportFolder); }

QString Folders::templates() const
{
    const QString beside = join(program, TemplateFolder);
    // The template folder beside the program wins when it exists or when no shared folder was
    // found; otherwise the shared one is returned, whether or not it has a templates folder.
    if (QFileInfo(beside).isDir() || shared.isEmpty()) return beside;
    return join(shared, TemplateFolder);
}

QStringList Folders::documentPlaces(const QString &name) const
{
    // The order of this list is the search order, so a copy beside the program shadows the shared
    // one.
    QStringList places{join(program, name)};
    if (!shared.isEmpty()) places << join(shared, name);
    return places;
}

QString Folders::findDocument(const QString &name) const
{
    for (const QString &p : documentPlaces(name))
        if (QFileInfo(p).isFile()) return p;
    // An empty result means neither place holds the file; missingDocumentMessage lists the same
    // places that were searched.
    return {};
}

QString Folders::missingDocumentMessage(const QString &name) const
{
    return QStringLiteral("找不到说明文件%1！已查找：\n%2").arg(name, QDir::toNativeSeparators(documentPlaces(name).join(u'\n')));
}

Folders resolve(const Facts &f)
{
    Folders out;
    out.program = QDir::cleanPath(f.programDir);
    const QString shared = sharedOf(f.programDir);
    const bool sharedFiles = QFileInfo(shared).isDir();
    if (sharedFiles) out.shared = shared;
    // A program counts as installed if the shared folder exists or the installer flag is set; on
    // Windows that flag means uninstall.exe sits beside the program, and elsewhere it is left out
    // of the braces and takes its default.
    const bool installed = sharedFiles || f.installedByInstaller;

    if (!f.dataDirOption.isEmpty()) {
        // The option overrides every other rule; a relative option is made absolute against the
        // current working directory. The shared folder is still filled in above.
        out.data = QDir::cleanPath(QDir(f.dataDirOption).absolutePath());
        return out;
    }
    const bool holdsBook = QFileInfo(Database::bookFileIn(f.programDir)).isFile();
    // An existing book in the program folder keeps the data there even for an installed program.
    if (holdsBook || (!installed && f.programDirWritable)) {
        out.data = out.program;
        return out;
    }
    // The XDG rule: a relative $XDG_DATA_HOME is invalid and ignored.
    const QString base = QDir::isAbsolutePath(f.dataHome) ? f.dataHome : join(f.home, QStringLiteral(".local/share"));
    // For example, with XDG_DATA_HOME unset and the home folder /home/a, the data folder is
    // /home/a/.local/share/marvoda; on Windows, dataHome is the GenericDataLocation.
    out.data = join(base, QStringLiteral("marvoda"));
    return out;
}

Facts facts(const QString &dataDirOption)
{
    const QString program = QCoreApplication::applicationDirPath();
#ifdef Q_OS_WIN
    // GenericDataLocation is %LOCALAPPDATA% on Windows: the user's own, never roaming, folder.
    return {program, QFileInfo(program).isWritable(), dataDirOption,
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), QDir::homePath(),
            QFileInfo::exists(QDir(program).filePath(QStringLiteral("uninstall.exe")))};
#else
    return {program, QFileInfo(program).isWritable(), dataDirOption, qEnvironmentVariable("XDG_DATA_HOME"),
            QDir::homePath()};
#endif
}

const Folders &current()
{
    // The lazy resolve passes no data folder option, so a caller that needs one must call
    // setCurrent before the first current().
    if (!chosen()) chosen() = resolve(facts());
    return *chosen();
}

void setCurrent(const Folders &f) { chosen() = f; }

QString dataFolderOf(const Database &db)
{
    // For SQLite, the data folder is the one holding the open book's file; other engines fall back
    // to the resolved data folder.
    if (db.engine() == Database::Engine::SQLite) return QFileInfo(db.location().file).absolutePath();
    return current().data;
}

} // namespace book_folders
