#pragma once

#include "patterns/render_context.h"

#include <QImage>
#include <QSize>

#include <vector>

namespace vistrel {

class CQuillon;
class CSettingsStore;
struct CPictureFailure;

// The renderer of a pattern number; null outside the table.
PatternRenderer FindRenderer(int pattern);
// Paints pattern `pattern` over what `surface` holds; a number outside the table or an empty surface
// paints nothing.
void RenderPattern(QImage& surface, int pattern, CQuillon& quillon, const CUserContent& content);
// The same within the client rectangle `client` (0, 0, W, H) of `surface`; the window's client is the
// whole surface, tests try others. An empty client paints nothing.
void RenderPatternIn(QImage& surface, const QRect& client, int pattern, CQuillon& quillon,
                     const CUserContent& content);
// Renders a pattern into a fresh black image of `size`, with the content `settings` holds; the pictures
// it could not draw go to `failures` when given. The image has 8 bits per colour (RGB32), 16 for a
// pattern with 10-bit levels (RGBX64).
QImage RenderPatternImage(int pattern, QSize size, const CSettingsStore* settings,
                          std::vector<CPictureFailure>* failures = nullptr);
// The same with `content` given.
QImage RenderPatternImage(int pattern, QSize size, const CUserContent& content,
                          std::vector<CPictureFailure>* failures = nullptr);
// Renders a pattern over what `surface` holds, as a fresh display window's paint would.
void RenderPatternInto(QImage& surface, int pattern, const CSettingsStore* settings,
                       std::vector<CPictureFailure>* failures = nullptr);
// Whether pattern `pattern` draws levels finer than 8 bits per colour, which only a surface of 10 bits
// or more keeps; false outside the table.
bool PatternHasTenBitLevels(int pattern);
// Whether pattern `pattern` draws text in the patterns' face; false outside the table.
bool PatternDrawsText(int pattern);

} // namespace vistrel
