// Comma-separated text files, as spreadsheet programs save them.
#include "master/workbook_reader.h"

#include "app/platform/text_encoding.h"

#include <QFile>
#include <QStringDecoder>

#include <optional>

namespace workbook {

// Reads the bytes as strict UTF-8 and drops a leading byte-order mark. If that fails it falls back
// to GBK, and if that also fails it throws WorkbookError.
QString decodeText(const QByteArray &bytes)
{
    // A fresh decoder each time: an ICU-backed decoder keeps its error state between calls.
    {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError()) {
            // Only a mark at the very start is removed.
            if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
            return text;
        }
    }
    if (std::optional<QString> text = text_encoding::decode(text_encoding::Encoding::Gbk, bytes)) return *text;
    throw WorkbookError(QStringLiteral("文件既不是UTF-8编码也不是GBK编码的文本"));
}

// Splits the text into records and fields. A doubled quote inside a quoted field stands for one
// quote, and a line break inside quotes stays in the field. Trailing empty fields are trimmed and
// wholly empty records are skipped, but every line break still advances the record number. For
// example, "a,b,,\n,,\nc" gives record 1 as a,b and record 3 as c.
void parseCsv(const QString &text, const RowHandler &onRow)
{
    QStringList fields;
    QString field;
    bool quoted = false;      // inside a quoted field
    bool any = false;         // the record has begun
    int record = 0;
    auto endField = [&] {
        fields << field;
        field.clear();
    };
    auto endRecord = [&] {
        ++record;
        endField();
        while (!fields.isEmpty() && fields.last().isEmpty()) fields.removeLast();
        if (!fields.isEmpty()) onRow(record, fields);
        fields.clear();
        any = false;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field only at the field's start; a later quote, as in ab"c, is
        // kept as a plain character.
        if (c == u'"' && field.isEmpty()) {
            quoted = true;
            any = true;
        } else if (c == u',') {
            endField();
            any = true;
        } else if (c == u'\r' || c == u'\n') {
            // CRLF counts as one line break; a lone CR or LF also ends a record.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            endRecord();
        } else {
            field += c;
            any = true;
        }
    }
    // A last record that has no closing line break is still delivered.
    if (any || !field.isEmpty() || !fields.isEmpty()) endRecord();
}

void readCsv(const QString &path, const RowHandler &onRow)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw WorkbookError(QStringLiteral("文件无法读取：") + path);
    parseCsv(decodeText(f.readAll()), onRow);
}

} // namespace workbook
