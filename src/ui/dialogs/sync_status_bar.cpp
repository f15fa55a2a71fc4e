/*
 * Shows the state of a frame clock as a line of text and a coloured lamp. ShowStatus may be called
 * for every frame: it compares the clock with the m_shown values of the last written line and
 * returns early while nothing needs rewriting. ShowMessage replaces the line with fixed text and
 * resets that memory.
 */
#include "dialogs/sync_status_bar.h"

#include "timing/frame_clock.h"
#include "timing/frame_status.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace vistrel {

namespace {

// Times a second the line is written while nothing it says changes.
constexpr double kRefreshesPerSecond = 4;

// A round lamp in one colour.
class CLamp : public QWidget {
public:
    explicit CLamp(QWidget* parent) : QWidget(parent) { setFixedSize(12, 12); }
    void SetColor(QRgb color) {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::black);
        painter.setBrush(QColor(m_color));
        // The one-pixel pen is centred on the outline, so half a pixel is taken off each side to
        // keep the circle's edge inside the widget.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QRgb m_color = LampColor(ELamp::Off);
};

} // namespace

CSyncStatusBar::CSyncStatusBar(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_sync = new QCheckBox(QStringLiteral("Sync to display"), this);
    m_lampWidget = new CLamp(this);
    m_status = new QLabel(this);
    layout->addWidget(m_sync);
    layout->addSpacing(8);
    layout->addWidget(m_lampWidget);
    layout->addWidget(m_status, 1);
    SetLamp(ELamp::Off);
}

bool CSyncStatusBar::IsSyncOn() const {
    return m_sync->isChecked();
}

QString CSyncStatusBar::StatusText() const {
    return m_status->text();
}

void CSyncStatusBar::ShowStatus(const CFrameClock& clock, int pixelsPerFrame) {
    const std::int64_t presentations = clock.Presentations();
    const double rate = clock.IsMeasured() ? clock.RefreshRate() : 0.0;
    // Frames between two writes: at 60 Hz 60 / 4 = 15, at 144 Hz 36. An unmeasured rate counts as
    // 0, and the lower limit of 1 then lets every new presentation through.
    const std::int64_t every = std::max<std::int64_t>(1, std::int64_t(rate / kRefreshesPerSecond));
    // A count below the last one shown means the clock started over; without that test the
    // difference would stay negative and the line would stand still. A new pixelsPerFrame is not
    // tested, so it shows with the next regular write.
    const bool changed = clock.DroppedFrames() != m_shownDropped || clock.IsSynced() != m_shownSynced ||
                         clock.IsMeasured() != m_shownMeasured || m_shownAt < 0 || presentations < m_shownAt;
    if (!changed && presentations - m_shownAt < every)
        return;
    m_shownAt = presentations;
    m_shownDropped = clock.DroppedFrames();
    m_shownSynced = clock.IsSynced();
    m_shownMeasured = clock.IsMeasured();
    m_status->setText(FrameStatusText(clock, pixelsPerFrame));
    SetLamp(LampFor(clock));
}

void CSyncStatusBar::ShowMessage(const QString& text) {
    // Makes the next ShowStatus write at once instead of leaving this text up until the interval
    // has passed.
    m_shownAt = -1;
    m_status->setText(text);
    SetLamp(ELamp::Off);
}

void CSyncStatusBar::SetLamp(ELamp lamp) {
    m_lamp = lamp;
    // The cast holds because the constructor puts nothing but a CLamp there, and it must do so
    // before its own call of SetLamp.
    static_cast<CLamp*>(m_lampWidget)->SetColor(LampColor(lamp));
}

} // namespace vistrel
