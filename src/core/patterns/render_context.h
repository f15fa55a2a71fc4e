#pragma once

#include "catalogue/pattern_row.h"
#include "settings/user_content.h"

#include <QImage>
#include <QRect>

#include <vector>

class QPainter;

namespace vistrel {

class CQuillon;
class CSettingsStore;
struct CPictureFailure;

// Everything a renderer may use: the surface being painted with its painter, the client rectangle
// (0, 0, W, H) in device pixels, the drawing object, the pattern's table row and the user's content.
struct CRenderContext {
    QPainter& painter;
    QImage& surface;
    QRect client;
    CQuillon& quillon;
    const CPatternRow& row;
    const CUserContent& content;

    int W() const { return client.width(); }
    int H() const { return client.height(); }
};

// The renderer of a pattern number; null outside the table.
PatternRenderer FindRenderer(int pattern);
// Paints the context's pattern; an empty client paints nothing.
void RenderPattern(CRenderContext& context);
// Paints pattern `pattern` over what `surface` holds; a number outside the table paints nothing.
void RenderPattern(QImage& surface, int pattern, CQuillon& quillon, const CUserContent& content);
// The slide an interlude shows after slide `counter`: 1..10 round.
int NextSlide(int counter);
// Renders a pattern into a fresh black image of `size`, with the content `settings` holds; the pictures
// it could not draw go to `failures` when given.
QImage RenderPatternImage(int pattern, QSize size, const CSettingsStore* settings,
                          std::vector<CPictureFailure>* failures = nullptr);
// Renders a pattern over what `surface` holds, as a fresh display window's paint would.
void RenderPatternInto(QImage& surface, int pattern, const CSettingsStore* settings,
                       std::vector<CPictureFailure>* failures = nullptr);

} // namespace vistrel
