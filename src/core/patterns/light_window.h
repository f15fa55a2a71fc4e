#pragma once

#include "patterns/render_context.h"

#include <QRect>

namespace vistrel {

// Window: a window of CUserContent::windowPercent % of the client's area at windowLevel % centred on
// black, nothing else; the window's keys change both, and the window names them outside it.
void RenderLightWindow(CRenderContext& context);

// The window on a client of `size` at `percent` % of its area, of the client's shape; 100 % is the
// whole client.
QRect LightWindowRect(QSize size, int percent);
// The same for the choices in `content`: the part a meter measures.
QRect LightWindowMeasured(QSize size, const CUserContent& content);
// The window's level, 255 * percent / 100 rounded down as the full-screen grays are.
int LightWindowLevel(int percent);

} // namespace vistrel
