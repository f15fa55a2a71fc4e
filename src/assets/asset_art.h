#pragma once

// Pictures the asset generator draws besides the slides: the browser's skin and buttons, the logos,
// icon and cursor, and the four default user pictures.
#include <QImage>
#include <QPainter>
#include <QSize>

namespace vistrel {

namespace AssetArt {

// Colours of the browser's look.
inline const QColor kNavyTop(0x16, 0x2E, 0x52);
inline const QColor kNavyBottom(0x0B, 0x19, 0x31);
inline const QColor kRowBlue(0x20, 0x69, 0xAD);
inline const QColor kEdge(0x3C, 0x6F, 0xAA);
inline const QColor kMuted(0xA3, 0xB8, 0xD2);

QImage DrawSkin();
// A 21 x 21 face: 0 minimize, 1 close, 2 settings; drawn over the skin at `position`.
QImage DrawSmallButton(const QImage& skin, QPoint position, int glyph);
// The maker's logo tile (63 x 65) and the sister site's (64 x 65), over the skin.
QImage DrawMakerLink(const QImage& skin, QPoint position, QSize size);
QImage DrawSisterLink(const QImage& skin, QPoint position, QSize size);
// The maker logo on a blue ground, 63 x 300; the list shows its top part.
QImage DrawMakerPicture();
// The program's icon at `side` x `side` pixels, painted by PaintIcon.
QImage DrawIcon(int side);
// The one drawing of the icon, in a 64 x 64 space; also drawn into the scalable SVG icon.
void PaintIcon(QPainter& p);
// 32 x 32 pointing hand with the tip of its finger at (12, 1).
QImage DrawHandCursor();
// The thumbnail of the response-time test.
QImage DrawResponseTimeThumbnail(QSize size);
// The patch generator's: a meter over a colour patch on a dark field.
QImage DrawPatchGeneratorThumbnail(QSize size);
// The checkup's entries: 0 a new checkup, 1 going on with one, 2 two compared.
QImage DrawCheckupThumbnail(QSize size, int variant);
// Default user picture 1..4.
QImage DrawDefaultPicture(int n, QSize size);

} // namespace AssetArt

} // namespace vistrel
