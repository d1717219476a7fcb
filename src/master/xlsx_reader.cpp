// Office Open XML workbooks (.xlsx): a zip of XML parts, read with libzip; the small parts
// through QXmlStreamReader, the sheet and its shared strings by a direct scan.
// (Not QuaZip: it exports minizip's own function names, which then take the place of the
// minizip that libxlsxwriter's grid export calls, and the export crashes.)
#include "master/workbook_reader.h"

#include "master/sheet_scanner.h"

#include <zip.h>

#include <QDate>
#include <QDir>
#include <QHash>
#include <QIODevice>
#include <QStringDecoder>
#include <QTime>
#include <QXmlStreamReader>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace workbook {

namespace {

// Namespace of the r:id attribute on a sheet element; locate uses it to read the relationship id
// that links the sheet to its part.
const QLatin1StringView RelationshipsNs("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// The detail goes in the parentheses and the workbook path follows the colon, so every
// damaged-content error names both the file and the part or item at fault.
QString damaged(const QString &path, const QString &detail)
{
    return QStringLiteral("工作簿内容损坏（%1）：").arg(detail) + path;
}

// One part of the zip, streamed to the XML reader as it is inflated.
class ZipPart : public QIODevice {
public:
    // Takes ownership of the libzip file handle and opens itself read-only at once, so a
    // QXmlStreamReader can read from it as soon as it is made; the destructor closes the device
    // first and then the handle.
    explicit ZipPart(zip_file_t *f) : f_(f) { open(QIODevice::ReadOnly); }
    ~ZipPart() override
    {
        close();
        zip_fclose(f_);
    }
    // Inflated data can only be read forward, so the device reports itself as sequential and never
    // offers seeking or a size.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // A negative result from zip_fread means a read or inflate error and becomes -1, which
        // QIODevice treats as an error; 0 means the part has ended.
        const zip_int64_t n = zip_fread(f_, data, zip_uint64_t(maxSize));
        return n < 0 ? -1 : qint64(n);
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    zip_file_t *f_;
};

// Owns the zip handle and at most one open part, so opening a new part closes the one before it; a
// reader on the old device must be finished before the next open.
class Archive {
public:
    explicit Archive(const QString &path) : path_(path)
    {
        int err = 0;
        // libzip takes UTF-8 names on every system (not Windows' code page).
        zip_ = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &err);
        // A missing file, or one that libzip cannot read as a zip, ends the import here with the
        // path in the message.
        if (!zip_) throw WorkbookError(QStringLiteral("文件不是可读取的Excel工作簿（.xlsx）：") + path);
    }
    ~Archive()
    {
        // The open part's file handle belongs to the archive, so it is closed before zip_discard
        // frees the archive; zip_discard closes without writing anything back.
        part_.reset();
        zip_discard(zip_);
    }
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    bool has(const QString &name) { return index(name) >= 0; }

    // The part opened for streaming; the caller reads it before asking for another part.
    QIODevice &open(const QString &name)
    {
        const zip_int64_t i = index(name);
        zip_file_t *f = i >= 0 ? zip_fopen_index(zip_, zip_uint64_t(i), 0) : nullptr;
        // Both a name that is absent and a part that libzip cannot open give the same "missing"
        // error with the part name.
        if (!f) throw WorkbookError(damaged(path_, QStringLiteral("缺少") + name));
        // The previous part is closed before the new one takes its place, so only one inflating
        // handle exists at a time.
        part_.reset();
        part_ = std::make_unique<ZipPart>(f);
        return *part_;
    }

    // A whole part; a part that inflates beyond any real sheet is refused rather than read.
    QByteArray readAll(const QString &name)
    {
        // Reads in 64 KiB chunks; a read error throws, and a read of 0 marks the end of the part.
        QIODevice &d = open(name);
        QByteArray out;
        char buf[1 << 16];
        for (;;) {
            const qint64 n = d.read(buf, sizeof buf);
            if (n < 0) throw WorkbookError(damaged(path_, name));
            if (n == 0) break;
            out.append(buf, n);
            // The size is checked after each chunk, so a part is refused as soon as it passes 1
            // GiB (1 << 30 bytes), before it is fully inflated.
            if (out.size() > (qsizetype(1) << 30)) throw WorkbookError(QStringLiteral("工作簿太大，无法导入：") + path_);
        }
        // A UTF-16 byte-order mark (FF FE little-endian, FE FF big-endian) makes the part be
        // re-encoded as UTF-8, since the direct scan of sheets and shared strings works on bytes.
        if (out.startsWith("\xFF\xFE") || out.startsWith("\xFE\xFF")) {
            QStringDecoder utf16(out.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
            out = QString(utf16.decode(out)).toUtf8();
        }
        return out;
    }

    const QString &path() const { return path_; }

private:
    // Names are matched case-insensitively in UTF-8; the result is -1 when no entry has that name,
    // which has and open both rely on.
    zip_int64_t index(const QString &name) { return zip_name_locate(zip_, name.toUtf8().constData(), ZIP_FL_NOCASE); }

    QString path_;
    zip_t *zip_ = nullptr;
    std::unique_ptr<ZipPart> part_;
};

// Called after a reader has reached its end; any XML error becomes a damaged-content error that
// carries the part name and the reader's own message.
void checkXml(const QXmlStreamReader &x, const Archive &a, const QString &part)
{
    if (x.hasError()) throw WorkbookError(damaged(a.path(), part + u' ' + x.errorString()));
}

// Excel writes characters XML cannot hold as _xHHHH_ (a literal "_x" as _x005F_x).
QString unescapeOoxml(QString s)
{
    // Fast path: text without "_x" is returned as it is, with no copy.
    if (!s.contains(QLatin1StringView("_x"))) return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // An escape takes seven characters, "_x", four hex digits and "_". For example, "_x000D_"
        // becomes U+000D. If the digits are not hex, the "_" is copied and the scan goes on at the
        // next character. "_x005F_x" decodes "_x005F_" to "_" and then copies "x", which gives
        // "_x".
        if (s[i] == u'_' && i + 6 < s.size() && s[i + 1] == u'x' && s[i + 6] == u'_') {
            bool ok = false;
            const ushort code = QStringView(s).mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 6;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// The parts of the zip that one import needs, as found through the workbook relationships, and
// whether serial dates count from 1904.
struct Workbook {
    QString sheetPart;
    QString sharedStringsPart;
    QString stylesPart;
    bool date1904 = false;
};

QString partPath(const QString &target)
{
    // A target that starts with "/" is taken from the zip root, and any other target from xl/. For
    // example, "/xl/styles.xml" gives "xl/styles.xml" and "worksheets/sheet1.xml" gives
    // "xl/worksheets/sheet1.xml"; cleanPath also folds "..", so "../x.xml" gives "x.xml".
    if (target.startsWith(u'/')) return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(QStringLiteral("xl/") + target);
}

Workbook locate(Archive &a, const QString &sheet)
{
    // Two passes in a fixed order: workbook.xml gives the date system and the relationship id of
    // the named sheet, and only then can the relationships part turn that id into a path. Each
    // pass has its own scope so its reader is gone before the next open replaces its device.
    Workbook wb;
    QString sheetRel;
    bool sheetFound = false;
    {
        QXmlStreamReader x(&a.open(QStringLiteral("xl/workbook.xml")));
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement()) continue;
            if (x.name() == u"workbookPr") {
                const auto v = x.attributes().value(QLatin1StringView("date1904"));
                // Only "1" or "true" selects the 1904 system; a missing or other value keeps the
                // 1900 system.
                wb.date1904 = v == u"1" || v == u"true";
            } else if (x.name() == u"sheet" && !sheetFound) {
                const QXmlStreamAttributes at = x.attributes();
                if (at.value(QLatin1StringView("name")).compare(sheet, Qt::CaseInsensitive) == 0) {
                    sheetFound = true;
                    sheetRel = at.value(RelationshipsNs, QLatin1StringView("id")).toString();
                }
            }
        }
        checkXml(x, a, QStringLiteral("workbook.xml"));
    }
    if (!sheetFound) throw WorkbookError(QStringLiteral("工作簿中没有名为“%1”的工作表").arg(sheet));
    {
        QXmlStreamReader x(&a.open(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement() || x.name() != u"Relationship") continue;
            const QXmlStreamAttributes at = x.attributes();
            const QString target = partPath(at.value(QLatin1StringView("Target")).toString());
            const auto type = at.value(QLatin1StringView("Type"));
            // The relationship whose Id matches the sheet's id gives the sheet part; the others
            // are told apart by the end of their Type, and a later match of the same type
            // overwrites an earlier one.
            if (at.value(QLatin1StringView("Id")) == sheetRel) wb.sheetPart = target;
            else if (type.endsWith(u"/sharedStrings")) wb.sharedStringsPart = target;
            else if (type.endsWith(u"/styles")) wb.stylesPart = target;
        }
        checkXml(x, a, QStringLiteral("workbook.xml.rels"));
    }
    // A sheet named in workbook.xml but with no matching relationship means the workbook is
    // damaged.
    if (wb.sheetPart.isEmpty()) throw WorkbookError(damaged(a.path(), sheet));
    return wb;
}

bool isDateFormatCode(const QString &code)
{
    // Letters inside quotes, after a backslash or in [...] (colours, conditions) are literals.
    bool quoted = false;
    // A format counts as a date or time as soon as an unquoted y, d, h, s or m appears outside
    // brackets. For example, "yyyy-mm-dd" is true at its first character, while "0.00", "General"
    // and "[Red]0" are false. A backslash, "_" or "*" makes the scan skip the character after it.
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            if (c == u'"') quoted = false;
            continue;
        }
        if (c == u'"') quoted = true;
        else if (c == u'\\' || c == u'_' || c == u'*') ++i;
        else if (c == u'[') {
            // With no "]", close is -1, the negative length makes mid take the rest of the code,
            // and after that one check the scan stops.
            const qsizetype close = code.indexOf(u']', i);
            const QString inner = code.mid(i + 1, close - i - 1).toLower();
            if (inner == u"h" || inner == u"hh" || inner == u"m" || inner == u"mm" || inner == u"s" || inner == u"ss")
                return true;   // elapsed time
            if (close < 0) break;
            i = close;
        } else {
            const QChar l = c.toLower();
            if (l == u'y' || l == u'd' || l == u'h' || l == u's' || l == u'm') return true;
        }
    }
    return false;
}

bool isBuiltInDateFormat(int id)
{
    // Built-in number format ids in these ranges are read as dates or times, unless styles.xml
    // defines a format with the same id, which dateStyles checks first.
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// For each cell style (the s attribute of a cell): whether it shows its number as a date or time.
std::vector<bool> dateStyles(Archive &a, const QString &part)
{
    // Index i of the result is the i-th xf inside cellXfs, which matches a cell's s attribute. An
    // empty result, when there is no styles part, makes every numeric cell print as a plain
    // number.
    std::vector<bool> out;
    if (part.isEmpty() || !a.has(part)) return out;
    QHash<int, bool> customDate;
    bool inCellXfs = false;
    QXmlStreamReader x(&a.open(part));
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            // Custom formats are looked up at the moment each xf is read, so a numFmt that appears
            // after cellXfs has no effect on the xfs before it.
            if (x.name() == u"numFmt") {
                const QXmlStreamAttributes at = x.attributes();
                customDate.insert(at.value(QLatin1StringView("numFmtId")).toInt(),
                                  isDateFormatCode(at.value(QLatin1StringView("formatCode")).toString()));
            } else if (x.name() == u"cellXfs") {
                // The flag keeps the xf entries of other lists, such as cellStyleXfs, out of the
                // count, so the indexes line up with the s attribute.
                inCellXfs = true;
            } else if (inCellXfs && x.name() == u"xf") {
                const int id = x.attributes().value(QLatin1StringView("numFmtId")).toInt();
                out.push_back(customDate.contains(id) ? customDate.value(id) : isBuiltInDateFormat(id));
            }
        } else if (x.isEndElement() && x.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    checkXml(x, a, part);
    return out;
}

QString serialDateText(double serial, bool date1904)
{
    // Values that are not finite, are negative or are above 2958465 are not treated as dates and
    // print as plain numbers.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958465) return numberText(serial);
    double days = std::floor(serial);
    // The fraction becomes whole seconds by rounding. For example, 45000.5 gives 45000 days and
    // 43200 s (12:00:00). If rounding reaches 86400, as with 0.9999999999, that carries into the
    // next day at 00:00:00.
    qint64 secs = std::llround((serial - days) * 86400.0);
    if (secs >= 86400) {
        days += 1;
        secs -= 86400;
    }
    const QTime t = QTime(0, 0).addSecs(int(secs));
    // In the 1900 system, day 0 is a time with no date, so 0.25 gives "06:00:00". In the 1904
    // system, day 0 is 1904-01-01 and prints as a date.
    if (days == 0 && !date1904) return t.toString(QStringLiteral("HH:mm:ss"));
    // Counting 1900-system days from 1899-12-30 makes serial 1 give 1899-12-31 and serial 2 give
    // 1900-01-01.
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const QString d = base.addDays(qint64(days)).toString(QStringLiteral("yyyy-MM-dd"));
    // Whole days print as a date alone, and anything else prints as date and time.
    return secs == 0 ? d : d + u' ' + t.toString(QStringLiteral("HH:mm:ss"));
}

// Column index (0 = A) of a cell reference such as "AB12"; -1 when it has no letters.
int columnOf(QByteArrayView ref)
{
    // Letters are read in base 26 with A = 1 and the scan stops at the first non-letter. For
    // example, "AB12" gives A = 1, then 1 × 26 + 2 = 28, and returns 27.
    int col = 0;
    qsizetype i = 0;
    for (; i < ref.size(); ++i) {
        const char c = ref[i];
        if (c >= 'A' && c <= 'Z') col = col * 26 + (c - 'A' + 1);
        else if (c >= 'a' && c <= 'z') col = col * 26 + (c - 'a' + 1);
        else break;
        // The cap also keeps long runs of letters from overflowing; readXlsx drops any cell whose
        // column is 16384 or more.
        if (col > 16384) return 16384;   // beyond the widest sheet a spreadsheet program makes
    }
    return i == 0 ? -1 : col - 1;
}

// An empty or non-numeric attribute gives 0.
int toInt(QByteArrayView v) { return v.toByteArray().toInt(); }

} // namespace

// The shared strings: the text of each <si>, its <t> or the <t> of each run; phonetic guides
// (<rPh>) are not part of the text.
QStringList sharedStrings(Archive &a, const QString &part)
{
    QStringList out;
    if (part.isEmpty() || !a.has(part)) return out;
    const QByteArray xml = a.readAll(part);
    SheetScanner x(xml);
    QString text;
    bool inSi = false;
    bool inText = false;
    // Depth counter for an open <rPh>: each child start adds one and each end takes one away, so
    // only the <rPh>'s own end tag brings it back to 0.
    int skipping = 0;
    for (SheetScanner::Kind k = x.next(); k != SheetScanner::Eof; k = x.next()) {
        const QByteArrayView name = x.name();
        if (k == SheetScanner::Start) {
            if (skipping) {
                if (!x.selfClosing()) ++skipping;
            } else if (name == "sst") {
                const int n = toInt(x.attribute("uniqueCount"));
                // uniqueCount only sizes the reservation, and values outside 1 to 9,999,999 are
                // ignored, so a wrong count cannot cause a huge allocation.
                if (n > 0 && n < 10'000'000) out.reserve(n);
            } else if (name == "si") {
                text.clear();
                inSi = !x.selfClosing();
                if (!inSi) out << QString();
            } else if (inSi && name == "rPh") {
                if (!x.selfClosing()) skipping = 1;
            } else if (inSi && name == "t" && !x.selfClosing()) {
                x.capture(true);
                inText = true;
            }
        } else if (skipping) {
            --skipping;
        } else if (inText && name == "t") {
            // A string made of runs has one <t> per run, and their texts are joined in order.
            text += x.text();
            x.capture(false);
            inText = false;
        } else if (inSi && name == "si") {
            // Escapes are decoded once on the joined text, so an escape split across two runs is
            // not decoded.
            out << unescapeOoxml(text);
            inSi = false;
        }
    }
    return out;
}

void readXlsx(const QString &path, const QString &sheet, const RowHandler &onRow)
{
    // The parts are opened one after another: relationships, shared strings, styles, then the
    // sheet. Each open closes the part before it, so the sheet is read last and whole. onRow gets
    // the row number and a list indexed by column, with empty strings filling the gaps.
    Archive a(path);
    const Workbook wb = locate(a, sheet);
    const QStringList strings = sharedStrings(a, wb.sharedStringsPart);
    const std::vector<bool> dates = dateStyles(a, wb.stylesPart);
    const QByteArray xml = a.readAll(wb.sheetPart);

    SheetScanner x(xml);
    QStringList cells;
    int rowNumber = 0;
    int nextCol = 0;
    bool inRow = false;
    // The cell being read.
    int col = -1;
    QByteArray type;
    int style = 0;
    QString value;
    bool hasValue = false;
    int inIs = 0;      // inside <is> (an inline string)
    // A depth counter that works the same way as in sharedStrings.
    int skipping = 0;  // inside <rPh> or <f>, whose text is not the value
    bool inText = false;

    for (SheetScanner::Kind k = x.next(); k != SheetScanner::Eof; k = x.next()) {
        const QByteArrayView name = x.name();
        if (k == SheetScanner::Start) {
            if (skipping) {
                if (!x.selfClosing()) ++skipping;
            } else if (name == "row") {
                const int r = toInt(x.attribute("r"));
                // A row with no usable r attribute takes the number after the previous row.
                rowNumber = r > 0 ? r : rowNumber + 1;
                cells.clear();
                nextCol = 0;
                inRow = !x.selfClosing();
            } else if (name == "c" && inRow) {
                const int refCol = columnOf(x.attribute("r"));
                // A cell with no letters in its reference takes the column after the previous cell
                // of the same row.
                col = refCol >= 0 ? refCol : nextCol;
                nextCol = col + 1;
                type = x.attribute("t").toByteArray();
                style = toInt(x.attribute("s"));
                value.clear();
                hasValue = false;
                inIs = 0;
                // A self-closing cell has no value, so -1 marks it as having no current cell.
                if (x.selfClosing()) col = -1;
            } else if (col >= 0 && name == "v") {
                if (!x.selfClosing()) {
                    x.capture(true);
                    inText = true;
                }
            } else if (col >= 0 && name == "is") {
                inIs = 1;
                hasValue = true;
            } else if (col >= 0 && inIs && name == "t") {
                if (!x.selfClosing()) {
                    x.capture(true);
                    inText = true;
                }
            } else if (col >= 0 && (name == "rPh" || name == "f")) {
                if (!x.selfClosing()) skipping = 1;
            }
            continue;
        }
        // End tags.
        if (skipping) {
            --skipping;
            continue;
        }
        if (inText && (name == "v" || name == "t")) {
            // Text is appended, so the runs of an inline string join into one value.
            value += x.text();
            x.capture(false);
            inText = false;
            hasValue = true;
        } else if (name == "is") {
            inIs = 0;
        } else if (name == "c" && col >= 0) {
            if (hasValue && col < 16384) {
                QString text;
                // A shared-string value must be an index within the list; any other value means
                // the workbook is damaged.
                if (type == "s") {
                    bool ok = false;
                    const int i = value.toInt(&ok);
                    if (!ok || i < 0 || i >= strings.size()) throw WorkbookError(damaged(path, QStringLiteral("共享字符串")));
                    text = strings[i];
                } else if (type == "inlineStr" || type == "str" || type == "e") {
                    text = unescapeOoxml(value);
                } else if (type == "b") {
                    // Only a trimmed "1" is TRUE; any other value, empty included, is FALSE.
                    text = value.trimmed() == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                } else if (type == "d") {
                    // Keeps the first 10 characters, which are the date part of an ISO 8601
                    // timestamp.
                    text = value.left(10);
                } else {
                    bool ok = false;
                    const double v = value.toDouble(&ok);
                    // Text that does not parse as a number is kept as it is. A style beyond the
                    // styles list prints as a plain number.
                    if (!ok) text = value;
                    else if (style >= 0 && size_t(style) < dates.size() && dates[size_t(style)]) text = serialDateText(v, wb.date1904);
                    else text = numberText(v);
                }
                // A value that gives empty text leaves the column unset. Shorter rows are padded
                // with empty strings up to the column, and a column met twice keeps the later
                // text.
                if (!text.isEmpty()) {
                    while (cells.size() < col) cells << QString();
                    if (cells.size() == col) cells << text;
                    else cells[col] = text;
                }
            }
            col = -1;
        } else if (name == "row" && inRow) {
            inRow = false;
            // Rows whose cells all came out empty are never passed to the handler.
            if (!cells.isEmpty()) onRow(rowNumber, cells);
        }
    }
}

} // namespace workbook
