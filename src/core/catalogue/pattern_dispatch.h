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
// Renders a pattern into a fresh black image of `size`, with the content `settings` holds; the pictures
// it could not draw go to `failures` when given.
QImage RenderPatternImage(int pattern, QSize size, const CSettingsStore* settings,
                          std::vector<CPictureFailure>* failures = nullptr);
// Renders a pattern over what `surface` holds, as a fresh display window's paint would.
void RenderPatternInto(QImage& surface, int pattern, const CSettingsStore* settings,
                       std::vector<CPictureFailure>* failures = nullptr);
// Whether pattern `pattern` draws text in the patterns' face; false outside the table.
bool PatternDrawsText(int pattern);

} // namespace vistrel
