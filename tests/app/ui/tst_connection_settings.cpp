/*
 * Tests the connection settings: reading the line a server script prints into a BookLocation,
 * saving and loading the per-user choice, how the command line and the saved choice pick a book,
 * and the settings dialog TFljsz1, both alone and when reached from startup or the login dialog
 * TFdl1. init removes the settings file, so every test and data row starts with no saved choice,
 * and initTestCase first points that file at a throwaway folder. Messages go to a
 * ScriptedPrompter, whose texts(), last() and lastKind() the tests read back. While startup::run
 * or a button click blocks, timers or whenModal callbacks act on the modal windows. Two tests need
 * a real PostgreSQL server named in an environment variable and skip without one; another uses a
 * local server that refuses TLS.
 */
#include "app/connection_settings.h"
#include "app/data/dm1.h"
#include "app/data/maintenance_lock.h"
#include "app/ui/startup.h"
#include "app/ui/tfdl1.h"
#include "app/ui/tfljsz1.h"
#include "scripted_prompter.h"
#include "test_book.h"
#include "test_main.h"
#include "when_modal.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "loopback_sockets.h"

#include <sys/stat.h>

#include <thread>

namespace {

// Space-separated key=value pairs with no sslmode; parseLine keeps it without one, but the dialog
// asks for TLS when it fills its fields from such a line.
const QString Line = "host=192.168.1.20 port=5433 dbname=marvoda user=marvoda password=Ab3dE6gH9jK2mN5pQ8rS1tU4";
// Used where the test needs sslmode=require to survive a save and load, or to match what the
// dialog chooses.
const QString TlsLine = Line + " sslmode=require";   // as the server script prints it

// A server on loopback that answers a client's request for TLS with "no", as PostgreSQL does
// with ssl off (the server of an earlier server script).
class ServerWithoutTls {
public:
    // Binds with a zeroed address, so port 0 lets the system pick a free loopback port, which
    // getsockname then reads back into port_. Any failure ends the whole test run, because a fake
    // server on an unknown port would make every later check meaningless.
    ServerWithoutTls()
    {
        fd_ = sockets::tcp();
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr *>(&a), n) != 0 || ::listen(fd_, 4) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &n) != 0)
            qFatal("no loopback socket");
        port_ = ntohs(a.sin_port);
        // The thread captures the descriptor by value, not this, and keeps accepting until accept
        // fails. In each connection, every full 8-byte request gets one "N". A short read or a
        // closed peer ends the inner loop, and the for-loop's third clause then closes that client
        // socket.
        thread_ = std::thread([fd = fd_] {
            for (int c; (c = int(::accept(fd, nullptr, nullptr))) >= 0; sockets::close(c)) {
                // Every 8-byte request (TLS, or GSS encryption first) gets "N".
                char request[8];
                while (::recv(c, request, sizeof request, MSG_WAITALL) == sizeof request) ::send(c, "N", 1, sockets::NoSignal);
            }
        });
    }
    // The thread leaves its loop only when accept fails, so the listening socket is shut down and
    // closed before join. Joining first would wait for ever.
    ~ServerWithoutTls()
    {
        ::shutdown(fd_, sockets::ShutBoth);
        sockets::close(fd_);
        thread_.join();
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
    // Started in the constructor and joined in the destructor, so the server lives exactly as long
    // as this object.
    std::thread thread_;
};

// Typed text that is not plain ASCII letters (a folder path), as an input method commits it.
void type(QWidget *w, const QString &text)
{
    // QTest::keyClicks sends one key event per character, which suits plain letters. A single
    // input-method commit instead inserts the whole string at once, so slashes, drive letters or
    // non-Latin folder names arrive as typed and replace any selection.
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
}

// The same file name that --data-dir and the dialog's folder field resolve to, e.g. "/data" gives
// "/data/KLVData1.db" in the command-line test.
QString bookIn(const QString &dir) { return QDir(dir).filePath("KLVData1.db"); }

// A second book on this computer with an operator of its own.
void makeBook(const QString &dir, const QString &extraOperator)
{
    // createBook reports its reason through why, which QVERIFY2 prints if it fails.
    QString why;
    QVERIFY2(createBook(BookLocation::sqlite(bookIn(dir)), QString(), &why), qPrintable(why));
    Database db(BookLocation::sqlite(bookIn(dir)));
    QVERIFY(db.open());
    // Adds a second row to yhsz with an empty yhmm. The tests then expect that name as entry 1 of
    // the login's ComboBox1, after the built-in operator.
    db.insert("yhsz", {{"yhmc", extraOperator}, {"yhmm", ""}});
}

// A new book in the database the settings tests use on the tests' server.
void makeServerBook(const BookLocation &server)
{
    // Drop and create must run from another database on the same server, because a database cannot
    // be dropped while connected to it.
    BookLocation admin = server;
    admin.database = "postgres";
    Database maintenance(admin);
    QVERIFY(maintenance.open());
    // FORCE ends any sessions left on the book, and dropping before creating gives every run an
    // empty database for createBook. The name is quoted so it is used exactly as spelled.
    maintenance.exec(QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(server.database));
    maintenance.exec(QString("CREATE DATABASE \"%1\"").arg(server.database));
    QVERIFY(createBook(server, QString(), nullptr));
}

} // namespace

class TestConnectionSettings : public QObject {
    Q_OBJECT
    QTemporaryDir config_;

private slots:
    void initTestCase()
    {
        // Never the settings of the user running the tests.
#ifdef Q_OS_WIN
        // Windows' folders do not follow the environment: Qt's test folders stand in.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(ConnectionSettings::filePath().contains(u"/qttest/"));
#else
        // Must be set before anything asks for the settings path; the next check proves filePath
        // follows it.
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        QVERIFY(ConnectionSettings::filePath().startsWith(config_.path()));
#endif
    }
    void cleanupTestCase() { QStandardPaths::setTestModeEnabled(false); }
    // Removing a file that is not there just returns false, so the first test needs no special
    // case.
    void init() { QFile::remove(ConnectionSettings::filePath()); }

    void theServerLineIsRead_data()
    {
        // The text as pasted or typed.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");   // describe() and password, empty: not a line
        // Surrounding blanks and a trailing newline are trimmed, the sslmode appears as a query in
        // describe(), and an unknown sslmode word reads as require. A bare host, a lone key=value,
        // a line without dbname, and a line with a word that is not key=value are all refused.
        QTest::newRow("the script's line") << Line << "postgresql://marvoda@192.168.1.20:5433/marvoda Ab3dE6gH9jK2mN5pQ8rS1tU4";
        QTest::newRow("with blanks around") << "  " + Line + "\n" << "postgresql://marvoda@192.168.1.20:5433/marvoda Ab3dE6gH9jK2mN5pQ8rS1tU4";
        QTest::newRow("with TLS") << TlsLine << "postgresql://marvoda@192.168.1.20:5433/marvoda?sslmode=require Ab3dE6gH9jK2mN5pQ8rS1tU4";
        QTest::newRow("a stronger TLS") << Line + " sslmode=verify-full" << "postgresql://marvoda@192.168.1.20:5433/marvoda?sslmode=verify-full Ab3dE6gH9jK2mN5pQ8rS1tU4";
        // A mistyped word never turns TLS off.
        QTest::newRow("TLS mistyped") << Line + " sslmode=requier" << "postgresql://marvoda@192.168.1.20:5433/marvoda?sslmode=require Ab3dE6gH9jK2mN5pQ8rS1tU4";
        QTest::newRow("a server name typed") << "192.168.1.20" << "";
        QTest::newRow("a password with =") << "ab=cd" << "";
        QTest::newRow("no database") << "host=a port=5432" << "";
        QTest::newRow("words between") << "host=a dbname=b 密码" << "";
    }
    void theServerLineIsRead()
    {
        QFETCH(QString, text);
        QFETCH(QString, read);
        const std::optional<BookLocation> l = ConnectionSettings::parseLine(text);
        // Joining describe() and password into one string lets a single column cover both the
        // refused lines (empty) and the read ones.
        QCOMPARE(l ? l->describe() + ' ' + l->password : QString(), read);
    }

    void theChoiceIsSavedForThisUserOnly()
    {
        // Nothing is saved yet, because init removed the file.
        QVERIFY(!ConnectionSettings::load());
        QString why;
        QVERIFY2(ConnectionSettings::save(*ConnectionSettings::parseLine(TlsLine), &why), qPrintable(why));
#ifndef Q_OS_WIN   // Windows keeps the user's local data folder to that user by its own rights
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(ConnectionSettings::filePath()).constData(), &st), 0);
        // Only the owner may read or write the file, since it holds a server password.
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
#endif
        const std::optional<BookLocation> saved = ConnectionSettings::load();
        QVERIFY(saved);
        QCOMPARE(saved->describe(), ConnectionSettings::parseLine(TlsLine)->describe());   // TLS kept
        QCOMPARE(saved->sslmode, QString("require"));
        QCOMPARE(saved->password, QString("Ab3dE6gH9jK2mN5pQ8rS1tU4"));

        // Back to this computer: the password goes with the server.
        const QString shopBook = QDir::rootPath() + "srv/店里/KLVData1.db";   // C:/ on Windows
        // A non-ASCII folder under the root path checks that the path survives the file's
        // encoding; rootPath is "/" or "C:/".
        QVERIFY(ConnectionSettings::save(BookLocation::sqlite(shopBook), &why));
        // load() gives the path back with native separators.
        QCOMPARE(ConnectionSettings::load()->describe(), QDir::toNativeSeparators(shopBook));
        QFile f(ConnectionSettings::filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Saving a local book rewrites the whole file, so the earlier server password must be
        // gone; a prefix of it is enough to detect it.
        QVERIFY(!f.readAll().contains("Ab3dE6gH9"));
#ifndef Q_OS_WIN
        // The rewrite must keep the owner-only mode, not fall back to the default.
        QCOMPARE(::stat(QFile::encodeName(ConnectionSettings::filePath()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
#endif
    }

    void theCommandLineComesBeforeTheSavedChoice_data()
    {
        // Whether a server line is saved before choose() runs.
        QTest::addColumn<bool>("saved");
        // The two command-line options as given; empty means absent.
        QTest::addColumn<QString>("dataDir");
        QTest::addColumn<QString>("postgres");
        QTest::addColumn<QString>("opens");
        // No password, so describe() alone identifies the server.
        const QString pg = "host=10.0.0.9 port=5432 dbname=shop user=u";
        // With nothing given and nothing saved, choose() falls back to the book in the folder
        // passed as its third argument.
        QTest::newRow("nothing") << false << "" << "" << QDir::toNativeSeparators("/opt/marvoda/KLVData1.db");
        QTest::newRow("saved") << true << "" << "" << "postgresql://marvoda@192.168.1.20:5433/marvoda";
        QTest::newRow("--data-dir over saved") << true << "/data" << "" << QDir::toNativeSeparators("/data/KLVData1.db");
        QTest::newRow("--postgres over saved") << true << "" << pg << "postgresql://u@10.0.0.9:5432/shop";
    }
    void theCommandLineComesBeforeTheSavedChoice()
    {
        QFETCH(bool, saved);
        QFETCH(QString, dataDir);
        QFETCH(QString, postgres);
        QFETCH(QString, opens);
        if (saved) QVERIFY(ConnectionSettings::save(*ConnectionSettings::parseLine(Line), nullptr));
        // Precedence: --data-dir or --postgres wins over the saved choice, which wins over the
        // default folder.
        QCOMPARE(ConnectionSettings::choose(dataDir, postgres, "/opt/marvoda").describe(), opens);
    }

    void theNextStartGoesToTheSavedBook()
    {
        // Two books that differ only in their extra operator, so the names listed tell which one
        // startup opened.
        QTemporaryDir a, b;
        makeBook(a.path(), "甲店员");
        makeBook(b.path(), "乙店员");
        QVERIFY(ConnectionSettings::save(BookLocation::sqlite(bookIn(b.path())), nullptr));
        ScriptedPrompter p;
        // startup::run blocks until the program ends, so the timer acts from inside its event
        // loop. It polls every 50 ms until the login is the active modal window, joins all of
        // ComboBox1's names with spaces, and presses Escape, which ends run. run's exit code is
        // not checked here.
        auto startAndLeave = [](const QStringList &args) {
            QString listed;
            // The login comes after the splash: look for it until it shows.
            QTimer poll;
            poll.setInterval(50);
            QObject::connect(&poll, &QTimer::timeout, [&] {
                auto *login = qobject_cast<TFdl1 *>(QApplication::activeModalWidget());
                if (!login) return;
                poll.stop();
                auto *names = login->findChild<QComboBox *>("ComboBox1");
                for (int i = 0; i < names->count(); ++i) listed += names->itemText(i) + ' ';
                QTest::keyClick(login, Qt::Key_Escape);
            });
            poll.start();
            startup::run(QStringList{"marvoda"} + args, {});
            return listed.trimmed();
        };
        // No argument opens the saved book b; --data-dir a then overrides the saved choice for
        // that start.
        QCOMPARE(startAndLeave({}), QString("系统管理员 乙店员"));
        QCOMPARE(startAndLeave({"--data-dir", a.path()}), QString("系统管理员 甲店员"));
    }

    void anUnreachableSavedBookOffersTheSettingsInsteadOfEnding()
    {
        QTemporaryDir other;
        makeBook(other.path(), "乙店员");
        // Nothing listens on port 1: the server is off.
        QVERIFY(ConnectionSettings::save(BookLocation::postgres("host=127.0.0.1 port=1 dbname=marvoda user=marvoda"), nullptr));
        ScriptedPrompter p;
        QString listed;
        QTimer poll;
        poll.setInterval(50);
        // The timer stays running past the settings dialog because the login comes after it. In
        // the dialog it picks RB1, replaces Edit6 with the other folder, and presses Return as OK.
        // At the login it keeps the second name and escapes.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *settings = qobject_cast<TFljsz1 *>(modal)) {
                settings->findChild<QRadioButton *>("RB1")->click();
                auto *folder = settings->findChild<QLineEdit *>("Edit6");
                folder->setFocus();
                folder->selectAll();
                type(folder, other.path());
                QTest::keyClick(folder, Qt::Key_Return);
            } else if (auto *login = qobject_cast<TFdl1 *>(modal)) {
                poll.stop();
                listed = login->findChild<QComboBox *>("ComboBox1")->itemText(1);
                QTest::keyClick(login, Qt::Key_Escape);
            }
        });
        poll.start();
        // Ending at the login after choosing a new book returns 0, unlike the failure paths, which
        // return 1.
        QCOMPARE(startup::run({"marvoda"}, {}), 0);
        // Exactly one message: the prompt saying the last chosen book could not be opened and
        // asking for new settings.
        QCOMPARE(p.texts(), QStringList{"无法打开上次选择的账套，请重新进行连接设置！"});
        QCOMPARE(listed, QString("乙店员"));
        // The choice made in the dialog is saved, replacing the unreachable server.
        QCOMPARE(ConnectionSettings::load()->file, bookIn(other.path()));
    }

    void theDialogShowsTheBookAndTakesAPastedLine()
    {
        TestBook book;
        ScriptedPrompter p;
        // The dialog works on the test book's DM, so it opens showing that book's folder.
        TFljsz1 dlg(book.dm());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QCOMPARE(dlg.windowTitle(), QString("连接设置"));
        QStringList labels;
        for (QLabel *l : dlg.findChildren<QLabel *>()) labels << l->text();
        for (const char *caption : {"服务器", "端口", "数据库", "用户名", "密码"}) QVERIFY2(labels.contains(caption), caption);
        auto *local = dlg.findChild<QRadioButton *>("RB1");
        auto *server = dlg.findChild<QRadioButton *>("RB2");
        QCOMPARE(local->text(), QString("本机账套"));
        QCOMPARE(server->text(), QString("服务器账套"));
        QVERIFY(local->isChecked());
        // Compared after fromNativeSeparators, because the field shows native separators.
        QCOMPARE(QDir::fromNativeSeparators(dlg.findChild<QLineEdit *>("Edit6")->text()), book.dataDir());
        QCOMPARE(dlg.findChild<QLineEdit *>("Edit5")->echoMode(), QLineEdit::Password);

        auto *test = dlg.findChild<QPushButton *>("BB1");
        QCOMPARE(test->text(), QString("测试连接"));
        // Testing the local book succeeds with an information message.
        test->click();
        QCOMPARE(p.last(), QString("连接成功！"));
        QCOMPARE(p.lastKind(), QString("info"));

        // The server's line pasted into the first field fills all five.
        server->setFocus();
        // Space on RB2 checks it and moves focus to Edit1, as the next check requires.
        QTest::keyClick(server, Qt::Key_Space);
        QVERIFY(server->isChecked());
        auto *host = dlg.findChild<QLineEdit *>("Edit1");
        QCOMPARE(QApplication::focusWidget(), host);
        QApplication::clipboard()->setText(Line);
        // Only a paste is split: the clipboard line lands in Edit1 and is spread over Edit1 to
        // Edit5.
        QTest::keyClick(host, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(host->text(), QString("192.168.1.20"));
        QCOMPARE(dlg.findChild<QLineEdit *>("Edit2")->text(), QString("5433"));
        QCOMPARE(dlg.findChild<QLineEdit *>("Edit3")->text(), QString("marvoda"));
        QCOMPARE(dlg.findChild<QLineEdit *>("Edit4")->text(), QString("marvoda"));
        QCOMPARE(dlg.findChild<QLineEdit *>("Edit5")->text(), QString("Ab3dE6gH9jK2mN5pQ8rS1tU4"));
        // A line that does not say how is asked for TLS; one that does keeps its word.
        QCOMPARE(dlg.chosen().describe(), ConnectionSettings::parseLine(TlsLine)->describe());
        // Selecting all makes the second paste replace the first one instead of appending to it.
        host->selectAll();
        QApplication::clipboard()->setText(Line + " sslmode=verify-full");
        QTest::keyClick(host, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(host->text(), QString("192.168.1.20"));
        // An explicit sslmode from the line is kept, not replaced by require.
        QCOMPARE(dlg.chosen().sslmode, QString("verify-full"));

        // The same line typed by hand is left as typed: nothing fills from its first half.
        host->clear();
        host->setFocus();
        // keyClicks types character by character, so no paste happens and Edit3 keeps its pasted
        // value.
        QTest::keyClicks(host, "host=10.1.1.1 dbname=x");
        QCOMPARE(host->text(), QString("host=10.1.1.1 dbname=x"));
        QCOMPARE(dlg.findChild<QLineEdit *>("Edit3")->text(), QString("marvoda"));
    }

    void theTestSaysWhyNot_data()
    {
        // The field to change, by object name.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said");
        // The expected message text.
        QTest::addColumn<QString>("kind");   // a book out of reach warns; a field to fill informs
        // Nothing listens on port 1 of this computer.
        QTest::newRow("server off") << "Edit2" << "1" << "连接失败：无法连接到服务器，请检查服务器地址和端口，以及服务器是否已开机！" << "warn";
        QTest::newRow("no server") << "Edit1" << "" << "服务器不可为空！" << "info";
        // An empty host and an empty user are caught before any connection is tried, as an
        // information message.
        QTest::newRow("no user") << "Edit4" << "" << "用户名不可为空！" << "info";
    }
    void theTestSaysWhyNot()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, said);
        QFETCH(QString, kind);
        TestBook book;
        ScriptedPrompter p;
        TFljsz1 dlg(book.dm());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.findChild<QRadioButton *>("RB2")->click();
        // The host is filled first so that only the field under test is wrong; in the "no server"
        // row that field is Edit1 itself and is cleared next.
        dlg.findChild<QLineEdit *>("Edit1")->setText("127.0.0.1");
        auto *e = dlg.findChild<QLineEdit *>(field);
        e->clear();
        e->setFocus();
        QTest::keyClicks(e, typed);
        // BB1 tests the connection; BB2 below is OK.
        dlg.findChild<QPushButton *>("BB1")->click();
        QCOMPARE(p.last(), said);
        QCOMPARE(p.lastKind(), kind);
        // "确定" refuses the same way and changes nothing.
        dlg.findChild<QPushButton *>("BB2")->click();
        QCOMPARE(p.last(), said);
        QCOMPARE(p.lastKind(), kind);
        QVERIFY(dlg.isVisible());
        // No file means OK saved nothing.
        QVERIFY(!QFile::exists(ConnectionSettings::filePath()));
        // The dialog's DM still points at the test book's own file.
        QCOMPARE(book.db().location().file, book.location().file);
    }

    void aServerWithoutTlsIsNamedAndNotSaved()
    {
        // Created first so the port it chose can go into the pasted line.
        ServerWithoutTls server;
        TestBook book;
        ScriptedPrompter p;
        TFljsz1 dlg(book.dm());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        auto *onServer = dlg.findChild<QRadioButton *>("RB2");
        onServer->setFocus();
        QTest::keyClick(onServer, Qt::Key_Space);
        auto *host = dlg.findChild<QLineEdit *>("Edit1");
        QCOMPARE(QApplication::focusWidget(), host);
        // The line asks for TLS, which this server answers with "N".
        QApplication::clipboard()->setText(QString("host=127.0.0.1 port=%1 dbname=marvoda user=marvoda password=x sslmode=require").arg(server.port()));
        QTest::keyClick(host, Qt::Key_V, Qt::ControlModifier);
        const QString said = "连接失败：服务器不支持加密连接，请在服务器上再次运行服务器安装脚本 server.sh！";
        auto *test = dlg.findChild<QPushButton *>("BB1");
        test->setFocus();
        QTest::keyClick(test, Qt::Key_Space);
        // Exactly one message, naming missing encryption and the server script to run again.
        QCOMPARE(p.texts(), QStringList{said});
        QCOMPARE(p.lastKind(), QString("warn"));
        // "确定" refuses the same way: the counter stays on its book and nothing is saved.
        auto *ok = dlg.findChild<QPushButton *>("BB2");
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Space);
        QCOMPARE(p.last(), said);
        QVERIFY(dlg.isVisible());
        QVERIFY(!QFile::exists(ConnectionSettings::filePath()));
        QCOMPARE(book.db().location().file, book.location().file);
    }

    void aCounterStartingWhileTheBookIsHeldIsToldToComeBack()
    {
        const QString line = qEnvironmentVariable("MARVODA_SETTINGS_PG");
        if (line.isEmpty()) QSKIP("no PostgreSQL server named in MARVODA_SETTINGS_PG");
        const BookLocation server = BookLocation::postgres(line);
        // A fresh book, so the lock below is the only thing holding it.
        makeServerBook(server);
        // Another counter restoring the book holds it for the whole run.
        Database restoring(server);
        QVERIFY(restoring.open());
        // Held until the end of this scope, so the whole startup below runs while another
        // connection has the lock.
        MaintenanceLock::Exclusive held(restoring);
        QVERIFY(held.held());
        ScriptedPrompter p;
        // --postgres goes straight to this server; startup ends with 1 instead of reaching the
        // login.
        QCOMPARE(startup::run({"marvoda", "--postgres", line}, {}), 1);
        QCOMPARE(p.texts(), QStringList{"服务器账套正在恢复、压缩或清除数据，请稍后再连接！"});
        QCOMPARE(p.lastKind(), QString("warn"));
        // check() returns the same text startup showed.
        QCOMPARE(ConnectionSettings::check(server), QString("服务器账套正在恢复、压缩或清除数据，请稍后再连接！"));
    }

    void aPastedServerLineTestsSavesAndOpensTheServersBook()
    {
        const QString line = qEnvironmentVariable("MARVODA_SETTINGS_PG");
        if (line.isEmpty()) QSKIP("no PostgreSQL server named in MARVODA_SETTINGS_PG");
        const BookLocation server = BookLocation::postgres(line);
        makeServerBook(server);
        {
            Database db(server);
            QVERIFY(db.open());
            db.insert("yhsz", {{"yhmc", "前台"}, {"yhmm", ""}});
        }
        TestBook here;
        ScriptedPrompter p;
        // The login starts on a local test book, and the dialog must move it to the server.
        TFdl1 login(here.db());
        QVERIFY(login.formShow());
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        // whenModal registers the callback before the click below, because the settings dialog is
        // modal and the click does not return until OK closes it.
        whenModal<TFljsz1>([&](TFljsz1 *dlg) {
            QVERIFY(QTest::qWaitForWindowActive(dlg));
            auto *onServer = dlg->findChild<QRadioButton *>("RB2");
            onServer->setFocus();
            QTest::keyClick(onServer, Qt::Key_Space);
            auto *password = dlg->findChild<QLineEdit *>("Edit5");
            password->setFocus();
            QApplication::clipboard()->setText(line);
            // Here the line goes into Edit5, not Edit1; the test expects the connection test to
            // succeed and OK to accept it.
            QTest::keyClick(password, Qt::Key_V, Qt::ControlModifier);
            dlg->findChild<QPushButton *>("BB1")->click();
            QCOMPARE(p.last(), QString("连接成功！"));
            dlg->findChild<QPushButton *>("BB2")->setFocus();
            QTest::keyClick(dlg->findChild<QPushButton *>("BB2"), Qt::Key_Space);
        });
        login.findChild<QPushButton *>("SpeedButton3")->click();
        auto *names = login.findChild<QComboBox *>("ComboBox1");
        QCOMPARE(names->count(), 2);
        QCOMPARE(names->itemText(1), QString("前台"));
        // The login's database object itself now uses PostgreSQL, not a new one.
        QCOMPARE(here.db().engine(), BookLocation::Engine::PostgreSQL);
        QCOMPARE(ConnectionSettings::load()->describe(), server.describe());
        QCOMPARE(ConnectionSettings::load()->password, QString("unused"));
        here.db().relocate(here.location());   // the test book's own connection again, for its cleanup
    }

    void okMovesTheLoginToTheChosenBookAndCancelChangesNothing()
    {
        TestBook book;
        QTemporaryDir other;
        makeBook(other.path(), "乙店员");
        ScriptedPrompter p;
        TFdl1 login(book.db());
        QVERIFY(login.formShow());
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        // Only the built-in operator at first.
        auto *names = login.findChild<QComboBox *>("ComboBox1");
        auto *settings = login.findChild<QPushButton *>("SpeedButton3");
        QCOMPARE(settings->text(), QString("连接设置"));
        QCOMPARE(names->count(), 1);

        // Esc leaves everything as it was.
        whenModal<TFljsz1>([&](TFljsz1 *dlg) {
            QVERIFY(QTest::qWaitForWindowActive(dlg));
            auto *folder = dlg->findChild<QLineEdit *>("Edit6");
            folder->selectAll();
            type(folder, other.path());
            QTest::keyClick(folder, Qt::Key_Escape);
        });
        settings->click();
        QCOMPARE(names->count(), 1);
        QVERIFY(!QFile::exists(ConnectionSettings::filePath()));

        // Enter in the last field is "确定": saved, moved, and the other book's operators listed.
        whenModal<TFljsz1>([&](TFljsz1 *dlg) {
            QVERIFY(QTest::qWaitForWindowActive(dlg));
            auto *folder = dlg->findChild<QLineEdit *>("Edit6");
            // With the local book chosen, the dialog opens with focus on the folder field.
            QCOMPARE(QApplication::focusWidget(), folder);
            folder->selectAll();
            type(folder, other.path());
            QTest::keyClick(folder, Qt::Key_Return);
        });
        settings->click();
        // OK on a reachable local book shows no message at all.
        QCOMPARE(p.texts(), QStringList());
        QCOMPARE(names->count(), 2);
        QCOMPARE(names->itemText(1), QString("乙店员"));
        // The same Database the test book owns now points at the other file.
        QCOMPARE(book.db().location().file, bookIn(other.path()));
        QCOMPARE(ConnectionSettings::load()->file, bookIn(other.path()));
    }
};

MARVODA_TEST(TestConnectionSettings)
#include "tst_connection_settings.moc"
