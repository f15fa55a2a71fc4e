#include "dialogs/response_time_dlg.h"

#include "dialogs/dialog_units.h"
#include "dialogs/fixed_size.h"
#include "dialogs/sync_status_bar.h"
#include "dialogs/user_prompt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <functional>

namespace vistrel {

namespace {

const QString kStartText = QStringLiteral("&Start");
const QString kStopText = QStringLiteral("Sto&p");
const QString kCancelText = QStringLiteral("&Cancel");
const QString kTimerError = QStringLiteral("Timer error");
const QString kCannotExecute = QStringLiteral("Can not execute timer");

constexpr CDialogUnits kUnits = CDialogUnits::EightPoint();

struct SLabel {
    const char* text;
    int left, top, width, height;
};
const SLabel kLabels[] = {
    {"Direction", 33, 245, 33, 9},         {"Velocity", 140, 242, 31, 9},  {"Box Size", 140, 284, 31, 9},
    {"Background Color", 224, 254, 58, 9}, {"Box Color", 223, 298, 35, 9},
};

struct SRadio {
    const char* text;
    int left, top, width, height;
};
const SRadio kRadios[] = {
    {"Both", 27, 259, 35, 11},
    {"Horizontal", 27, 278, 54, 11},
    {"Vertical", 27, 297, 45, 11},
};

struct SDivider {
    int left, top, width, height;
};
const SDivider kDividers[] = {
    {87, 238, 1, 83},
    {218, 238, 1, 83},
    {315, 238, 1, 83},
    {88, 279, 229, 1},
};

// Room at the right end of a slider's place for the number that shows its value.
constexpr int kValueWidth = 22;

// A slider in `place`, less the room for its value, and the label beside it that shows the value.
QSlider* MakeSlider(QWidget* parent, int minimum, int maximum, const QRect& place, QLabel*& value) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setTickPosition(QSlider::NoTicks);
    slider->setRange(minimum, maximum);
    slider->setPageStep(std::max(1, (maximum - minimum) / 5));
    slider->setGeometry(place.adjusted(0, 0, -kValueWidth, 0));
    value = new QLabel(parent);
    value->setGeometry(QRect(slider->geometry().right() + 1, place.top(), kValueWidth, place.height()));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setNum(slider->value());
    QObject::connect(slider, &QSlider::valueChanged, value,
                     [value](int position) { value->setNum(position); });
    return slider;
}

} // namespace

// A black frame filled with a colour that reports clicks.
class CColourSwatch : public QFrame {
public:
    CColourSwatch(QRgb colour, std::function<void()> onClick, QWidget* parent)
        : QFrame(parent), m_colour(colour), m_onClick(std::move(onClick)) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        setPalette(palette);
    }
    void SetColour(QRgb colour) {
        m_colour = colour;
        update();
    }
    QRgb Color() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            painter.fillRect(rect(), QColor(m_colour));
        }
        QFrame::paintEvent(event); // the frame over the fill
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
        QFrame::mouseReleaseEvent(event);
    }

private:
    QRgb m_colour;
    std::function<void()> m_onClick;
};

CResponseTimeDlg::CResponseTimeDlg(QWidget* parent) : QDialog(parent, kFixedDialogFlags) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Response Time"));
    setModal(false);
    setFixedSize(kUnits.Size(386, 327));
    KeepFixedSize(this);
    // The layout is made for the 8-point dialog font.
    setFont(DialogFont());
    BuildControls();

    // The client size is read once; the field never follows a later resize.
    m_motion = CResponseTimeMotion(width(), height());
    m_fieldRect = m_motion.Field();
    m_surface = QImage(size(), QImage::Format_RGB32);
    if (!m_surface.isNull()) {
        m_surface.fill(Qt::black);
        m_motion.FillField(m_surface, m_background);
    }
}

CResponseTimeDlg::~CResponseTimeDlg() {
    // No tick may run while the surface and the controls go away.
    m_timer.Stop();
    m_frames.Stop();
}

void CResponseTimeDlg::BuildControls() {
    // Created first so the controls lie over them.
    auto* strip = new QGroupBox(this);
    strip->setGeometry(kUnits.Rect(7, 234, 372, 86));
    for (const SDivider& d : kDividers) {
        auto* line = new QFrame(this);
        const bool vertical = d.height > d.width;
        line->setFrameStyle((vertical ? QFrame::VLine : QFrame::HLine) | QFrame::Sunken);
        QRect place = kUnits.Rect(d.left, d.top, d.width, d.height);
        // An etched line needs two pixels across: one dark, one light.
        if (vertical)
            place.setWidth(2);
        else
            place.setHeight(2);
        line->setGeometry(place);
    }

    m_startStop = new QPushButton(kStartText, this);
    m_startStop->setGeometry(kUnits.Rect(325, 259, 45, 14));
    m_startStop->setDefault(true);
    m_cancel = new QPushButton(kCancelText, this);
    m_cancel->setGeometry(kUnits.Rect(325, 281, 45, 14));

    m_directions = new QButtonGroup(this);
    int id = CResponseTimeMotion::DirectionBoth;
    for (const SRadio& r : kRadios) {
        auto* radio = new QRadioButton(QString::fromLatin1(r.text), this);
        radio->setGeometry(kUnits.Rect(r.left, r.top, r.width, r.height));
        m_directions->addButton(radio, id++);
    }
    m_directions->button(CResponseTimeMotion::DirectionBoth)->setChecked(true);

    m_velocity = MakeSlider(this, 1, 10, kUnits.Rect(100, 254, 109, 16), m_velocityValueLabel);
    m_velocity->setValue(kInitialVelocity);
    m_boxSize = MakeSlider(this, 10, 50, kUnits.Rect(100, 295, 109, 16), m_boxSizeValueLabel);
    m_boxSize->setValue(kInitialBoxSize);

    m_backgroundSwatch = new CColourSwatch(
        m_background, [this] { ChooseColour(true); }, this);
    m_backgroundSwatch->setGeometry(kUnits.Rect(288, 249, 23, 22));
    m_boxSwatch = new CColourSwatch(
        m_box, [this] { ChooseColour(false); }, this);
    m_boxSwatch->setGeometry(kUnits.Rect(287, 292, 23, 22));

    for (const SLabel& l : kLabels) {
        auto* label = new QLabel(QString::fromLatin1(l.text), this);
        QRect place = kUnits.Rect(l.left, l.top, l.width, l.height);
        // Fonts measure wider here than the template's; a label may run into the gap after it. The ink
        // of the last letter may reach past its advance, so the label also holds the text's ink.
        const int ink =
            int(std::ceil(QFontMetricsF(label->font()).tightBoundingRect(label->text()).right())) + 1;
        place.setWidth(std::max({place.width(), label->sizeHint().width(), ink}));
        label->setGeometry(place);
        m_labels.push_back(label);
    }

    // In the gap between the field and the controls.
    m_syncBar = new CSyncStatusBar(this);
    m_syncBar->setGeometry(kUnits.Rect(7, 223, 372, 10));

    // Connected after the initial values so that setting them handles nothing.
    connect(m_startStop, &QPushButton::clicked, this, &CResponseTimeDlg::OnStartStop);
    connect(m_cancel, &QPushButton::clicked, this, &CResponseTimeDlg::reject);
    connect(m_directions, &QButtonGroup::idClicked, this, [this] { UpdateData(); });
    connect(m_velocity, &QSlider::valueChanged, this, &CResponseTimeDlg::OnVelocityChanged);
    connect(m_boxSize, &QSlider::valueChanged, this, &CResponseTimeDlg::OnBoxSizeChanged);
    connect(m_syncBar->SyncBox(), &QCheckBox::toggled, this, &CResponseTimeDlg::OnSyncToggled);
    connect(&m_frames, &CFrameTicker::FramePresented, this, &CResponseTimeDlg::OnFramePresented);
    connect(this, &CResponseTimeDlg::ChangedRectanglePending, this, &CResponseTimeDlg::ShowChangedRectangle,
            Qt::QueuedConnection);
}

QAbstractButton* CResponseTimeDlg::DirectionButton(int direction) const {
    return m_directions->button(direction);
}

QWidget* CResponseTimeDlg::BackgroundSwatch() const {
    return m_backgroundSwatch;
}

QWidget* CResponseTimeDlg::BoxSwatch() const {
    return m_boxSwatch;
}

CResponseTimeMotion CResponseTimeDlg::Motion() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_motion;
}

QImage CResponseTimeDlg::Surface() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_surface.copy();
}

QRgb CResponseTimeDlg::BackgroundColour() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_background;
}

QRgb CResponseTimeDlg::BoxColour() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_box;
}

void CResponseTimeDlg::UpdateData() {
    const int velocity = m_velocity->value();
    const int boxSize = m_boxSize->value();
    const int direction = m_directions->checkedId();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_velocityValue = velocity;
        m_boxSizeValue = boxSize;
        m_direction = direction;
    }
    ResetDropped();
}

void CResponseTimeDlg::ResetDropped() {
    // Any change starts the dropped-frame count afresh, and the lamp shows it at once.
    m_clock.ResetDropped();
    if (m_syncBar->IsSyncOn() && m_clock.Presentations() > 0)
        m_syncBar->ShowStatus(m_clock, m_velocityValue);
}

void CResponseTimeDlg::OnFramePresented(qint64 nanoseconds) {
    const int frames = std::min(m_clock.AddPresentation(nanoseconds), CFrameClock::kMaxCatchUp);
    QRect changed;
    int velocity;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        velocity = m_velocityValue;
        if (frames > 0 && !m_surface.isNull())
            changed =
                m_motion.Tick(m_surface, m_boxSizeValue, m_direction, m_background, m_box, velocity * frames);
    }
    // Shown within this frame: where the platform paces by the display, the next frame is asked for
    // only after this one went out, so each frame is drawn and presented once. A frame that changed
    // nothing still presents a pixel, or the display would send no further frames.
    repaint(changed.isEmpty() ? QRect(0, 0, 1, 1) : changed);
    m_syncBar->ShowStatus(m_clock, velocity);
}

void CResponseTimeDlg::Tick() {
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_surface.isNull())
            return;
        const QRect changed = m_motion.Tick(m_surface, m_boxSizeValue, m_direction, m_background, m_box);
        if (changed.isEmpty())
            return;
        // One request is enough while the UI thread has not shown the last one yet.
        post = m_pending.isEmpty();
        m_pending |= changed;
    }
    if (post)
        emit ChangedRectanglePending();
}

void CResponseTimeDlg::ShowChangedRectangle() {
    QRect changed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        changed = m_pending;
        m_pending = QRect();
    }
    if (!changed.isEmpty())
        update(changed);
}

void CResponseTimeDlg::StartTimer() {
    int velocity;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        velocity = m_velocityValue;
    }
    const int period = CResponseTimeMotion::PeriodForVelocity(velocity);
    // Both refuse while the timer runs; a velocity outside 1..10 has no period.
    if (!m_timer.SetOwner(this, &CResponseTimeDlg::Tick) || period <= 0 ||
        !m_timer.SetPeriod(std::uint32_t(period))) {
        ShowMessage(kTimerError);
        return;
    }
    if (!m_timer.Start())
        ShowMessage(kCannotExecute);
}

void CResponseTimeDlg::OnStartStop() {
    UpdateData();
    // The caption is the running state.
    if (m_startStop->text() == kStartText) {
        m_startStop->setText(kStopText);
        StartMotion();
        PaintBackground();
    } else {
        m_startStop->setText(kStartText);
        StopMotion();
    }
}

void CResponseTimeDlg::StartMotion() {
    if (!m_syncBar->IsSyncOn()) {
        StartTimer();
        return;
    }
    m_clock.Reset();
    if (!m_frames.Start(windowHandle())) {
        m_syncBar->ShowMessage(QStringLiteral("Not synced: the window is not shown"));
        return;
    }
    m_clock.SetDisplayTimed(m_frames.IsDisplayTimed());
    m_syncBar->ShowStatus(m_clock, m_velocityValue);
}

void CResponseTimeDlg::StopMotion() {
    m_timer.Stop();
    m_frames.Stop();
}

void CResponseTimeDlg::OnSyncToggled() {
    UpdateData();
    if (!m_syncBar->IsSyncOn())
        m_syncBar->Clear();
    if (m_startStop->text() == kStartText)
        return;
    StopMotion();
    StartMotion();
}

void CResponseTimeDlg::OnVelocityChanged() {
    UpdateData();
    PaintBackground();
    if (m_startStop->text() == kStartText || m_syncBar->IsSyncOn())
        return;
    // Stop must not hold the lock: it waits for a tick that may be waiting for it.
    m_timer.Stop();
    StartTimer();
}

void CResponseTimeDlg::OnBoxSizeChanged() {
    UpdateData();
    PaintBackground();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_motion.ChangeBoxSize(m_boxSizeValue);
}

void CResponseTimeDlg::ChooseColour(bool background) {
    const QRgb current = background ? BackgroundColour() : BoxColour();
    QPointer<CResponseTimeDlg> alive(this);
    const QColor chosen = QColorDialog::getColor(QColor(current), nullptr);
    if (!alive || !chosen.isValid())
        return;
    const QRgb colour = chosen.rgb() | 0xFF000000u;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        (background ? m_background : m_box) = colour;
        m_motion.FillField(m_surface, m_background);
    }
    ResetDropped();
    (background ? m_backgroundSwatch : m_boxSwatch)->SetColour(colour);
    update();
}

void CResponseTimeDlg::PaintBackground() {
    QRgb background;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_motion.FillField(m_surface, m_background);
        background = m_background;
    }
    m_backgroundSwatch->SetColour(background);
    update(m_fieldRect);
}

void CResponseTimeDlg::ShowMessage(const QString& text) {
    CUserPrompt::ShowMessage(this, text, QMessageBox::Information);
}

void CResponseTimeDlg::reject() {
    StopMotion();
    QDialog::reject();
}

void CResponseTimeDlg::paintEvent(QPaintEvent* event) {
    // The field shows the off-screen surface; the ticks draw there and ask for the changed part only.
    const QRegion area = event->region() & m_fieldRect;
    if (area.isEmpty())
        return;
    QPainter painter(this);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const QRect& rect : area)
        painter.drawImage(rect, m_surface, rect);
}

void CResponseTimeDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const QSize size = event->size();
    if (size.width() < 1 || size.height() < 1)
        return;
    QImage surface(size, QImage::Format_RGB32);
    if (surface.isNull())
        return; // out of memory: keep the old surface
    surface.fill(Qt::black);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_surface = std::move(surface);
    m_motion.FillField(m_surface, m_background);
}

} // namespace vistrel
