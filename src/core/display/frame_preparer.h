#pragma once

#include "drawing/quillon.h"
#include "settings/user_content.h"

#include <QImage>

#include <array>
#include <atomic>
#include <functional>
#include <thread>
#include <utility>

namespace vistrel {

// Renders the pattern a step will show next on a thread of its own while the user looks at the current
// one, so that the step itself only has to show finished pixels. One frame at a time; every call comes
// from the one thread that owns the preparer, which never touches a frame while it is being drawn.
class CFramePreparer {
public:
    CFramePreparer() = default;
    // Waits for a frame still being drawn.
    ~CFramePreparer();
    CFramePreparer(const CFramePreparer&) = delete;
    CFramePreparer& operator=(const CFramePreparer&) = delete;

    // Starts drawing `pattern` at `size` with `content`, over the earlier frame when it has that size and
    // otherwise into `spare`, which it then takes (any pixels: a prepared pattern paints every one).
    // Nothing new starts when that frame is already prepared or on its way. False when nothing could
    // start.
    bool Prepare(int pattern, QSize size, const CUserContent& content, QImage& spare);
    // The frame of `pattern` at `size` for `content`, waiting for it while it is being drawn; a null image
    // when there is none or the content (a picture file among it) has changed since. Taking it leaves
    // nothing prepared.
    QImage Take(int pattern, QSize size, const CUserContent& content);
    // Waits until no frame is being drawn; the pattern prepared then, or -1.
    int Finish();
    // Called on the drawing thread once a frame is drawn: it must only hand the news to the owner's
    // thread (a queued signal), never touch the preparer.
    void SetOnDrawn(std::function<void()> onDrawn) { m_onDrawn = std::move(onDrawn); }
    // The frame prepared, once it is drawn; null while it is being drawn or when there is none. It stays
    // the preparer's: valid until the next Prepare or Take.
    const QImage* Drawn();
    // The pictures the frame last taken could not draw.
    std::vector<CPictureFailure> TakePictureFailures() { return m_quillon.TakePictureFailures(); }
    // The processor time the frame last taken took to draw, in ms: what drawing it again would cost.
    double RenderMs() const { return m_takenRenderMs; }

private:
    // What a picture file was when the frame was drawn: a changed file must be drawn afresh.
    using PictureStamps = std::array<std::pair<qint64, qint64>, 4>; // size, modified
    static PictureStamps StampsOf(const CUserContent& content);
    // True when the frame drawn or being drawn is `pattern` at `size` for the texts and pictures named in
    // `content`.
    bool IsFrameOf(int pattern, QSize size, const CUserContent& content) const;

    std::thread m_thread;
    std::atomic<bool> m_drawing{false};
    std::function<void()> m_onDrawn;
    CQuillon m_quillon; // only the drawing thread uses it, one frame at a time
    int m_pattern = -1;
    QSize m_size; // the frame's, readable while it is being drawn
    QImage m_frame;
    CUserContent m_content;
    PictureStamps m_stamps;
    double m_renderMs = 0;      // the drawing thread's, readable once it is joined
    double m_takenRenderMs = 0; // the frame last taken's
};

} // namespace vistrel
