#pragma once

#include <QRgb>
#include <QString>

namespace vistrel {

class CFrameClock;

// The dropped-frame lamp beside a moving picture's status: green while the frames are synced and none
// was dropped, red once one was, off while nothing is synced.
enum class ELamp { Off, Green, Red };

// The status line of a moving picture paced by `clock` that moves `pixelsPerFrame`: "Synced at 60.00 Hz,
// 2 px/frame = 120.0 px/s, 0 dropped" and the like.
QString FrameStatusText(const CFrameClock& clock, int pixelsPerFrame);
// The same with what moves said by `speed` ("hold 2").
QString FrameStatusText(const CFrameClock& clock, const QString& speed);
ELamp LampFor(const CFrameClock& clock);
QRgb LampColor(ELamp lamp);

} // namespace vistrel
