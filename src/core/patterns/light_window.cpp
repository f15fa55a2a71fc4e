// A window of a set share of the screen: local-dimming panels bloom around it and OLED panels dim a large
// one, so its size and level stay exact and nothing else is drawn where a meter would read.
#include "patterns/light_window.h"

#include "drawing/quillon.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vistrel {

QRect LightWindowRect(QSize size, int percent) {
    if (size.isEmpty() || percent <= 0)
        return QRect();
    if (percent >= 100)
        return QRect(QPoint(0, 0), size);
    // The client's shape scaled to the area; the width is fitted to the rounded height, so the area is
    // within one row of the share asked for.
    const double area = double(size.width()) * size.height() * percent / 100.0;
    const int h = std::clamp(int(std::lround(size.height() * std::sqrt(percent / 100.0))), 1, size.height());
    const int w = std::clamp(int(std::lround(area / h)), 1, size.width());
    return QRect((size.width() - w) / 2, (size.height() - h) / 2, w, h);
}

QRect LightWindowMeasured(QSize size, const CUserContent& content) {
    return LightWindowRect(size, content.windowPercent);
}

int LightWindowLevel(int percent) {
    return 255 * std::clamp(percent, 0, 100) / 100;
}

void RenderLightWindow(CRenderContext& context) {
    QPainter& dc = context.painter;
    CQuillon& q = context.quillon;
    const QSize size = context.client.size();
    if (size.isEmpty())
        return;
    q.FillRectangle(dc, 0, 0, size.width(), size.height(), kOpaqueBlack);
    const QRect window = LightWindowMeasured(size, context.content);
    const int level = LightWindowLevel(context.content.windowLevel);
    q.FillRectangle(dc, window.left(), window.top(), window.width(), window.height(),
                    qRgb(level, level, level));
}

} // namespace vistrel
