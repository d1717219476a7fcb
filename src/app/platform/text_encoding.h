// The Chinese text encodings of files from other programs (GBK, as Chinese Windows saves text,
// and GB18030). Linux decodes them through ICU; the Windows program through the system's own
// code pages 936 and 54936 (its Qt is built without ICU, whose data would add some 30 MB).
#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace text_encoding {

enum class Encoding { Gbk, Gb18030 };

// The text, or nullopt when the bytes are not valid in that encoding.
std::optional<QString> decode(Encoding e, QByteArrayView bytes);

} // namespace text_encoding
