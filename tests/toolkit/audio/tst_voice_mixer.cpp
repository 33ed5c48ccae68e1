#include "toolkit/audio/voice_mixer.h"

#include <QList>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace
{

// One step of a row: a sound started, or the mixer asked for the next samples.
struct Step {
    enum class Kind { Start, Mix };
    Kind kind = Kind::Mix;
    QList<qint16> sound;    // started
    int expectedVoice = -1; // the voice the sound must get, when that matters
    int samples = 0;        // asked for
};

Step start(QList<qint16> sound, int expectedVoice = -1)
{
    return {Step::Kind::Start, std::move(sound), expectedVoice, 0};
}

Step mix(int samples)
{
    return {Step::Kind::Mix, {}, -1, samples};
}

// A sound of one level throughout.
QList<qint16> level(qint16 value, int samples)
{
    return QList<qint16>(samples, value);
}

std::vector<unsigned char> bytesOf(const QList<qint16> &samples)
{
    std::vector<unsigned char> bytes(static_cast<std::size_t>(samples.size()) * 2);
    if (!samples.isEmpty())
        std::memcpy(bytes.data(), samples.constData(), bytes.size());
    return bytes;
}

QList<qint16> samplesOf(const std::vector<unsigned char> &bytes)
{
    QList<qint16> samples(static_cast<qsizetype>(bytes.size() / 2));
    if (!samples.isEmpty())
        std::memcpy(samples.data(), bytes.data(), bytes.size() / 2 * 2);
    return samples;
}

constexpr int Voices = 8;

} // namespace

Q_DECLARE_METATYPE(Step)

class VoiceMixerTest : public QObject
{
    Q_OBJECT
private slots:
    void mixes_data();
    void mixes();
    void twoVoicesNeverReachFullScale_data();
    void twoVoicesNeverReachFullScale();
    void loudnessFollowsTheSum();
    void anOddByteIsSilent();
    void lateSoundsAreDropped_data();
    void lateSoundsAreDropped();
    void theEndOfAVoiceIsKept();
};

void VoiceMixerTest::mixes_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QList<qint16>>("expected"); // all the samples mixed, one step after another
    QTest::addColumn<int>("playingAfter");

    QTest::newRow("silence when nothing plays") << QList<Step>{mix(4)} << level(0, 4) << 0;
    QTest::newRow("one voice copied through")
        << QList<Step>{start({100, -200, 32767, -32768}), mix(4)}
        << QList<qint16>{100, -200, 32767, -32768} << 0;
    QTest::newRow("a voice goes on where the last output ended")
        << QList<Step>{start({1, 2, 3, 4, 5, 6}), mix(2), mix(2)} << QList<qint16>{1, 2, 3, 4} << 1;
    QTest::newRow("two voices added")
        << QList<Step>{start({100, -200, 300, 7}), start({1000, 2000, -3000, -7}), mix(4)}
        << QList<qint16>{1100, 1800, -2700, 0} << 0;
    QTest::newRow("a voice started later adds from its own first sample")
        << QList<Step>{start(level(10, 4)), mix(2), start({1, 2, 3}), mix(4)}
        << QList<qint16>{10, 10, 11, 12, 3, 0} << 0;
    // Bending as each voice is added would take 20000 + 20000 down before the third voice.
    QTest::newRow("bent once, after every voice is added")
        << QList<Step>{start({20000}), start({20000}), start({-20000}), mix(1)}
        << QList<qint16>{20000} << 0;
    QTest::newRow("a loud voice and one of opposite sign add up unchanged")
        << QList<Step>{start({32767, -32768}), start({-32768, 32767}), mix(2)}
        << QList<qint16>{-1, -1} << 0;
    QTest::newRow("a voice ending mid-output leaves silence after it")
        << QList<Step>{start({5, -5, 6}), mix(6), mix(2)} << QList<qint16>{5, -5, 6, 0, 0, 0, 0, 0}
        << 0;
    QTest::newRow("a short voice ends, a long one goes on")
        << QList<Step>{start(level(1, 6)), start(level(2, 2)), mix(4)} << QList<qint16>{3, 3, 1, 1}
        << 1;

    // The output is made in pieces of a few hundred samples; a piece with one sound alone is
    // a plain copy of it.
    QTest::newRow("one voice across pieces of the output")
        << QList<Step>{start(level(7, 600)), mix(700)} << level(7, 600) + level(0, 100) << 0;
    QTest::newRow("two voices added, then the longer one alone, in one output")
        << QList<Step>{start(level(1, 1000)), start(level(2, 10)), mix(1000)}
        << level(3, 10) + level(1, 990) << 0;

    // Each sound at a level of its own power of two, so the sum tells which ones sound.
    QList<Step> nine;
    for (int sound = 0; sound < Voices; ++sound)
        nine << start(level(static_cast<qint16>(1 << sound), 3), sound);
    QTest::newRow("eight voices all sound")
        << (QList<Step>(nine) << mix(2)) << level(255, 2) << Voices;
    QTest::newRow("a ninth sound cuts the oldest off")
        << (QList<Step>(nine) << start(level(256, 3), 0) << mix(2)) << level(510, 2) << Voices;
    // The first voice is free again and takes the next sound, which is then the newest; the
    // oldest is the second one.
    QList<Step> reused{start(level(1, 1), 0)};
    for (int sound = 1; sound < Voices; ++sound)
        reused << start(level(static_cast<qint16>(1 << sound), 3), sound);
    reused << mix(1) << start(level(256, 3), 0) << start(level(512, 3), 1) << mix(2);
    QTest::newRow("a freed voice is taken before the oldest is cut off")
        << reused << QList<qint16>{255, 1020, 1020} << 2;
}

void VoiceMixerTest::mixes()
{
    QFETCH(QList<Step>, steps);
    QFETCH(QList<qint16>, expected);
    QFETCH(int, playingAfter);

    VoiceMixer mixer(Voices);
    std::vector<std::vector<unsigned char>> sounds; // alive while their voices play
    sounds.reserve(static_cast<std::size_t>(steps.size()));
    QList<qint16> mixed;
    for (const Step &step : steps) {
        if (step.kind == Step::Kind::Start) {
            sounds.push_back(bytesOf(step.sound));
            const int voice = mixer.start(sounds.back());
            QVERIFY(voice >= 0 && voice < Voices);
            QVERIFY(mixer.isPlaying(voice));
            if (step.expectedVoice >= 0)
                QCOMPARE(voice, step.expectedVoice);
            continue;
        }
        // Filled with a mark first: every byte must be written.
        std::vector<unsigned char> output(static_cast<std::size_t>(step.samples) * 2, 0x5a);
        mixer.mix(output);
        mixed << samplesOf(output);
    }
    QCOMPARE(mixed, expected);
    QCOMPARE(mixer.playingVoices(), playingAfter);
    int playing = 0;
    for (int voice = 0; voice < Voices; ++voice)
        playing += mixer.isPlaying(voice) ? 1 : 0;
    QCOMPARE(playing, playingAfter);
}

namespace
{

// What a recording of the output takes for full scale: a sample this loud or louder was
// clipped, and crackles.
constexpr int FullScale = 32700;

// The output for two sounds of one level each, played together.
qint16 twoTogether(qint16 one, qint16 other)
{
    VoiceMixer mixer(2);
    const std::vector<unsigned char> first = bytesOf({one});
    const std::vector<unsigned char> second = bytesOf({other});
    mixer.start(first);
    mixer.start(second);
    std::vector<unsigned char> output(2);
    mixer.mix(output);
    return samplesOf(output).first();
}

} // namespace

void VoiceMixerTest::twoVoicesNeverReachFullScale_data()
{
    QTest::addColumn<qint16>("one");
    QTest::addColumn<qint16>("other");
    QTest::addColumn<bool>("isLouderThanEither"); // than either sound alone

    // Full scale is as loud as a sample goes: together they stay a little below it.
    QTest::newRow("two full-scale sounds") << qint16(32767) << qint16(32767) << false;
    QTest::newRow("two full-scale sounds, below zero") << qint16(-32768) << qint16(-32768) << false;
    // The loudest sample of the Standard skin's hit sounds.
    QTest::newRow("two hits at their peaks") << qint16(22937) << qint16(22937) << true;
    QTest::newRow("two hits, below zero") << qint16(-22937) << qint16(-22937) << true;
    QTest::newRow("just past full scale together") << qint16(16384) << qint16(16384) << true;
}

// A ball caught in a paddle's zone starts a hit on every tick: two hits always overlap.
void VoiceMixerTest::twoVoicesNeverReachFullScale()
{
    QFETCH(qint16, one);
    QFETCH(qint16, other);
    QFETCH(bool, isLouderThanEither);
    const qint16 mixed = twoTogether(one, other);
    QVERIFY2(std::abs(mixed) < FullScale, qPrintable(QString::number(mixed)));
    QVERIFY2((std::abs(mixed) > std::max(std::abs(one), std::abs(other))) == isLouderThanEither,
             qPrintable(QString::number(mixed)));
}

// Quiet sums pass unchanged; louder ones come out louder, never quieter, all the way to twice
// full scale, the same either side of zero.
void VoiceMixerTest::loudnessFollowsTheSum()
{
    int previous = 0;
    for (int sum = 0; sum <= 65534; sum += 2) {
        const auto half = static_cast<qint16>(sum / 2);
        const qint16 above = twoTogether(half, half);
        const qint16 below = twoTogether(static_cast<qint16>(-half), static_cast<qint16>(-half));
        QCOMPARE(below, static_cast<qint16>(-above));
        if (sum <= 20000)
            QCOMPARE(int(above), sum);
        QVERIFY2(above >= previous, qPrintable(QStringLiteral("%1 at %2").arg(above).arg(sum)));
        // No corner: two sums a step apart never come out more than a step apart.
        QVERIFY2(above - previous <= 2, qPrintable(QStringLiteral("%1 at %2").arg(above).arg(sum)));
        previous = above;
    }
}

void VoiceMixerTest::anOddByteIsSilent()
{
    VoiceMixer mixer(Voices);
    const std::vector<unsigned char> sound = bytesOf({1000, 1000});
    mixer.start(sound);
    std::vector<unsigned char> output(3, 0x5a);
    mixer.mix(output);
    QCOMPARE(samplesOf(output), QList<qint16>{1000});
    QCOMPARE(output.back(), 0);
    QCOMPARE(mixer.playingVoices(), 1);
}

void VoiceMixerTest::lateSoundsAreDropped_data()
{
    using namespace std::chrono_literals;
    QTest::addColumn<int>("startByMs");  // after the start, when the sound must have begun
    QTest::addColumn<int>("firstMixMs"); // after the start, when the output is first asked for
    QTest::addColumn<bool>("isHeard");

    QTest::newRow("asked for at once") << 100 << 0 << true;
    QTest::newRow("asked for just in time") << 100 << 100 << true;
    // A frozen server asks for the next samples only after seconds.
    QTest::newRow("asked for too late") << 100 << 101 << false;
    QTest::newRow("asked for seconds later") << 100 << 5500 << false;
}

void VoiceMixerTest::lateSoundsAreDropped()
{
    QFETCH(int, startByMs);
    QFETCH(int, firstMixMs);
    QFETCH(bool, isHeard);

    const VoiceMixer::Clock::time_point started{std::chrono::seconds(1000)};
    VoiceMixer mixer(Voices);
    const std::vector<unsigned char> sound = bytesOf(level(1000, 4));
    const int voice = mixer.start(sound, started + std::chrono::milliseconds(startByMs));
    std::vector<unsigned char> output(4, 0x5a);
    mixer.mix(output, started + std::chrono::milliseconds(firstMixMs));
    QCOMPARE(samplesOf(output), isHeard ? level(1000, 2) : level(0, 2));
    QCOMPARE(mixer.isPlaying(voice), isHeard);
    QCOMPARE(mixer.lateSounds(), isHeard ? 0 : 1);
    // Once begun, a sound plays to its end however late the output is asked for.
    mixer.mix(output, started + std::chrono::seconds(60));
    QCOMPARE(samplesOf(output), isHeard ? level(1000, 2) : level(0, 2));
}

void VoiceMixerTest::theEndOfAVoiceIsKept()
{
    const VoiceMixer::Clock::time_point first{std::chrono::seconds(10)};
    const VoiceMixer::Clock::time_point second{std::chrono::seconds(11)};
    VoiceMixer mixer(Voices);
    const std::vector<unsigned char> sound = bytesOf(level(1000, 700)); // over a piece's end
    const int voice = mixer.start(sound);
    std::vector<unsigned char> output(600 * 2);
    mixer.mix(output, first);
    QVERIFY(!mixer.endOf(voice)); // still playing
    mixer.mix(output, second);
    const std::optional<VoiceMixer::VoiceEnd> end = mixer.endOf(voice);
    QVERIFY(end);
    QVERIFY(end->mixedAt == second);
    QCOMPARE(end->byteOffset, std::size_t{100 * 2});

    // A sound stopped or cut off has no end to wait for.
    const int stopped = mixer.start(sound);
    mixer.stop(stopped);
    QVERIFY(!mixer.endOf(stopped));
}

QTEST_GUILESS_MAIN(VoiceMixerTest)
#include "tst_voice_mixer.moc"
