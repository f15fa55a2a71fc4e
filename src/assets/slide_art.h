#pragma once

// The ten slides of the slide show: black 1280 x 1024 pictures that announce the program's features
// with miniatures of its patterns, and carry the texts of the slide-show entry and of the information
// page. Every text is fitted to its box, so none is ever cut.
#include "resources/built_in_pictures.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

namespace vistrel {

class CSettingsStore;

// One text of a slide, drawn with QPainter::drawText(box, flags, text).
struct CSlideText {
    QString text;
    QFont font; // sized in pixels
    QColor color;
    QRect box;
    int flags;
};

// Where everything of one slide goes.
struct CSlideLayout {
    std::vector<CSlideText> texts;
    std::vector<QPointF> bullets; // centres of the bullets before the points
    std::vector<QRect> previews;  // the miniatures' places
    std::vector<int> previewPatterns;
};

class CSlideArt {
public:
    static constexpr int kSlideCount = int(CBuiltInPictures::kSlides.size());
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 1024;

    // The bitmap number of slide 1..10 (the slide show's counter); 0 for other numbers.
    static int Bitmap(int counter);
    static CSlideLayout Layout(int counter);
    // Slide 1..10, its miniatures drawn by the real renderers with `settings`.
    static QImage Draw(int counter, const CSettingsStore& settings);
};

} // namespace vistrel
