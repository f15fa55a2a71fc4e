#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <unordered_map>

class QWindow;
struct wl_display;
struct wl_event_queue;
struct wl_output;
struct wl_registry;
struct wp_presentation;
struct wp_presentation_feedback;

namespace vistrel {

// What a Wayland compositor says of the frames a window committed, through its presentation-time
// protocol (wp_presentation): when each reached the screen, the display's frame counter and refresh
// period, and how it got there. The requests and their answers go through an event queue of this
// object's own, so Qt's own dispatching never sees them.
class CWaylandFeedback : public QObject {
    Q_OBJECT
public:
    // One frame's answer.
    struct CPresented {
        quint64 frame = 0;      // the presenter's number of the frame
        qint64 nanoseconds = 0; // on the compositor's clock (CLOCK_MONOTONIC on Linux)
        qint64 sequence = -1;   // the display's frame counter; -1 where the compositor keeps none
        qint64 refresh = 0;     // the display's period in nanoseconds; 0 where it has none
        unsigned flags = 0;     // WP_PRESENTATION_FEEDBACK_KIND_*
    };

    // Feedback for `window` on a Wayland platform; null with the reason in `why` where the platform is
    // another or the compositor lacks the protocol.
    static std::unique_ptr<CWaylandFeedback> Create(QWindow* window, QString* why);
    ~CWaylandFeedback() override;

    // Asks for the answer for the window's next commit, the presenter's frame `frame`.
    void RequestForNextCommit(quint64 frame);
    // Handles what the compositor answered meanwhile.
    void Dispatch();

    // "vsync, hardware clock, hardware completion, zero copy": the flags as words.
    static QString FlagsText(unsigned flags);

signals:
    void Presented(const vistrel::CWaylandFeedback::CPresented& presented);
    // The frame was replaced by a later commit before it was shown.
    void Discarded(quint64 frame);

private:
    CWaylandFeedback(QWindow* window, wl_display* display);
    bool Bind(QString* why);
    static void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                         uint32_t version);
    static void OnGlobalRemove(void* data, wl_registry* registry, uint32_t name);
    static void OnClockId(void* data, wp_presentation* presentation, uint32_t clock);
    static void OnSyncOutput(void* data, struct wp_presentation_feedback* feedback, wl_output* output);
    static void OnPresented(void* data, struct wp_presentation_feedback* feedback, uint32_t secondsHigh,
                            uint32_t secondsLow, uint32_t nanoseconds, uint32_t refresh,
                            uint32_t sequenceHigh, uint32_t sequenceLow, uint32_t flags);
    static void OnDiscarded(void* data, struct wp_presentation_feedback* feedback);
    // The frame `feedback` was asked for, which is answered and goes.
    quint64 TakeOutstanding(struct wp_presentation_feedback* feedback);

    QWindow* m_window;
    wl_display* m_display;
    wl_event_queue* m_queue = nullptr;
    wl_registry* m_registry = nullptr;
    wp_presentation* m_presentation = nullptr;
    std::unordered_map<struct wp_presentation_feedback*, quint64> m_outstanding; // the frame each is for
    QTimer m_poll; // answers come while feedback is outstanding
};

} // namespace vistrel
