/*
 * Scans raw sheet XML as a pull parser. Each next() moves p_ to the following start or end tag and
 * sets name_, attrs_ and selfClosing_ as views into the caller's buffer; these stay valid only
 * while that buffer lives and until the next call. Comments, processing instructions and
 * declarations are skipped. Text between tags and CDATA content are appended to text_ only while
 * capturing, and decodeEntities resolves entity references when text() is read.
 */
#include "master/sheet_scanner.h"

#include "master/workbook_reader.h"

#include <QString>

namespace workbook {

SheetScanner::Kind SheetScanner::next()
{
    while (p_ < end_) {
        // Finds the next '<'. If there is none, the rest of the input is captured as text and the
        // scan ends.
        const char *lt = static_cast<const char *>(memchr(p_, '<', size_t(end_ - p_)));
        if (!lt) {
            addText(p_, end_);
            p_ = end_;
            return Eof;
        }
        addText(p_, lt);
        p_ = lt + 1;
        if (startsWith("!--")) {
            skipPast("-->");
        } else if (startsWith("![CDATA[")) {
            // Skips the 8 characters of "![CDATA[". An unterminated CDATA section runs to the end
            // of the input.
            p_ += 8;
            const char *e = find("]]>");
            if (capturing_) text_.append(p_, e - p_);
            p_ = e + (e < end_ ? 3 : 0);
        } else if (startsWith("?") || startsWith("!")) {
            skipPast(">");
        } else {
            const bool closing = p_ < end_ && *p_ == '/';
            if (closing) ++p_;
            const char *nameStart = p_;
            while (p_ < end_ && !isSpace(*p_) && *p_ != '>' && *p_ != '/') ++p_;
            name_ = QByteArrayView(nameStart, p_ - nameStart);
            // Any namespace prefix is dropped, so "x:row" becomes "row".
            if (const qsizetype colon = name_.indexOf(':'); colon >= 0) name_ = name_.sliced(colon + 1);
            const char *attrStart = p_;
            char quote = 0;
            // The scan keeps track of quotes, so a '>' inside a quoted attribute value does not
            // end the tag.
            while (p_ < end_ && (quote || *p_ != '>')) {
                if (quote) {
                    if (*p_ == quote) quote = 0;
                } else if (*p_ == '"' || *p_ == '\'') {
                    quote = *p_;
                }
                ++p_;
            }
            // A tag that never reaches '>' throws WorkbookError.
            if (p_ >= end_) throw WorkbookError(QStringLiteral("工作表内容不完整"));
            // A tag is self-closing only if it is not a closing tag and a '/' sits just before
            // '>'. That '/' is left out of attrs_, so <c r="A1"/> gives the attributes  r="A1".
            selfClosing_ = !closing && p_ > attrStart && p_[-1] == '/';
            attrs_ = QByteArrayView(attrStart, p_ - attrStart - (selfClosing_ ? 1 : 0));
            ++p_;
            return closing ? End : Start;
        }
    }
    return Eof;
}

QByteArray SheetScanner::decodeEntities(const QByteArray &raw)
{
    // Input without any '&' is returned unchanged.
    if (!raw.contains('&')) return raw;
    QByteArray out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const qsizetype semi = raw[i] == '&' ? raw.indexOf(';', i) : -1;
        // An '&' with no ';' within 10 bytes is copied as is.
        if (semi < 0 || semi - i > 10) {
            out += raw[i];
            continue;
        }
        const QByteArrayView ent(raw.constData() + i + 1, semi - i - 1);
        if (ent == "lt") out += '<';
        else if (ent == "gt") out += '>';
        else if (ent == "amp") out += '&';
        else if (ent == "quot") out += '"';
        else if (ent == "apos") out += '\'';
        else if (ent.startsWith('#')) {
            bool ok = false;
            // Reads a hex or decimal character code: "#x41" and "#65" both give 65. A code that
            // cannot be parsed, or one above 0x10FFFF, leaves the '&' as is.
            const uint code = ent.startsWith("#x") ? ent.sliced(2).toByteArray().toUInt(&ok, 16) : ent.sliced(1).toByteArray().toUInt(&ok);
            if (!ok || code > 0x10FFFF) {
                out += raw[i];
                continue;
            }
            const char32_t c = code;
            // The character is written as UTF-8, so the output stays UTF-8 for text().
            out += QString::fromUcs4(&c, 1).toUtf8();
        } else {
            out += raw[i];
            continue;
        }
        // Moves past the ';' so the loop continues after the entity.
        i = semi;
    }
    return out;
}

} // namespace workbook
