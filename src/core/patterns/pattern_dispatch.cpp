/*
 * Turns a pattern number into pixels. A fresh image or a surface the caller owns gets a painter
 * and a context, and the renderer named by the number's table row draws through them. A number
 * without a row leaves the surface as it was.
 */
#include "catalogue/pattern_table.h"
#include "drawing/quillon.h"
#include "patterns/render_context.h"

#include <QPainter>

namespace vistrel {

PatternRenderer FindRenderer(int pattern) {
    const CPatternRow* row = FindPatternRow(pattern);
    return row ? row->renderer : nullptr;
}

void RenderPattern(CRenderContext& context) {
    if (!context.client.isEmpty())
        context.row.renderer(context);
}

void RenderPattern(QImage& surface, int pattern, CQuillon& quillon, const CUserContent& content) {
    const CPatternRow* row = FindPatternRow(pattern);
    if (!row)
        return;
    QPainter painter(&surface);
    CRenderContext context{painter, surface, surface.rect(), quillon, *row, content};
    RenderPattern(context);
}

QImage RenderPatternImage(int pattern, QSize size, const CSettingsStore* settings,
                          std::vector<CPictureFailure>* failures) {
    QImage surface(size, QImage::Format_RGB32);
    if (surface.isNull())
        return surface;
    // A new QImage starts with undefined pixels, so black is set for whatever the renderer leaves
    // unpainted.
    surface.fill(Qt::black);
    RenderPatternInto(surface, pattern, settings, failures);
    return surface;
}

void RenderPatternInto(QImage& surface, int pattern, const CSettingsStore* settings,
                       std::vector<CPictureFailure>* failures) {
    CQuillon quillon;
    RenderPattern(surface, pattern, quillon, ReadUserContent(settings));
    // Replaces the caller's list; the local quillon's failures would otherwise be lost on return.
    if (failures)
        *failures = quillon.TakePictureFailures();
}

} // namespace vistrel
