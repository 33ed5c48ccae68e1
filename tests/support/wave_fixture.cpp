/*
 * Builds wave sounds in memory as WaveSound values and writes them with writeWaveFile; the silent
 * file is written as an empty wave, then has its sizes patched and is extended.
 */
#include "wave_fixture.h"

#include "tools/wave_file.h"

#include <QFile>

#include <cmath>
#include <numbers>

bool writeTone(const QString &path, double seconds, double pitch)
{
    WaveSound sound;
    const auto frames = static_cast<std::size_t>(seconds * sound.sampleRate);
    sound.samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sound.sampleRate;
        sound.samples[i] =
            static_cast<int16_t>(std::lround(12000 * std::sin(2 * std::numbers::pi * pitch * t)));
    }
    return writeWaveFile(path.toStdString(), sound);
}

bool writeLevel(const QString &path, double seconds, qint16 level)
{
    WaveSound sound;
    sound.channels = 2;
    // Stereo samples are interleaved, so the count is frames times two, each holding level.
    sound.samples.assign(static_cast<std::size_t>(seconds * sound.sampleRate) * 2, level);
    return writeWaveFile(path.toStdString(), sound);
}

bool writeOneHertzWave(const QString &path)
{
    WaveSound sound;
    sound.sampleRate = 1;
    // 1000 samples at 1 Hz, so the declared length is 1000 s.
    sound.samples.assign(1000, 4000);
    return writeWaveFile(path.toStdString(), sound);
}

bool writeSilentWave(const QString &path, qint64 dataBytes)
{
    // The header of an empty file, its two sizes then set to the data that follows.
    if (!writeWaveFile(path.toStdString(), WaveSound{}))
        return false;
    QFile file(path);
    // An empty sound must give exactly a 44-byte header, since the offsets patched below assume
    // that layout.
    if (!file.open(QIODevice::ReadWrite) || file.size() != 44)
        return false;
    const auto putSize = [&](qint64 at, qint64 size) {
        const quint32 value = static_cast<quint32>(size);
        // Each size goes out as four little-endian bytes, lowest first.
        const char bytes[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
        return file.seek(at) && file.write(bytes, 4) == 4;
    };
    // Offset 4 holds the file size less 8 and offset 40 the data size: 1000 data bytes give 1036
    // and 1000, and a 1044-byte file whose added bytes read as zeros.
    return putSize(4, 36 + dataBytes) && putSize(40, dataBytes) && file.resize(44 + dataBytes);
}
