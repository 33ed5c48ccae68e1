// Writes a few small bitmaps of the kinds a skin may hold, as the fuzzer's starting inputs:
// the kinds Qt writes, and the run-length encoded and 16-bit ones it only reads.

#include <QBuffer>
#include <QFile>
#include <QImage>

namespace
{

// Writes the low size bytes of value, least significant first, as bitmap headers store their
// fields; for example, 40 with size 4 gives the bytes 28 00 00 00.
void append(QByteArray &bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A 4 x 3 bitmap of the given pixel bytes, with a colour table for 4 and 8 bits a pixel and
// colour masks for compression 3.
QByteArray bitmap(int bitsPerPixel, int compression, const QByteArray &pixels)
{
    // A colour table has 1 << bitsPerPixel entries at 4 or 8 bits (16 or 256) and none at 16 bits.
    const int colours = bitsPerPixel <= 8 ? 1 << bitsPerPixel : 0;
    // Compression 3 puts three 4-byte colour masks straight after the 40-byte info header.
    const int masks = compression == 3 ? 3 : 0;
    // The pixels start after the 14-byte file header, the 40-byte info header and 4 bytes for each
    // mask and colour entry; at 8 bits that is 14 + 40 + 1024 = 1078.
    const auto pixelsAt = static_cast<quint32>(14 + 40 + 4 * (masks + colours));
    QByteArray bytes("BM");
    append(bytes, pixelsAt + static_cast<quint32>(pixels.size()), 4);
    append(bytes, 0, 4);
    append(bytes, pixelsAt, 4);
    // Info header size, width 4 and height 3.
    for (quint32 field : {40u, 4u, 3u})
        append(bytes, field, 4);
    append(bytes, 1, 2);
    append(bytes, static_cast<quint32>(bitsPerPixel), 2);
    append(bytes, static_cast<quint32>(compression), 4);
    append(bytes, static_cast<quint32>(pixels.size()), 4);
    // The resolution on both axes, the count of colours used and 0 important colours.
    for (quint32 field : {2835u, 2835u, static_cast<quint32>(colours), 0u})
        append(bytes, field, 4);
    if (masks)
        for (quint32 mask : {0xf800u, 0x07e0u, 0x001fu})
            append(bytes, mask, 4);
    for (int i = 0; i < colours; ++i)
        append(bytes, static_cast<quint32>(i * 0x010203), 4);
    return bytes + pixels;
}

} // namespace

int main(int argc, char *argv[])
{
    // Takes exactly one argument, the output folder, and returns 2 otherwise.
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
        // A single white pixel on the fill, so the picture holds more than one colour.
        picture.setPixelColor(3, 4, Qt::white);
        // Stops with 1 at the first failed save, and files already written stay.
        if (!picture.convertToFormat(kind.format).save(folder + "/" + kind.name + ".bmp", "BMP"))
            return 1;
    }
    const struct {
        const char *name;
        QByteArray bytes;
    } handMade[] = {
        {"rle8", bitmap(8, 1, QByteArray::fromHex("0401000002030204000000030506070000000001"))},
        {"rle4", bitmap(4, 2, QByteArray::fromHex("041200000234025600000004789a00000001"))},
        {"rgb555", bitmap(16, 0,
                          QByteArray::fromHex("ff7f0000ff7f0000ff7f0000ff7f0000"
                                              "ff7f0000ff7f0000"))},
        {"rgb565", bitmap(16, 3,
                          QByteArray::fromHex("ffff1f00e007f800ffff1f00e007f800"
                                              "ffff1f00e007f800"))},
    };
    // QImage cannot save these kinds, so their bytes are written as they stand.
    for (const auto &seed : handMade) {
        QFile file(folder + "/" + seed.name + ".bmp");
        if (!file.open(QIODevice::WriteOnly) || file.write(seed.bytes) != seed.bytes.size())
            return 1;
    }
    // Reached only once all eight seed files are written.
    return 0;
}
