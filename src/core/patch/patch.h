#pragma once

#include <QImage>
#include <QMetaType>
#include <QRect>
#include <QRectF>
#include <QString>

namespace vistrel {

// A colour as calibration software sends it: three codes of `bits` bits (8 or 10), each from 0 to
// 2^bits - 1.
struct CPatchColor {
    int red = 0;
    int green = 0;
    int blue = 0;
    int bits = 8;

    int MaxCode() const { return (1 << bits) - 1; }
    bool operator==(const CPatchColor& o) const {
        return red == o.red && green == o.green && blue == o.blue && bits == o.bits;
    }
};

// How a patch's rectangle is given.
enum class PatchUnits {
    Fractions, // of the screen: (0, 0, 1, 1) is the full field
    Pixels,    // device pixels from the screen's top left corner
};

// One patch to show: a colour in a rectangle on a background that fills the rest of the screen.
struct CPatch {
    CPatchColor color{255, 255, 255, 8};
    CPatchColor background{0, 0, 0, 8};
    PatchUnits units = PatchUnits::Fractions;
    QRectF rect{0, 0, 1, 1}; // top left corner and size, in `units`
    bool centred = false;    // in pixels, centred on the screen whatever rect's corner says
    int percent = 100;       // the line protocol's size share, kept for its client
    QString message;         // the message it came from, on one line and shortened, for the info panel
    quint64 sequence = 0;    // counts the messages of one connection from 1, refused ones too
};

// What a message gave: a patch, or why it was refused.
struct CPatchParse {
    bool ok = false;
    CPatch patch;
    QString refusal; // one line
};

// The range codes are shown in.
enum class PatchRange {
    Full,    // codes reach the surface unchanged
    Limited, // full-range codes squeezed into 16-235 (64-940 at 10 bits), as video levels
};

// How every patch is shown, whatever its message says.
struct CPatchSettings {
    double windowPercent = 0; // above 0: a centred window of this share of the screen's area
    PatchRange range = PatchRange::Full;
};

// The code `code` of depth `bits` as a surface of `surfaceBits` (8 or 10) holds it, in `range`: a 10-bit
// code on an 8-bit surface is round(v * 255 / 1023), an 8-bit code on a 10-bit one v << 2 | v >> 6.
// The limited range maps in the surface's depth, so full white lands on 235 or 940 exactly.
int SurfaceCode(int code, int bits, int surfaceBits, PatchRange range);
// The device pixels the patch covers on a surface of `size`: a pixel is covered when its centre lies in
// the rectangle; clipped to the surface.
QRect PatchPixels(const CPatch& patch, QSize size, const CPatchSettings& settings);
// Why the patch does not fit on a screen of `size`; empty when it does.
QString PatchFitRefusal(const CPatch& patch, QSize size);
// Draws the patch into `surface` of Format_RGB32 (8 bits a colour) or Format_RGB30 (10 bits): device
// pixels, the codes written as they are, no dithering, colour management or scaling. False, and nothing
// drawn, for a null surface or another format.
bool RenderPatch(QImage& surface, const CPatch& patch, const CPatchSettings& settings);
// The patch in a few words for the log and the info panel: colours with their depth and the rectangle.
QString DescribePatch(const CPatch& patch);
// `text` on one line of at most `limit` characters: control characters as escapes, the rest cut off.
QString OneLineExcerpt(const QString& text, int limit);

} // namespace vistrel

Q_DECLARE_METATYPE(vistrel::CPatch)
