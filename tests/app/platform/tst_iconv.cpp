// The conversions FreeXL and libmdb ask iconv for, with the answers glibc gives: the Windows
// program's own iconv must give the same.
#include "test_main.h"

#include <QByteArray>
#include <QTest>

#include <cerrno>
#include <iconv.h>

namespace {

// Holds what one iconv call produced: the output bytes, iconv's return value, the errno it failed
// with (or -1 when iconv_open refused the pair), and how many input bytes it left unconsumed.
struct Converted {
    QByteArray out;
    size_t rc = 0;
    int error = 0;
    size_t inLeft = 0;
};

// Makes exactly one iconv call into a buffer of room bytes, so a full buffer, a cut character or a
// bad sequence shows up as a stop rather than being retried. For example, with room 4, CP936 C9 CC
// C6 B7 gives 商 as three UTF-8 bytes; 品 needs three more but only one is free, so the call stops
// with E2BIG and 2 input bytes left.
Converted convert(const char *to, const char *from, const QByteArray &in, size_t room = 256)
{
    Converted c;
    iconv_t cd = iconv_open(to, from);
    // The value -1 can't be mistaken for an errno, which is always positive, so callers can tell
    // that iconv_open failed; rc stays 0.
    if (cd == (iconv_t)-1) {
        c.error = -1;
        return c;
    }
    QByteArray buf(qsizetype(room), '\0');
    // POSIX iconv takes char ** for its input, so the const has to be cast away; iconv only
    // advances this pointer.
    char *inPtr = const_cast<char *>(in.constData());
    size_t inLeft = size_t(in.size());
    char *outPtr = buf.data();
    size_t outLeft = room;
    // Clearing errno first means a stale value can't pass as this call's reason.
    errno = 0;
    c.rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    c.error = c.rc == size_t(-1) ? errno : 0;
    c.inLeft = inLeft;
    // Only room minus outLeft bytes were written, so the unused zero tail of the buffer is
    // dropped.
    c.out = buf.left(qsizetype(room - outLeft));
    iconv_close(cd);
    return c;
}

// The bytes are QString's UTF-16 code units in host order, which is UTF-16LE on a little-endian
// machine; size counts code units, so U+20000 (a surrogate pair) gives 4 bytes.
QByteArray utf16le(const QString &s) { return QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * 2); }

} // namespace

class TestIconv : public QObject {
    Q_OBJECT
private slots:
    void convertsWholeCharacters_data()
    {
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        const QByteArray zh = QStringLiteral("商品编码").toUtf8();
        QTest::newRow("CP936 sheet text") << QByteArray("UTF-8") << QByteArray("CP936") << QByteArray("\xC9\xCC\xC6\xB7\xB1\xE0\xC2\xEB") << zh;
        QTest::newRow("Access code page 936") << QByteArray("UTF-8") << QByteArray("WINDOWS-936") << QByteArray("\xC9\xCC\xC6\xB7\xB1\xE0\xC2\xEB") << zh;
        QTest::newRow("back to CP936") << QByteArray("CP936") << QByteArray("UTF-8") << zh << QByteArray("\xC9\xCC\xC6\xB7\xB1\xE0\xC2\xEB");
        // Every character here is in the BMP, so UCS-2 and UTF-16 agree; Ø becomes two UTF-8
        // bytes.
        QTest::newRow("Access 2000 text") << QByteArray("UTF-8") << QByteArray("UCS-2LE") << utf16le(QStringLiteral("钢管 Ø20")) << QStringLiteral("钢管 Ø20").toUtf8();
        QTest::newRow("to Access 2000") << QByteArray("UCS-2LE") << QByteArray("UTF-8") << QStringLiteral("钢管").toUtf8() << utf16le(QStringLiteral("钢管"));
        QTest::newRow("UTF-16 pair") << QByteArray("UTF-8") << QByteArray("UTF-16LE") << utf16le(QStringLiteral("\U00020000")) << QByteArray("\xF0\xA0\x80\x80");
        QTest::newRow("CP1252") << QByteArray("UTF-8") << QByteArray("CP1252") << QByteArray("caf\xE9 \x80") << QStringLiteral("café €").toUtf8();
        QTest::newRow("GB18030") << QByteArray("UTF-8") << QByteArray("GB18030") << QByteArray("\x81\x30\x81\x30") << QByteArray("\xC2\x80");
        QTest::newRow("ASCII") << QByteArray("UTF-8") << QByteArray("ASCII") << QByteArray("Sheet1") << QByteArray("Sheet1");
    }
    void convertsWholeCharacters()
    {
        QFETCH(QByteArray, to);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        // The default room of 256 holds every row's output, so none of these rows should stop
        // early.
        const Converted c = convert(to.constData(), from.constData(), in);
#ifdef Q_OS_WIN
        if (c.error == -1 && from == "GB18030") QSKIP("Wine has no code page 54936 (Windows 10 and 11 have)");
#endif
        QCOMPARE(c.error, 0);
        QCOMPARE(c.out, out);
        // Nothing left over shows the whole input was consumed, not just what fitted.
        QCOMPARE(c.inLeft, size_t(0));
    }

    // What the libraries rely on when a conversion stops: the reason, and the input left at the
    // first character not converted.
    void stopsAtTheFirstCharacterItCannotConvert_data()
    {
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("inLeft");
        QTest::addColumn<QByteArray>("out");
        // Room 4 is one byte short of 商品 in UTF-8, so only 商 is written and 品's two CP936 bytes
        // remain.
        QTest::newRow("output full") << QByteArray("UTF-8") << QByteArray("CP936") << QByteArray("\xC9\xCC\xC6\xB7") << 4 << E2BIG << 2 << QStringLiteral("商").toUtf8();
        // C9 is a lead byte with no trail after it, so the input ends inside a character: EINVAL,
        // with that one byte left.
        QTest::newRow("ends inside a character") << QByteArray("UTF-8") << QByteArray("CP936") << QByteArray("a\xC9") << 16 << EINVAL << 1 << QByteArray("a");
        // "a\0" is one UCS-2 unit; the lone 'b' is half a unit.
        QTest::newRow("odd UCS-2 byte") << QByteArray("UTF-8") << QByteArray("UCS-2LE") << QByteArray("a\0b", 3) << 16 << EINVAL << 1 << QByteArray("a");
        // FF never occurs in UTF-8, so the stop is EILSEQ with FF and 'b' left; 'a' is already out
        // as "a\0".
        QTest::newRow("not valid UTF-8") << QByteArray("UCS-2LE") << QByteArray("UTF-8") << QByteArray("a\xFF" "b") << 16 << EILSEQ << 2 << QByteArray("a\0", 2);
        // 00 DC is a low surrogate with no high one before it, so nothing converts.
        QTest::newRow("lone low surrogate") << QByteArray("UTF-8") << QByteArray("UTF-16LE") << QByteArray("\x00\xDC", 2) << 16 << EILSEQ << 2 << QByteArray();
        // The euro sign is swapped for a four-byte UTF-8 sequence that CP936 cannot encode, so all
        // four bytes stay unconsumed after 'a'.
        QTest::newRow("not in the target") << QByteArray("CP936") << QByteArray("UTF-8") << QStringLiteral("a€").toUtf8().replace("\xE2\x82\xAC", "\xF0\x9F\x98\x80") << 16 << EILSEQ << 4 << QByteArray("a");
    }
    void stopsAtTheFirstCharacterItCannotConvert()
    {
        QFETCH(QByteArray, to);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, in);
        QFETCH(int, room);
        QFETCH(int, error);
        QFETCH(int, inLeft);
        QFETCH(QByteArray, out);
        const Converted c = convert(to.constData(), from.constData(), in, size_t(room));
        QCOMPARE(c.rc, size_t(-1));
        QCOMPARE(c.error, error);
        QCOMPARE(c.inLeft, size_t(inLeft));
        QCOMPARE(c.out, out);
    }

    void unknownEncodingIsRefused()
    {
        errno = 0;
        // POSIX has iconv_open return (iconv_t)-1 and set EINVAL for a pair it does not support.
        QCOMPARE(iconv_open("UTF-8", "NO-SUCH-CODE"), (iconv_t)-1);
        QCOMPARE(errno, EINVAL);
    }
};

MARVODA_TEST(TestIconv)
#include "tst_iconv.moc"
