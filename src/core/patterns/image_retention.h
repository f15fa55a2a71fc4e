#pragma once

#include "patterns/render_context.h"

#include <QRect>
#include <QString>

#include <cstdint>

namespace vistrel {

// Image Retention: a static black-and-white checker held CUserContent::retentionMinutes with the time
// left in the lower-right corner, then a uniform gray of retentionGray % with the time since the
// switch in the same corner. CUserContent::shownSeconds says how long the pattern has been up.
void RenderImageRetention(CRenderContext& context);

// Whether `content` stands in the gray phase.
bool RetentionShowsGray(const CUserContent& content);
// The clock's text: "Gray in 9:59" while the checker stands, "Gray for 0:05" after.
QString RetentionClockText(const CUserContent& content);
// The corner box the clock is drawn in on a client of `size`, and the checker's cells' side.
QRect RetentionClockRect(QSize size);
int RetentionCellSide(QSize size);
// The gray's level, 255 * percent / 100 rounded down.
int RetentionGrayLevel(int percent);
// What changes on a client of `size` from the second `from` shows to the one `to` shows: the clock, or
// everything when the phase or a choice changes.
QRect RetentionSecondChange(QSize size, const CUserContent& from, const CUserContent& to);

} // namespace vistrel
