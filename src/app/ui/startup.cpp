#include "app/ui/startup.h"

#include "app/book_folders.h"
#include "app/connection_settings.h"
#include "app/data/dm1.h"
#include "app/data/maintenance_lock.h"
#include "app/platform/child_process.h"
#include "app/platform/console.h"
#include "app/platform/process_start.h"
#include "app/prompter.h"
#include "app/ui/application.h"
#include "app/ui/chinese_fonts.h"
#include "app/ui/message_box_prompter.h"
#include "app/ui/pictures.h"
#include "app/ui/tfdl1.h"
#include "app/ui/tfljsz1.h"
#include "app/ui/tfmain1.h"
#include "app/ui/tfqd1.h"
#include "app/ui/tfscqd1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace startup {

namespace {

// Settles the data folder for the whole run (backups, exports, templates follow it) and says
// where the book is: the one named on the command line, else the one this computer's user chose
// at the login (never for making a new book), else the one in the data folder.
BookLocation locationOf(const Options &o)
{
    book_folders::setCurrent(book_folders::resolve(book_folders::facts(o.dataDir)));
    if ((o.createDatabase || !o.takeOver.isEmpty()) && o.postgres.isEmpty())
        return BookLocation::sqlite(book_folders::current().bookFile());
    return ConnectionSettings::choose(o.dataDir, o.postgres, book_folders::current().data);
}

TakeOver &takeOverHooks()
{
    static TakeOver hooks;
    return hooks;
}

BookLoader &bookLoader()
{
    static BookLoader load;
    return load;
}

// The book this computer's user chose last time cannot be opened (the server is off, the
// folder gone): the connection settings are offered instead of ending, so the counter is never
// stuck. False when no choice was saved or the operator gives up.
bool chooseAnotherBook(const Options &o, DM1 &dm)
{
    if (!o.dataDir.isEmpty() || !o.postgres.isEmpty() || !ConnectionSettings::load()) return false;
    prompt().warn(ConnectionSettings::SavedBookUnavailableMessage);
    TFljsz1 settings(dm);
    return settings.exec() == QDialog::Accepted;
}

void wait(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

std::optional<Options> parse(const QStringList &args, QString *why)
{
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        auto value = [&](QString &into) {
            if (i + 1 >= args.size()) {
                if (why) *why = a + QStringLiteral(" 缺少参数");
                return false;
            }
            into = args[++i];
            return true;
        };
        if (a == u"--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == u"--postgres") {
            if (!value(o.postgres)) return std::nullopt;
        } else if (a == u"--admin-password") {
            if (!value(o.adminPassword)) return std::nullopt;
        } else if (a == u"--take-over") {
            if (!value(o.takeOver)) return std::nullopt;
        } else if (a == u"--from-book") {
            if (!value(o.fromBook)) return std::nullopt;
        } else if (a == u"--create-database") {
            o.createDatabase = true;
        } else if (a == u"--upgrade-database") {
            o.upgradeDatabase = true;
        } else {
            if (why) *why = QStringLiteral("不认识的参数：") + a;
            return std::nullopt;
        }
    }
    return o;
}

void setTakeOver(TakeOver t) { takeOverHooks() = std::move(t); }
void setBookLoader(BookLoader load) { bookLoader() = std::move(load); }

int createDatabase(const Options &o)
{
    const BookLocation where = locationOf(o);
    QString why;
    auto failed = [&] {
        console::printLine(stderr, QStringLiteral("创建账套失败：") + why);
        return 1;
    };
    if (!o.fromBook.isEmpty() && (o.postgres.isEmpty() || !bookLoader())) {
        why = QStringLiteral("--from-book 只用于 --postgres 指定的服务器账套");
        return failed();
    }
    if (!createBook(where, o.adminPassword, &why)) return failed();
    if (!o.fromBook.isEmpty()) {
        DM1 dm(where);
        if (!dm.open(&why) || !bookLoader()(dm, o.fromBook, &why)) return failed();
        console::printLine(stdout, QStringLiteral("已转入账套：") + o.fromBook);
    }
    console::printLine(stdout, QStringLiteral("已创建账套：") + where.describe());
    return 0;
}

int upgradeDatabase(const Options &o)
{
    QString what;
    const bool ok = upgradeBook(locationOf(o), &what);
    console::printLine(ok ? stdout : stderr, what);
    return ok ? 0 : 1;
}

void installChineseLook()
{
    static QTranslator qt;
    if (qt.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt);
    installChineseFonts();
}

int run(const QStringList &args, const Wiring &wire)
{
    QString why;
    const std::optional<Options> parsed = parse(args, &why);
    if (!parsed) {
        console::printLine(stderr, why);
        return 2;
    }
    const Options &o = *parsed;

    installChineseLook();
    QApplication::setWindowIcon(pictures::programIcon());
    auto splash = std::make_unique<TFqd1>();
    splash->show();
    splash->repaint();
    wait(o.splashMs);
    QCoreApplication::setApplicationName(QStringLiteral("QuorinMarvoda建材行业版"));

    auto dm = std::make_unique<DM1>(locationOf(o));
    const auto noBookHere = [&] {
        const BookLocation &where = dm->db().location();
        return where.engine == BookLocation::Engine::SQLite && !QFileInfo::exists(where.file);
    };
    if (takeOverHooks().offer && noBookHere()) {
        splash.reset();
        takeOverHooks().offer(dm->db().location());
    }
    const bool bookOpen = dm->open(&why);
    if (!bookOpen && why == MaintenanceLock::BusyMessage) {
        // The shared book is there, held a moment by a restore or clearing: come back later,
        // rather than choose another book.
        splash.reset();
        prompt().warn(why);
        return 1;
    }
    if (!bookOpen && !chooseAnotherBook(o, *dm)) {
        splash.reset();
        if (!noBookHere()) {
            prompt().error(DM1::MissingBookMessage);
            return 1;
        }
        // A new user meets a choice, not the fatal message: a new book, an Access book or the
        // shop's server.
        TFscqd1 first(*dm, takeOverHooks().run);
        if (first.exec() != QDialog::Accepted) return 0;
        if (!dm->db().isOpen() && !dm->open(&why)) {
            prompt().error(DM1::MissingBookMessage);
            return 1;
        }
    }
    DM1::setCurrent(dm.get());
    struct Release {
        ~Release() { DM1::setCurrent(nullptr); }
    } release;

    auto main = std::make_unique<TFmain1>();
    if (!main->formCreate()) {
        splash.reset();
        prompt().error(DM1::MissingBookMessage);
        return 1;
    }
    main->showNavigation();
    if (wire) wire(*main);
    splash.reset();

    QString operatorName;
    const QString opened = dm->db().location().describe();
    {
        TFdl1 login(dm->db());
        if (!login.formShow()) return 1;
        if (login.exec() != QDialog::Accepted) return 0;
        operatorName = login.operatorName();
    }
    // The login's connection settings may have moved to another book: its company heads the window.
    if (dm->db().location().describe() != opened && !main->formCreate()) {
        prompt().error(DM1::MissingBookMessage);
        return 1;
    }
    main->showMaximized();
    main->activateWindow();   // the keyboard passes from the login to the main window
    main->formShow(operatorName);
    return QApplication::exec();
}

int programMain(int argc, char **argv, const Wiring &wire)
{
    process_start::beforeQt();
    if (const std::optional<int> rc = child_process::runIfChild(argc, argv)) return *rc;
    console::attachToStartingConsole();
    const QStringList args = console::arguments(argc, argv);
    if (args.contains(QStringLiteral("--create-database")) || args.contains(QStringLiteral("--take-over")) ||
        args.contains(QStringLiteral("--upgrade-database"))) {
        // Making a book needs no display: it must work on a machine without one.
        QCoreApplication app(argc, argv);
        process_start::afterQtStarted();
        QString why;
        const std::optional<Options> o = parse(args, &why);
        if (!o) {
            console::printLine(stderr, why);
            return 2;
        }
        if (!o->takeOver.isEmpty() && takeOverHooks().command) return takeOverHooks().command(o->takeOver, locationOf(*o));
        if (o->upgradeDatabase) return upgradeDatabase(*o);
        return createDatabase(*o);
    }
    Application app(argc, argv);
    process_start::afterQtStarted();
    MessageBoxPrompter prompter;
    Prompter::install(&prompter);
    const int rc = run(QCoreApplication::arguments(), wire);
    Prompter::install(nullptr);
    return rc;
}

} // namespace startup
