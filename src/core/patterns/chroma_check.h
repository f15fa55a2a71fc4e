#pragma once

#include "patterns/render_context.h"

#include <QRect>
#include <QRgb>
#include <QString>

#include <vector>

namespace vistrel {

// Chroma 4:4:4: rows of text in coloured pairs beside reference rows in white on black and black on
// white, blocks of one-pixel line pairs in colour beside the same in white and black, and a reading line.
void RenderChromaCheck(CRenderContext& context);

// A pair of colours: the text or the first line of each pair, and the ground or the second line.
struct CChromaPair {
    QRgb fore;
    QRgb back;
    const char* label;
};
// The text rows' pairs, top to bottom; the last two are the references.
const std::vector<CChromaPair>& ChromaTextPairs();
// The line blocks' pairs, the white-and-black reference last.
const std::vector<CChromaPair>& ChromaLinePairs();

// Where each part lies on a client of `size`.
struct CChromaLayout {
    std::vector<QRect> textRows;        // one per text pair
    std::vector<QRect> verticalLines;   // one per line pair: columns alternate, the first column in fore
    std::vector<QRect> horizontalLines; // rows alternate, the first row in fore
    QRect reading;                      // the reading line
};
CChromaLayout ChromaLayout(QSize size);
// The three text sizes in pixels on a client of `size`; the smallest is 8, the largest keeps each label on
// one line of its third of a row.
std::vector<int> ChromaTextPixels(QSize size);

} // namespace vistrel
