/*
 * Turns a pattern number into painted pixels by way of its row in the pattern table. The rendering
 * calls all end in RenderPatternIn, which hands the row's parameter to the row's renderer. The
 * calls that take no CQuillon make one of their own for the single drawing and can pass on the
 * picture failures it gathered. The last two functions answer from the same row without drawing.
 */
#include "catalogue/pattern_dispatch.h"

#include "catalogue/pattern_table.h"
#include "drawing/quillon.h"

#include <QPainter>

namespace vistrel {

PatternRenderer FindRenderer(int pattern) {
    const CPatternRow* row = FindPatternRow(pattern);
    return row ? row->renderer : nullptr;
}

void RenderPattern(QImage& surface, int pattern, CQuillon& quillon, const CUserContent& content) {
    RenderPatternIn(surface, surface.rect(), pattern, quillon, content);
}

void RenderPatternIn(QImage& surface, const QRect& client, int pattern, CQuillon& quillon,
                     const CUserContent& content) {
    const CPatternRow* row = FindPatternRow(pattern);
    if (!row || client.isEmpty() || surface.rect().isEmpty())
        return;
    QPainter painter(&surface);
    CRenderContext context{painter, surface, client, quillon, row->parameter, content};
    row->renderer(context);
}

QImage RenderPatternImage(int pattern, QSize size, const CSettingsStore* settings,
                          std::vector<CPictureFailure>* failures) {
    return RenderPatternImage(pattern, size, ReadUserContent(settings), failures);
}

QImage RenderPatternImage(int pattern, QSize size, const CUserContent& content,
                          std::vector<CPictureFailure>* failures) {
    // Ten-bit levels need the 16-bit format: RGB32 would fold the 1024 levels of a ramp into 256.
    QImage surface(size, PatternHasTenBitLevels(pattern) ? QImage::Format_RGBX64 : QImage::Format_RGB32);
    if (surface.isNull())
        return surface;
    surface.fill(Qt::black);
    CQuillon quillon;
    RenderPattern(surface, pattern, quillon, content);
    // Taken only after the rendering, and assigned, so the caller's vector keeps nothing from an
    // earlier call.
    if (failures)
        *failures = quillon.TakePictureFailures();
    return surface;
}

void RenderPatternInto(QImage& surface, int pattern, const CSettingsStore* settings,
                       std::vector<CPictureFailure>* failures) {
    CQuillon quillon;
    RenderPattern(surface, pattern, quillon, ReadUserContent(settings));
    if (failures)
        *failures = quillon.TakePictureFailures();
}

bool PatternHasTenBitLevels(int pattern) {
    const CPatternRow* row = FindPatternRow(pattern);
    return row && row->family->levels == FamilyLevels::TenBit;
}

bool PatternDrawsText(int pattern) {
    const CPatternRow* row = FindPatternRow(pattern);
    if (!row)
        return false;
    const FamilyText text = row->family->text;
    // The label may be null, so the pointer is tested before its first character; null and empty
    // both mean no text.
    return text == FamilyText::Always ||
           (text == FamilyText::WithLabel && row->parameter.label && *row->parameter.label);
}

} // namespace vistrel
