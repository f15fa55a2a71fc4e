#pragma once

#include <QPointer>
#include <QWindow>
#include <QtGlobal>

namespace vistrel {

class CFrameTicker;

// One frame as it reached the screen: when, the platform's own count of display frames where it keeps
// one, and how the frame got there.
struct CFrameStamp {
    enum class EShown {
        Copied,  // copied into the window's surface, which the system shows at its next refresh
        Flipped, // shown by swapping the buffer the display scans out
        Skipped, // overtaken by a later frame before it was shown
        Timed,   // no word from the display: the time is the program's own
    };
    qint64 nanoseconds = 0; // on the steady clock
    qint64 counter = -1;    // the display's frame counter; -1 where the platform gives none
    EShown shown = EShown::Copied;
    quint64 frame = 0; // the presenter's own count of the frames it presented
};

// What paces a moving picture: the frames of a window on the display. Motion drivers take their frames
// from a source, never from a widget or a clock of their own.
class CFrameSource {
public:
    virtual ~CFrameSource() = default;
    // Starts `ticker` announcing this source's frames; false when there is nothing to follow (no window).
    virtual bool StartFrames(CFrameTicker& ticker) = 0;
    // The display's nominal refresh rate in Hz; 0 where it is not known.
    virtual double NominalRate() const = 0;
    // Whether the frames follow the display's (else a timer stands in): by default, whether the platform
    // ties window updates to the display.
    virtual bool FollowsDisplay() const;
};

// The frames of a window: those the platform times where it ties window updates to the display, else a
// timer's at the window's screen's rate (see CFrameTicker).
class CWindowFrames : public CFrameSource {
public:
    explicit CWindowFrames(QWindow* window = nullptr) : m_window(window) {}
    void SetWindow(QWindow* window) { m_window = window; }
    bool StartFrames(CFrameTicker& ticker) override;
    double NominalRate() const override;

private:
    QPointer<QWindow> m_window;
};

} // namespace vistrel
