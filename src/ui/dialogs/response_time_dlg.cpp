#include "dialogs/response_time_dlg.h"

#include "dialogs/dialog_units.h"
#include "dialogs/fixed_size.h"
#include "dialogs/sync_status_bar.h"
#include "dialogs/user_prompt.h"
#include "present/presenter_factory.h"
#include "show/presenter.h"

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

constexpr CDialogUnits kUnits = CDialogUnits::EightPoint();

// A control's text and its place in dialog units.
struct CPlacedText {
    const char* text;
    int left, top, width, height;
};
const CPlacedText kLabels[] = {
    {"Direction", 33, 245, 33, 9},         {"Velocity", 140, 242, 31, 9},  {"Box Size", 140, 284, 31, 9},
    {"Background Color", 224, 254, 58, 9}, {"Box Color", 223, 298, 35, 9},
};

const CPlacedText kRadios[] = {
    {"Both", 27, 259, 35, 11},
    {"Horizontal", 27, 278, 54, 11},
    {"Vertical", 27, 297, 45, 11},
};

// In dialog units.
constexpr QRect kDividers[] = {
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
class CColorSwatch : public QFrame {
public:
    CColorSwatch(QRgb color, std::function<void()> onClick, QWidget* parent)
        : QFrame(parent), m_color(color), m_onClick(std::move(onClick)) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        setPalette(palette);
    }
    void SetColor(QRgb color) {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            painter.fillRect(rect(), QColor(m_color));
        }
        QFrame::paintEvent(event); // the frame over the fill
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
        QFrame::mouseReleaseEvent(event);
    }

private:
    QRgb m_color;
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
    // The square moves in a native window of its own with its own presenter, so its frames are paced,
    // stamped and presented like the full-screen window's.
    m_field = new QWidget(this);
    m_field->setAttribute(Qt::WA_NativeWindow);
    m_field->setGeometry(m_fieldRect);
    m_fieldPresenter = CreatePresenter(m_field);
    connect(m_fieldPresenter, &CPresenter::SurfaceChanged, this, [this] { PresentField(m_fieldRect); });
}

CResponseTimeDlg::~CResponseTimeDlg() {
    // No tick may run while the surface and the controls go away.
    m_driver.Stop();
}

void CResponseTimeDlg::BuildControls() {
    // Created first so the controls lie over them.
    auto* strip = new QGroupBox(this);
    strip->setGeometry(kUnits.Rect(7, 234, 372, 86));
    for (const QRect& d : kDividers) {
        auto* line = new QFrame(this);
        const bool vertical = d.height() > d.width();
        line->setFrameStyle((vertical ? QFrame::VLine : QFrame::HLine) | QFrame::Sunken);
        QRect place = kUnits.Rect(d.left(), d.top(), d.width(), d.height());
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
    for (const CPlacedText& r : kRadios) {
        auto* radio = new QRadioButton(QString::fromLatin1(r.text), this);
        radio->setGeometry(kUnits.Rect(r.left, r.top, r.width, r.height));
        m_directions->addButton(radio, id++);
    }
    m_directions->button(CResponseTimeMotion::DirectionBoth)->setChecked(true);

    m_velocity = MakeSlider(this, 1, 10, kUnits.Rect(100, 254, 109, 16), m_velocityValueLabel);
    m_velocity->setValue(kInitialVelocity);
    m_boxSize = MakeSlider(this, 10, 50, kUnits.Rect(100, 295, 109, 16), m_boxSizeValueLabel);
    m_boxSize->setValue(kInitialBoxSize);

    m_backgroundSwatch = new CColorSwatch(
        m_background, [this] { ChooseColor(true); }, this);
    m_backgroundSwatch->setGeometry(kUnits.Rect(288, 249, 23, 22));
    m_boxSwatch = new CColorSwatch(
        m_box, [this] { ChooseColor(false); }, this);
    m_boxSwatch->setGeometry(kUnits.Rect(287, 292, 23, 22));

    for (const CPlacedText& l : kLabels) {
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
    m_driver.SetTick([this] { Tick(); });
    m_driver.SetFrameStep([this](int frames) { return MoveFrames(frames); });
    // Shown within the frame: where the platform paces by the display, the next frame is asked for only
    // after this one went out, so each frame is drawn and presented once.
    m_driver.SetPresent([this](const QRect& rect) { PresentField(rect, true); });
    connect(&m_driver, &CMotionDriver::ShowTicks, this, &CResponseTimeDlg::ShowChangedRectangle);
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

QRgb CResponseTimeDlg::BackgroundColor() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_background;
}

QRgb CResponseTimeDlg::BoxColor() const {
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
    m_driver.Clock().ResetDropped();
    if (m_syncBar->IsSyncOn() && m_driver.Clock().Presentations() > 0)
        m_syncBar->ShowStatus(m_driver.Clock(), m_velocityValue);
}

QRect CResponseTimeDlg::MoveFrames(int frames) {
    QRect changed;
    int velocity;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        velocity = m_velocityValue;
        if (!m_surface.isNull())
            changed =
                m_motion.Tick(m_surface, m_boxSizeValue, m_direction, m_background, m_box, velocity * frames);
    }
    m_syncBar->ShowStatus(m_driver.Clock(), velocity);
    return changed;
}

void CResponseTimeDlg::Tick() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_surface.isNull())
            return;
        const QRect changed = m_motion.Tick(m_surface, m_boxSizeValue, m_direction, m_background, m_box);
        if (changed.isEmpty())
            return;
        m_pending |= changed;
    }
    m_driver.AskToShow();
}

void CResponseTimeDlg::ShowChangedRectangle() {
    QRect changed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        changed = m_pending;
        m_pending = QRect();
    }
    if (!changed.isEmpty())
        PresentField(changed);
}

void CResponseTimeDlg::PresentField(const QRect& changed, bool now) {
    const QSize device = m_fieldPresenter->DeviceSize();
    if (device.isEmpty())
        return;
    QImage& buffer = m_fieldPresenter->Buffer();
    QRect part = changed & m_fieldRect;
    if (buffer.size() != device) {
        buffer = QImage(device, QImage::Format_RGB32);
        if (buffer.isNull())
            return; // out of memory: nothing new is shown
        part = m_fieldRect;
    }
    if (part.isEmpty())
        return;
    // The off-screen field is in the dialog's pixels; the buffer is the field's, in device pixels.
    const double ratio = m_field->devicePixelRatioF();
    const QRect local = part.translated(-m_fieldRect.topLeft());
    {
        QPainter painter(&buffer);
        painter.scale(ratio, ratio);
        std::lock_guard<std::mutex> lock(m_mutex);
        painter.drawImage(local.topLeft(), m_surface, part);
    }
    m_fieldPresenter->Present(
        QRectF(QPointF(local.topLeft()) * ratio, QSizeF(local.size()) * ratio).toAlignedRect(),
        now ? CPresenter::EPace::Now : CPresenter::EPace::Soon);
}

void CResponseTimeDlg::StartTimer() {
    int velocity;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        velocity = m_velocityValue;
    }
    // A velocity outside 1..10 has no period, which the timer refuses.
    switch (m_driver.StartTimer(std::uint32_t(CResponseTimeMotion::PeriodForVelocity(velocity)))) {
    case CMotionDriver::EStart::TimerRefused:
        ShowMessage(kTimerError);
        break;
    case CMotionDriver::EStart::TimerNotStarted:
        ShowMessage(CMotionDriver::kCannotExecuteTimer);
        break;
    default:
        break;
    }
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
    if (m_driver.StartFrames(*m_fieldPresenter) != CMotionDriver::EStart::Started) {
        m_syncBar->ShowMessage(QStringLiteral("Not synced: the window is not shown"));
        return;
    }
    m_syncBar->ShowStatus(m_driver.Clock(), m_velocityValue);
}

void CResponseTimeDlg::StopMotion() {
    m_driver.Stop();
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
    m_driver.Stop();
    StartTimer();
}

void CResponseTimeDlg::OnBoxSizeChanged() {
    UpdateData();
    PaintBackground();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_motion.ChangeBoxSize(m_boxSizeValue);
}

void CResponseTimeDlg::ChooseColor(bool background) {
    const QRgb current = background ? BackgroundColor() : BoxColor();
    QPointer<CResponseTimeDlg> alive(this);
    const QColor chosen = QColorDialog::getColor(QColor(current), nullptr);
    if (!alive || !chosen.isValid())
        return;
    const QRgb color = chosen.rgb() | 0xFF000000u;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        (background ? m_background : m_box) = color;
        m_motion.FillField(m_surface, m_background);
    }
    ResetDropped();
    (background ? m_backgroundSwatch : m_boxSwatch)->SetColor(color);
    PresentField(m_fieldRect);
}

void CResponseTimeDlg::PaintBackground() {
    QRgb background;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_motion.FillField(m_surface, m_background);
        background = m_background;
    }
    m_backgroundSwatch->SetColor(background);
    PresentField(m_fieldRect);
}

void CResponseTimeDlg::ShowMessage(const QString& text) {
    CUserPrompt::ShowMessage(this, text, QMessageBox::Information);
}

void CResponseTimeDlg::reject() {
    StopMotion();
    QDialog::reject();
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
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_surface = std::move(surface);
        m_motion.FillField(m_surface, m_background);
    }
    PresentField(m_fieldRect);
}

} // namespace vistrel
