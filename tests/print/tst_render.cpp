/*
 * Checks printed reports end to end. The layout fonts must resolve to the expected Chinese
 * families. Laid-out pages written as PDF must read back with the expected title, captions,
 * values, page size and page count. A write to an unwritable path must report an error, and text
 * too wide for its cell must be painted only inside that cell. The PDF checks run the external
 * pdftotext and pdfinfo tools and skip when those are absent; the clipping check paints a page
 * into an image and looks for dark pixels.
 */
#include "print/pagination.h"
#include "print/print_layouts.h"
#include "app/ui/chinese_fonts.h"
#include "print/ui/page_renderer.h"
#include "print/ui/print_fonts.h"
#include "print_test_helpers.h"
#include "test_main.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs pdftotext in layout mode with output sent to standard output. Returns an empty string if it
// has not finished within 20 s, so the caller's contains checks fail instead of hanging.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Same pattern for pdfinfo; callers search its output for the "Page size:" and "Pages:" lines.
QString pdfInfo(const QString &path)
{
    QProcess p;
    p.start("pdfinfo", {path});
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Visits every pixel of r, whose right and bottom edges are inclusive in QRect, and stops at the
// first one with a gray level under 160. Paler antialiasing fringes do not count as ink. r is
// expected to lie inside img.
bool inkIn(const QImage &img, QRect r)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 160) return true;
    return false;
}

} // namespace

class TestPrintRender : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test function, so every later printQFont call can find the installed
    // fonts.
    void initTestCase() { installChineseFonts(); }

    void layoutFontsResolveToChineseFonts()
    {
        // The small image only serves as the paint device handed to printQFont.
        QImage img(10, 10, QImage::Format_RGB32);
#ifdef Q_OS_WIN
        // Windows has the layouts' own fonts.
        const QString song = u"SimSun"_qs, hei = u"SimHei"_qs;
        if (!QFontDatabase::hasFamily(song) || !QFontDatabase::hasFamily(hei))
            QSKIP("no SimSun or SimHei on this system (Wine has neither; Windows 10 and 11 have both)");
#else
        // Other systems expect the Noto CJK SC serif and sans families.
        const QString song = u"Noto Serif CJK SC"_qs, hei = u"Noto Sans CJK SC"_qs;
#endif
        // QFontInfo reports the family actually matched, so a silent fallback to another font
        // fails the compare.
        QCOMPARE(QFontInfo(printQFont(PrintFont::text(), 4, img)).family(), song);
        QCOMPARE(QFontInfo(printQFont(PrintFont::title(), 4, img)).family(), hei);
    }

    void pdfReadsBackTitleCaptionsAndValues_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("pageSize");
        // Each row gives a layout name, strings that must appear in the extracted text, and the
        // page size in points as pdfinfo prints it; for example, 595 x 842 is A4 portrait and 842
        // x 595 is A4 landscape.
        QTest::newRow("goods list") << "TFdysp1"
                                    << QStringList{"宏达建材商品资料表", "类别", "商品名称", "零售单价", "镀锌钢管", "（1"}
                                    << "595 x 842";
        QTest::newRow("sales document") << "TFdyxsd2"
                                        << QStringList{"宏达建材商品资料表", "客户:王师傅", "日期:", "数  量", "金  额", "合计:(大写)贰元",
                                                       "镀锌钢管DN15", "单号:XS20240305001", "经办:张三"}
                                        << "683 x 264";
        QTest::newRow("goods statistics") << "TFdykctj1"
                                          << QStringList{"宏达建材商品资料表", "结存金额", "总　　计"}
                                          << "842 x 595";
    }
    void pdfReadsBackTitleCaptionsAndValues()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext is not installed");
        QFETCH(QString, layout);
        QFETCH(QStringList, expected);
        QFETCH(QString, pageSize);
        // The same data feeds all three layouts; each row's expected list names only what that
        // layout prints.
        ReportData d;
        d.title = QStringLiteral("宏达建材商品资料表");
        d.rows.append({{"lb", QStringLiteral("管材")}, {"ppgg", QStringLiteral("镀锌钢管 DN15")}, {"dw", QStringLiteral("根")}});
        d.text("kh", QStringLiteral("王师傅")).text("dh", "XS20240305001").text("dx", QStringLiteral("(大写)贰元")).text("jsr", QStringLiteral("张三"));
        QTemporaryDir dir;
        const QString path = dir.filePath("out.pdf");
        QString error;
        QVERIFY2(PageRenderer::writePdf(path, paginate(PrintLayouts::get(layout), d), &error), qPrintable(error));
        // pdftotext lays spaces out by position, so compare without them.
        const QRegularExpression spaces(QStringLiteral("[ \u3000]"));
        const QString text = pdfText(path);
        const QString packed = QString(text).remove(spaces);
        for (const auto &e : expected)
            QVERIFY2(packed.contains(QString(e).remove(spaces)), qPrintable(e + " missing in:\n" + text));
        if (!QStandardPaths::findExecutable("pdfinfo").isEmpty())
            QVERIFY2(pdfInfo(path).contains("Page size:       " + pageSize), qPrintable(pdfInfo(path)));
    }

    void pdfHasOnePagePerLaidOutPage()
    {
        if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) QSKIP("pdfinfo is not installed");
        ReportData d;
        // 100 one-field rows force the layout onto several pages; the next assertion guards that
        // premise.
        for (int i = 0; i < 100; ++i) d.rows.append({{"mc", QString::number(i)}});
        const PrintedReport r = paginate(PrintLayouts::get("TFdyghs1"), d);
        QVERIFY(r.pages.size() >= 3);
        QTemporaryDir dir;
        QVERIFY(PageRenderer::writePdf(dir.filePath("p.pdf"), r));
        // The trailing newline keeps a count such as 3 from matching 30.
        QVERIFY(pdfInfo(dir.filePath("p.pdf")).contains(QStringLiteral("Pages:           %1\n").arg(r.pages.size())));
    }

    void unwritablePdfIsReported()
    {
        QString error;
        // Empty report data still paginates. The directory does not exist, so the write must fail
        // and must fill the error text.
        QVERIFY(!PageRenderer::writePdf("/nonexistent-dir/x.pdf", paginate(PrintLayouts::get("TFdysp1"), {}), &error));
        QVERIFY(!error.isEmpty());
    }

    // A name longer than its cell is cut at the cell's rule, leaving the next cell clean.
    void longTextIsClippedToItsCell()
    {
        const PrintLayout &l = PrintLayouts::get("TFdyghs1");
        ReportData d;
        d.rows.append({{"mc", QString(60, QChar(0x94A2))}});   // 60 × 钢, far wider than 55 mm
        const PrintedReport r = paginate(l, d);
        const double s = 6;   // px per mm
        // Page size in mm times 6 gives the image size; for example, 210 mm becomes 1260 px.
        QImage img(int(r.page.pageWidthMm() * s), int(r.page.pageHeightMm() * s), QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            // The painter lives in its own scope so painting has ended before pixels are read.
            PageRenderer::paint(p, r.pages[0], s);
        }
        const PageText *name = findText(r.pages[0], QString(60, QChar(0x94A2)));
        QVERIFY(name);
        const QRectF cell = name->rect;
        // Shrinking the band by 3 px (half a mm) at top and bottom keeps the cell's horizontal
        // rules out of the sampled area.
        const int top = int(cell.top() * s) + 3, bottom = int(cell.bottom() * s) - 3;
        QVERIFY(inkIn(img, QRect(QPoint(int(cell.left() * s), top), QPoint(int(cell.right() * s), bottom))));
        // The next column, between its rules, holds no ink.
        const double nextLeft = l.page.leftMm + l.columnLeftMm(1), nextRight = l.page.leftMm + l.columnLeftMm(2);
        QVERIFY(!inkIn(img, QRect(QPoint(int(nextLeft * s) + 3, top), QPoint(int(nextRight * s) - 3, bottom))));
    }
};

MARVODA_TEST(TestPrintRender)
#include "tst_render.moc"
