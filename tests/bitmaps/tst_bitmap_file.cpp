// Reading one bitmap file with Qt's reader, held to a skin's rules: a picture comes whole and
// in its true colours, or not at all.

#include "bitmaps/bitmap_file.h"
#include "toolkit/core/exceptions.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <thread>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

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
    QList<quint32> masks; // for compression 3: after a 40-byte header, inside a longer one
    quint32 pixelsAt = 0; // 0: right after the headers, masks and colours
    int infoSize = 40;    // 108 for the later header, which holds an alpha mask
};

QByteArray headers(const InfoHeader &info, int pixelBytes)
{
    const auto tableAt =
        static_cast<quint32>(14 + std::max<qsizetype>(40 + 4 * info.masks.size(), info.infoSize));
    const quint32 pixelsAt = info.pixelsAt ? info.pixelsAt : tableAt + 4 * info.colours;
    QByteArray bytes("BM");
    append(bytes, pixelsAt + static_cast<quint32>(pixelBytes), 4);
    append(bytes, 0, 4);
    append(bytes, pixelsAt, 4);
    append(bytes, static_cast<quint32>(info.infoSize), 4);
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
    bytes.append(QByteArray(qMax<int>(0, static_cast<int>(tableAt) - bytes.size()), '\0'));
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

// A 3 x 2 bitmap of 16 or 32 bits, one pixel value throughout, with masks as given (four of
// them in the later header, which holds an alpha mask); without masks, 16 bits are five bits
// a channel.
QByteArray maskedBitmap(int bitsPerPixel, quint32 pixel, const QList<quint32> &masks = {})
{
    constexpr int Width = 3;
    constexpr int Height = 2;
    const int rowBytes = (Width * bitsPerPixel / 8 + 3) / 4 * 4;
    QByteArray bytes = headers({Width, Height, bitsPerPixel, masks.isEmpty() ? 0 : 3, 0, masks, 0,
                                masks.size() == 4 ? 108 : 40},
                               rowBytes * Height);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x)
            append(bytes, pixel, bitsPerPixel / 8);
        bytes.append(QByteArray(rowBytes - Width * bitsPerPixel / 8, '\0'));
    }
    return bytes;
}

QByteArray sixteenBitBitmap(quint16 pixel, const QList<quint32> &masks = {})
{
    return maskedBitmap(16, pixel, masks);
}

// A run-length encoded bitmap of 8 bits a pixel, `width` x `height`, each row in runs of
// 255 and fewer pixels of one colour, a band of rows in each colour; about 66 bytes a row at
// 8000 pixels.
QByteArray bandsBitmap(int width, int height)
{
    QByteArray pixels;
    for (int row = 0; row < height; ++row) {
        const char code = static_cast<char>(1 + row / 200 % 4);
        for (int left = width; left > 0; left -= 255) {
            pixels.append(static_cast<char>(std::min(left, 255)));
            pixels.append(code);
        }
        pixels.append(QByteArray::fromHex("0000"));
    }
    return runLengthBitmap(8, width, height, pixels + QByteArray::fromHex("0001"));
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

// The background's control, which shows the pictures of these tests whole.
constexpr QSize FieldSize(640, 480);

Read readFile(const QString &path, const QSize &shown = FieldSize)
{
    try {
        return {readBitmapFile(QFile::encodeName(path).toStdString(), shown), {}};
    } catch (const Exception &error) {
        return {QImage(), QString::fromStdString(error.what())};
    }
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile written(path);
    return written.open(QIODevice::WriteOnly) && written.write(bytes) == bytes.size();
}

Read readAsSkinFile(const QByteArray &bytes, const QSize &shown = FieldSize)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("tlo.bmp");
    if (!writeFile(path, bytes))
        return {QImage(), "not written"};
    return readFile(path, shown);
}

// The colour codes of a picture of 8 bits a pixel, top row first, rows apart.
QString codesOf(const QImage &picture)
{
    QStringList rows;
    for (int y = 0; y < picture.height(); ++y) {
        QString row;
        for (int x = 0; x < picture.width(); ++x)
            row += QString::number(picture.pixelIndex(x, y), 16);
        rows << row;
    }
    return rows.join(' ');
}

// Cuts a file to a number of bytes the moment it is next opened, from a thread of its own.
class CutOnOpen
{
public:
    CutOnOpen(const QString &path, qint64 size) : m_watch(inotify_init1(IN_CLOEXEC))
    {
        const QByteArray name = QFile::encodeName(path);
        if (m_watch < 0 || inotify_add_watch(m_watch, name.constData(), IN_OPEN) < 0)
            return;
        m_watching = true;
        m_cutter = std::thread([this, name, size] {
            pollfd opened{m_watch, POLLIN, 0};
            std::array<char, 4096> events{};
            if (poll(&opened, 1, 10000) == 1 && read(m_watch, events.data(), events.size()) > 0)
                static_cast<void>(truncate(name.constData(), size));
        });
    }
    ~CutOnOpen()
    {
        if (m_cutter.joinable())
            m_cutter.join();
        if (m_watch >= 0)
            close(m_watch);
    }
    CutOnOpen(const CutOnOpen &) = delete;
    CutOnOpen &operator=(const CutOnOpen &) = delete;

    bool isWatching() const { return m_watching; }

private:
    int m_watch;
    bool m_watching = false;
    std::thread m_cutter;
};

} // namespace

class BitmapFileTest : public QObject
{
    Q_OBJECT
private slots:
    void sameAsQt_data();
    void sameAsQt();
    void runLength_data();
    void runLength();
    void runLengthShownPart_data();
    void runLengthShownPart();
    void onlyTheShownPart_data();
    void onlyTheShownPart();
    void fullRangeChannels_data();
    void fullRangeChannels();
    void masksWithoutColour_data();
    void masksWithoutColour();
    void fileCutWhileRead_data();
    void fileCutWhileRead();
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
    QCOMPARE(codesOf(read.picture), codes);
}

void BitmapFileTest::runLengthShownPart_data()
{
    QTest::addColumn<int>("bitsPerPixel");
    QTest::addColumn<int>("height"); // of 4 x 3 pixels, negative when the top row comes first
    QTest::addColumn<QByteArray>("pixels");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QString>("codes"); // the top-left part, top row first

    const QByteArray rows8 =
        QByteArray::fromHex("0401 0000 0203 0204 0000 00030506070000 0000 0001"); // 5670 3344 1111
    const QByteArray rows4 = QByteArray::fromHex("0412 0000 0234 0256 0000 0004789a 0000 0001");
    QTest::newRow("8 bits, 2 x 2 shown") << 8 << 3 << rows8 << QSize(2, 2) << "56 33";
    QTest::newRow("8 bits, top row first, 2 x 2 shown")
        << 8 << -3 << rows8 << QSize(2, 2) << "11 33";
    QTest::newRow("8 bits, one row shown") << 8 << 3 << rows8 << QSize(4, 1) << "5670";
    QTest::newRow("4 bits, 3 x 1 shown") << 4 << 3 << rows4 << QSize(3, 1) << "789";
    QTest::newRow("4 bits, 1 x 3 shown") << 4 << 3 << rows4 << QSize(1, 3) << "7 3 1";
}

void BitmapFileTest::runLengthShownPart()
{
    QFETCH(int, bitsPerPixel);
    QFETCH(int, height);
    QFETCH(QByteArray, pixels);
    QFETCH(QSize, shown);
    QFETCH(QString, codes);
    const Read read = readAsSkinFile(runLengthBitmap(bitsPerPixel, 4, height, pixels), shown);
    QCOMPARE(read.error, QString());
    QCOMPARE(read.picture.size(), shown);
    QCOMPARE(codesOf(read.picture), codes);
}

void BitmapFileTest::onlyTheShownPart_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("shown");

    QTest::newRow("24 bits, bottom row first") << plainBitmap(7, 5, 54) << QSize(3, 2);
    QTest::newRow("24 bits, top row first") << plainBitmap(7, -5, 54) << QSize(3, 2);
    QTest::newRow("24 bits, narrower than shown") << plainBitmap(2, 5, 54) << QSize(3, 2);
    QTest::newRow("24 bits, lower than shown") << plainBitmap(7, 1, 54) << QSize(3, 2);
    QTest::newRow("24 bits, a paddle's control") << plainBitmap(40, 90, 54) << QSize(17, 65);
    for (const int colours : {2, 16, 256}) {
        QImage picture(13, 6, QImage::Format_Indexed8);
        picture.setColorCount(colours);
        for (int i = 0; i < colours; ++i)
            picture.setColor(i, qRgb(i * 37 % 256, 255 - i, i * 11 % 256));
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, static_cast<uint>((x * 3 + y * 5) % colours));
        }
        // Qt saves 2 colours at 1 bit a pixel, 16 at 4 and 256 at 8.
        QBuffer saved;
        saved.open(QIODevice::WriteOnly);
        const QImage kind = colours == 2 ? picture.convertToFormat(QImage::Format_Mono) : picture;
        QVERIFY(kind.save(&saved, "BMP"));
        QTest::addRow("%d colours, 5 x 4 shown", colours) << saved.data() << QSize(5, 4);
    }
}

void BitmapFileTest::onlyTheShownPart()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, shown);
    const QImage whole = readByQt(bytes);
    QVERIFY(!whole.isNull());
    const QImage expected = whole.copy(QRect(QPoint(0, 0), shown).intersected(whole.rect()));
    const Read read = readAsSkinFile(bytes, shown);
    QCOMPARE(read.error, QString());
    QCOMPARE(read.picture.size(), expected.size());
    QCOMPARE(read.picture.convertToFormat(QImage::Format_RGB32),
             expected.convertToFormat(QImage::Format_RGB32));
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
    // Masks wider than 8 bits are narrowed over their full range.
    const QList<quint32> masks10to3 = {0xffc0, 0x0038, 0x0007};
    QTest::newRow("10-3-3, white") << sixteenBitBitmap(0xffff, masks10to3) << QColor(255, 255, 255);
    QTest::newRow("10-3-3, red at 512 of 1023")
        << sixteenBitBitmap(512 << 6, masks10to3) << QColor(128, 0, 0);
    const QList<quint32> masks10 = {0x3ff00000, 0x000ffc00, 0x000003ff};
    QTest::newRow("32 bits, 10-10-10, white")
        << maskedBitmap(32, 0x3fffffff, masks10) << QColor(255, 255, 255);
    QTest::newRow("32 bits, 10-10-10, halves")
        << maskedBitmap(32, 512 << 20 | 256 << 10 | 1023, masks10) << QColor(128, 64, 255);
    QTest::newRow("32 bits, 8-8-8 with alpha")
        << maskedBitmap(32, 0x80ff2010, {0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000})
        << QColor(0xff, 0x20, 0x10, 0x80);
    QTest::newRow("16 bits, 4-4-4 with alpha")
        << maskedBitmap(16, 0x8f00, {0x0f00, 0x00f0, 0x000f, 0xf000}) << QColor(255, 0, 0, 136);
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

void BitmapFileTest::masksWithoutColour_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("all masks zero") << sixteenBitBitmap(0xffff, {0, 0, 0});
    QTest::newRow("red mask zero") << sixteenBitBitmap(0xffff, {0, 0x07e0, 0x001f});
    QTest::newRow("red and green overlap") << sixteenBitBitmap(0xffff, {0xf800, 0x0fe0, 0x001f});
    QTest::newRow("alpha overlaps blue")
        << maskedBitmap(32, 0xffffffff, {0x00ff0000, 0x0000ff00, 0x000000ff, 0x000001ff});
    QTest::newRow("red in two pieces") << sixteenBitBitmap(0xffff, {0xf801, 0x07e0, 0x001e});
    QTest::newRow("red beyond 16 bits") << sixteenBitBitmap(0xffff, {0x1f0000, 0x07e0, 0x001f});
}

void BitmapFileTest::masksWithoutColour()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(readAsSkinFile(bytes).error, QStringLiteral("Bitmap image is not valid"));
}

void BitmapFileTest::fileCutWhileRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("cutTo");
    QTest::newRow("8000 x 8000 run-length, cut inside its pixels")
        << bandsBitmap(8000, 8000) << 200000;
    QTest::newRow("1000 x 1000 at 24 bits, cut inside its rows")
        << plainBitmap(1000, 1000, 54) << 150000;
    QTest::newRow("cut inside the headers") << plainBitmap(1000, 1000, 54) << 30;
}

// A skin file cut short while the game reads it, as by a paint program saving it or a download
// still running: the picture comes whole, from the file as it was, or is refused; the game
// neither dies nor shows a half-read picture as whole.
void BitmapFileTest::fileCutWhileRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, cutTo);
    QTemporaryDir folder;
    const QString path = folder.filePath("tlo.bmp");
    const Read whole = readAsSkinFile(bytes);
    QCOMPARE(whole.error, QString());
    constexpr int Tries = 10; // the cut comes at a different moment of the reading each time
    for (int attempt = 0; attempt < Tries; ++attempt) {
        QVERIFY(writeFile(path, bytes));
        const CutOnOpen cut(path, cutTo);
        QVERIFY(cut.isWatching());
        const Read read = readFile(path);
        if (read.error.isEmpty())
            QVERIFY2(read.picture == whole.picture, "a picture other than the whole one");
        else
            QVERIFY(read.error == "Bitmap image is not valid" || read.error == "Stream read error");
    }
}

QTEST_GUILESS_MAIN(BitmapFileTest)
#include "tst_bitmap_file.moc"
