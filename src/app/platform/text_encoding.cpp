/*
 * Decodes GBK or GB18030 bytes into a QString and refuses any sequence the encoding does not
 * allow, instead of substituting characters. Windows uses MultiByteToWideChar with code page 936
 * or 54936; elsewhere a stateless QStringDecoder does the work.
 */
#include "app/platform/text_encoding.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QStringDecoder>
#endif

namespace text_encoding {

std::optional<QString> decode(Encoding e, QByteArrayView bytes)
{
    // MultiByteToWideChar reports 0 for empty input, which would read as failure, so empty input
    // returns early.
    if (bytes.isEmpty()) return QString();
#ifdef Q_OS_WIN
    const UINT cp = e == Encoding::Gbk ? 936 : 54936;
    const int n = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), nullptr, 0);
    // MB_ERR_INVALID_CHARS makes the measuring call return 0 on an invalid sequence.
    if (n <= 0) return std::nullopt;
    QString out(n, Qt::Uninitialized);
    MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), reinterpret_cast<wchar_t *>(out.data()), n);
    return out;
#else
    // Stateless: text that ends inside a character is an error, not a character kept for later.
    QStringDecoder d(e == Encoding::Gbk ? "GBK" : "GB18030", QStringConverter::Flag::Stateless);
    // The decoder is invalid when Qt has no converter of that name.
    if (!d.isValid()) return std::nullopt;
    QString out = d.decode(bytes);
    if (d.hasError()) return std::nullopt;
    return out;
#endif
}

} // namespace text_encoding
