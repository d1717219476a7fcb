/*
 * Reads, writes and checks the user's choice of book, kept as an INI file in the desktop's generic
 * config folder. choose picks the book at start from the command line, then load, then the
 * program's folder; check and switchTo test a location before the data module moves to it. A file
 * book is saved as its folder only, and load rebuilds the path with Database::bookFileIn, so only
 * the standard book file name is loaded. A server book is stored key by key, password included,
 * which is why save makes the file owner-only before writing it.
 */
#include "app/connection_settings.h"

#include "app/data/dm1.h"
#include "app/data/maintenance_lock.h"
#include "app/data/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace ConnectionSettings {

namespace {

// Read and write for the owner alone; the folder adds ExeOwner below so the owner can still enter
// it.
constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// The server's refusal in the operator's words; the text itself is for a technician.
QString reasonOf(const QString &serverText)
{
    // Lowercased so the checks ignore the server's capitals; the first match wins, e.g. a text
    // with both "database … does not exist" and "could not connect" is reported as the missing
    // database.
    const QString t = serverText.toLower();
    if (t.contains(u"password authentication failed") || t.contains(u"no password supplied"))
        return QStringLiteral("用户名或密码不正确");
    if (t.contains(u"database") && t.contains(u"does not exist")) return QStringLiteral("服务器上没有这个数据库");
    if (t.contains(u"does not support ssl")) return NoTlsReason;
    if (t.contains(u"pg_hba.conf")) return QStringLiteral("服务器不允许这台电脑连接");
    if (t.contains(u"could not translate host name")) return QStringLiteral("找不到这个服务器地址");
    if (t.contains(u"refused") || t.contains(u"timeout") || t.contains(u"timed out") || t.contains(u"unreachable") ||
        t.contains(u"could not connect"))
        return QStringLiteral("无法连接到服务器，请检查服务器地址和端口，以及服务器是否已开机");
    // Any text none of the checks recognise, an empty one included, gets this general reason.
    return QStringLiteral("无法打开服务器账套");
}

// E.g. failed("无法打开账套文件") gives "连接失败：无法打开账套文件！".
QString failed(const QString &reason) { return QStringLiteral("连接失败：") + reason + QStringLiteral("！"); }

} // namespace

QString missingField(const BookLocation &where)
{
    // A file book needs only its path; the server fields are then not looked at.
    if (where.engine == BookLocation::Engine::SQLite)
        return where.file.isEmpty() ? QStringLiteral("账套文件夹不可为空！") : QString();
    if (where.host.trimmed().isEmpty()) return QStringLiteral("服务器不可为空！");
    // Port 0, a negative port or one above 65535 is refused; host, database and user count as
    // empty when they hold only spaces.
    if (where.port < 1 || where.port > 65535) return QStringLiteral("端口不正确！");
    if (where.database.trimmed().isEmpty()) return QStringLiteral("数据库不可为空！");
    if (where.user.trimmed().isEmpty()) return QStringLiteral("用户名不可为空！");
    return QString();
}

QString filePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("QuorinMarvoda/connection.ini"));
}

std::optional<BookLocation> load()
{
    // A missing file would end in nullopt anyway, through the empty kind below; this returns
    // before QSettings is made.
    if (!QFileInfo::exists(filePath())) return std::nullopt;
    QSettings s(filePath(), QSettings::IniFormat);
    if (s.status() != QSettings::NoError) return std::nullopt;
    const QString kind = s.value(QStringLiteral("book/kind")).toString();
    // Only the folder is stored; the file inside it is always the one named by
    // Database::BookFileName.
    if (kind == u"local") {
        const QString dir = s.value(QStringLiteral("book/dataDir")).toString();
        if (dir.isEmpty()) return std::nullopt;
        return BookLocation::sqlite(Database::bookFileIn(dir));
    }
    // Any other kind, an empty one included, counts as nothing saved.
    if (kind != u"server") return std::nullopt;
    BookLocation l;
    l.engine = BookLocation::Engine::PostgreSQL;
    l.host = s.value(QStringLiteral("server/host")).toString();
    // A missing port falls back to 5432; a non-numeric one becomes 0 through toInt, which
    // missingField refuses.
    l.port = s.value(QStringLiteral("server/port"), 5432).toInt();
    l.database = s.value(QStringLiteral("server/dbname")).toString();
    l.user = s.value(QStringLiteral("server/user")).toString();
    l.password = s.value(QStringLiteral("server/password")).toString();
    // A missing sslmode stays empty, and Database::open then passes no sslmode option to the
    // server.
    l.sslmode = s.value(QStringLiteral("server/sslmode")).toString();
    return l;
}

bool save(const BookLocation &where, QString *why)
{
    // Sets *why only when the caller gave a place for it.
    auto fail = [&](const QString &t) {
        if (why) *why = t;
        return false;
    };
    const QString path = filePath();
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir)) return fail(QStringLiteral("无法创建文件夹 ") + dir);
    QFile::setPermissions(dir, OwnerOnly | QFile::ExeOwner);
    {
        // The file exists, private, before the password is written into it; QSettings keeps the
        // permissions of the file it replaces.
        QFile f(path);
        // ReadWrite creates a missing file without emptying an existing one; clear() below
        // replaces its contents.
        if (!f.open(QIODevice::ReadWrite)) return fail(f.errorString());
        if (!f.setPermissions(OwnerOnly)) return fail(f.errorString());
    }
    QSettings s(path, QSettings::IniFormat);
    // Cleared first, so switching from a server to a local book leaves no host or password behind.
    s.clear();
    if (where.engine == BookLocation::Engine::SQLite) {
        s.setValue(QStringLiteral("book/kind"), QStringLiteral("local"));
        // The folder of the file is stored, not the file; load turns it back into the book file.
        s.setValue(QStringLiteral("book/dataDir"), QFileInfo(where.file).absolutePath());
    } else {
        s.setValue(QStringLiteral("book/kind"), QStringLiteral("server"));
        s.setValue(QStringLiteral("server/host"), where.host);
        s.setValue(QStringLiteral("server/port"), where.port);
        s.setValue(QStringLiteral("server/dbname"), where.database);
        s.setValue(QStringLiteral("server/user"), where.user);
        s.setValue(QStringLiteral("server/password"), where.password);
        // An empty sslmode is left out, so load reads it back as empty.
        if (!where.sslmode.isEmpty()) s.setValue(QStringLiteral("server/sslmode"), where.sslmode);
    }
    // Written now, so its status and permissions can be checked before returning.
    s.sync();
    if (s.status() != QSettings::NoError) return fail(QStringLiteral("无法写入 ") + path);
    // Set again after writing, in case writing replaced the file.
    if (!QFile::setPermissions(path, OwnerOnly)) return fail(QStringLiteral("无法设置权限 ") + path);
    return true;
}

BookLocation choose(const QString &dataDirArg, const QString &postgresArg, const QString &programDir)
{
    // --postgres wins even when --data-dir is also given; neither argument is checked here, so a
    // bad one shows only when the book is opened.
    if (!postgresArg.isEmpty()) return BookLocation::postgres(postgresArg);
    if (!dataDirArg.isEmpty()) return BookLocation::sqlite(Database::bookFileIn(dataDirArg));
    // A saved choice is returned as it is, without check.
    if (const std::optional<BookLocation> saved = load()) return *saved;
    return BookLocation::sqlite(Database::bookFileIn(programDir));
}

std::optional<BookLocation> parseLine(const QString &text)
{
    const QString line = text.trimmed();
    // Every word a key=value pair, and at least the server and the database named.
    int known = 0;
    // Words are separated by spaces; a word with no '=', or with '=' first, rejects the whole
    // text.
    for (const QString &part : line.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq <= 0) return std::nullopt;
        const QString key = part.left(eq);
        // Only these five keys count; sslmode and other keys are allowed but not counted. E.g.
        // "host=a dbname=b" counts 2 and passes, "host=a sslmode=require" counts 1 and fails.
        if (key == u"host" || key == u"port" || key == u"dbname" || key == u"user" || key == u"password") ++known;
    }
    if (known < 2 || !line.contains(QStringLiteral("host=")) || !line.contains(QStringLiteral("dbname=")))
        return std::nullopt;
    // The trimmed line is read by BookLocation::postgres, which takes the same keys.
    return BookLocation::postgres(line);
}

QString check(const BookLocation &where)
{
    if (const QString missing = missingField(where); !missing.isEmpty()) return missing;
    // Tested here so the operator is told which file the folder lacks, instead of the open's bare
    // path.
    if (where.engine == BookLocation::Engine::SQLite && !QFileInfo(where.file).isFile())
        return failed(QStringLiteral("这个文件夹中没有账套文件 ") + QString::fromLatin1(Database::BookFileName));
    // A connection of its own, closed when check returns; the data module's connection is not
    // touched.
    Database db(where);
    QString why;
    if (!db.open(&why)) {
        // The maintenance lock's message is already in the operator's words and goes out as it is,
        // without the failure wrapping.
        if (why == MaintenanceLock::BusyMessage) return why;
        qWarning("connection to %s failed: %s", qPrintable(where.describe()), qPrintable(why));
        // A file book gets one fixed reason; only a server's text is put into the operator's words
        // by reasonOf.
        return failed(where.engine == BookLocation::Engine::SQLite ? QStringLiteral("无法打开账套文件") : reasonOf(why));
    }
    const int version = schema::version(db);   // 0 when the book cannot be read as one
    // Only versions from 1 up to schema::CurrentVersion pass.
    if (version < 1) return failed(QStringLiteral("这里不是本软件的账套"));
    if (version > schema::CurrentVersion) return failed(QStringLiteral("账套来自更新的版本，请先升级本软件"));
    return QString();
}

bool switchTo(DM1 &dm, const BookLocation &where, QString *why)
{
    if (const QString refusal = check(where); !refusal.isEmpty()) {
        if (why) *why = refusal;
        return false;
    }
    // Remembered so a failed open can go back to the book that was open.
    const BookLocation before = dm.db().location();
    dm.db().relocate(where);
    QString openWhy;
    if (dm.open(&openWhy)) return true;
    qWarning("opening %s failed: %s", qPrintable(where.describe()), qPrintable(openWhy));
    // The previous book is opened again; *why still describes the new book's failure.
    dm.db().relocate(before);
    dm.open();
    if (why) *why = failed(QStringLiteral("无法打开账套"));
    return false;
}

} // namespace ConnectionSettings
