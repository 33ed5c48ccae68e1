#include "toolkit/audio/sound_playback.h"
#include "toolkit/audio/wave_decoding.h"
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

// The device's output is S16 stereo at this rate.
constexpr int Frequency = DeviceFrequency;
static_assert(DeviceChannels == 2 && DeviceBytesPerFrame == 4);

// One sample of the output.
int16_t sample(const QByteArray &output, std::size_t frame, int channel)
{
    int16_t value;
    std::memcpy(&value, output.constData() + frame * 4 + channel * 2, 2);
    return value;
}

// A stretch of the device's output where something sounds.
struct Sounding {
    std::size_t firstFrame;
    std::size_t frames;
    double length() const { return static_cast<double>(frames) / Frequency; } // seconds
};

// The sounding stretches of the output, split where at least a tenth of a second of exact
// silence lies between them (the mixer writes zeros when nothing plays).
std::vector<Sounding> soundingStretches(const QByteArray &output)
{
    const auto frames = static_cast<std::size_t>(output.size()) / 4;
    const std::size_t gap = static_cast<std::size_t>(Frequency) / 10;
    std::vector<Sounding> stretches;
    std::size_t first = 0;
    std::size_t last = 0;
    bool sounding = false;
    const auto close = [&] { stretches.push_back({first, last + 1 - first}); };
    for (std::size_t frame = 0; frame < frames; ++frame) {
        if (sample(output, frame, 0) == 0 && sample(output, frame, 1) == 0)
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
    void overlappingSoundsAreAdded_data();
    void overlappingSoundsAreAdded();
    void neverMoreThanTwoAtOnce();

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
    startSoundDevice();
    QTRY_VERIFY(soundDeviceState() == SoundDeviceState::Open);
    // Kept open as through a match, so that it goes on writing silence after each sound.
    holdSoundDevice();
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

    if (afterQuietSpell) {
        // Let go, as between matches, it is closed and then opened again by the sound.
        releaseSoundDevice();
        QTRY_VERIFY_WITH_TIMEOUT(!soundPlaybackLoad().isDeviceOpen, 10000);
    }
    QVERIFY(QDir::setCurrent(folder));
    sndPlaySound(file.toLatin1().constData(), mode);
    QVERIFY(QDir::setCurrent(m_folder.path()));
    holdSoundDevice();
    // The device goes on writing silence meanwhile, which pushes the sound out of the
    // output file's buffer and parts it from the next one.
    QTest::qWait(static_cast<int>(length * 1000) + 500);

    QVERIFY(soundPlaybackLoad().isDeviceOpen);
    QFile output(m_folder.filePath("output.raw"));
    QVERIFY(output.open(QIODevice::ReadOnly));
    const std::vector<Sounding> stretches = soundingStretches(output.readAll());
    QVERIFY(!stretches.empty());
    // Heard whole, give or take the near-silent first and last samples.
    const double heard = stretches.back().length();
    QVERIFY2(std::abs(heard - length) < 0.005,
             qPrintable(QStringLiteral("heard %1 s of %2 s").arg(heard).arg(length)));
    qInfo("%s: %.4f s long, %.4f s heard", qPrintable(file), length, heard);
}

void DiskOutputTest::overlappingSoundsAreAdded_data()
{
    QTest::addColumn<int>("longLevel");  // a sound of 0.4 s
    QTest::addColumn<int>("shortLevel"); // one of 0.1 s started right after it
    QTest::addColumn<int>("together");   // what sounds while both play

    QTest::newRow("added") << 3000 << 5000 << 8000;
    QTest::newRow("of opposite signs") << 12000 << -20000 << -8000;
    // Past the mixer's knee the sum is bent below full scale, not clipped at it.
    QTest::newRow("added past the top, bent") << 20000 << 20000 << 29333;
    QTest::newRow("added past the bottom, bent") << -20000 << -30000 << -30117;
}

void DiskOutputTest::overlappingSoundsAreAdded()
{
    QFETCH(int, longLevel);
    QFETCH(int, shortLevel);
    QFETCH(int, together);

    constexpr double LongLength = 0.4;
    constexpr double ShortLength = 0.1;
    const QString longFile = QStringLiteral("level %1 long.wav").arg(longLevel);
    const QString shortFile = QStringLiteral("level %1 short.wav").arg(shortLevel);
    QVERIFY(writeLevel(longFile, LongLength, static_cast<qint16>(longLevel)));
    QVERIFY(writeLevel(shortFile, ShortLength, static_cast<qint16>(shortLevel)));
    sndPlaySound(longFile.toLatin1().constData(), PlayMode::Asynchronous);
    sndPlaySound(shortFile.toLatin1().constData(), PlayMode::Asynchronous);
    QTest::qWait(static_cast<int>(LongLength * 1000) + 500);

    QVERIFY(soundPlaybackLoad().isDeviceOpen);
    QFile file(m_folder.filePath("output.raw"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray output = file.readAll();
    const std::vector<Sounding> stretches = soundingStretches(output);
    QVERIFY(!stretches.empty());
    // The short sound starts while the long one plays and ends before it.
    const Sounding heard = stretches.back();
    QVERIFY2(std::abs(heard.length() - LongLength) < 0.005,
             qPrintable(QStringLiteral("heard %1 s").arg(heard.length())));
    // Every frame is the long sound alone or both added, never the short one alone or anything
    // else; both play together for as long as the short one lasts.
    std::size_t framesTogether = 0;
    for (std::size_t frame = heard.firstFrame; frame < heard.firstFrame + heard.frames; ++frame) {
        for (const int channel : {0, 1}) {
            const int value = sample(output, frame, channel);
            QVERIFY2(value == longLevel || value == together,
                     qPrintable(QStringLiteral("%1 at frame %2").arg(value).arg(frame)));
        }
        framesTogether += sample(output, frame, 0) == together ? 1 : 0;
    }
    QCOMPARE(framesTogether, static_cast<std::size_t>(ShortLength * Frequency));
}

void DiskOutputTest::neverMoreThanTwoAtOnce()
{
    // Hits piled up (a ball shaking in a paddle's hit zone): the oldest is cut off, so the
    // output is never louder than two sounds together.
    constexpr double Length = 0.3;
    const QList<int> levels{1000, 2000, 4000, 8000};
    for (const int level : levels) {
        QVERIFY(writeLevel(QStringLiteral("pile %1.wav").arg(level), Length,
                           static_cast<qint16>(level)));
    }
    for (const int level : levels)
        sndPlaySound(qPrintable(QStringLiteral("pile %1.wav").arg(level)), PlayMode::Asynchronous);
    QTest::qWait(static_cast<int>(Length * 1000) + 500);

    QFile file(m_folder.filePath("output.raw"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray output = file.readAll();
    const std::vector<Sounding> stretches = soundingStretches(output);
    QVERIFY(!stretches.empty());
    const Sounding heard = stretches.back();
    int loudest = 0;
    for (std::size_t frame = heard.firstFrame; frame < heard.firstFrame + heard.frames; ++frame)
        loudest = std::max(loudest, static_cast<int>(sample(output, frame, 0)));
    // The last two started, together.
    QCOMPARE(loudest, 4000 + 8000);
}

QTEST_MAIN(DiskOutputTest)
#include "tst_disk_output.moc"
