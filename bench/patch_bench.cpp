// How many patch messages a second the patch generator reads and draws at 3840x2160, for each protocol
// and surface depth, against one fill of the same surface timed in the same run: the ratio is the time of
// one message (read and drawn) over the time of one fill. A message redraws the whole frame (background
// and patch), so a ratio near 1 means the reading costs next to nothing.
//
// Then the whole way through the full-screen window on the headless platform: from a message read to
// the frame showing it painted, as the line protocol's OK waits for, against the same fill.
//
// Each case runs in rounds; a round's time is divided by its iterations, and the table shows the median
// round, so one busy moment of a shared machine does not skew it.
#include "fullscreen/demonstration_dlg.h"
#include "patch/line_command.h"
#include "patch/patch.h"
#include "patch/xml_patch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vistrel;

namespace {

const QSize kFrame(3840, 2160);
constexpr int kRounds = 7;
constexpr int kIterations = 20;

// The median time of one call, in milliseconds.
double MedianMs(const std::function<void(int)>& work) {
    std::vector<double> rounds;
    int call = 0;
    for (int r = 0; r < kRounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kIterations; ++i)
            work(call++);
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        rounds.push_back(spent.count() / kIterations);
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
}

QByteArray XmlMessage(int i) {
    return QString(
               R"(<?xml version="1.0" encoding="utf-8"?><calibration><color red="%1" green="%2" blue="%3" )"
               R"(bits="10"/><background red="0" green="0" blue="0" bits="10"/><geometry x="0.4000" )"
               R"(y="0.3500" cx="0.2000" cy="0.3000"/></calibration>)")
        .arg(i % 1024)
        .arg((i * 7) % 1024)
        .arg((i * 13) % 1024)
        .toUtf8();
}

QByteArray LineMessage(int i) {
    return QString("RGB=RECTANGLE;1536,864;10;%1,%2,%3;0,0,0;-1,-1")
        .arg(i % 256)
        .arg((i * 7) % 256)
        .arg((i * 13) % 256)
        .toUtf8();
}

} // namespace

// The median time from a line command read to the frame that shows it painted by the window's presenter.
double MessageToShownMs(CDemonstrationDlg& window) {
    CShowSession& session = window.Session();
    quint64 shown = 0;
    QObject::connect(&session, &CShowSession::PatchShown, [&](quint64 sequence) { shown = sequence; });
    return MedianMs([&](int i) {
        CPatch patch = ParseLineCommand(LineMessage(i)).patch;
        patch.sequence = quint64(i) + 1;
        session.ShowPatch(patch, {});
        QElapsedTimer waited;
        waited.start();
        while (shown != patch.sequence && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    });
}

// Needs no display: it draws into images, and into a window of the headless platform.
int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    struct SCase {
        const char* name;
        QImage::Format format;
        bool xml;
    };
    const SCase cases[] = {
        {"XML message, 8-bit surface", QImage::Format_RGB32, true},
        {"XML message, 10-bit surface", QImage::Format_RGB30, true},
        {"line command, 8-bit surface", QImage::Format_RGB32, false},
        {"line command, 10-bit surface", QImage::Format_RGB30, false},
    };
    std::printf("Patch messages read and drawn at %dx%d, as a ratio to one fill of the surface:\n\n",
                kFrame.width(), kFrame.height());
    std::printf("%-30s %12s %12s %12s %8s\n", "case", "message ms", "messages/s", "fill ms", "ratio");
    for (const SCase& c : cases) {
        QImage surface(kFrame, c.format);
        const double fill = MedianMs([&](int i) { surface.fill(uint(0xC0000000u | uint(i))); });
        CPatchSettings settings;
        bool drawn = true;
        const double message = MedianMs([&](int i) {
            const CPatch patch =
                c.xml ? ParseXmlPatch(XmlMessage(i)).patch : ParseLineCommand(LineMessage(i)).patch;
            drawn = RenderPatch(surface, patch, settings) && drawn;
        });
        if (!drawn) {
            std::fprintf(stderr, "patch_bench: a patch was not drawn\n");
            return 1;
        }
        std::printf("%-30s %12.3f %12.0f %12.3f %8.2f\n", c.name, message, 1000 / message, fill,
                    message / fill);
    }

    CDemonstrationDlg window(nullptr);
    window.SetPatchMode();
    window.resize(kFrame);
    window.show();
    QCoreApplication::processEvents();
    if (window.Surface().size() != kFrame && window.Session().Surface().size() != kFrame)
        window.Session().Render();
    QImage surface(kFrame, QImage::Format_RGB32);
    const double fill = MedianMs([&](int i) { surface.fill(uint(0xC0000000u | uint(i))); });
    const double shown = MessageToShownMs(window);
    std::printf("\nA line command read until its frame is painted in the window, at %dx%d:\n\n",
                kFrame.width(), kFrame.height());
    std::printf("%-30s %12.3f %12.0f %12.3f %8.2f\n", "message to shown", shown, 1000 / shown, fill,
                shown / fill);
    return 0;
}
