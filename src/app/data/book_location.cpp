// Where the book is: the file of a data folder, or a database on the shop's server.
#include "app/data/database.h"

#include <QDir>
#include <QStringList>

// QDir adds the separator, e.g. folder "/home/a/data" gives "/home/a/data/" followed by
// BookFileName.
QString Database::bookFileIn(const QString &folder) { return QDir(folder).filePath(QString::fromLatin1(BookFileName)); }

BookLocation BookLocation::sqlite(const QString &file)
{
    BookLocation l;
    l.engine = Engine::SQLite;
    l.file = file;
    return l;
}

BookLocation BookLocation::postgres(const QString &conninfo)
{
    BookLocation l;
    l.engine = Engine::PostgreSQL;
    // Words without '=' or starting with it are skipped and unknown keys ignored, so this never
    // fails; parseLine does the stricter test.
    for (const QString &part : conninfo.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq <= 0) continue;
        const QString key = part.left(eq).trimmed();
        const QString value = part.mid(eq + 1).trimmed();
        if (key == u"host") l.host = value;
        else if (key == u"port") l.port = value.toInt();
        else if (key == u"dbname") l.database = value;
        else if (key == u"user") l.user = value;
        else if (key == u"password") l.password = value;
        else if (key == u"sslmode") {
            static const QStringList known = {QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
                                              QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
            // An unrecognised sslmode becomes "require" instead of going to the server.
            l.sslmode = known.contains(value) ? value : QStringLiteral("require");
        }
    }
    return l;
}

QString BookLocation::describe() const
{
    if (engine == Engine::SQLite) return QDir::toNativeSeparators(file);   // as the operator spells paths
    const QString url = QStringLiteral("postgresql://%1@%2:%3/%4").arg(user, host).arg(port).arg(database);
    return sslmode.isEmpty() ? url : url + QStringLiteral("?sslmode=") + sslmode;
}
