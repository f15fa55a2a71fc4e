#include "present/x11_present_presenter.h"

#include "present/backing_store_presenter.h"
#include "present/widget_area.h"
#include "present/xcb_reply.h"
#include "timing/frame_ticker.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtDebug>

#include <xcb/present.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

namespace vistrel {

namespace {

// The pixmaps frames are drawn into by turns: one on screen, one on its way, one to draw.
constexpr int kBuffers = 3;
// How long a frame waits for a pixmap the server still reads before it goes out with the next one.
constexpr int kIdleWaitMs = 50;
// The serials of the display frames asked for: a ticker's, and the two that first learn the rate.
constexpr quint32 kTickSerial = 1;
constexpr quint32 kProbeSerial = 2;
// Rates outside this range are no display's: a window the server has not put on a display yet.
constexpr double kMinRate = 20;
constexpr double kMaxRate = 1000;

QString ErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The picture format of a window of `depth` with `visual`'s colour masks; Format_Invalid when it has none.
QImage::Format FormatOf(quint8 depth, const xcb_visualtype_t* visual) {
    if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR)
        return QImage::Format_Invalid;
    if ((depth == 24 || depth == 32) && visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
        visual->blue_mask == 0xFF)
        return QImage::Format_RGB32;
    if (depth == 30 && visual->red_mask == 0x3FF00000 && visual->green_mask == 0xFFC00 &&
        visual->blue_mask == 0x3FF)
        return QImage::Format_RGB30;
    return QImage::Format_Invalid;
}

const xcb_visualtype_t* FindVisual(xcb_connection_t* connection, xcb_visualid_t id) {
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem;
         xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals)) {
                if (visuals.data->visual_id == id)
                    return visuals.data;
            }
        }
    }
    return nullptr;
}

// What the server lacks for presenting this program's frames; empty when it has everything.
QString MissingExtensions(xcb_connection_t* connection) {
    const xcb_query_extension_reply_t* present = xcb_get_extension_data(connection, &xcb_present_id);
    if (!present || !present->present)
        return QStringLiteral("the X server has no Present extension");
    CReply<xcb_present_query_version_reply_t> presentVersion(
        xcb_present_query_version_reply(connection, xcb_present_query_version(connection, 1, 2), nullptr));
    if (!presentVersion || presentVersion->major_version < 1)
        return QStringLiteral("the X server's Present is older than 1.0");
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!shm || !shm->present)
        return QStringLiteral("the X server has no MIT-SHM extension");
    CReply<xcb_shm_query_version_reply_t> shmVersion(
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr));
    if (!shmVersion || !shmVersion->shared_pixmaps)
        return QStringLiteral("the X server has no shared-memory pixmaps");
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!fixes || !fixes->present)
        return QStringLiteral("the X server has no XFixes extension");
    // XFixes answers requests only once a client told it the version it speaks.
    CReply<xcb_xfixes_query_version_reply_t> fixesVersion(
        xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 5, 0), nullptr));
    if (!fixesVersion || fixesVersion->major_version < 2)
        return QStringLiteral("the X server's XFixes has no regions");
    return {};
}

// Whether the server maps this program's shared memory, as only a server on this machine can.
QString MissingSharedMemory(xcb_connection_t* connection) {
    const int id = shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600);
    if (id < 0)
        return QStringLiteral("no shared memory (%1)").arg(ErrorText(errno));
    const xcb_shm_seg_t segment = xcb_generate_id(connection);
    CReply<xcb_generic_error_t> error(
        xcb_request_check(connection, xcb_shm_attach_checked(connection, segment, id, 0)));
    shmctl(id, IPC_RMID, nullptr);
    if (error)
        return QStringLiteral("the X server cannot share this program's memory (not a local server)");
    xcb_shm_detach(connection, segment);
    xcb_flush(connection);
    return {};
}

quint32 Serial(quint64 frame) {
    return quint32(frame);
}

CFrameStamp::EShown ShownOf(int mode) {
    switch (mode) {
    case XCB_PRESENT_COMPLETE_MODE_FLIP:
        return CFrameStamp::EShown::Flipped;
    case XCB_PRESENT_COMPLETE_MODE_SKIP:
        return CFrameStamp::EShown::Skipped;
    default:
        return CFrameStamp::EShown::Copied;
    }
}

const char* ModeName(int mode) {
    switch (mode) {
    case XCB_PRESENT_COMPLETE_MODE_FLIP:
        return "Flip";
    case XCB_PRESENT_COMPLETE_MODE_SKIP:
        return "Skip";
    default:
        return "Copy";
    }
}

} // namespace

// One connection to one window: its pixmaps, and the thread that hears the server's word on them.
struct CX11PresentPresenter::CLink {
    struct CBuffer {
        int shmid = -1;
        uchar* data = nullptr;
        xcb_shm_seg_t segment = 0;
        xcb_pixmap_t pixmap = 0;
        QImage image;         // over the shared memory
        int busy = 0;         // presentations the server has not let go of
        QRegion stale;        // changed on screen since this pixmap was last presented
        qint64 preloaded = 0; // the cacheKey of the frame copied in ahead, which it holds whole; 0: none
    };

    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    quint8 depth = 0;
    QImage::Format format = QImage::Format_Invalid;
    xcb_special_event_t* events = nullptr;
    std::thread reader;
    int wake = -1; // tells the reader to look at the connection again, or to stop
    std::atomic<bool> stopping{false};
    std::mutex mutex; // guards the buffers' busy counts
    std::condition_variable idle;
    std::vector<std::unique_ptr<CBuffer>> buffers;
    CBuffer* shown = nullptr; // presented last
    bool reportedError = false;

    ~CLink() {
        if (reader.joinable()) {
            stopping = true;
            Wake();
            reader.join();
        }
        if (connection) {
            FreeBuffers();
            if (events)
                xcb_unregister_for_special_event(connection, events);
            xcb_disconnect(connection);
        }
        if (wake >= 0)
            close(wake);
    }

    // The UI thread's requests may have read the server's events into the connection's queues, where a
    // reader waiting on the socket would not see them.
    void Wake() const {
        if (wake >= 0) {
            const eventfd_t one = 1;
            [[maybe_unused]] const auto written = write(wake, &one, sizeof one);
        }
    }

    void FreeBuffers() {
        // The server keeps what it still shows; the segments were marked for removal once attached.
        for (const auto& buffer : buffers) {
            if (buffer->pixmap)
                xcb_free_pixmap(connection, buffer->pixmap);
            if (buffer->segment)
                xcb_shm_detach(connection, buffer->segment);
            if (buffer->data)
                shmdt(buffer->data);
        }
        xcb_flush(connection);
        std::lock_guard<std::mutex> lock(mutex);
        buffers.clear();
        shown = nullptr;
    }

    // Pixmaps of `size`, made afresh when the size changed; false with `why` when the server refused.
    bool FitBuffers(QSize size, QString* why) {
        if (!buffers.empty() && buffers.front()->image.size() == size)
            return true;
        FreeBuffers();
        const qsizetype stride = qsizetype(size.width()) * 4;
        const std::size_t bytes = std::size_t(stride) * std::size_t(size.height());
        std::vector<std::unique_ptr<CBuffer>> made;
        for (int i = 0; i < kBuffers; ++i) {
            auto buffer = std::make_unique<CBuffer>();
            buffer->shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
            if (buffer->shmid < 0) {
                *why = QStringLiteral("no shared memory of %1 bytes (%2)").arg(bytes).arg(ErrorText(errno));
                break;
            }
            void* data = shmat(buffer->shmid, nullptr, 0);
            if (data == reinterpret_cast<void*>(-1)) {
                *why = QStringLiteral("shared memory not mapped (%1)").arg(ErrorText(errno));
                shmctl(buffer->shmid, IPC_RMID, nullptr);
                break;
            }
            buffer->data = static_cast<uchar*>(data);
            buffer->segment = xcb_generate_id(connection);
            CReply<xcb_generic_error_t> attachError(xcb_request_check(
                connection, xcb_shm_attach_checked(connection, buffer->segment, buffer->shmid, 0)));
            // Gone once both sides let go, also when this program dies.
            shmctl(buffer->shmid, IPC_RMID, nullptr);
            if (attachError) {
                buffer->segment = 0;
                shmdt(buffer->data);
                *why = QStringLiteral("the X server did not attach the shared memory");
                break;
            }
            buffer->pixmap = xcb_generate_id(connection);
            CReply<xcb_generic_error_t> pixmapError(xcb_request_check(
                connection,
                xcb_shm_create_pixmap_checked(connection, buffer->pixmap, window, quint16(size.width()),
                                              quint16(size.height()), depth, buffer->segment, 0)));
            if (pixmapError) {
                buffer->pixmap = 0;
                xcb_shm_detach(connection, buffer->segment);
                shmdt(buffer->data);
                *why = QStringLiteral("the X server made no shared-memory pixmap");
                break;
            }
            buffer->image = QImage(buffer->data, size.width(), size.height(), stride, format);
            // Its pages are the system's to find now, not on the way of a frame the user waits for.
            buffer->image.fill(Qt::black);
            buffer->stale = QRect(QPoint(), size);
            made.push_back(std::move(buffer));
        }
        if (int(made.size()) == kBuffers) {
            // The server maps each segment's pages when it first reads them: copied round once here, no
            // step the user waits for pays for that.
            const xcb_gcontext_t gc = xcb_generate_id(connection);
            xcb_create_gc(connection, gc, made.front()->pixmap, 0, nullptr);
            for (std::size_t i = 0; i < made.size(); ++i)
                xcb_copy_area(connection, made[i]->pixmap, made[(i + 1) % made.size()]->pixmap, gc, 0, 0, 0,
                              0, quint16(size.width()), quint16(size.height()));
            xcb_free_gc(connection, gc);
            // Done before this program draws into any of them: the server writes them meanwhile.
            std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        }
        Wake();
        std::lock_guard<std::mutex> lock(mutex);
        buffers = std::move(made);
        return int(buffers.size()) == kBuffers;
    }

    // A pixmap the server no longer reads, waiting a little for one; null when none came. The one shown
    // last and one holding a frame copied in ahead are taken last; drawn into, the latter holds it no more.
    CBuffer* TakeIdle() {
        std::unique_lock<std::mutex> lock(mutex);
        const auto rank = [this](const CBuffer* buffer) {
            return (buffer == shown) + 2 * (buffer->preloaded != 0);
        };
        const auto find = [&]() -> CBuffer* {
            CBuffer* found = nullptr;
            for (const auto& buffer : buffers) {
                if (buffer->busy == 0 && (!found || rank(buffer.get()) < rank(found)))
                    found = buffer.get();
            }
            return found;
        };
        CBuffer* found = nullptr;
        idle.wait_for(lock, std::chrono::milliseconds(kIdleWaitMs),
                      [&] { return (found = find()) != nullptr; });
        if (found) {
            ++found->busy; // drawn into now, then presented
            found->preloaded = 0;
        }
        return found;
    }

    // The idle pixmap holding the frame of `key` copied in ahead; null when there is none.
    CBuffer* TakePreloaded(qint64 key) {
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& buffer : buffers) {
            if (buffer->preloaded == key && buffer->busy == 0) {
                ++buffer->busy;
                return buffer.get();
            }
        }
        return nullptr;
    }

    // An idle pixmap other than the one shown, to copy a frame into ahead; null when none is idle now.
    CBuffer* TakeSpare() {
        std::lock_guard<std::mutex> lock(mutex);
        CBuffer* found = nullptr;
        for (const auto& buffer : buffers) {
            if (buffer->busy == 0 && buffer.get() != shown && (!found || buffer->preloaded != 0))
                found = buffer.get(); // an earlier frame copied in ahead is stale by now
        }
        if (found)
            ++found->busy;
        return found;
    }

    void Release(CBuffer* buffer) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            --buffer->busy;
        }
        idle.notify_all();
    }
};

// A ticker that follows the display's frames, for as long as it asks this presenter for them.
struct CX11PresentPresenter::CTickerLink {
    QPointer<CFrameTicker> ticker;
    bool waiting = false;
};

bool CX11PresentPresenter::IsAvailable(QString* why) {
    const auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return fail(QStringLiteral("not an X11 session"));
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const auto close = qScopeGuard([connection] { xcb_disconnect(connection); });
    if (xcb_connection_has_error(connection))
        return fail(QStringLiteral("no connection to the X server"));
    QString missing = MissingExtensions(connection);
    if (missing.isEmpty())
        missing = MissingSharedMemory(connection);
    return missing.isEmpty() ? true : fail(missing);
}

CX11PresentPresenter::CX11PresentPresenter(QWidget* widget) : CPresenter(widget), m_widget(widget) {
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->setAttribute(Qt::WA_NoSystemBackground);
    widget->installEventFilter(this);
    connect(this, &CX11PresentPresenter::PixmapCompleted, this, &CX11PresentPresenter::OnPixmapCompleted,
            Qt::QueuedConnection);
    connect(this, &CX11PresentPresenter::MscReached, this, &CX11PresentPresenter::OnMscReached,
            Qt::QueuedConnection);
    connect(this, &CX11PresentPresenter::BufferIdle, this, &CX11PresentPresenter::OnBufferIdle,
            Qt::QueuedConnection);
    connect(this, &CX11PresentPresenter::ServerError, this, &CX11PresentPresenter::OnServerError,
            Qt::QueuedConnection);
    const QString log = qEnvironmentVariable("VISTREL_FRAME_LOG");
    if (!log.isEmpty()) {
        m_log.setFileName(log);
        if (!m_log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            qWarning("Cannot write the frame log %s: %s", qPrintable(log), qPrintable(m_log.errorString()));
    }
}

CX11PresentPresenter::~CX11PresentPresenter() {
    m_widget->removeEventFilter(this);
    if (m_window)
        m_window->removeEventFilter(this);
    CloseLink();
}

QSize CX11PresentPresenter::DeviceSize() const {
    return WidgetDeviceSize(*m_widget);
}

double CX11PresentPresenter::Scale() const {
    return m_widget->devicePixelRatioF();
}

double CX11PresentPresenter::NominalRate() const {
    if (m_fallback)
        return m_fallback->NominalRate();
    return m_rate > 0 ? m_rate : WidgetScreenRate(*m_widget);
}

QImage::Format CX11PresentPresenter::SurfaceFormat() const {
    return m_fallback ? m_fallback->SurfaceFormat() : m_windowFormat;
}

QImage& CX11PresentPresenter::Buffer() {
    return m_fallback ? m_fallback->Buffer() : m_buffer;
}

const QImage& CX11PresentPresenter::Buffer() const {
    return m_fallback ? m_fallback->Buffer() : m_buffer;
}

void CX11PresentPresenter::Fail(const QString& why) {
    m_failure = why;
    if (m_fallback)
        return;
    qWarning("Frames cannot go through X Present, the backing store takes them: %s", qPrintable(why));
    CloseLink();
    m_pending = QRegion();
    // Its filter, installed last, sees the window's paints first.
    auto* fallback = new CBackingStorePresenter(m_widget);
    m_fallback = fallback;
    fallback->Buffer() = std::exchange(m_buffer, QImage());
    fallback->SetOverlay([this](QPainter& painter) { DrawOverlay(painter); });
    connect(fallback, &CPresenter::FrameShown, this, &CPresenter::FrameShown);
    connect(fallback, &CPresenter::SurfaceChanged, this, &CPresenter::SurfaceChanged);
    connect(fallback, &CPresenter::Exposed, this, &CPresenter::Exposed);
    // The exposures this presenter took from Qt left the window unmapped to its painting.
    m_widget->setAttribute(Qt::WA_Mapped, m_window && m_window->isExposed());
    m_widget->update();
    QMetaObject::invokeMethod(
        this, [this] { emit SurfaceChanged(); }, Qt::QueuedConnection);
}

bool CX11PresentPresenter::FollowsDisplay() const {
    return m_fallback ? m_fallback->FollowsDisplay() : true;
}

QStringList CX11PresentPresenter::TimingLines() const {
    if (!m_fallback) {
        if (!m_link)
            return {};
        if (!m_facts)
            m_facts = ReadX11ClockFacts(m_link->connection, m_link->window);
        const double rate = m_displayFrames.IsMeasured() ? m_displayFrames.RefreshRate() : m_rate;
        QString clock = DisplayClockLine(m_facts->clock);
        if (rate > 0)
            clock += QStringLiteral(", %1 Hz by its frame counter").arg(rate, 0, 'f', 2);
        QStringList lines{clock};
        if (!m_facts->mode.isEmpty())
            lines << RefreshAgreementLine(rate, m_facts->modeRate, m_facts->mode);
        return lines;
    }
    return QStringList{
               QStringLiteral("Presenter: window system copy (X Present failed: %1)").arg(m_failure)} +
           m_fallback->TimingLines();
}

bool CX11PresentPresenter::EnsureLink() {
    const auto window = xcb_window_t(m_widget->internalWinId());
    if (!window || m_fallback)
        return false;
    if (m_link && m_link->window == window)
        return true;
    CloseLink();

    auto link = std::make_unique<CLink>();
    link->connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(link->connection)) {
        Fail(QStringLiteral("no connection to the X server"));
        return false;
    }
    link->window = window;
    xcb_connection_t* connection = link->connection;
    if (const QString missing = MissingExtensions(connection); !missing.isEmpty()) {
        Fail(missing);
        return false;
    }
    CReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    CReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!geometry || !attributes) {
        Fail(QStringLiteral("the window is not on this X server"));
        return false;
    }
    link->depth = geometry->depth;
    link->format = FormatOf(link->depth, FindVisual(connection, attributes->visual));
    if (link->format == QImage::Format_Invalid) {
        Fail(QStringLiteral("no pixmap format for a window of depth %1").arg(link->depth));
        return false;
    }

    const xcb_present_event_t eid = xcb_generate_id(connection);
    xcb_present_select_input(connection, eid, window,
                             XCB_PRESENT_EVENT_MASK_COMPLETE_NOTIFY | XCB_PRESENT_EVENT_MASK_IDLE_NOTIFY |
                                 XCB_PRESENT_EVENT_MASK_CONFIGURE_NOTIFY);
    link->events = xcb_register_for_special_xge(connection, &xcb_present_id, eid, nullptr);

    // A compositor shows a full-screen window's frames as they are, without a copy of its own between.
    static const char kBypass[] = "_NET_WM_BYPASS_COMPOSITOR";
    CReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, quint16(sizeof kBypass - 1), kBypass), nullptr));
    if (atom) {
        const quint32 on = 1;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom->atom, XCB_ATOM_CARDINAL, 32, 1,
                            &on);
    }
    // The display's rate, from two of its frames, before a ticker needs it.
    xcb_present_notify_msc(connection, window, kProbeSerial, 0, 1, 0);
    xcb_flush(connection);

    m_link = std::move(link);
    const quint64 number = ++m_linkNumber;
    m_windowFormat = m_link->format;
    m_failure.clear();
    m_lastMsc = m_lastUst = 0;
    m_rate = 0;
    m_displayFrames.Reset();
    m_facts.reset();
    m_mscRequested = false;
    m_inFlight.clear();
    CLink* reading = m_link.get();
    m_link->wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_link->wake < 0) {
        Fail(QStringLiteral("no event descriptor for the presenter's thread (%1)").arg(ErrorText(errno)));
        return false;
    }
    m_link->reader = std::thread([this, reading, number] { ReadEvents(reading, number); });
    return true;
}

void CX11PresentPresenter::ReadEvents(CLink* link, quint64 number) {
    xcb_connection_t* connection = link->connection;
    while (!link->stopping && !xcb_connection_has_error(connection)) {
        // Reading the socket sorts Present's events into their own queue; the ordinary queue holds only
        // the errors of requests sent without a check.
        while (xcb_generic_event_t* other = xcb_poll_for_event(connection)) {
            if (other->response_type == 0)
                emit ServerError(number, reinterpret_cast<xcb_generic_error_t*>(other)->error_code,
                                 QPrivateSignal());
            std::free(other);
        }
        while (xcb_generic_event_t* event = xcb_poll_for_special_event(connection, link->events)) {
            const auto* present = reinterpret_cast<const xcb_present_generic_event_t*>(event);
            if (present->evtype == XCB_PRESENT_EVENT_COMPLETE_NOTIFY) {
                const auto* complete = reinterpret_cast<const xcb_present_complete_notify_event_t*>(event);
                if (complete->kind == XCB_PRESENT_COMPLETE_KIND_PIXMAP)
                    emit PixmapCompleted(number, complete->serial, complete->mode, complete->msc,
                                         complete->ust, QPrivateSignal());
                else
                    emit MscReached(number, complete->serial, complete->msc, complete->ust, QPrivateSignal());
            } else if (present->evtype == XCB_PRESENT_EVENT_IDLE_NOTIFY) {
                const auto* idle = reinterpret_cast<const xcb_present_idle_notify_event_t*>(event);
                {
                    std::lock_guard<std::mutex> lock(link->mutex);
                    for (const auto& buffer : link->buffers) {
                        if (buffer->pixmap == idle->pixmap && buffer->busy > 0)
                            --buffer->busy;
                    }
                }
                link->idle.notify_all();
                emit BufferIdle(number, QPrivateSignal());
            }
            // A changed size of the window comes to Qt as well, which resizes the widget.
            std::free(event);
        }
        pollfd waits[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0}, {link->wake, POLLIN, 0}};
        if (poll(waits, 2, -1) < 0 && errno != EINTR)
            break;
        if (waits[1].revents & POLLIN) {
            eventfd_t count = 0;
            eventfd_read(link->wake, &count);
        }
    }
}

void CX11PresentPresenter::CloseLink() {
    m_link.reset();
}

quint64 CX11PresentPresenter::Present(const QRegion& damage, EPace pace, qint64 atFrame) {
    if (m_fallback)
        return m_fallback->Present(damage, pace, atFrame);
    m_pending |= damage;
    m_unseen = true;
    const quint64 frame = m_frames + 1;
    if (pace == EPace::Now) {
        PresentPending(true, atFrame);
    } else if (!m_soonQueued) {
        m_soonQueued = true;
        QMetaObject::invokeMethod(this, &CX11PresentPresenter::PresentSoon, Qt::QueuedConnection);
    }
    return frame;
}

CX11PresentPresenter::CLink* CX11PresentPresenter::FittedLink() {
    if (!m_link)
        return nullptr;
    QString why;
    if (!m_link->FitBuffers(m_buffer.size(), &why)) {
        Fail(why);
        return nullptr;
    }
    return m_link.get();
}

void CX11PresentPresenter::PresentSoon() {
    m_soonQueued = false;
    PresentPending(false);
}

void CX11PresentPresenter::PresentPending(bool motion, qint64 atFrame) {
    if (m_pending.isEmpty() || m_buffer.isNull() || !EnsureLink() || !FittedLink())
        return;
    CLink& link = *m_link;
    const QRect area(QPoint(), m_buffer.size());
    // A step onto a frame copied in ahead: the server's copy is the only one on its way.
    CLink::CBuffer* buffer =
        QRegion(area).subtracted(m_pending).isEmpty() ? link.TakePreloaded(m_buffer.cacheKey()) : nullptr;
    const bool preloaded = buffer != nullptr;
    if (!buffer)
        buffer = link.TakeIdle();
    if (!buffer) {
        // Goes out once the server lets go of a pixmap.
        m_motionPending = m_motionPending || motion;
        return;
    }
    m_motionPending = false;
    const QRegion damage = m_pending & area;
    m_pending = QRegion();

    if (!preloaded) {
        QPainter painter(&buffer->image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // What changed on screen since this pixmap was last shown comes from the one shown last.
        for (const QRect& rect : buffer->stale.subtracted(damage)) {
            if (link.shown && link.shown != buffer)
                painter.drawImage(rect.topLeft(), link.shown->image, rect);
            else
                painter.fillRect(rect, Qt::black);
        }
        for (const QRect& rect : damage)
            painter.drawImage(rect.topLeft(), m_buffer, rect);
    }
    {
        // The panels as the backing store lays them: through a painter of the window's scale, undone.
        const double ratio = m_widget->devicePixelRatioF();
        QImage view(buffer->data, area.width(), area.height(), buffer->image.bytesPerLine(),
                    buffer->image.format());
        view.setDevicePixelRatio(ratio);
        QPainter painter(&view);
        painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
        painter.setClipRegion(damage);
        DrawOverlay(painter);
    }

    // A frame the server skips for a later one leaves its change to that one.
    QRegion update = damage;
    for (const CInFlight& sent : m_inFlight)
        update |= sent.damage;
    std::vector<xcb_rectangle_t> rects;
    for (const QRect& rect : update)
        rects.push_back({qint16(rect.x()), qint16(rect.y()), quint16(rect.width()), quint16(rect.height())});
    const xcb_xfixes_region_t region = xcb_generate_id(link.connection);
    xcb_xfixes_create_region(link.connection, region, quint32(rects.size()), rects.data());

    {
        std::lock_guard<std::mutex> lock(link.mutex);
        for (const auto& other : link.buffers) {
            if (other.get() != buffer)
                other->stale |= damage;
        }
        buffer->stale = QRegion();
        buffer->preloaded = 0;
        link.shown = buffer;
    }
    const bool followsFrames =
        std::any_of(m_tickers.begin(), m_tickers.end(), [](const auto& ticker) { return !ticker.expired(); });
    // A moving picture's frame goes out at the display frame after the one it was drawn for; anything
    // else at once, without waiting for the display's next frame, as the backing store's copy would.
    quint64 target = 0;
    if (atFrame >= 0)
        target = quint64(atFrame);
    else if (motion && followsFrames && m_lastMsc > 0)
        target = m_lastMsc + 1;
    const quint32 options = target > 0 ? XCB_PRESENT_OPTION_NONE : XCB_PRESENT_OPTION_ASYNC;
    const quint64 frame = ++m_frames;
    m_inFlight.push_back({Serial(frame), frame, target, damage, m_label ? m_label() : QString()});
    xcb_present_pixmap(link.connection, link.window, buffer->pixmap, Serial(frame), XCB_NONE, region, 0, 0,
                       XCB_NONE, XCB_NONE, XCB_NONE, options, target, 0, 0, 0, nullptr);
    xcb_xfixes_destroy_region(link.connection, region);
    xcb_flush(link.connection);
    link.Wake();
}

void CX11PresentPresenter::Preload(const QImage& frame) {
    if (m_fallback || frame.isNull() || frame.size() != m_buffer.size() || !FittedLink())
        return;
    CLink& link = *m_link;
    CLink::CBuffer* buffer = link.TakeSpare();
    if (!buffer)
        return;
    {
        QPainter painter(&buffer->image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, frame);
    }
    // Presented otherwise, all of it must come from the screen's frame again.
    buffer->stale = buffer->image.rect();
    buffer->preloaded = frame.cacheKey();
    link.Release(buffer);
}

void CX11PresentPresenter::PresentAgain() {
    if (!m_link || !m_link->shown)
        return;
    CLink& link = *m_link;
    {
        std::lock_guard<std::mutex> lock(link.mutex);
        ++link.shown->busy;
    }
    const quint64 frame = ++m_frames;
    m_inFlight.push_back(
        {Serial(frame), frame, 0, QRegion(link.shown->image.rect()), m_label ? m_label() : QString()});
    xcb_present_pixmap(link.connection, link.window, link.shown->pixmap, Serial(frame), XCB_NONE, XCB_NONE, 0,
                       0, XCB_NONE, XCB_NONE, XCB_NONE, XCB_PRESENT_OPTION_ASYNC, 0, 0, 0, 0, nullptr);
    xcb_flush(link.connection);
    link.Wake();
}

void CX11PresentPresenter::OnBufferIdle(quint64 link) {
    if (link == m_linkNumber && !m_pending.isEmpty() && !m_soonQueued)
        PresentPending(m_motionPending);
}

void CX11PresentPresenter::OnServerError(quint64 link, int code) {
    if (link != m_linkNumber || !m_link || m_link->reportedError)
        return;
    m_link->reportedError = true;
    qWarning("The X server refused a request of the presenter (error %d)", code);
}

void CX11PresentPresenter::OnPixmapCompleted(quint64 link, quint32 serial, int mode, quint64 msc,
                                             quint64 ust) {
    if (link != m_linkNumber)
        return;
    const auto done = std::find_if(m_inFlight.begin(), m_inFlight.end(),
                                   [serial](const CInFlight& sent) { return sent.serial == serial; });
    if (done == m_inFlight.end())
        return;
    const CInFlight shown = *done;
    // A frame shown shows every change sent before it; a skipped one's goes with a later frame.
    if (mode == XCB_PRESENT_COMPLETE_MODE_SKIP)
        m_inFlight.erase(done);
    else
        m_inFlight.erase(m_inFlight.begin(), done + 1);
    if (mode != XCB_PRESENT_COMPLETE_MODE_SKIP && m_window && m_window->isExposed())
        m_unseen = false;
    if (m_log.isOpen()) {
        m_log.write(QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                        .arg(msc)
                        .arg(ust)
                        .arg(QLatin1String(ModeName(mode)))
                        .arg(shown.frame)
                        .arg(shown.target)
                        .arg(shown.label)
                        .toUtf8());
        m_log.flush();
    }
    if (mode != XCB_PRESENT_COMPLETE_MODE_SKIP)
        NoteDisplayFrame(msc, ust);
    CFrameStamp stamp;
    stamp.nanoseconds = qint64(ust) * 1000; // the server's microseconds of CLOCK_MONOTONIC, the steady clock
    stamp.counter = qint64(msc);
    stamp.shown = ShownOf(mode);
    stamp.frame = shown.frame;
    emit FrameShown(stamp);
}

void CX11PresentPresenter::OnMscReached(quint64 link, quint32 serial, quint64 msc, quint64 ust) {
    if (link != m_linkNumber || !m_link)
        return;
    if (serial == kProbeSerial) {
        // The first of two display frames in a row: the second names the period.
        if (m_lastUst == 0) {
            m_lastMsc = msc;
            m_lastUst = ust;
            xcb_present_notify_msc(m_link->connection, m_link->window, kProbeSerial, msc + 1, 0, 0);
            xcb_flush(m_link->connection);
            m_link->Wake();
            return;
        }
    }
    if (m_lastUst > 0 && msc > m_lastMsc && ust > m_lastUst && m_rate == 0) {
        const double rate = 1e6 * double(msc - m_lastMsc) / double(ust - m_lastUst);
        if (rate >= kMinRate && rate <= kMaxRate) {
            m_rate = rate;
            for (const auto& weak : m_tickers) {
                if (const auto ticker = weak.lock(); ticker && ticker->ticker)
                    ticker->ticker->SetNominalRate(rate);
            }
        }
    }
    if (msc >= m_lastMsc) {
        m_lastMsc = msc;
        m_lastUst = ust;
    }
    NoteDisplayFrame(msc, ust);
    if (serial != kTickSerial)
        return;
    m_mscRequested = false;
    // Each waiting ticker hears of the frame; one may ask for the next meanwhile.
    m_tickers.erase(
        std::remove_if(m_tickers.begin(), m_tickers.end(), [](const auto& t) { return t.expired(); }),
        m_tickers.end());
    // A new connection may be to a window on another display, whose counter is its own: its first frame
    // is numbered by its time.
    const qint64 counter = std::exchange(m_countedLink, link) == link ? qint64(msc) : -1;
    const auto tickers = m_tickers;
    for (const auto& weak : tickers) {
        const auto ticker = weak.lock();
        if (ticker && ticker->waiting && ticker->ticker) {
            ticker->waiting = false;
            ticker->ticker->FrameArrived(qint64(ust) * 1000, counter);
        }
    }
}

void CX11PresentPresenter::NoteDisplayFrame(quint64 msc, quint64 ust) {
    m_displayFrames.AddPresentation(qint64(ust) * 1000, qint64(msc));
}

void CX11PresentPresenter::RequestMsc() {
    if (m_mscRequested || !EnsureLink())
        return;
    m_mscRequested = true;
    // The next display frame, whichever it is now.
    xcb_present_notify_msc(m_link->connection, m_link->window, kTickSerial, 0, 1, 0);
    xcb_flush(m_link->connection);
    m_link->Wake();
}

bool CX11PresentPresenter::StartFrames(CFrameTicker& ticker) {
    if (m_fallback)
        return m_fallback->StartFrames(ticker);
    if (!EnsureLink())
        return false;
    auto link = std::make_shared<CTickerLink>();
    link->ticker = &ticker;
    m_tickers.push_back(link);
    QPointer<CX11PresentPresenter> self(this);
    ticker.StartSource(
        [self, link] {
            link->waiting = true;
            if (self)
                self->RequestMsc();
        },
        true, NominalRate());
    return true;
}

void CX11PresentPresenter::OnExpose() {
    if (!m_window || !m_window->isExposed()) {
        m_exposed = false;
        return;
    }
    // Whatever the server lost of the window, the last frame fills again.
    EnsureLink();
    PresentAgain();
    // The window is shown again (it was unmapped, as when minimised) though no frame was presented for
    // it: the first showing and a part uncovered are none, as the backing store copies those unpainted.
    if (!std::exchange(m_exposed, true) && !std::exchange(m_unseen, false) && !m_buffer.isNull())
        QMetaObject::invokeMethod(
            this, [this] { emit Exposed(); }, Qt::QueuedConnection);
}

bool CX11PresentPresenter::eventFilter(QObject* watched, QEvent* event) {
    if (m_fallback)
        return CPresenter::eventFilter(watched, event);
    if (watched == m_widget) {
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::UpdateRequest:
            // Only presented frames reach the window: Qt's backing store would paint over them.
            return true;
        case QEvent::Show:
            if (m_window != m_widget->windowHandle()) {
                if (m_window)
                    m_window->removeEventFilter(this);
                m_window = m_widget->windowHandle();
                if (m_window)
                    m_window->installEventFilter(this);
            }
            EnsureLink();
            m_facts.reset();
            emit SurfaceChanged();
            break;
        case QEvent::Resize:
            m_facts.reset();
            emit SurfaceChanged();
            break;
        case QEvent::Move:
            // Perhaps onto another display, with a counter and a rate of its own.
            m_facts.reset();
            m_displayFrames.Reset();
            break;
        default:
            break;
        }
    } else if (watched == m_window && event->type() == QEvent::Expose) {
        // Qt would repaint and copy its backing store into the window: the last frame goes out again instead.
        OnExpose();
        return true;
    }
    return CPresenter::eventFilter(watched, event);
}

} // namespace vistrel
