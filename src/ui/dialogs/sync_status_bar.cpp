#include "dialogs/sync_status_bar.h"

#include "timing/frame_clock.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace vistrel {

namespace {

constexpr QRgb kGreen = 0xFF00C000;
constexpr QRgb kRed = 0xFFE00000;
constexpr QRgb kOff = 0xFFA0A0A0;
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
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QRgb m_color = kOff;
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

QString CSyncStatusBar::FormatStatus(const CFrameClock& clock, int pixelsPerFrame) {
    return FormatStatus(clock, QStringLiteral("%1 px/frame = %2 px/s")
                                   .arg(pixelsPerFrame)
                                   .arg(pixelsPerFrame * clock.RefreshRate(), 0, 'f', 1));
}

QString CSyncStatusBar::FormatStatus(const CFrameClock& clock, const QString& speed) {
    if (!clock.IsMeasured())
        return clock.IsDisplayTimed() ? QStringLiteral("Measuring the refresh rate...")
                                      : QStringLiteral("Not synced (frames by a timer), measuring...");
    const double rate = clock.RefreshRate();
    if (!clock.IsDisplayTimed()) {
        // A timer cannot see what the display shows: a count of its own late ticks would claim too much.
        return QStringLiteral("Not synced (%1 Hz by a timer), %2, dropped frames unknown")
            .arg(rate, 0, 'f', 2)
            .arg(speed);
    }
    const QString dropped = QStringLiteral("%1 dropped").arg(clock.DroppedFrames());
    if (clock.IsSynced())
        return QStringLiteral("Synced at %1 Hz, %2, %3").arg(rate, 0, 'f', 2).arg(speed, dropped);
    return QStringLiteral("Not synced (%1 Hz unsteady), %2, %3").arg(rate, 0, 'f', 2).arg(speed, dropped);
}

CSyncStatusBar::ELamp CSyncStatusBar::LampFor(const CFrameClock& clock) {
    if (!clock.IsSynced())
        return ELamp::Off;
    return clock.DroppedFrames() > 0 ? ELamp::Red : ELamp::Green;
}

void CSyncStatusBar::ShowStatus(const CFrameClock& clock, int pixelsPerFrame) {
    const std::int64_t presentations = clock.Presentations();
    const double rate = clock.IsMeasured() ? clock.RefreshRate() : 0.0;
    const std::int64_t every = std::max<std::int64_t>(1, std::int64_t(rate / kRefreshesPerSecond));
    const bool changed = clock.DroppedFrames() != m_shownDropped || clock.IsSynced() != m_shownSynced ||
                         clock.IsMeasured() != m_shownMeasured || m_shownAt < 0 || presentations < m_shownAt;
    if (!changed && presentations - m_shownAt < every)
        return;
    m_shownAt = presentations;
    m_shownDropped = clock.DroppedFrames();
    m_shownSynced = clock.IsSynced();
    m_shownMeasured = clock.IsMeasured();
    m_status->setText(FormatStatus(clock, pixelsPerFrame));
    SetLamp(LampFor(clock));
}

void CSyncStatusBar::ShowMessage(const QString& text) {
    m_shownAt = -1;
    m_status->setText(text);
    SetLamp(ELamp::Off);
}

QRgb CSyncStatusBar::LampColor(ELamp lamp) {
    return lamp == ELamp::Green ? kGreen : lamp == ELamp::Red ? kRed : kOff;
}

void CSyncStatusBar::SetLamp(ELamp lamp) {
    m_lamp = lamp;
    static_cast<CLamp*>(m_lampWidget)->SetColor(LampColor(lamp));
}

} // namespace vistrel
