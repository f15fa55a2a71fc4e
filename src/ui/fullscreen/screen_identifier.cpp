/*
 * Labels all screens at once and takes the labels down together. Show closes any earlier set,
 * opens one window per screen and starts a single-shot timer; CheckExpiry then compares the clock
 * with the time of showing and either hides the set or waits on. The windows delete themselves
 * when closed, so they are held through guarded pointers that are tested before use.
 */
#include "fullscreen/screen_identifier.h"

#include "display/screen_list.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace vistrel {

namespace {

// One screen's label: the index large, the name and the monitor below it, white on black with a gray
// rim so it reads over any pattern.
class CIdentifyLabel : public QWidget {
public:
    CIdentifyLabel(QScreen* screen, const QStringList& lines)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
          m_lines(lines) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        // The label has no parent to delete it, so closing it is what frees it.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QStringLiteral("Vistrel: screen %1").arg(lines.value(0)));
        setScreen(screen);
        // Sized by the screen, in its logical pixels: the index a sixth of its height.
        const QRect area = screen->geometry();
        // A screen 1080 logical pixels high gives an index of 180 and lines of 45. The lower
        // limits apply below heights of 144 and 288.
        m_indexPixels = std::max(24, area.height() / 6);
        m_linePixels = std::max(12, area.height() / 24);
        QFontMetrics index(Font(m_indexPixels)), line(Font(m_linePixels));
        int width = index.horizontalAdvance(lines.value(0));
        for (int i = 1; i < lines.size(); ++i)
            width = std::max(width, line.horizontalAdvance(lines[i]));
        const int padding = m_linePixels;
        const QSize size(
            std::min(area.width(), width + 2 * padding),
            std::min(area.height(), index.height() + int(lines.size() - 1) * line.height() + 2 * padding));
        // The screen's geometry is in desktop coordinates, so centring on it also puts the window
        // on the right screen.
        setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), std::max(2, m_linePixels / 6)));
        // The pen is centred on this rectangle, so the outer part of a wide rim falls outside the
        // window and is cut off.
        p.drawRect(rect().adjusted(1, 1, -2, -2));
        p.setPen(Qt::white);
        // Starts below the same padding the constructor reckoned with. Fonts and line heights must
        // match those measured there, or the text no longer fits the window.
        int y = m_linePixels;
        for (int i = 0; i < m_lines.size(); ++i) {
            const QFont font = Font(i == 0 ? m_indexPixels : m_linePixels);
            p.setFont(font);
            const int height = QFontMetrics(font).height();
            p.drawText(QRect(0, y, width(), height), Qt::AlignHCenter | Qt::AlignVCenter, m_lines[i]);
            y += height;
        }
    }

private:
    static QFont Font(int pixels) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(pixels);
        font.setBold(true);
        return font;
    }

    QStringList m_lines;
    int m_indexPixels = 0;
    int m_linePixels = 0;
};

} // namespace

CScreenIdentifier::CScreenIdentifier(QObject* parent) : QObject(parent) {
    m_steady.start();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CScreenIdentifier::CheckExpiry);
}

CScreenIdentifier::~CScreenIdentifier() {
    // The labels are not children of this object and would otherwise outlive it.
    Hide();
}

QStringList CScreenIdentifier::LinesFor(const QScreen* screen) {
    return CScreenList::IdentifyLines(int(QGuiApplication::screens().indexOf(const_cast<QScreen*>(screen))),
                                      screen);
}

void CScreenIdentifier::Show() {
    Hide();
    for (QScreen* screen : QGuiApplication::screens()) {
        auto* label = new CIdentifyLabel(screen, LinesFor(screen));
        m_windows.emplace_back(label);
        label->show();
        label->raise();
    }
    m_shownAt = Now();
    m_timer.start(kShowMs);
}

void CScreenIdentifier::Hide() {
    m_timer.stop();
    for (const QPointer<QWidget>& window : m_windows) {
        if (window)
            window->close();
    }
    // Clearing the list makes IsShown false at once, even if a closed window is deleted only
    // later.
    m_windows.clear();
}

void CScreenIdentifier::CheckExpiry() {
    if (!IsShown())
        return;
    // Shown at 1000 and checked at 3400, 600 of the 3000 milliseconds are left, and the timer
    // waits just those.
    const qint64 left = kShowMs - (Now() - m_shownAt);
    if (left <= 0)
        Hide();
    else
        m_timer.start(int(left));
}

std::vector<QWidget*> CScreenIdentifier::Windows() const {
    std::vector<QWidget*> windows;
    for (const QPointer<QWidget>& window : m_windows) {
        if (window)
            windows.push_back(window);
    }
    return windows;
}

} // namespace vistrel
