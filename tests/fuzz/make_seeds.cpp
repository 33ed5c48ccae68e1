// Writes a few small bitmaps of the kinds a skin may hold, as the fuzzer's starting inputs.

#include <QBuffer>
#include <QFile>
#include <QImage>

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const struct {
        const char *name;
        QImage::Format format;
    } kinds[] = {
        {"rgb32", QImage::Format_RGB32},
        {"argb32", QImage::Format_ARGB32},
        {"indexed8", QImage::Format_Indexed8},
        {"mono", QImage::Format_Mono},
    };
    for (const auto &kind : kinds) {
        QImage picture(17, 13, QImage::Format_RGB32);
        picture.fill(QColor(0x30, 0x90, 0x40));
        picture.setPixelColor(3, 4, Qt::white);
        if (!picture.convertToFormat(kind.format).save(folder + "/" + kind.name + ".bmp", "BMP"))
            return 1;
    }
    return 0;
}
