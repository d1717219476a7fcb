// Text as Chinese Windows saves it (GBK), for feeding the program files of other programs. The
// Windows build's Qt has no GBK converter of its own: there the system's code page 936 writes it.
#pragma once

#include <QByteArray>
#include <QString>

#ifdef _WIN32
#include <windows.h>
#else
#include <QStringEncoder>
#endif

inline QByteArray gbkBytes(const QString &text)
{
#ifdef _WIN32
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    const int n = WideCharToMultiByte(936, 0, wide, int(text.size()), nullptr, 0, nullptr, nullptr);
    QByteArray out(n, Qt::Uninitialized);
    WideCharToMultiByte(936, 0, wide, int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
#else
    QStringEncoder gbk("GBK");
    return gbk.encode(text);
#endif
}
