// The quick reader of plain 24-bit bitmaps must give exactly the picture Qt's own reader gives.

#include "skins/bitmap_file.h"
#include "skins/plain_bitmap.h"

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

// A 24-bit uncompressed bitmap whose pixels differ from each other and in each channel, so
// that swapped channels, rows or a missed row padding show.
QByteArray plainBitmap(int width, int height, quint32 pixelsAt, quint32 headerSize = 40)
{
    const int rows = std::abs(height);
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    QByteArray bytes("BM");
    append(bytes, pixelsAt + rowBytes * rows, 4);
    append(bytes, 0, 4);
    append(bytes, pixelsAt, 4);
    append(bytes, headerSize, 4);
    append(bytes, static_cast<quint32>(width), 4);
    append(bytes, static_cast<quint32>(height), 4);
    append(bytes, 1, 2);  // planes
    append(bytes, 24, 2); // bits per pixel
    append(bytes, 0, 4);  // no compression
    append(bytes, rowBytes * rows, 4);
    append(bytes, 3780, 4); // 96 dots per inch
    append(bytes, 2835, 4); // 72 dots per inch
    append(bytes, 0, 4);
    append(bytes, 0, 4);
    bytes.append(QByteArray(qMax<int>(0, static_cast<int>(pixelsAt) - bytes.size()), '\x7f'));
    bytes.truncate(static_cast<int>(qMax<quint32>(pixelsAt, 14 + headerSize)));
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

QImage readByQt(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    return reader.read();
}

} // namespace

class PlainBitmapTest : public QObject
{
    Q_OBJECT
private slots:
    void sameAsQt_data();
    void sameAsQt();
    void otherKindsLeftToQt_data();
    void otherKindsLeftToQt();
};

void PlainBitmapTest::sameAsQt_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("pixelsAt");
    // Widths 1 to 4 give each of the four row paddings.
    for (int width = 1; width <= 4; ++width)
        QTest::addRow("%d x 3, bottom row first", width) << width << 3 << 54;
    QTest::newRow("top row first") << 5 << -3 << 54;
    QTest::newRow("pixels after a gap") << 3 << 2 << 70;
    QTest::newRow("pixel offset inside the headers") << 3 << 2 << 20;
    QTest::newRow("one pixel") << 1 << 1 << 54;
    QTest::newRow("a paddle") << 17 << 65 << 54;
    // Read four pixels at a time, then one by one.
    QTest::newRow("four pixels, then three") << 7 << 2 << 54;
    QTest::newRow("eight pixels") << 8 << 2 << 54;
}

void PlainBitmapTest::sameAsQt()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, pixelsAt);
    const QByteArray bytes = plainBitmap(width, height, static_cast<quint32>(pixelsAt));
    const QImage expected = readByQt(bytes);
    QVERIFY(!expected.isNull());

    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    const std::optional<QImage> picture = readPlainBitmap(file, bytes.left(54));
    QVERIFY(picture.has_value());
    QCOMPARE(picture->format(), expected.format());
    QCOMPARE(picture->size(), expected.size());
    QCOMPARE(*picture, expected);
    QCOMPARE(picture->dotsPerMeterX(), expected.dotsPerMeterX());
    QCOMPARE(picture->dotsPerMeterY(), expected.dotsPerMeterY());

    // The same from the bytes alone, as a picture built into the program is read.
    const std::optional<QImage> fromBytes = readPlainBitmap(bytes);
    QVERIFY(fromBytes.has_value());
    QCOMPARE(fromBytes->format(), expected.format());
    QCOMPARE(*fromBytes, expected);
    QCOMPARE(fromBytes->dotsPerMeterX(), expected.dotsPerMeterX());

    // And the same through the file reader the skins use.
    QTemporaryDir folder;
    QFile written(folder.filePath("tlo.bmp"));
    QVERIFY(written.open(QIODevice::WriteOnly) && written.write(bytes) == bytes.size());
    written.close();
    QCOMPARE(readBitmapFile(written.fileName().toStdString()), expected);
}

void PlainBitmapTest::otherKindsLeftToQt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray eightBits = plainBitmap(2, 2, 54);
    eightBits[28] = 8;
    QByteArray compressed = plainBitmap(2, 2, 54);
    compressed[30] = 1;
    QByteArray cutShort = plainBitmap(4, 4, 54);
    cutShort.chop(1);
    QByteArray otherSignature = plainBitmap(2, 2, 54);
    otherSignature[1] = 'A'; // an OS/2 bitmap array

    QTest::newRow("8 bits a pixel") << eightBits;
    QTest::newRow("compressed") << compressed;
    QTest::newRow("a longer header, which may carry colour masks") << plainBitmap(2, 2, 122, 108);
    QTest::newRow("no width") << plainBitmap(0, 2, 54);
    QTest::newRow("pixel rows cut short") << cutShort;
    QTest::newRow("another signature") << otherSignature;
    QTest::newRow("headers cut short") << plainBitmap(2, 2, 54).left(53);
}

void PlainBitmapTest::otherKindsLeftToQt()
{
    QFETCH(QByteArray, bytes);
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    QVERIFY(!readPlainBitmap(file, bytes.left(54)).has_value());
    QVERIFY(!readPlainBitmap(bytes).has_value());
}

QTEST_GUILESS_MAIN(PlainBitmapTest)
#include "tst_plain_bitmap.moc"
