#pragma once

#include <QByteArray>

// The two headers at the start of a bitmap file: the 14-byte file header and the info header,
// 40 bytes in its common form. Their numbers are little-endian.
namespace BitmapHeader
{

constexpr qint64 FileHeaderSize = 14;
constexpr qint64 InfoHeaderSize = 40;

// The number of `size` bytes at `offset`; the caller has checked that the bytes are there.
inline qint64 littleEndian(const QByteArray &bytes, int offset, int size)
{
    qint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

} // namespace BitmapHeader
