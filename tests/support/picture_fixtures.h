#pragma once

// Small picture files for the tests, in every format the user may choose, and broken ones.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdint>

namespace vistrel {

namespace picture_fixtures {

inline void Put16(QByteArray& out, int v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

inline void Put32(QByteArray& out, std::uint32_t v) {
    Put16(out, int(v & 0xFFFF));
    Put16(out, int(v >> 16));
}

// A GIF of one solid colour (Qt reads GIF but does not write it). The picture data is coded with a
// clear code before every pixel, which keeps every code three bits wide.
inline QByteArray SolidGif(int w, int h, QRgb color) {
    QByteArray out("GIF89a");
    Put16(out, w);
    Put16(out, h);
    out.append(char(0x81)); // global colour table of 4 entries
    out.append(char(0));
    out.append(char(0));
    for (int i = 0; i < 4; ++i) {
        out.append(char(i == 0 ? qRed(color) : 0));
        out.append(char(i == 0 ? qGreen(color) : 0));
        out.append(char(i == 0 ? qBlue(color) : 0));
    }
    out.append(',');
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, w);
    Put16(out, h);
    out.append(char(0));
    out.append(char(2)); // minimum code size
    QByteArray codes;
    std::uint32_t bits = 0;
    int count = 0;
    const auto putCode = [&](int code) {
        bits |= std::uint32_t(code) << count;
        count += 3;
        while (count >= 8) {
            codes.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    for (int i = 0; i < w * h; ++i) {
        putCode(4); // clear
        putCode(0); // colour 0
    }
    putCode(5); // end of information
    if (count > 0)
        codes.append(char(bits & 0xFF));
    for (int i = 0; i < codes.size(); i += 255) {
        const QByteArray block = codes.mid(i, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));
    out.append(';');
    return out;
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A solid picture of `size` in the format the name's suffix gives (bmp, gif, jpg, png).
inline QString MakePicture(const QDir& dir, const QString& name, QSize size, QRgb color) {
    const QString path = dir.filePath(name);
    if (name.endsWith(".gif", Qt::CaseInsensitive))
        return WriteFile(path, SolidGif(size.width(), size.height(), color)) ? path : QString();
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image.save(path, nullptr, 100) ? path : QString();
}

// A BMP header that claims 60000 x 60000 pixels, followed by a few bytes of picture.
inline QByteArray HugeBmpHeader() {
    QByteArray out("BM");
    Put32(out, 54 + 16);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, 60000);
    Put32(out, 60000);
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    out.append(QByteArray(16, '\x7F'));
    return out;
}

// A GIF whose logical screen and image claim 60000 x 60000 pixels.
inline QByteArray HugeGifHeader() {
    QByteArray out = SolidGif(2, 2, 0xFFFF0000);
    out[6] = char(0x60);
    out[7] = char(0xEA);
    out[8] = char(0x60);
    out[9] = char(0xEA);
    return out;
}

// A GIF with a valid header whose picture data is noise.
inline QByteArray BrokenGif() {
    QByteArray out = SolidGif(16, 16, 0xFF00FF00);
    for (int i = 30; i < out.size() - 2; ++i)
        out[i] = char((i * 151 + 7) & 0xFF);
    return out;
}

} // namespace picture_fixtures

} // namespace vistrel
