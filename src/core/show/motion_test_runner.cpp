#include "show/motion_test_runner.h"

#include "catalogue/family_choice.h"
#include "catalogue/pattern_table.h"
#include "show/presenter.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vistrel {

namespace {

// A rate as the tests show it, to the hundredth: small changes of the measurement move nothing.
double ShownRate(double rate) {
    return std::round(rate * 100) / 100;
}

} // namespace

CMotionTestRunner::CMotionTestRunner(CPresenter& presenter) : m_presenter(presenter) {
    m_driver.SetFrameStep([this](int frames) { return Step(frames); });
    m_driver.SetPresent([this](const QRect& device) { emit Changed(device); });
}

CMotionTestRunner::~CMotionTestRunner() {
    m_driver.Stop();
}

QRect CMotionTestRunner::Draw(QImage& surface, int pattern, CQuillon& quillon) {
    const CPatternRow* row = FindPatternRow(pattern);
    if (!row || surface.isNull())
        return QRect();
    if (pattern != m_pattern) {
        Stop();
        m_pattern = pattern;
        m_frame = 0;
        m_paused = false;
        m_shownSize = QSize();
    }
    if (!m_paused && !m_driver.IsFrameDriven())
        Start();
    // Only what changed since the last frame is drawn again: the rest of the surface shows it already,
    // unless the rate its labels name was measured anew.
    const CUserContent content = Content();
    const QRect area = m_shownSize == surface.size() && content.motionRate == m_shown.motionRate
                           ? m_pending & surface.rect()
                           : surface.rect();
    if (!area.isEmpty()) {
        QPainter painter(&surface);
        painter.setClipRect(area);
        CRenderContext context{painter, surface, surface.rect(), quillon, row->parameter, content};
        row->renderer(context);
    }
    m_shown = content;
    m_shownSize = surface.size();
    m_pending = QRect();
    return area;
}

void CMotionTestRunner::Start() {
    emit TakingFrames();
    if (m_driver.StartFrames(m_presenter) != CMotionDriver::EStart::Started)
        return;
    // A timer's rate is the nominal one, known at once; a display's is measured first.
    if (!m_driver.Ticker().IsDisplayTimed())
        m_rate = ShownRate(1e9 / m_driver.Ticker().NominalPeriod());
}

void CMotionTestRunner::Stop() {
    m_driver.Stop();
}

void CMotionTestRunner::TogglePause() {
    if (m_pattern < 0)
        return;
    m_paused = !m_paused;
    if (m_paused)
        Stop();
    else
        Start(); // the count goes on from where it stood
    // The header says what Space does now.
    m_pending = QRect(QPoint(0, 0), m_shownSize);
    emit Changed(m_pending);
}

void CMotionTestRunner::StepChoice(int delta) {
    const CChoice* choice = FindChoice(m_pattern, ChoiceKeys::UpDown);
    if (!choice)
        return;
    // Stepped from the values in force, the lanes' default speed at the measured rate among them.
    CUserContent content = Content();
    vistrel::StepChoice(*choice, content, delta);
    CopyChoiceValues(content, m_choices);
    // A new choice starts the dropped-frame count afresh.
    m_driver.Clock().ResetDropped();
    m_pending = QRect(QPoint(0, 0), m_shownSize);
    emit Changed(m_pending);
}

CUserContent CMotionTestRunner::Content() const {
    CUserContent content;
    content.motionFrame = m_frame;
    content.motionRate = Rate();
    CopyChoiceValues(m_choices, content);
    content.motionPaused = m_paused;
    return content;
}

double CMotionTestRunner::Rate() const {
    if (m_rate > 0)
        return m_rate;
    return ShownRate(m_driver.IsFrameDriven() ? 1e9 / m_driver.Ticker().NominalPeriod()
                                              : CFrameTicker::kNominalRate);
}

int CMotionTestRunner::PixelsPerFrame() const {
    return LaneSpeed(Content(), Rate());
}

QRect CMotionTestRunner::Step(int frames) {
    m_frame += frames;
    // Measured once, the rate stays for the run, so the picture never changes its count midway.
    if (m_rate <= 0 && m_driver.Clock().IsSynced())
        m_rate = ShownRate(m_driver.Clock().RefreshRate());
    const QRect change = Change();
    m_pending |= change;
    return change;
}

QRect CMotionTestRunner::Change() const {
    const CPatternRow* row = FindPatternRow(m_pattern);
    if (m_shownSize.isEmpty() || !row)
        return QRect();
    if (row->family->frameChange)
        return row->family->frameChange(m_shownSize, m_shown, Content());
    return QRect(QPoint(0, 0), m_shownSize);
}

} // namespace vistrel
