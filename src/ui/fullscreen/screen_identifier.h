#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class QScreen;

namespace vistrel {

// Shows on every screen, in large type, which screen it is: its index, its name and the monitor's maker
// and model, for kShowMs or until Hide. Each screen gets a small frameless window of its own over
// whatever it shows, so nothing of it enters a pattern's pixels.
class CScreenIdentifier : public QObject {
    Q_OBJECT
public:
    static constexpr int kShowMs = 3000;
    // Milliseconds on a steady clock.
    using Clock = std::function<qint64()>;

    explicit CScreenIdentifier(QObject* parent = nullptr);
    ~CScreenIdentifier() override;

    // Tests drive the three seconds with a clock of their own.
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    // One window per screen there is now, shown afresh for kShowMs.
    void Show();
    void Hide();
    bool IsShown() const { return !m_windows.empty(); }
    // Hides the windows once they have been up for kShowMs, or waits for the rest of that time.
    void CheckExpiry();
    // The windows shown, one per screen in the platform's order.
    std::vector<QWidget*> Windows() const;
    // The text of the window on screen `screen`: index, name, maker and model, one per line.
    static QStringList LinesFor(const QScreen* screen);

private:
    qint64 Now() const { return m_clock ? m_clock() : m_steady.elapsed(); }

    std::vector<QPointer<QWidget>> m_windows;
    QTimer m_timer;
    QElapsedTimer m_steady;
    Clock m_clock;
    qint64 m_shownAt = 0;
};

} // namespace vistrel
