// The XML of a workbook's sheet and of its shared strings, scanned directly.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstring>

namespace workbook {

// The sheet part holds nearly all of a workbook's bytes. QXmlStreamReader needs microseconds a
// cell, which makes a sheet of 50,000 goods rows take seconds, so the sheet is scanned directly:
// tags, attributes, character data, entities, comments and CDATA; nothing else occurs there.
class SheetScanner {
public:
    enum Kind { Start, End, Eof };

    explicit SheetScanner(const QByteArray &xml) : p_(xml.constData()), end_(xml.constData() + xml.size()) {}

    // The next tag; character data before it is appended to text() when capture(true) is on.
    Kind next();

    QByteArrayView name() const { return name_; }
    bool selfClosing() const { return selfClosing_; }

    // The value of an attribute of the current start tag, entities left as they are (the ones
    // read here are references, numbers and type letters).
    QByteArrayView attribute(QByteArrayView key) const
    {
        qsizetype i = 0;
        while (i < attrs_.size()) {
            while (i < attrs_.size() && isSpace(attrs_[i])) ++i;
            const qsizetype k = i;
            while (i < attrs_.size() && attrs_[i] != '=' && !isSpace(attrs_[i])) ++i;
            QByteArrayView found = attrs_.sliced(k, i - k);
            if (const qsizetype colon = found.indexOf(':'); colon >= 0) found = found.sliced(colon + 1);
            while (i < attrs_.size() && attrs_[i] != '"' && attrs_[i] != '\'') ++i;
            if (i >= attrs_.size()) break;
            const char quote = attrs_[i++];
            const qsizetype v = i;
            while (i < attrs_.size() && attrs_[i] != quote) ++i;
            if (found == key) return attrs_.sliced(v, i - v);
            ++i;
        }
        return {};
    }

    void capture(bool on)
    {
        capturing_ = on;
        if (on) text_.clear();
    }
    // The captured character data with its entities resolved.
    QString text() const { return QString::fromUtf8(decodeEntities(text_)); }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    bool startsWith(const char *s) const
    {
        const size_t n = strlen(s);
        return size_t(end_ - p_) >= n && memcmp(p_, s, n) == 0;
    }
    const char *find(const char *s) const
    {
        const QByteArrayView rest(p_, end_ - p_);
        const qsizetype i = rest.indexOf(QByteArrayView(s));
        return i < 0 ? end_ : p_ + i;
    }
    void skipPast(const char *s)
    {
        const char *e = find(s);
        p_ = e < end_ ? e + strlen(s) : end_;
    }
    void addText(const char *from, const char *to)
    {
        if (capturing_ && to > from) text_.append(from, to - from);
    }

    static QByteArray decodeEntities(const QByteArray &raw);

    const char *p_;
    const char *end_;
    QByteArrayView name_;
    QByteArrayView attrs_;
    bool selfClosing_ = false;
    bool capturing_ = false;
    QByteArray text_;
};

} // namespace workbook
