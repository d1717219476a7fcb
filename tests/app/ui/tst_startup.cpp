/*
 * Tests program start and the main window: startup::run refusing a file that is not a book,
 * --create-database run as a separate process with its exit codes, where an installed copy puts
 * its book, the login dialog TFdl1's messages, keys and hint, window icons, how TFmain1 enables
 * commands from an operator's permissions, reuse of MDI child windows, the navigation window and
 * its checked command, help documents opened through QDesktopServices, and the quit confirmation
 * with an optional backup. Messages go to a ScriptedPrompter, which also supplies yes/no answers
 * queued in order with answer(). The process tests run the built program named in MARVODA_PROGRAM.
 */
#include "app/book_folders.h"
#include "app/data/dm1.h"
#include "app/data/schema.h"
#include "app/password.h"
#include "app/session.h"
#include "app/ui/startup.h"
#include "app/ui/tfdaohang1.h"
#include "app/ui/tfdl1.h"
#include "app/ui/pictures.h"
#include "app/ui/tfmain1.h"
#include "scripted_prompter.h"
#include "test_book.h"
#include "test_main.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QImage>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Stands in for the desktop's viewer: records the files it is asked to open.
class ViewerStandIn : public QObject {
    Q_OBJECT
public:
    // Each URL passed to open(), in order.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by its slot name in place of launching a viewer, so it must stay
    // a slot.
    void open(const QUrl &url) { opened << url; }
};

// A plain business window standing in for the ones later subsystems open.
class SampleWindow : public QWidget {
    Q_OBJECT
};

// Focus first, so the key clicks go through the widget's normal focus handling.
void typeInto(QLineEdit *e, const QString &text)
{
    e->setFocus();
    QTest::keyClicks(e, text);
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void foreignBookGivesTheMessageAndFails()
    {
        ScriptedPrompter p;
        QTemporaryDir dir;
        const QStringList args = {"marvoda", "--data-dir", dir.path()};

        // Bytes that are no database sit where the book is expected.
        QFile junk(QDir(dir.path()).filePath("KLVData1.db"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a book at all");
        junk.close();
        QCOMPARE(startup::run(args, {}), 1);
        // An error, not a warning, and run returns 1.
        QCOMPARE(p.lastKind(), QString("error"));
        QCOMPARE(p.last(), QString("数据库文件丢失，软件无法运行，请重新复制本软件！"));
    }

    void createDatabaseFromTheCommandLine()
    {
        const QString program = qEnvironmentVariable("MARVODA_PROGRAM");
        QVERIFY(QFile::exists(program));
        QTemporaryDir dir;
        // Runs the program as its own process, waits up to 60 s, and hands back trimmed stderr and
        // the exit code.
        auto run = [&](const QStringList &args, QString *err) {
            QProcess p;
            p.start(program, args);
            p.waitForFinished(60000);
            *err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
            return p.exitCode();
        };
        QString err;
        // A password with a quote checks that it is stored as typed; success prints nothing.
        QCOMPARE(run({"--create-database", "--data-dir", dir.path(), "--admin-password", "a'b"}, &err), 0);
        QVERIFY(err.isEmpty());
        // A second create in the same folder, where the book now exists, fails with 1 and a single
        // line on stderr.
        QCOMPARE(run({"--create-database", "--data-dir", dir.path()}, &err), 1);
        QVERIFY2(!err.isEmpty() && !err.contains('\n'), qPrintable(err));

        DM1 dm(BookLocation::sqlite(QDir(dir.path()).filePath("KLVData1.db")));
        QVERIFY(dm.open());
        // The quoted password logs in, so it reached the book intact.
        QCOMPARE(session::login(dm.db(), "系统管理员", "a'b"), session::LoginResult::Ok);
        // An unknown option exits with 2, apart from the other failure.
        QCOMPARE(run({"--create-database", "--bogus"}, &err), 2);
    }

    // An installed program (bin beside share/marvoda) never writes beside itself: the book goes
    // to the user's data folder, and the next start opens it there.
    void installedProgramKeepsItsBookInTheUsersDataFolder()
    {
        QTemporaryDir tmp;
        const QDir root(tmp.path());
#ifdef Q_OS_WIN
        // Installed by the installer (its uninstall.exe beside the program): the book goes to the
        // user's local data folder, which the environment cannot move elsewhere, so the test uses
        // it only while no book is there and removes what it made.
        QDir().mkpath(root.filePath("QuorinMarvoda"));
        // A copy of the program with uninstall.exe beside it is what counts as installed here.
        const QString program = root.filePath("QuorinMarvoda/marvoda.exe");
        QVERIFY(QFile::copy(qEnvironmentVariable("MARVODA_PROGRAM"), program));
        QFile uninstaller(root.filePath("QuorinMarvoda/uninstall.exe"));
        QVERIFY(uninstaller.open(QIODevice::WriteOnly));
        uninstaller.close();
        const QDir data(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/marvoda");
        // The real per-user folder is used, so an existing one is left untouched.
        if (data.exists()) QSKIP("this user's data folder already holds a marvoda folder; the test leaves it alone");
        QProcess p;
        p.start(program, {"--create-database"});
        QVERIFY(p.waitForFinished(60000));
        // The result is read before cleanup, and the folder removed before any assertion, so a
        // failing check does not leave a book behind.
        const bool made = QFile::exists(data.filePath("KLVData1.db"));
        QDir(data).removeRecursively();
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(made);
        QVERIFY(!QFile::exists(root.filePath("QuorinMarvoda/KLVData1.db")));
#else
        // bin beside share/<program> marks the copy as installed.
        QDir().mkpath(root.filePath("usr/bin"));
        QDir().mkpath(root.filePath("usr/share/marvoda"));
        const QString program = root.filePath("usr/bin/marvoda");
        QVERIFY(QFile::copy(qEnvironmentVariable("MARVODA_PROGRAM"), program));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Redirects the user's data folder into the temporary tree, so the book's landing place
        // can be checked.
        env.insert("XDG_DATA_HOME", root.filePath("xdg"));
        p.setProcessEnvironment(env);
        p.start(program, {"--create-database"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QFile::exists(root.filePath("xdg/marvoda/KLVData1.db")));
        QVERIFY(!QFile::exists(root.filePath("usr/bin/KLVData1.db")));
#endif
    }

    void loginDialogMessagesAndKeys()
    {
        // The built-in operator's password is "Pw".
        TestBook book("Pw");
        ScriptedPrompter p;
        TFdl1 dlg(book.db());
        QVERIFY(dlg.formShow());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        auto *names = dlg.findChild<QComboBox *>("ComboBox1");
        auto *pw = dlg.findChild<QLineEdit *>("Edit1");
        auto *ok = dlg.findChild<QPushButton *>("SpeedButton1");
        QCOMPARE(names->count(), 1);
        QCOMPARE(pw->echoMode(), QLineEdit::Password);
        // With the single name already chosen, focus starts in the password field.
        QCOMPARE(QApplication::focusWidget(), pw);   // the first name stands chosen

        // Differs from the real password only in case, so it is refused with an information
        // message and the dialog stays.
        typeInto(pw, "pw");
        ok->click();
        QCOMPARE(p.last(), QString("用户密码不正确！"));
        QCOMPARE(p.lastKind(), QString("info"));
        QVERIFY(dlg.isVisible());

        // Enter in the name list moves to the password; Enter there logs in.
        names->setFocus();
        // Return in the name list only moves focus; it does not log in.
        QTest::keyClick(names, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), pw);
        pw->clear();
        QTest::keyClicks(pw, "Pw");
        // Return in the password field logs in and accepts the dialog.
        QTest::keyClick(pw, Qt::Key_Return);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.operatorName(), QString("系统管理员"));
    }

    void loginHintShowsWhileTheBuiltInPasswordIsEmpty_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("hint");
        QTest::newRow("new book") << "" << true;
        QTest::newRow("password set") << "Pw" << false;
    }
    void loginHintShowsWhileTheBuiltInPasswordIsEmpty()
    {
        QFETCH(QString, password);
        QFETCH(bool, hint);
        TestBook book(password);
        TFdl1 dlg(book.db());
        QVERIFY(dlg.formShow());
        dlg.show();
        // Label1 shows only while the built-in operator's password is empty.
        QCOMPARE(dlg.findChild<QLabel *>("Label1")->isVisible(), hint);
    }

    // Every window of the program shows its own icon, none the toolkit's.
    void windowsCarryTheProgramsIcon()
    {
        ScriptedPrompter p;
        QTemporaryDir dir;
        // Starting is enough: on a file that is not a book it ends at once.
        QFile junk(QDir(dir.path()).filePath("KLVData1.db"));
        QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("not a book") > 0);
        junk.close();
        // A start that ends at once on a non-book still goes through the program's setup, which is
        // all this test needs from it.
        QCOMPARE(startup::run({"marvoda", "--data-dir", dir.path()}, {}), 1);
        TestBook book;
        TFmain1 main;
        QVERIFY(main.formCreate());
        main.show();
        main.openChild<SampleWindow>();
        TFdl1 login(book.db());
        // A plain QDialog that sets no icon of its own must still show the program's.
        QDialog owned(&main);
        const QImage own = pictures::programIcon().pixmap(32).toImage();
        QVERIFY(!own.isNull());
        // The main window, its MDI sub window, the login, and the owned dialog, compared pixel by
        // pixel at 32 px.
        const QList<QWidget *> windows = {&main, main.mdiArea()->subWindowList().constFirst(), &login, &owned};
        for (QWidget *w : windows)
            QVERIFY2(w->windowIcon().pixmap(32).toImage() == own, w->metaObject()->className());
    }

    void loginDialogCannotBeLeftButByItsButtons()
    {
        TestBook book;
        // With every operator deleted, the name list is empty.
        book.db().exec("DELETE FROM yhsz");
        ScriptedPrompter p;
        TFdl1 dlg(book.db());
        QVERIFY(dlg.formShow());
        dlg.show();
        QCOMPARE(dlg.findChild<QComboBox *>("ComboBox1")->count(), 0);
        dlg.findChild<QPushButton *>("SpeedButton1")->click();
        // OK with no name chosen asks for one and keeps the dialog open.
        QCOMPARE(p.last(), QString("请选择用户名称！"));
        // The dialog ignores its close box; only Escape, below, leaves it, and then as Rejected.
        dlg.close();   // the window manager's close box
        QVERIFY(dlg.isVisible());
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    void mainWindowFollowsTheOperatorsPermissions()
    {
        TestBook book;
        book.db().exec("UPDATE danwei SET mczc = ?", {"兴达建材"});
        // The operator gets a hashed empty password and just one permission row.
        book.db().insert("yhsz", {{"yhmc", "店员"}, {"yhmm", hashPassword("")}});
        book.db().insert("quanxian", {{"yh", "店员"}, {"qx", "零售开单"}});
        ScriptedPrompter p;
        TFmain1 main;
        QVERIFY(main.formCreate());
        // The title carries the company name set in danwei above.
        QCOMPARE(main.windowTitle(), QString("QuorinMarvoda建材行业版V2011　［使用单位：兴达建材］"));
        main.formShow("店员");
        // formShow writes the operator into both the status bar and the session.
        QCOMPARE(main.statusText(0), QString("操作员：店员"));
        QCOMPARE(session::current().stYhm1, QString("店员"));
        QCOMPARE(session::current().stkcjg, QString("不显价格"));
        // Only the permitted command is enabled; the loop below lists commands that stay enabled
        // without any permission.
        QVERIFY(main.command("零售")->isEnabled());
        QVERIFY(!main.command("销售单据")->isEnabled());
        QVERIFY(!main.command("商品资料")->isEnabled());
        for (const char *free : {"商品库存明细表", "商品进销存统计表", "备份数据库", "暂时离开系统", "金额大小写转换",
                                 "关于本软件", "退出"})
            QVERIFY2(main.command(QString::fromUtf8(free))->isEnabled(), free);

        // A disabled command's tool-bar button does nothing.
        int opened = 0;
        main.setCommandHandler("商品资料", [&] { ++opened; });
        main.setCommandHandler("零售", [&] { ++opened; });
        // The test expects SpeedButton3 to run nothing while its command is disabled, and
        // SpeedButton6 to run the permitted handler once.
        main.findChild<QToolButton *>("SpeedButton3")->click();
        QCOMPARE(opened, 0);
        main.findChild<QToolButton *>("SpeedButton6")->click();
        QCOMPARE(opened, 1);
    }

    void activateIfOpenBringsBackAMinimisedWindow()
    {
        TestBook book;
        TFmain1 main;
        main.show();
        auto *w = main.openChild<SampleWindow>();
        auto *sw = main.mdiArea()->subWindowList().constLast();
        QCOMPARE(sw->widget(), w);
        sw->showMinimized();
        QVERIFY(sw->isMinimized());
        // A second open returns the same widget, restores it from minimised and activates it,
        // without a second sub window.
        QCOMPARE(main.openChild<SampleWindow>(), w);
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        QVERIFY(!sw->isMinimized());
        QCOMPARE(main.mdiArea()->activeSubWindow(), sw);

        w->close();   // a window that closes frees itself and its frame
        // The frame goes away after the close, not during it, so QTRY waits for it.
        QTRY_COMPARE(main.mdiArea()->subWindowList().size(), 0);
        QVERIFY(!main.activateIfOpen(SampleWindow::staticMetaObject));
    }

    void navigationWindowAndItsCheckMark()
    {
        TestBook book;
        TFmain1 main;
        main.show();
        main.showNavigation();
        QVERIFY(main.command("显示业务导航图")->isChecked());
        int opened = 0;
        main.setCommandHandler("采购", [&] { ++opened; });
        main.formShow("系统管理员");
        // The clickable spot on the navigation window; clicking it runs the handler set for its
        // command.
        auto *spot = main.findChild<QLabel *>("cg");
        QVERIFY(spot);
        QTest::mouseClick(spot, Qt::LeftButton);
        QCOMPARE(opened, 1);
        // Chosen again while it is open: the same window, and the mark stays.
        main.command("显示业务导航图")->trigger();
        QVERIFY(main.command("显示业务导航图")->isChecked());
        QCOMPARE(main.findChildren<TFdaohang1 *>().size(), 1);
        main.mdiArea()->closeAllSubWindows();
        // Closing every sub window clears the mark once the window is gone, hence the QTRY.
        QTRY_VERIFY(!main.command("显示业务导航图")->isChecked());
        main.command("显示业务导航图")->trigger();
        QVERIFY(main.command("显示业务导航图")->isChecked());
        QCOMPARE(main.findChildren<TFdaohang1 *>().size(), 1);
    }

    // "操作说明" and "常见问题" open the installed documents in the desktop's viewer; a missing one
    // says every place it was looked for.
    void helpDocumentsOpenInTheViewerOrSayWhereTheyWereLookedFor()
    {
        TestBook book;
        ScriptedPrompter p;
        QTemporaryDir tmp;
        const QDir root(tmp.path());
        QDir().mkpath(root.filePath("usr/bin"));
        QDir().mkpath(root.filePath("usr/share/marvoda"));
        // The current folders are replaced for this test and restored at the end.
        const book_folders::Folders saved = book_folders::current();
        // Resolves folders as for a program in the fake usr/bin, with the data folder under xdg.
        book_folders::setCurrent(book_folders::resolve({root.filePath("usr/bin"), false, {}, root.filePath("xdg"), {}}));
        // Only the manual exists, and only in the share folder.
        QFile manual(root.filePath("usr/share/marvoda/Marvoda操作说明书.pdf"));
        QVERIFY(manual.open(QIODevice::WriteOnly));
        manual.close();
        ViewerStandIn viewer;
        QDesktopServices::setUrlHandler("file", &viewer, "open");
        TFmain1 main;
        main.command("操作说明")->trigger();
        // The handler receives the manual's file URL and nothing is shown to the operator.
        QCOMPARE(viewer.opened, QList<QUrl>{QUrl::fromLocalFile(manual.fileName())});
        QVERIFY(p.messages().isEmpty());
        main.command("常见问题")->trigger();
        // The missing document opens nothing and instead warns, listing the bin folder, then the
        // share folder, in native separators.
        QCOMPARE(viewer.opened.size(), 1);
        QCOMPARE(p.lastKind(), QString("warn"));
        QCOMPARE(p.last(), "找不到说明文件Marvoda功能问答.txt！已查找：\n" +
                               QDir::toNativeSeparators(root.filePath("usr/bin/Marvoda功能问答.txt") + "\n" +
                                                        root.filePath("usr/share/marvoda/Marvoda功能问答.txt")));
        QDesktopServices::unsetUrlHandler("file");
        book_folders::setCurrent(saved);
    }

    void quittingAsksAndCanBeCancelled()
    {
        TestBook book;
        ScriptedPrompter p;
        TFmain1 main;
        main.show();
        int backups = 0;
        main.setBackupHandler([&] { ++backups; });
        // The answer is queued before close(), which asks synchronously.
        p.answer(false);   // "确定要退出本系统吗？" → Cancel
        main.close();
        QVERIFY(main.isVisible());
        QCOMPARE(p.texts(), QStringList{"确定要退出本系统吗？"});
        // Not let go while the operator decided: on the shop's server the connection holds the
        // open entry windows' sessions, which another counter would otherwise take as ended.
        QVERIFY(book.db().isOpen());

        p.clear();
        p.answer(true);   // quit
        // Answers are taken in order: yes to quitting, then yes to backing up.
        p.answer(true);   // back up first
        main.close();
        QVERIFY(!main.isVisible());
        QCOMPARE(p.texts(), (QStringList{"确定要退出本系统吗？", "退出时需要备份数据吗？"}));
        QCOMPARE(backups, 1);
        // The backup handler runs once, and the book is closed by the time quitting finishes.
        QVERIFY(!book.db().isOpen());   // the backup copied a closed book
    }
};

MARVODA_TEST(TestStartup)
#include "tst_startup.moc"
