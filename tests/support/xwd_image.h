#pragma once

#include <QByteArray>
#include <QtEndian>

#include <array>
#include <optional>
#include <vector>

namespace vistrel {

// A picture in X's window dump format (XWD version 7, Z pixmap, 32 bits a pixel) as xwd writes it.
struct CXwdImage {
    int depth = 0;
    int width = 0;
    int height = 0;
    std::array<quint32, 3> masks{}; // red, green, blue
    std::vector<quint32> pixels;    // row by row

    // The level of channel `c` (0 red, 1 green, 2 blue) of pixel (x, y), at the mask's own bits.
    int Level(int x, int y, int c) const {
        const quint32 mask = masks[c];
        return mask ? int((pixels[size_t(y) * width + x] & mask) >> qCountTrailingZeroBits(mask)) : 0;
    }
};

// Reads a dump; nullopt for anything but a complete 32-bit Z pixmap.
inline std::optional<CXwdImage> ParseXwd(const QByteArray& data) {
    constexpr int kHeaderWords = 25;
    if (data.size() < kHeaderWords * 4)
        return std::nullopt;
    quint32 h[kHeaderWords];
    for (int i = 0; i < kHeaderWords; ++i)
        h[i] = qFromBigEndian<quint32>(data.constData() + 4 * i);
    const quint32 headerSize = h[0], version = h[1], format = h[2], byteOrder = h[7], bitsPerPixel = h[11],
                  bytesPerLine = h[12], colors = h[19];
    CXwdImage image;
    image.depth = int(h[3]);
    image.width = int(h[4]);
    image.height = int(h[5]);
    image.masks = {h[14], h[15], h[16]};
    const qint64 start = qint64(headerSize) + qint64(colors) * 12; // each colour map entry is 12 bytes
    if (version != 7 || format != 2 || bitsPerPixel != 32 || image.width <= 0 || image.height <= 0 ||
        bytesPerLine < quint32(image.width) * 4 || start + qint64(bytesPerLine) * image.height > data.size())
        return std::nullopt;
    image.pixels.reserve(size_t(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        const char* row = data.constData() + start + qint64(y) * bytesPerLine;
        for (int x = 0; x < image.width; ++x)
            image.pixels.push_back(byteOrder == 0 ? qFromLittleEndian<quint32>(row + 4 * x)
                                                  : qFromBigEndian<quint32>(row + 4 * x));
    }
    return image;
}

// The root window of screen `screen` of `x` in the server's own depth (without -screen xwd would
// convert a screen with windows of several visuals to 24 bits); nullopt when it cannot be read.
template <class XSession> std::optional<CXwdImage> RootDump(const XSession& x, int screen = 0) {
    const auto dump = x.Run("xwd", {"-silent", "-root", "-screen"}, screen);
    return dump ? ParseXwd(*dump) : std::nullopt;
}

} // namespace vistrel
