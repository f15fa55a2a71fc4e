#pragma once

#include "timing/frame_source.h"

#include <QImage>
#include <QObject>
#include <QRegion>
#include <QStringList>

#include <functional>

class QPainter;

namespace vistrel {

// Puts frames on one screen area and says when each was shown. A show session draws the next frame into
// the buffer the presenter hands out and presents all of it or the part that changed; the presenter then
// lays the overlay (the panels drawn over a pattern, never into it) on top and stamps the frame. Pixels a
// frame leaves untouched keep what the buffer held. The buffer is in device pixels.
class CPresenter : public QObject, public CFrameSource {
    Q_OBJECT
public:
    // Draws the layers over the pattern on the presented picture, in device pixels.
    using Overlay = std::function<void(QPainter& painter)>;

    explicit CPresenter(QObject* parent = nullptr) : QObject(parent) {}

    // The size of the area shown, in device pixels; empty while there is none.
    virtual QSize DeviceSize() const = 0;
    // The desktop's scale, which sizes the panels' text like the desktop's own.
    virtual double Scale() const = 0;
    // The format of the picture the window system keeps for the area (10 bits per colour at an X depth
    // of 30); Format_Invalid until known.
    virtual QImage::Format SurfaceFormat() const = 0;
    // The buffer the next frame is drawn into; the session sizes it.
    virtual QImage& Buffer() = 0;
    virtual const QImage& Buffer() const = 0;
    // When a frame goes out: with whatever else changes before the event loop turns (a still, a panel),
    // or before Present returns (a moving picture's frame, so the next one is asked for only after it).
    enum class EPace { Soon, Now };
    // Shows `damage` of the buffer (device pixels) with the overlay over it; where the platform counts
    // display frames, at display frame `atFrame` (-1: the next one). Returns the number the frame's stamp
    // will carry (CFrameStamp::frame): a stamp of that number or later says the frame is on screen.
    virtual quint64 Present(const QRegion& damage, EPace pace = EPace::Soon, qint64 atFrame = -1) = 0;
    void SetOverlay(Overlay overlay) { m_overlay = std::move(overlay); }
    // A frame the session may well present whole next (the next pattern of a group, drawn ahead). A
    // presenter that keeps its own copies of frames may copy it in now, while nothing waits, so that
    // presenting the buffer when it holds this very image (the same QImage::cacheKey) costs no copy.
    virtual void Preload(const QImage& frame) { Q_UNUSED(frame) }
    // What the platform says of how frames reach the screen, for the info panel; none where it says nothing
    // beyond the session's own status.
    virtual QStringList TimingLines() const { return {}; }
    // What a frame log calls each presented frame (the pattern, a moving one's frame); a presenter that
    // keeps no log ignores it.
    using FrameLabel = std::function<QString()>;
    virtual void SetFrameLabel(FrameLabel label) { Q_UNUSED(label) }

signals:
    // A presented frame reached the screen.
    void FrameShown(const vistrel::CFrameStamp& stamp);
    // The area's size or its surface's format changed: the next frame is drawn afresh.
    void SurfaceChanged();
    // The window system showed the area again though no frame was presented (it had been covered).
    void Exposed();

protected:
    void DrawOverlay(QPainter& painter) const;

private:
    Overlay m_overlay;
};

} // namespace vistrel
