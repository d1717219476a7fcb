// Writes the program's icon as PNG files for the desktop: render_icon OUT_DIR SIDE...
// gives OUT_DIR/SIDExSIDE/apps/marvoda.png, the layout of an icon theme; render_icon --ico
// FILE SIDE... writes the Windows icon file.
#include "app/ui/pictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

void le16(QByteArray &b, int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
void le32(QByteArray &b, qint64 v)
{
    le16(b, int(v & 0xFFFF));
    le16(b, int((v >> 16) & 0xFFFF));
}

// render_icon --ico FILE SIDE...: one Windows icon file holding each side as a PNG image, for
// the program's resources (Windows picks the side it needs for the desktop, the Start menu and
// the task bar).
int writeIco(int argc, char **argv)
{
    if (argc < 4) return 2;
    std::vector<QByteArray> images;
    std::vector<int> sides;
    for (int i = 3; i < argc; ++i) {
        const int side = QByteArray(argv[i]).toInt();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (side <= 0 || side > 256 || !pictures::programIcon(side).save(&buffer, "PNG")) return 1;
        images.push_back(png);
        sides.push_back(side);
    }
    QByteArray ico;
    le16(ico, 0);
    le16(ico, 1);   // an icon
    le16(ico, int(images.size()));
    qint64 offset = 6 + 16 * qint64(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        ico.append(char(sides[i] & 0xFF)).append(char(sides[i] & 0xFF));   // 256 is written as 0
        ico.append(char(0)).append(char(0));
        le16(ico, 1);    // planes
        le16(ico, 32);   // bits per pixel
        le32(ico, images[i].size());
        le32(ico, offset);
        offset += images[i].size();
    }
    for (const QByteArray &png : images) ico.append(png);
    QFile f(QString::fromLocal8Bit(argv[2]));
    if (!f.open(QIODevice::WriteOnly) || f.write(ico) != ico.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: render_icon OUT_DIR SIDE...\n");
        return 2;
    }
    if (std::strcmp(argv[1], "--ico") == 0) return writeIco(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (int i = 2; i < argc; ++i) {
        const int side = QByteArray(argv[i]).toInt();
        const QString dir = out.filePath(QStringLiteral("%1x%1/apps").arg(side));
        if (side <= 0 || !QDir().mkpath(dir) || !pictures::programIcon(side).save(dir + QStringLiteral("/marvoda.png"))) {
            std::fprintf(stderr, "cannot write the %s icon into %s\n", argv[i], qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
