#include "display/frame_preparer.h"

#include "catalogue/family_choice.h"
#include "catalogue/pattern_dispatch.h"
#include "timing/thread_clock.h"

#include <QFileInfo>

#include <system_error>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace vistrel {

namespace {

// Drawing ahead is background work: the frame on its way to the screen and the display server, which
// copies it there, come first on the cores. Where that cannot be asked for, the thread runs as it is.
void YieldToTheShownFrame() {
#ifdef Q_OS_LINUX
    setpriority(PRIO_PROCESS, id_t(gettid()), 10);
#endif
}

} // namespace

CFramePreparer::~CFramePreparer() {
    Finish();
}

int CFramePreparer::Finish() {
    if (m_thread.joinable())
        m_thread.join();
    return m_frame.isNull() ? -1 : m_pattern;
}

const QImage* CFramePreparer::Drawn() {
    if (m_pattern < 0 || m_drawing)
        return nullptr;
    Finish();
    return m_frame.isNull() ? nullptr : &m_frame;
}

CFramePreparer::PictureStamps CFramePreparer::StampsOf(const CUserContent& content) {
    PictureStamps stamps;
    for (size_t i = 0; i < stamps.size(); ++i) {
        const QFileInfo file(content.picturePaths[i]);
        stamps[i] = {file.size(), file.lastModified().toMSecsSinceEpoch()};
    }
    return stamps;
}

bool CFramePreparer::IsFrameOf(int pattern, QSize size, const CUserContent& content) const {
    return pattern == m_pattern && size == m_size && content.legibilityText == m_content.legibilityText &&
           content.marqueeText == m_content.marqueeText && content.picturePaths == m_content.picturePaths &&
           SameChoiceValues(content, m_content) && content.shownSeconds == m_content.shownSeconds;
}

bool CFramePreparer::Prepare(int pattern, QSize size, const CUserContent& content, QImage& spare) {
    // A changed picture file is found when the frame is taken.
    if (m_pattern >= 0 && IsFrameOf(pattern, size, content))
        return true;
    Finish();
    m_pattern = pattern;
    m_size = size;
    m_content = content;
    // Stamped before drawing: a file that changes meanwhile counts as changed.
    m_stamps = StampsOf(content);
    if (m_frame.size() != size) {
        if (spare.size() != size)
            spare = QImage(size, QImage::Format_RGB32);
        m_frame = std::exchange(spare, QImage());
    }
    if (m_frame.isNull()) {
        m_pattern = -1;
        return false;
    }
    // Failures of a frame that was never taken are not this one's.
    m_quillon.TakePictureFailures();
    try {
        // The thread has the frame, the drawing object and the content to itself until it is joined.
        m_drawing = true;
        m_thread = std::thread([this] {
            YieldToTheShownFrame();
            const double start = ThreadCpuMs();
            RenderPattern(m_frame, m_pattern, m_quillon, m_content);
            m_renderMs = ThreadCpuMs() - start;
            m_drawing = false;
            if (m_onDrawn)
                m_onDrawn();
        });
    } catch (const std::system_error&) {
        m_drawing = false;
        m_pattern = -1;
        m_frame = QImage();
        return false;
    }
    return true;
}

QImage CFramePreparer::Take(int pattern, QSize size, const CUserContent& content) {
    if (m_pattern < 0 || !IsFrameOf(pattern, size, content))
        return QImage();
    Finish();
    m_pattern = -1;
    m_takenRenderMs = m_renderMs;
    QImage frame = std::exchange(m_frame, QImage());
    return StampsOf(content) == m_stamps ? frame : QImage();
}

} // namespace vistrel
