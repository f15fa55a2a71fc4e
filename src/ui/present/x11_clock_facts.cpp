/*
 * Works out what drives the frames of an X window by questioning the server over the given
 * connection. ReadX11ClockFacts finds the window's root and centre, ReadMode looks up the CRTC
 * showing that point with its mode and first output, and a chain of tests then picks the clock.
 * The first match wins, so an Xwayland server is named before its lack of a CRTC or provider could
 * make it look simulated, and a compositing manager is only looked for on a real display. Each
 * request waits for its reply before the next is sent.
 */
#include "present/x11_clock_facts.h"

#include "present/xcb_reply.h"

#include <xcb/randr.h>

#include <cstring>

namespace vistrel {

namespace {

bool HasExtension(xcb_connection_t* connection, const char* name) {
    CReply<xcb_query_extension_reply_t> reply(xcb_query_extension_reply(
        connection, xcb_query_extension(connection, quint16(std::strlen(name)), name), nullptr));
    return reply && reply->present;
}

// Whether a compositing manager holds the screen's selection: it then redraws every window itself.
bool HasCompositingManager(xcb_connection_t* connection, xcb_window_t root) {
    // The selection's name ends in the screen's index, found by counting roots: the root of the
    // second screen gives "_NET_WM_CM_S1".
    int number = 0;
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem;
         xcb_screen_next(&screens), ++number) {
        if (screens.data->root == root)
            break;
    }
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(number);
    // The 1 asks for the atom only if it already exists. None means that no client ever named this
    // selection, so it has no owner, and the query leaves no new atom on the server.
    CReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, quint16(name.size()), name.constData()), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    CReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    return owner && owner->owner != XCB_NONE;
}

// The mode of the CRTC under `x`, `y` on `root` and the name of its first output; false when no CRTC
// shows that point.
bool ReadMode(xcb_connection_t* connection, xcb_window_t root, int x, int y, CX11ClockFacts& facts,
              bool& providers, QString& outputName) {
    // RandR expects a client to state its version before other requests; 1.4 is the one that
    // brought providers.
    CReply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(connection, xcb_randr_query_version(connection, 1, 4), nullptr));
    if (!version)
        return false;
    // A server older than RandR 1.4 cannot list its providers: its modes' timing has to tell.
    providers = true;
    // A 1.3 server skips this block and keeps providers true, while a 1.4 server whose list is
    // empty or fails to arrive turns it false.
    if (version->major_version > 1 || version->minor_version >= 4) {
        CReply<xcb_randr_get_providers_reply_t> listed(
            xcb_randr_get_providers_reply(connection, xcb_randr_get_providers(connection, root), nullptr));
        providers = listed && listed->num_providers > 0;
    }
    // The "current" request returns the configuration the server already holds; the older one may
    // probe the outputs again, which can take noticeably long.
    CReply<xcb_randr_get_screen_resources_current_reply_t> resources(
        xcb_randr_get_screen_resources_current_reply(
            connection, xcb_randr_get_screen_resources_current(connection, root), nullptr));
    if (!resources)
        return false;
    // Both arrays lie inside the reply, so resources has to outlive their use in the loop.
    const xcb_randr_crtc_t* crtcs = xcb_randr_get_screen_resources_current_crtcs(resources.get());
    const xcb_randr_mode_info_t* modes = xcb_randr_get_screen_resources_current_modes(resources.get());
    const int crtcCount = xcb_randr_get_screen_resources_current_crtcs_length(resources.get());
    const int modeCount = xcb_randr_get_screen_resources_current_modes_length(resources.get());
    for (int i = 0; i < crtcCount; ++i) {
        CReply<xcb_randr_get_crtc_info_reply_t> crtc(xcb_randr_get_crtc_info_reply(
            connection, xcb_randr_get_crtc_info(connection, crtcs[i], resources->config_timestamp), nullptr));
        // A CRTC that is off has no mode. The right and bottom edges are exclusive: one 1920 wide
        // at x 0 covers 0 to 1919, and 1920 belongs to its neighbour. With mirrored displays the
        // first match counts.
        if (!crtc || crtc->mode == XCB_NONE || x < crtc->x || y < crtc->y || x >= crtc->x + crtc->width ||
            y >= crtc->y + crtc->height)
            continue;
        facts.mode = QStringLiteral("%1x%2").arg(crtc->width).arg(crtc->height);
        if (xcb_randr_get_crtc_info_outputs_length(crtc.get()) > 0) {
            CReply<xcb_randr_get_output_info_reply_t> output(xcb_randr_get_output_info_reply(
                connection,
                xcb_randr_get_output_info(connection, xcb_randr_get_crtc_info_outputs(crtc.get())[0],
                                          resources->config_timestamp),
                nullptr));
            // The name in the reply has no terminating zero, so its length is passed along.
            // Without a reply outputName stays empty, and only the extension can then reveal
            // Xwayland.
            if (output)
                outputName = QString::fromUtf8(
                    reinterpret_cast<const char*>(xcb_randr_get_output_info_name(output.get())),
                    xcb_randr_get_output_info_name_length(output.get()));
        }
        for (int m = 0; m < modeCount; ++m) {
            // A mode missing from the list leaves modeRate at 0, which the caller treats like a
            // server without real timing.
            if (modes[m].id == crtc->mode)
                facts.modeRate = ModeRate(double(modes[m].dot_clock), modes[m].htotal, modes[m].vtotal,
                                          modes[m].mode_flags & XCB_RANDR_MODE_FLAG_INTERLACE,
                                          modes[m].mode_flags & XCB_RANDR_MODE_FLAG_DOUBLE_SCAN);
        }
        return true;
    }
    return false;
}

} // namespace

CX11ClockFacts ReadX11ClockFacts(xcb_connection_t* connection, xcb_window_t window) {
    CX11ClockFacts facts;
    CReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    // A window the server does not know keeps the defaults: simulated clock, no mode, rate 0.
    if (!geometry)
        return facts;
    const xcb_window_t root = geometry->root;
    // The centre decides for a window spanning two displays. One of 3840x2160 placed at 1920,0 is
    // judged by the point 3840,1080.
    CReply<xcb_translate_coordinates_reply_t> centre(xcb_translate_coordinates_reply(
        connection,
        xcb_translate_coordinates(connection, window, root, qint16(geometry->width / 2),
                                  qint16(geometry->height / 2)),
        nullptr));
    bool providers = false;
    QString output;
    // Without a centre ReadMode is not called, so providers stays false and output empty.
    const bool onDisplay =
        centre && ReadMode(connection, root, centre->dst_x, centre->dst_y, facts, providers, output);
    // Newer Xwayland servers name themselves by an extension, older ones only by their outputs' names.
    if (HasExtension(connection, "XWAYLAND") || output.startsWith(QLatin1String("XWAYLAND")))
        facts.clock = EDisplayClock::Xwayland;
    // A server that drives no display (Xvfb) lists no provider and times its modes with nothing; a window
    // on no CRTC gets a slow stand-in clock even on a real one.
    else if (!onDisplay || !providers || facts.modeRate <= 0)
        facts.clock = EDisplayClock::SimulatedVblank;
    else if (HasCompositingManager(connection, root))
        facts.clock = EDisplayClock::CompositingManager;
    else
        facts.clock = EDisplayClock::Vblank;
    return facts;
}

} // namespace vistrel
