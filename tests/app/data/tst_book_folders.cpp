/*
 * Checks how book_folders::resolve turns facts about the running program into a Folders value
 * whose data folder holds the book file, the backups and the exports. The facts are the program's
 * folder, whether that folder is writable, a --data-dir value, the data-home setting, the home
 * folder and, optionally, whether an installer placed the program. Each test builds a folder tree
 * in a QTemporaryDir, calls resolve, and compares the paths it gets back. The last two tests check
 * that templates and help documents are looked for beside the program before the shared folder.
 */
#include "app/book_folders.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using book_folders::Facts;
using book_folders::Folders;

namespace {

// Creates an empty file so that its mere presence can steer resolve or findDocument.
void touch(const QString &path)
{
    // QFile::open does not create missing parent folders, so they are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

class TestBookFolders : public QObject {
    Q_OBJECT
private slots:
    // Paths are relative to a scratch folder; "prefix/bin" beside "prefix/share/marvoda" is an
    // installed program, any other folder a copied one.
    void dataFolder_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("holdsBook");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("copied, writable") << "copy" << true << false << "" << "xdg" << "copy";
        QTest::newRow("copied with its book, read-only") << "copy" << false << true << "" << "xdg" << "copy";
        QTest::newRow("copied, read-only, no book") << "copy" << false << false << "" << "xdg" << "xdg/marvoda";
        QTest::newRow("installed, read-only") << "prefix/bin" << false << false << "" << "xdg" << "xdg/marvoda";
        // A writable folder is not enough for an installed program: its book still goes to the
        // data home.
        QTest::newRow("installed, run by root") << "prefix/bin" << true << false << "" << "xdg" << "xdg/marvoda";
        // A book already sitting beside an installed program keeps the data folder there.
        QTest::newRow("installed with a book beside it") << "prefix/bin" << false << true << "" << "xdg" << "prefix/bin";
        QTest::newRow("no XDG_DATA_HOME") << "prefix/bin" << false << false << "" << "" << "home/.local/share/marvoda";
        // A data home of "rel" is passed on as the relative path "rel/share", which resolve passes
        // over for home/.local/share/marvoda.
        QTest::newRow("relative XDG_DATA_HOME is ignored") << "prefix/bin" << false << false << "" << "rel" << "home/.local/share/marvoda";
        // The option reaches resolve as root/mine/../mine2 and comes back cleaned to root/mine2,
        // even though a book lies beside the program.
        QTest::newRow("--data-dir wins over a book beside") << "copy" << true << true << "mine/../mine2" << "xdg" << "mine2";
        QTest::newRow("--data-dir wins for installed") << "prefix/bin" << false << false << "mine" << "xdg" << "mine";
    }
    void dataFolder()
    {
        QFETCH(QString, program);
        QFETCH(bool, writable);
        QFETCH(bool, holdsBook);
        QFETCH(QString, option);
        QFETCH(QString, dataHome);
        QFETCH(QString, expected);
        QTemporaryDir tmp;
        const QDir root(tmp.path());
        // Each row gets a prefix/share/marvoda folder. This makes "prefix/bin" an installed
        // program, while "copy" has no such sibling beside it.
        QDir().mkpath(root.filePath(program));
        QDir().mkpath(root.filePath("prefix/share/marvoda"));
        if (holdsBook) touch(root.filePath(program + "/KLVData1.db"));
        // Facts fields in order: program folder, writable, --data-dir (absolute under root, or
        // null when the row gives none), data home, home.
        Facts f{root.filePath(program), writable, option.isEmpty() ? QString() : root.filePath(option),
                dataHome == "rel" ? QStringLiteral("rel/share") : dataHome.isEmpty() ? QString() : root.filePath(dataHome),
                root.filePath("home")};
        const Folders got = book_folders::resolve(f);
        // For the row "no XDG_DATA_HOME" this is root/home/.local/share/marvoda. The book, backup
        // and export paths are that folder plus a fixed name.
        const QString data = QDir::cleanPath(root.filePath(expected));
        QCOMPARE(got.data, data);
        QCOMPARE(got.bookFile(), data + "/KLVData1.db");
        QCOMPARE(got.backups(), data + "/数据备份库");
        QCOMPARE(got.exports(), data + "/导出");
    }

    // The Windows installer's folder (Program Files) is writable for an administrator, and under
    // Wine: the book goes to the user's local data folder all the same.
    void programFolderOfTheInstallerHoldsNoNewBook()
    {
        QTemporaryDir tmp;
        const QDir root(tmp.path());
        QDir().mkpath(root.filePath("Program Files/QuorinMarvoda"));
        // The sixth field marks an installer's placement; with it set, a writable program folder
        // still yields AppData/Local/marvoda.
        Facts f{root.filePath("Program Files/QuorinMarvoda"), true, {}, root.filePath("AppData/Local"), root.filePath("home"), true};
        QCOMPARE(book_folders::resolve(f).data, root.filePath("AppData/Local/marvoda"));
        // The same facts without the installer flag fall back to the writable program folder, as
        // in the "copied, writable" row.
        f.installedByInstaller = false;
        QCOMPARE(book_folders::resolve(f).data, root.filePath("Program Files/QuorinMarvoda"));
    }

    void templatesAndHelpDocumentsOfAnInstalledProgram()
    {
        QTemporaryDir tmp;
        const QDir root(tmp.path());
        QDir().mkpath(root.filePath("prefix/bin"));
        QDir().mkpath(root.filePath("prefix/share/marvoda/数据导入模版"));
        const Folders f = book_folders::resolve({root.filePath("prefix/bin"), false, {}, root.filePath("xdg"), {}});
        const QString shared = root.filePath("prefix/share/marvoda");
        QCOMPARE(f.templates(), shared + "/数据导入模版");
        const QString manual = book_folders::ManualFile;
        // The program folder is listed first, then the shared folder.
        QCOMPARE(f.documentPlaces(manual), (QStringList{root.filePath("prefix/bin/") + manual, shared + "/" + manual}));
        // No document exists yet, so the lookup returns an empty string.
        QVERIFY(f.findDocument(manual).isEmpty());
        const QString message = f.missingDocumentMessage(manual);
        // The operator reads the places in the system's own spelling.
        QVERIFY2(message.startsWith("找不到说明文件Marvoda操作说明书.pdf！") &&
                     message.contains(QDir::toNativeSeparators(shared + "/" + manual)) &&
                     message.contains(QDir::toNativeSeparators(root.filePath("prefix/bin/") + manual)),
                 qUtf8Printable(message));

        touch(shared + "/" + manual);
        QCOMPARE(f.findDocument(manual), shared + "/" + manual);
        // A copy beside the program (a folder the shop copied as it was) is preferred.
        touch(root.filePath("prefix/bin/") + manual);
        // Once both copies exist, the one beside the program is returned.
        QCOMPARE(f.findDocument(manual), root.filePath("prefix/bin/") + manual);
        QDir().mkpath(root.filePath("prefix/bin/数据导入模版"));
        // A templates folder beside the program likewise wins over the shared one once it exists.
        QCOMPARE(f.templates(), root.filePath("prefix/bin/数据导入模版"));
    }

    void copiedProgramKeepsEverythingBesideItself()
    {
        QTemporaryDir tmp;
        // With no share folder next to it, the program counts as copied, so resolve leaves shared
        // empty.
        const Folders f = book_folders::resolve({tmp.path(), true, {}, {}, {}});
        QVERIFY(f.shared.isEmpty());
        QCOMPARE(f.templates(), tmp.path() + "/数据导入模版");
        QCOMPARE(f.documentPlaces(book_folders::QuestionsFile), QStringList{tmp.path() + "/Marvoda功能问答.txt"});
    }
};

MARVODA_TEST(TestBookFolders)
#include "tst_book_folders.moc"
