#include "toolkit/sound_playback.h"
#include "toolkit/wave_decoding.h"
#include "wave_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

// A stretch of the device's output where something sounds.
struct Sounding {
    double start;  // seconds into the output
    double length; // seconds
};

// The sounding stretches of S16 stereo output, split where at least a tenth of a second of
// exact silence lies between them (the mixer writes zeros when nothing plays).
std::vector<Sounding> soundingStretches(const QByteArray &output, int frequency)
{
    const auto frames = static_cast<std::size_t>(output.size()) / 4;
    const auto sample = [&](std::size_t frame, int channel) {
        int16_t value;
        std::memcpy(&value, output.constData() + frame * 4 + channel * 2, 2);
        return value;
    };
    const std::size_t gap = static_cast<std::size_t>(frequency) / 10;
    std::vector<Sounding> stretches;
    std::size_t first = 0;
    std::size_t last = 0;
    bool sounding = false;
    const auto close = [&] {
        stretches.push_back({static_cast<double>(first) / frequency,
                             static_cast<double>(last + 1 - first) / frequency});
    };
    for (std::size_t frame = 0; frame < frames; ++frame) {
        if (sample(frame, 0) == 0 && sample(frame, 1) == 0)
            continue;
        if (sounding && frame - last > gap)
            close();
        if (!sounding || frame - last > gap)
            first = frame;
        sounding = true;
        last = frame;
    }
    if (sounding)
        close();
    return stretches;
}

// How long a 16-bit wave file plays, from its header (as our generator and fixture write it).
double waveLength(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray header = file.read(44);
    if (header.size() < 44 || !header.startsWith("RIFF") || header.mid(8, 8) != "WAVEfmt ")
        return -1;
    const auto number = [&](int offset, int bytes) {
        quint32 value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | static_cast<quint8>(header[offset + i]);
        return value;
    };
    const quint32 channels = number(22, 2);
    const quint32 rate = number(24, 4);
    const quint32 bits = number(34, 2);
    if (bits != 16 || rate != 44100 || channels < 1 || channels > 2)
        return -1;
    return static_cast<double>(number(40, 4)) / (rate * channels * 2);
}

} // namespace

Q_DECLARE_METATYPE(PlayMode)

// SDL's disk driver writes what the device would play into a file: raw samples in the format
// the device was opened with.
class DiskOutputTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void playedWhole_data();
    void playedWhole();

private:
    QTemporaryDir m_folder;
    QString m_previousFolder;
};

void DiskOutputTest::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // Read by SDL when the first sound opens the device.
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(m_folder.filePath("output.raw")));
    m_previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_folder.path()));
    QVERIFY(writeTone("tone.wav", 0.3));
    QVERIFY(writeTone("short.wav", 0.1, 880));
    StartSoundDevice();
    QTRY_VERIFY(soundDeviceState() == SoundDeviceState::Open);
}

void DiskOutputTest::cleanupTestCase()
{
    QDir::setCurrent(m_previousFolder);
}

void DiskOutputTest::playedWhole_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<PlayMode>("mode");
    QTest::addColumn<double>("shortest"); // what the file must last, in seconds
    QTest::addColumn<double>("longest");
    QTest::addColumn<bool>("afterQuietSpell"); // the device let go and opened again for it

    QTest::newRow("a tone") << m_folder.path() << "tone.wav" << PlayMode::Synchronous << 0.3 << 0.3
                            << false;
    QTest::newRow("a short tone") << m_folder.path() << "short.wav" << PlayMode::Asynchronous << 0.1
                                  << 0.1 << false;
    QTest::newRow("a short tone after a quiet spell")
        << m_folder.path() << "short.wav" << PlayMode::Asynchronous << 0.1 << 0.1 << true;
    // The sounds every bundled skin carries: two quick hits and a phrase of about a second.
    for (const char *skin : {"Standard", "Night"}) {
        const QString folder = QStringLiteral(KELVANE_SOURCE_DIR "/Skins/") + skin;
        QTest::addRow("%s, left hit", skin)
            << folder << "left.wav" << PlayMode::Asynchronous << 0.05 << 0.2 << false;
        QTest::addRow("%s, right hit", skin)
            << folder << "right.wav" << PlayMode::Asynchronous << 0.05 << 0.2 << false;
        QTest::addRow("%s, match end", skin)
            << folder << "end.wav" << PlayMode::Synchronous << 0.8 << 1.2 << false;
    }
}

void DiskOutputTest::playedWhole()
{
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(PlayMode, mode);
    QFETCH(double, shortest);
    QFETCH(double, longest);
    QFETCH(bool, afterQuietSpell);

    const double length = waveLength(folder + "/" + file);
    QVERIFY2(length >= shortest - 0.001 && length <= longest + 0.001,
             qPrintable(QString::number(length)));

    if (afterQuietSpell)
        QTRY_VERIFY_WITH_TIMEOUT(!soundPlaybackLoad().isDeviceOpen, 10000);
    QVERIFY(QDir::setCurrent(folder));
    sndPlaySound(file.toLatin1().constData(), mode);
    QVERIFY(QDir::setCurrent(m_folder.path()));
    // The device goes on writing silence meanwhile, which pushes the sound out of the
    // output file's buffer and parts it from the next one.
    QTest::qWait(static_cast<int>(length * 1000) + 500);

    // The device's one format: S16 stereo.
    static_assert(DeviceChannels == 2 && DeviceBytesPerFrame == 4);
    QVERIFY(soundPlaybackLoad().isDeviceOpen);
    QFile output(m_folder.filePath("output.raw"));
    QVERIFY(output.open(QIODevice::ReadOnly));
    const std::vector<Sounding> stretches = soundingStretches(output.readAll(), DeviceFrequency);
    QVERIFY(!stretches.empty());
    // Heard whole, give or take the near-silent first and last samples.
    const double heard = stretches.back().length;
    QVERIFY2(std::abs(heard - length) < 0.005,
             qPrintable(QStringLiteral("heard %1 s of %2 s").arg(heard).arg(length)));
    qInfo("%s: %.4f s long, %.4f s heard", qPrintable(file), length, heard);
}

QTEST_MAIN(DiskOutputTest)
#include "tst_disk_output.moc"
