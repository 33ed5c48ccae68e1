// Wave files of every common kind, made by sox, decoded to the device's format and compared
// with what sox itself reads from them: each must be heard whole, to its last frame, while
// every allocation stays within a bound that a header cannot raise.

#include "toolkit/audio/wave_decoding.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace
{

constexpr std::size_t MaxSoundBytes = 8 << 20; // as the game's sound thread asks

// A sound as sox writes it: a sweep of half a second, loud to its last sample.
bool soxWrite(const QString &path, const QStringList &format)
{
    QProcess sox;
    sox.start("sox", QStringList{"-n"} + format +
                         QStringList{path, "synth", "0.5", "sine", "300-1200", "vol", "0.5"});
    return sox.waitForFinished(30000) && sox.exitStatus() == QProcess::NormalExit &&
           sox.exitCode() == 0;
}

// What sox reads from a file, in seconds, or a negative number.
double soxLength(const QString &path)
{
    QProcess sox;
    sox.start("sox", {path, "-n", "stat"});
    if (!sox.waitForFinished(30000))
        return -1;
    const QRegularExpressionMatch length =
        QRegularExpression(R"(Length \(seconds\):\s*([0-9.]+))")
            .match(QString::fromLatin1(sox.readAllStandardError()));
    return length.hasMatch() ? length.captured(1).toDouble() : -1;
}

// The data chunk's size set to 0xffffffff, as a file cut short or a hostile one says.
bool claimFourGibibytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const qsizetype data = bytes.indexOf("data", 12);
    if (data < 0)
        return false;
    std::memset(bytes.data() + data + 4, 0xff, 4);
    std::memset(bytes.data() + 4, 0xff, 4);
    return file.seek(0) && file.write(bytes) == bytes.size();
}

// Virtual memory in use now, in bytes.
std::uint64_t addressSpaceInUse()
{
    QFile status("/proc/self/statm");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    return status.readAll().split(' ').value(0).toULongLong() *
           static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

struct Decoded {
    bool ran = false;
    std::vector<unsigned char> samples;
};

// Decodes in a child process that may take no more than `bound` bytes beyond what it had: an
// allocation past that fails, and a decoder that asks for it comes back with nothing. Under
// AddressSanitizer, which reserves terabytes of address space, the test's ASAN_OPTIONS set the
// same bound on each allocation instead.
Decoded decodeWithin(const QByteArray &file, std::uint64_t bound)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
#if !defined(__SANITIZE_ADDRESS__)
        const rlimit limit{addressSpaceInUse() + bound, RLIM_INFINITY};
        setrlimit(RLIMIT_AS, &limit);
#endif
        const std::vector<unsigned char> samples =
            decodeWave(std::vector<unsigned char>(file.begin(), file.end()), MaxSoundBytes);
        const std::uint64_t size = samples.size();
        bool written = write(channel[1], &size, sizeof size) == sizeof size;
        for (std::size_t done = 0; written && done < samples.size();) {
            const ssize_t wrote = write(channel[1], samples.data() + done, samples.size() - done);
            written = wrote > 0;
            done += static_cast<std::size_t>(wrote > 0 ? wrote : 0);
        }
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    Decoded decoded;
    std::uint64_t size = 0;
    if (child > 0 && read(channel[0], &size, sizeof size) == sizeof size && size <= MaxSoundBytes) {
        decoded.samples.resize(size);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t got = read(channel[0], decoded.samples.data() + done, size - done);
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        decoded.ran = done == size;
    }
    close(channel[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    decoded.ran = decoded.ran && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return decoded;
}

// Whether a stretch of frames at the end holds any sound.
bool soundsAtEnd(const std::vector<unsigned char> &samples, std::size_t frames)
{
    const std::size_t bytes = std::min(samples.size(), frames * DeviceBytesPerFrame);
    return std::any_of(samples.end() - static_cast<std::ptrdiff_t>(bytes), samples.end(),
                       [](unsigned char byte) { return byte != 0; });
}

} // namespace

class WaveDecodingTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void heardWhole_data();
    void heardWhole();

private:
    QTemporaryDir m_folder;
};

void WaveDecodingTest::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QProcess sox;
    sox.start("sox", {"--version"});
    QVERIFY2(sox.waitForFinished(10000) && sox.exitCode() == 0,
             "sox makes the test sounds: scripts/install-deps.sh installs it");
}

void WaveDecodingTest::heardWhole_data()
{
    QTest::addColumn<QStringList>("format"); // sox's options for the file it writes
    QTest::addColumn<bool>("claimsFourGibibytes");

    const auto pcm = [](int rate, int channels, int bits) {
        return QStringList{"-r", QString::number(rate), "-c", QString::number(channels),
                           "-b", QString::number(bits)};
    };
    for (int channels = 1; channels <= 8; ++channels)
        QTest::addRow("%d channels", channels) << pcm(44100, channels, 16) << false;
    for (int rate : {8000, 11025, 16000, 22050, 32000, 48000, 88200, 96000})
        QTest::addRow("%d Hz", rate) << pcm(rate, 2, 16) << false;
    for (int bits : {8, 24, 32})
        QTest::addRow("%d-bit", bits) << pcm(44100, 2, bits) << false;
    QTest::newRow("6 channels of 24 bits at 48 kHz") << pcm(48000, 6, 24) << false;
    QTest::newRow("7 channels at 22050 Hz") << pcm(22050, 7, 16) << false;
    QTest::newRow("floating point") << (pcm(44100, 2, 32) << "-e"
                                                          << "floating-point")
                                    << false;
    QTest::newRow("floating point, 8 channels at 96 kHz") << (pcm(96000, 8, 32) << "-e"
                                                                                << "floating-point")
                                                          << false;
    QTest::newRow("mu-law") << QStringList{"-r", "8000", "-c", "1", "-e", "mu-law"} << false;
    QTest::newRow("A-law") << QStringList{"-r", "8000", "-c", "1", "-e", "a-law"} << false;
    QTest::newRow("IMA ADPCM") << QStringList{"-r", "22050", "-c", "2", "-e", "ima-adpcm"} << false;
    QTest::newRow("MS ADPCM") << QStringList{"-r", "22050", "-c", "1", "-e", "ms-adpcm"} << false;
    QTest::newRow("4 GiB claimed, 0.5 s held") << pcm(22050, 2, 16) << true;
    QTest::newRow("4 GiB claimed by an ADPCM file")
        << QStringList{"-r", "11025", "-c", "1", "-e", "ima-adpcm"} << true;
}

void WaveDecodingTest::heardWhole()
{
    QFETCH(QStringList, format);
    QFETCH(bool, claimsFourGibibytes);

    const QString path = m_folder.filePath(QString(QTest::currentDataTag()) + ".wav");
    QVERIFY(soxWrite(path, format));
    if (claimsFourGibibytes)
        QVERIFY(claimFourGibibytes(path));
    const double expected = soxLength(path);
    QVERIFY2(expected > 0.45, qPrintable(QString::number(expected)));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Room for the file, SDL's copy and decoding of it, and the converted sound; not for what
    // a header may claim.
    const Decoded decoded = decodeWithin(file.readAll(), 256 << 20);
    QVERIFY(decoded.ran);
    const double heard =
        static_cast<double>(decoded.samples.size()) / (DeviceFrequency * DeviceBytesPerFrame);
    qInfo("%s: sox %.6f s, heard %.6f s", QTest::currentDataTag(), expected, heard);
    QVERIFY2(std::abs(heard - expected) < 0.0001,
             qPrintable(QStringLiteral("heard %1 s of %2 s").arg(heard).arg(expected)));
    // The end is the sound's own, not silence put in its place.
    QVERIFY(soundsAtEnd(decoded.samples, DeviceFrequency / 200));
}

QTEST_GUILESS_MAIN(WaveDecodingTest)
#include "tst_wave_decoding.moc"
