// Reading one bitmap file with Qt's reader, held to a skin's rules: a picture comes whole and
// in its true colours, or not at all.

#include "skins/bitmap_file.h"
#include "toolkit/core/exception.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace
{

void append(QByteArray &bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

struct InfoHeader {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24;
    int compression = 0;
    int colours = 0;      // entries of the colour table that follows the header
    QList<quint32> masks; // after the header, for compression 3
    quint32 pixelsAt = 0; // 0: right after the headers, masks and colours
};

QByteArray headers(const InfoHeader &info, int pixelBytes)
{
    const auto tableAt = static_cast<quint32>(14 + 40 + 4 * info.masks.size());
    const quint32 pixelsAt = info.pixelsAt ? info.pixelsAt : tableAt + 4 * info.colours;
    QByteArray bytes("BM");
    append(bytes, pixelsAt + static_cast<quint32>(pixelBytes), 4);
    append(bytes, 0, 4);
    append(bytes, pixelsAt, 4);
    append(bytes, 40, 4);
    append(bytes, static_cast<quint32>(info.width), 4);
    append(bytes, static_cast<quint32>(info.height), 4);
    append(bytes, 1, 2); // planes
    append(bytes, static_cast<quint32>(info.bitsPerPixel), 2);
    append(bytes, static_cast<quint32>(info.compression), 4);
    append(bytes, static_cast<quint32>(pixelBytes), 4);
    append(bytes, 3780, 4); // 96 dots per inch
    append(bytes, 2835, 4); // 72 dots per inch
    append(bytes, static_cast<quint32>(info.colours), 4);
    append(bytes, 0, 4);
    for (quint32 mask : info.masks)
        append(bytes, mask, 4);
    for (int i = 0; i < info.colours; ++i)
        append(bytes, qRgb(i * 9 % 256, 255 - i, i * 3 % 256), 4); // blue, green, red, 0
    bytes.append(QByteArray(qMax<int>(0, static_cast<int>(pixelsAt) - bytes.size()), '\x7f'));
    bytes.truncate(static_cast<int>(pixelsAt));
    return bytes;
}

// A 24-bit uncompressed bitmap whose pixels differ from each other and in each channel, so
// that swapped channels, rows or a missed row padding show.
QByteArray plainBitmap(int width, int height, quint32 pixelsAt)
{
    const int rows = std::abs(height);
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    QByteArray bytes = headers({width, height, 24, 0, 0, {}, pixelsAt}, rowBytes * rows);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) {
            bytes.append(static_cast<char>(x * 40 + y));      // blue
            bytes.append(static_cast<char>(y * 30 + x + 1));  // green
            bytes.append(static_cast<char>(200 - x - y * 7)); // red
        }
        bytes.append(QByteArray(rowBytes - width * 3, '\x55')); // padding
    }
    return bytes;
}

// A run-length encoded bitmap of the given pixel codes, with a colour table for all codes.
QByteArray runLengthBitmap(int bitsPerPixel, int width, int height, const QByteArray &pixels)
{
    return headers(
               {width, height, bitsPerPixel, bitsPerPixel == 8 ? 1 : 2, 1 << bitsPerPixel, {}, 0},
               static_cast<int>(pixels.size())) +
           pixels;
}

// A 16-bit bitmap, one pixel value throughout: five bits a channel, or with masks as given.
QByteArray sixteenBitBitmap(quint16 pixel, const QList<quint32> &masks = {})
{
    constexpr int Width = 3;
    constexpr int Height = 2;
    constexpr int RowBytes = (Width * 2 + 3) / 4 * 4;
    QByteArray bytes =
        headers({Width, Height, 16, masks.isEmpty() ? 0 : 3, 0, masks}, RowBytes * Height);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x)
            append(bytes, pixel, 2);
        bytes.append(QByteArray(RowBytes - Width * 2, '\0'));
    }
    return bytes;
}

QImage readByQt(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    return reader.read();
}

// Reads the bytes as a skin file; an error becomes a null picture with its text.
struct Read {
    QImage picture;
    QString error;
};

Read readAsSkinFile(const QByteArray &bytes)
{
    QTemporaryDir folder;
    QFile written(folder.filePath("tlo.bmp"));
    if (!written.open(QIODevice::WriteOnly) || written.write(bytes) != bytes.size())
        return {QImage(), "not written"};
    written.close();
    try {
        return {readBitmapFile(written.fileName().toStdString()), {}};
    } catch (const Exception &error) {
        return {QImage(), QString::fromStdString(error.what())};
    }
}

} // namespace

class BitmapFileTest : public QObject
{
    Q_OBJECT
private slots:
    void sameAsQt_data();
    void sameAsQt();
    void runLength_data();
    void runLength();
    void fullRangeChannels_data();
    void fullRangeChannels();
};

void BitmapFileTest::sameAsQt_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("pixelsAt");
    // Widths 1 to 4 give each of the four row paddings.
    for (int width = 1; width <= 4; ++width)
        QTest::addRow("%d x 3, bottom row first", width) << width << 3 << 54;
    QTest::newRow("top row first") << 5 << -3 << 54;
    QTest::newRow("pixels after a gap") << 3 << 2 << 70;
    QTest::newRow("one pixel") << 1 << 1 << 54;
    QTest::newRow("a paddle") << 17 << 65 << 54;
}

void BitmapFileTest::sameAsQt()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, pixelsAt);
    const QByteArray bytes = plainBitmap(width, height, static_cast<quint32>(pixelsAt));
    const QImage expected = readByQt(bytes);
    QVERIFY(!expected.isNull());
    const Read read = readAsSkinFile(bytes);
    QCOMPARE(read.error, QString());
    QCOMPARE(read.picture, expected);
    QCOMPARE(read.picture.dotsPerMeterX(), expected.dotsPerMeterX());
    QCOMPARE(read.picture.dotsPerMeterY(), expected.dotsPerMeterY());
}

void BitmapFileTest::runLength_data()
{
    QTest::addColumn<int>("bitsPerPixel");
    QTest::addColumn<QByteArray>("pixels"); // 4 x 3
    QTest::addColumn<QString>("codes");     // what the picture shows, top row first; "" refused

    // Runs of (count, code), row ends 00 00, the end mark 00 01, a move 00 02 right up, and
    // an absolute stretch 00 n followed by n codes padded to a whole word. Rows are stored
    // from the bottom up; pixels the codes skip show colour 0.
    const QByteArray rows8 = QByteArray::fromHex("0401 0000 0203 0204 0000 00030506070000 0000");
    const QByteArray rows4 = QByteArray::fromHex("0412 0000 0234 0256 0000 0004789a 0000");
    QTest::newRow("8 bits, whole") << 8 << rows8 + QByteArray::fromHex("0001") << "5670 3344 1111";
    QTest::newRow("8 bits, ending with its last row") << 8 << rows8 << "5670 3344 1111";
    QTest::newRow("8 bits, ending early with its end mark")
        << 8 << QByteArray::fromHex("0401 0000 0001") << "0000 0000 1111";
    QTest::newRow("8 bits, a move inside the picture")
        << 8 << QByteArray::fromHex("0201 00020101 0101 0001") << "0000 0001 1100";
    QTest::newRow("8 bits, cut inside a run") << 8 << QByteArray::fromHex("0401 0000 02") << "";
    QTest::newRow("8 bits, cut inside an absolute stretch")
        << 8 << QByteArray::fromHex("0401 0000 00040506") << "";
    QTest::newRow("8 bits, cut before its last row")
        << 8 << QByteArray::fromHex("0401 0000 0203 0204 0000") << "";
    QTest::newRow("8 bits, a run past its row's end")
        << 8 << QByteArray::fromHex("0501 0000 0001") << "";
    QTest::newRow("8 bits, a stretch past its row's end")
        << 8 << QByteArray::fromHex("0005010203040500 0001") << "";
    QTest::newRow("8 bits, a move past the last row")
        << 8 << QByteArray::fromHex("0401 00020003 0001") << "";
    QTest::newRow("8 bits, a move past its row's end")
        << 8 << QByteArray::fromHex("0401 00020500 0001") << "";
    QTest::newRow("8 bits, no pixels at all") << 8 << QByteArray() << "";
    QTest::newRow("4 bits, whole") << 4 << rows4 + QByteArray::fromHex("0001") << "789a 3456 1212";
    QTest::newRow("4 bits, cut inside an absolute stretch")
        << 4 << QByteArray::fromHex("0412 0000 0234 0256 0000 000478") << "";
    QTest::newRow("4 bits, a run past its row's end")
        << 4 << QByteArray::fromHex("0512 0000 0001") << "";
}

void BitmapFileTest::runLength()
{
    QFETCH(int, bitsPerPixel);
    QFETCH(QByteArray, pixels);
    QFETCH(QString, codes);
    const Read read = readAsSkinFile(runLengthBitmap(bitsPerPixel, 4, 3, pixels));
    if (codes.isEmpty()) {
        QCOMPARE(read.error, QStringLiteral("Bitmap image is not valid"));
        return;
    }
    QCOMPARE(read.error, QString());
    QCOMPARE(read.picture.size(), QSize(4, 3));
    QString shown;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x)
            shown += QString::number(read.picture.pixelIndex(x, y), 16);
        shown += y < 2 ? " " : "";
    }
    QCOMPARE(shown, codes);
}

void BitmapFileTest::fullRangeChannels_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QColor>("colour");

    const QList<quint32> masks565 = {0xf800, 0x07e0, 0x001f};
    QTest::newRow("5-5-5, white") << sixteenBitBitmap(0x7fff) << QColor(255, 255, 255);
    QTest::newRow("5-5-5, black") << sixteenBitBitmap(0x0000) << QColor(0, 0, 0);
    QTest::newRow("5-5-5, halves") << sixteenBitBitmap(16 << 10 | 8 << 5 | 1) << QColor(132, 66, 8);
    QTest::newRow("5-6-5, white") << sixteenBitBitmap(0xffff, masks565) << QColor(255, 255, 255);
    QTest::newRow("5-6-5, green at 32 of 63")
        << sixteenBitBitmap(32 << 5, masks565) << QColor(0, 130, 0);
    QTest::newRow("5-5-5 by its masks, white")
        << sixteenBitBitmap(0x7fff, {0x7c00, 0x03e0, 0x001f}) << QColor(255, 255, 255);
    QTest::newRow("4-4-4, white") << sixteenBitBitmap(0x0fff, {0x0f00, 0x00f0, 0x000f})
                                  << QColor(255, 255, 255);
}

void BitmapFileTest::fullRangeChannels()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QColor, colour);
    const Read read = readAsSkinFile(bytes);
    QCOMPARE(read.error, QString());
    QCOMPARE(read.picture.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            QCOMPARE(read.picture.pixelColor(x, y), colour);
    }
}

QTEST_GUILESS_MAIN(BitmapFileTest)
#include "tst_bitmap_file.moc"
