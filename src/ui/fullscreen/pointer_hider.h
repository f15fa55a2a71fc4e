#pragma once

#include <QCursor>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

namespace vistrel {

// Hides the mouse pointer over a window once the mouse has rested there for kRestMs, so that it stands
// in the way of no dark-room or dead-pixel check, and shows it again as soon as the mouse moves.
class CPointerHider : public QObject {
    Q_OBJECT
public:
    static constexpr int kRestMs = 1000;
    // Milliseconds on a steady clock.
    using Clock = std::function<qint64()>;

    // A child of `window`, which it watches.
    explicit CPointerHider(QWidget* window);

    // Tests drive the rest period with a clock of their own.
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    bool IsHidden() const { return m_hidden; }
    // When the next check of the rest falls due, as the timer waits for it; -1 when none waits.
    int RemainingMs() const { return m_timer.isActive() ? m_timer.interval() : -1; }
    // Hides the pointer when the mouse has rested long enough, or waits for the rest of the period.
    void CheckRest();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The mouse moved (or the window appeared): the pointer shows, and the rest starts afresh.
    void Wake();

    QWidget* m_window;
    QTimer m_timer;
    QElapsedTimer m_steady;
    Clock m_clock;
    qint64 m_lastMove = 0;
    bool m_hidden = false;
    QCursor m_shown; // the window's own pointer, put back when the mouse moves
};

} // namespace vistrel
