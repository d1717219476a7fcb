#include "app/platform/byte_lock.h"
#include "app/platform/child_process.h"
#include "app/platform/files.h"
#include "app/platform/text_encoding.h"
#include "test_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Child tasks of this test binary.
const int echoTask = child_process::registerTask("echo", [](const QStringList &args, const child_process::Send &send) {
    // Bytes that a text-mode channel would change, then the arguments as they arrived.
    return send(QByteArray("\r\n\n\0\xff|", 6) + args.join(u'|').toUtf8()) ? 0 : 1;
});
const int failTask = child_process::registerTask("fail", [](const QStringList &args, const child_process::Send &send) {
    send("partial");
    if (args.value(0) == "crash") std::abort();
    if (args.value(0) == "hang") QThread::sleep(60);
    if (args.value(0) == "flood")
        for (int i = 0; i < 1000; ++i) send(QByteArray(1 << 16, 'x'));
    return 3;
});
// Takes a byte of the lock file, says so, and waits to be ended.
const int holdTask = child_process::registerTask("hold", [](const QStringList &args, const child_process::Send &send) {
    const int fd = byte_lock::open(args.value(0), nullptr);
    if (fd < 0 || byte_lock::take(fd, args.value(1).toLongLong(), nullptr) != byte_lock::Result::Yes) return 1;
    send("held");
    std::fflush(stdout);
    QThread::sleep(60);
    return 0;
});

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void childAnswersInBytesAsSent()
    {
        Q_UNUSED(echoTask);
        const auto got = child_process::run("echo", {"C:\\账套\\商品 1.xls", "Sheet1"}, {});
        QVERIFY(got);
        QCOMPARE(*got, QByteArray("\r\n\n\0\xff|", 6) + QStringLiteral("C:\\账套\\商品 1.xls|Sheet1").toUtf8());
    }

    void childThatFailsGivesNoAnswer_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("exit code") << "exit";
        QTest::newRow("crash") << "crash";
        QTest::newRow("past its time") << "hang";
        QTest::newRow("answer past its limit") << "flood";
    }
    void childThatFailsGivesNoAnswer()
    {
        Q_UNUSED(failTask);
        QFETCH(QString, how);
        child_process::Limits limits;
        limits.timeMs = 1500;
        limits.outputBytes = 1 << 20;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!child_process::run("fail", {how}, limits));
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!child_process::run("no such task", {}, limits));
    }

    // A session's byte is its entry window's: refused to every other handle, in this process or
    // another, and free again once the handle closes or its process dies.
    void byteLockIsTheHandlesUntilItGoes()
    {
        Q_UNUSED(holdTask);
        QTemporaryDir dir;
        const QString path = dir.filePath("账套-lrhh");
        QString why;
        const int a = byte_lock::open(path, &why);
        QVERIFY2(a >= 0, qPrintable(why));
        const int b = byte_lock::open(path, &why);
        const int asker = byte_lock::open(path, &why);
        QVERIFY(b >= 0 && asker >= 0);
        QCOMPARE(byte_lock::take(a, 7, &why), byte_lock::Result::Yes);
        QCOMPARE(byte_lock::take(b, 7, &why), byte_lock::Result::No);
        QCOMPARE(byte_lock::take(b, 8, &why), byte_lock::Result::Yes);
        QCOMPARE(byte_lock::heldElsewhere(asker, 7, &why), byte_lock::Result::Yes);
        QCOMPARE(byte_lock::heldElsewhere(asker, 9, &why), byte_lock::Result::No);
        // Asking leaves the byte free for the next one.
        QCOMPARE(byte_lock::take(b, 9, &why), byte_lock::Result::Yes);
        byte_lock::close(a);
        QCOMPARE(byte_lock::heldElsewhere(asker, 7, &why), byte_lock::Result::No);
        QCOMPARE(byte_lock::take(b, 7, &why), byte_lock::Result::Yes);
        byte_lock::close(b);

        // Another process: holds the byte while it runs, gives it back when it is ended.
        child_process::Limits limits;
        limits.timeMs = 4000;
        auto child = std::async(std::launch::async, [&] { return child_process::run("hold", {path, "42"}, limits); });
        QTRY_COMPARE_WITH_TIMEOUT(byte_lock::heldElsewhere(asker, 42, &why), byte_lock::Result::Yes, 3500);
        QCOMPARE(byte_lock::take(asker, 42, &why), byte_lock::Result::No);
        QVERIFY(!child.get());   // ended at its time
        QTRY_COMPARE_WITH_TIMEOUT(byte_lock::heldElsewhere(asker, 42, &why), byte_lock::Result::No, 5000);
        byte_lock::close(asker);
    }

    void chineseTextOfOtherPrograms_data()
    {
        QTest::addColumn<bool>("gb18030");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");   // empty: not valid
        QTest::newRow("GBK") << false << QByteArray("\xD6\xD0\xCE\xC4 abc") << QStringLiteral("中文 abc");
        QTest::newRow("GBK beyond GB2312") << false << QByteArray("\x81\x40\xFD\x9C") << QStringLiteral("丂\uF92C");
        QTest::newRow("GBK euro sign") << false << QByteArray("\x80") << QStringLiteral("€");
        QTest::newRow("GBK lead byte at the end") << false << QByteArray("\xD6\xD0\xCE") << QString();
        QTest::newRow("GBK bad trail byte") << false << QByteArray("\xD6\x20") << QString();
        QTest::newRow("GB18030 four bytes") << true << QByteArray("\x81\x30\x81\x30\xD6\xD0") << QStringLiteral("\u0080中");
        QTest::newRow("GB18030 beyond the BMP") << true << QByteArray("\x95\x32\x82\x36") << QStringLiteral("\U00020000");
    }
    void chineseTextOfOtherPrograms()
    {
        QFETCH(bool, gb18030);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
#ifdef Q_OS_WIN
        if (gb18030 && !IsValidCodePage(54936)) QSKIP("Wine has no code page 54936 (Windows 10 and 11 have)");
#endif
        const auto got = text_encoding::decode(gb18030 ? text_encoding::Encoding::Gb18030 : text_encoding::Encoding::Gbk, bytes);
        if (text.isEmpty()) QVERIFY2(!got, qPrintable(got.value_or(QString())));
        else QCOMPARE(got.value_or(QStringLiteral("(not valid)")), text);
    }

    // Restore and compaction put a file in the book's place: over an existing one, in folders
    // named in Chinese, while a second name keeps the old bytes.
    void bookFilesReplaceCopyAndLink()
    {
        QTemporaryDir tmp;
        const QDir dir(tmp.path() + "/数据备份库");
        QVERIFY(QDir().mkpath(dir.path()));
        const QString book = dir.filePath("KLVData1.db"), fresh = dir.filePath("新账套.db"), kept = dir.filePath("旧账套.db");
        write(book, "old");
        write(fresh, "new");
        QString why;
        const bool linked = files::link(book, kept);
        if (!linked) QVERIFY2(files::copy(book, kept, &why), qPrintable(why));
        QVERIFY2(files::replace(fresh, book, &why), qPrintable(why));
        QVERIFY(!QFile::exists(fresh));
        QCOMPARE(readAll(book), QByteArray("new"));
        QCOMPARE(readAll(kept), QByteArray("old"));
        QVERIFY2(files::sync(book, &why), qPrintable(why));
        QVERIFY(files::syncFolderOf(book));
        QVERIFY2(files::copy(book, kept, &why), qPrintable(why));
        QCOMPARE(readAll(kept), QByteArray("new"));
        QVERIFY(!files::copy(dir.filePath("没有.db"), kept, &why));
        QVERIFY2(why.contains("没有.db"), qPrintable(why));

        // A C library opens the file by the name it is given.
        std::FILE *f = std::fopen(files::nameForCLibrary(book).constData(), "rb");
        QVERIFY(f);
        char buf[4] = {};
        QCOMPARE(std::fread(buf, 1, 3, f), size_t(3));
        std::fclose(f);
        QCOMPARE(QByteArray(buf), QByteArray("new"));
    }

    // Connections to the shop's server are opened on threads of their own, and opening one
    // matches a pattern: a thread that matched one must end without bringing the program down.
    void workerThreadsThatMatchedPatternsEndCleanly()
    {
        for (int round = 0; round < 40; ++round) {
            std::vector<std::thread> workers;
            for (int i = 0; i < 4; ++i)
                workers.emplace_back([i] {
                    static const QRegularExpression placeholder(QStringLiteral("\\?|:(\\w+)"));
                    for (int n = 0; n < 50; ++n)
                        placeholder.match(QStringLiteral("UPDATE sp SET kcsl = ? WHERE id = :id%1").arg(i + n)).hasMatch();
                });
            for (std::thread &t : workers) t.join();
        }
        QVERIFY(true);   // reached: no thread's end crashed
    }
};

MARVODA_TEST(TestPlatform)
#include "tst_platform.moc"
