#pragma once

#include "timing/frame_status.h"

#include <QWidget>

#include <cstdint>
class QCheckBox;
class QLabel;

namespace vistrel {

class CFrameClock;

// The row above the response-time test's controls: the "Sync to display" choice, and while synced motion
// runs a line with the measured refresh rate, the speed and the dropped frames, beside a lamp that is
// green while the frames are synced and none was dropped, and red once one was.
class CSyncStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit CSyncStatusBar(QWidget* parent = nullptr);

    QCheckBox* SyncBox() const { return m_sync; }
    bool IsSyncOn() const;
    QString StatusText() const;
    ELamp Lamp() const { return m_lamp; }

    // The status of `clock` with the square moving `pixelsPerFrame`. The line changes at most a few
    // times a second unless what it says changed, so it costs nothing per frame.
    void ShowStatus(const CFrameClock& clock, int pixelsPerFrame);
    // A line of its own, with the lamp off ("Not synced: ..." when there is no window to follow).
    void ShowMessage(const QString& text);
    // No line, lamp off.
    void Clear() { ShowMessage(QString()); }

private:
    void SetLamp(ELamp lamp);

    QCheckBox* m_sync = nullptr;
    QWidget* m_lampWidget = nullptr;
    QLabel* m_status = nullptr;
    ELamp m_lamp = ELamp::Off;
    std::int64_t m_shownAt = -1; // presentations when the line was last written
    std::int64_t m_shownDropped = -1;
    bool m_shownSynced = false;
    bool m_shownMeasured = false;
};

} // namespace vistrel
