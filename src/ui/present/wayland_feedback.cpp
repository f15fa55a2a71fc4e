/*
 * Learns from the compositor when committed frames were shown, or, built without
 * VISTREL_WAYLAND_FEEDBACK, only says that it cannot. Create makes the object and lets Bind fetch
 * the presentation global in one blocking round trip on a private event queue. From then on
 * RequestForNextCommit makes one feedback proxy per frame and files it in m_outstanding, which
 * also keeps the poll timer running. Dispatch runs the listener callbacks, and these take the
 * proxy out of the map and emit Presented or Discarded. A request has to precede the commit it is
 * about.
 */
#include "present/wayland_feedback.h"

#include <QGuiApplication>
#include <QStringList>
#include <QWindow>

#ifdef VISTREL_WAYLAND_FEEDBACK
#include <presentation-time-client-protocol.h>

#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <cstring>
#endif

namespace vistrel {

#ifndef VISTREL_WAYLAND_FEEDBACK

// Built without Wayland: no window has feedback.
std::unique_ptr<CWaylandFeedback> CWaylandFeedback::Create(QWindow*, QString* why) {
    *why = QStringLiteral("built without Wayland");
    return nullptr;
}

// These exist for the linker alone: Create gives null in this build, so there is no object to call
// them on.
CWaylandFeedback::~CWaylandFeedback() = default;
void CWaylandFeedback::RequestForNextCommit(quint64) {}
void CWaylandFeedback::Dispatch() {}
QString CWaylandFeedback::FlagsText(unsigned) {
    return {};
}

#else

namespace {

// While answers are outstanding they are looked for this often: well within a display frame.
constexpr int kPollMilliseconds = 4;

} // namespace

std::unique_ptr<CWaylandFeedback> CWaylandFeedback::Create(QWindow* window, QString* why) {
    // A prefix test, so platform names such as "wayland-egl" pass as well as plain "wayland".
    if (!window || !QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        *why = QStringLiteral("not a Wayland window");
        return nullptr;
    }
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display =
        native
            ? static_cast<wl_display*>(native->nativeResourceForIntegration(QByteArrayLiteral("wl_display")))
            : nullptr;
    if (!display) {
        *why = QStringLiteral("Qt names no Wayland display");
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique. Owning the object before Bind
    // runs means a failed Bind is cleaned up by the destructor, however far it came.
    std::unique_ptr<CWaylandFeedback> feedback(new CWaylandFeedback(window, display));
    if (!feedback->Bind(why))
        return nullptr;
    return feedback;
}

CWaylandFeedback::CWaylandFeedback(QWindow* window, wl_display* display)
    : m_window(window), m_display(display) {
    // Only configured here: the timer starts with the first request and stops once no answer is
    // owed, so an idle window causes no wakeups.
    m_poll.setInterval(kPollMilliseconds);
    connect(&m_poll, &QTimer::timeout, this, &CWaylandFeedback::Dispatch);
}

// The proxies go before the queue they are attached to, since libwayland wants no proxy left on a
// queue that is destroyed. Each handle is tested because Bind may have stopped before making it.
CWaylandFeedback::~CWaylandFeedback() {
    // Answers still owed are given up.
    for (const auto& [feedback, frame] : m_outstanding)
        wp_presentation_feedback_destroy(feedback);
    if (m_presentation)
        wp_presentation_destroy(m_presentation);
    if (m_registry)
        wl_registry_destroy(m_registry);
    if (m_queue)
        wl_event_queue_destroy(m_queue);
}

bool CWaylandFeedback::Bind(QString* why) {
    m_queue = wl_display_create_queue(m_display);
    if (!m_queue) {
        *why = QStringLiteral("no event queue could be made");
        return false;
    }
    // The registry, and every proxy made from it, answers on our queue.
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(m_display));
    if (!wrapped) {
        *why = QStringLiteral("no event queue could be made");
        return false;
    }
    // The queue is set on a wrapper, not on Qt's display itself, whose events must stay where Qt
    // expects them. Setting it on the registry after its creation would be too late: another
    // thread reading the connection could already have put the first globals on the default queue.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), m_queue);
    m_registry = wl_display_get_registry(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    // Static because libwayland keeps the pointer to the listener, not a copy; the same holds for
    // the other listener tables here.
    static const wl_registry_listener kRegistry = {&CWaylandFeedback::OnGlobal,
                                                   &CWaylandFeedback::OnGlobalRemove};
    wl_registry_add_listener(m_registry, &kRegistry, this);
    // Blocks until the compositor has handled the registry request. OnGlobal has by then run for
    // each global it announced, so an m_presentation that is still null means the protocol is not
    // offered.
    if (wl_display_roundtrip_queue(m_display, m_queue) < 0) {
        *why = QStringLiteral("the compositor did not answer");
        return false;
    }
    if (!m_presentation) {
        *why = QStringLiteral("the compositor offers no presentation feedback");
        return false;
    }
    return true;
}

void CWaylandFeedback::OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                                uint32_t) {
    auto* self = static_cast<CWaylandFeedback*>(data);
    // Globals arrive one by one, in no promised order; the first presentation global is bound and
    // a further one ignored.
    if (self->m_presentation || std::strcmp(interface, wp_presentation_interface.name) != 0)
        return;
    self->m_presentation =
        static_cast<wp_presentation*>(wl_registry_bind(registry, name, &wp_presentation_interface, 1));
    static const wp_presentation_listener kPresentation = {&CWaylandFeedback::OnClockId};
    wp_presentation_add_listener(self->m_presentation, &kPresentation, self);
}

// Empty but needed: libwayland aborts the program when an event arrives whose listener entry is
// null. OnSyncOutput is there for the same reason.
void CWaylandFeedback::OnGlobalRemove(void*, wl_registry*, uint32_t) {}

void CWaylandFeedback::OnClockId(void*, wp_presentation*, uint32_t) {
    // The times are compared on the steady clock, which is CLOCK_MONOTONIC on Linux as the compositors'
    // clock is.
}

void CWaylandFeedback::RequestForNextCommit(quint64 frame) {
    // The surface is looked up for each request instead of being kept. Without one the frame
    // simply goes unasked: nothing is filed, and neither signal will come for it.
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* surface = native && m_window ? static_cast<wl_surface*>(native->nativeResourceForWindow(
                                             QByteArrayLiteral("surface"), m_window))
                                       : nullptr;
    if (!surface || !m_presentation)
        return;
    // The word struct is required, as the protocol gives the type and this request function the
    // same name.
    struct wp_presentation_feedback* feedback = wp_presentation_feedback(m_presentation, surface);
    if (!feedback)
        return;
    static const wp_presentation_feedback_listener kFeedback = {
        &CWaylandFeedback::OnSyncOutput, &CWaylandFeedback::OnPresented, &CWaylandFeedback::OnDiscarded};
    wp_presentation_feedback_add_listener(feedback, &kFeedback, this);
    // The answering event names only its proxy, so the map is what leads back to the frame number.
    m_outstanding[feedback] = frame;
    if (!m_poll.isActive())
        m_poll.start();
}

// Never waits: it runs the callbacks for events already queued, on the calling thread, so
// Presented and Discarded are emitted from inside this call.
void CWaylandFeedback::Dispatch() {
    // Qt's event thread reads the connection; what it read for our queue waits here.
    wl_display_dispatch_queue_pending(m_display, m_queue);
    if (m_outstanding.empty())
        m_poll.stop();
}

void CWaylandFeedback::OnSyncOutput(void*, struct wp_presentation_feedback*, wl_output*) {}

void CWaylandFeedback::OnPresented(void* data, struct wp_presentation_feedback* feedback,
                                   uint32_t secondsHigh, uint32_t secondsLow, uint32_t nanoseconds,
                                   uint32_t refresh, uint32_t sequenceHigh, uint32_t sequenceLow,
                                   uint32_t flags) {
    auto* self = static_cast<CWaylandFeedback*>(data);
    CPresented presented;
    presented.frame = self->TakeOutstanding(feedback);
    // The protocol splits 64-bit values into two 32-bit halves. The high half is widened before
    // the shift, since shifting a 32-bit value by 32 is undefined. High 1 and low 5 give
    // 4294967301 seconds; 5 seconds and 250 nanoseconds become 5000000250.
    const qint64 seconds = qint64((quint64(secondsHigh) << 32) | secondsLow);
    presented.nanoseconds = seconds * 1'000'000'000 + nanoseconds;
    presented.refresh = refresh;
    // An output without a frame counter sends zero for it.
    if (const quint64 sequence = (quint64(sequenceHigh) << 32) | sequenceLow; sequence != 0)
        presented.sequence = qint64(sequence);
    presented.flags = flags;
    // By now the proxy is destroyed and its map entry gone, so a slot that requests feedback for
    // another frame finds the map up to date.
    emit self->Presented(presented);
}

void CWaylandFeedback::OnDiscarded(void* data, struct wp_presentation_feedback* feedback) {
    auto* self = static_cast<CWaylandFeedback*>(data);
    emit self->Discarded(self->TakeOutstanding(feedback));
}

// Both answers end a feedback object's life, so each callback must come through here exactly once
// to destroy the client's proxy. A proxy that is not in the map yields frame 0.
quint64 CWaylandFeedback::TakeOutstanding(struct wp_presentation_feedback* feedback) {
    const auto found = m_outstanding.find(feedback);
    const quint64 frame = found == m_outstanding.end() ? 0 : found->second;
    if (found != m_outstanding.end())
        m_outstanding.erase(found);
    wp_presentation_feedback_destroy(feedback);
    return frame;
}

QString CWaylandFeedback::FlagsText(unsigned flags) {
    QStringList words;
    const struct {
        unsigned flag;
        const char* word;
    } kinds[] = {{WP_PRESENTATION_FEEDBACK_KIND_VSYNC, "vsync"},
                 {WP_PRESENTATION_FEEDBACK_KIND_HW_CLOCK, "hardware clock"},
                 {WP_PRESENTATION_FEEDBACK_KIND_HW_COMPLETION, "hardware completion"},
                 {WP_PRESENTATION_FEEDBACK_KIND_ZERO_COPY, "zero copy"}};
    // Words follow the table's order: vsync and zero copy together give "vsync, zero copy". Bits
    // outside the table are passed over, so a value with only such bits reads "no flags", as zero
    // does.
    for (const auto& kind : kinds) {
        if (flags & kind.flag)
            words << QString::fromLatin1(kind.word);
    }
    return words.isEmpty() ? QStringLiteral("no flags") : words.join(QStringLiteral(", "));
}

#endif

} // namespace vistrel
