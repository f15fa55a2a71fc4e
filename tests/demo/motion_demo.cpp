// Shows Frame Skip full screen on its own, so an end-to-end test can watch it on a real display server.
// For each frame it shows it prints "frame F cell C of N": the frame number, the cell lit on the window's
// surface and the cells there are. After --frames N frames (120 unless given) it prints the info panel's
// status line, then what the presenter says of how frames reach the screen ("timing: ..."), and ends.
#include "catalogue/pattern_table.h"
#include "demo_exit.h"
#include "fullscreen/demonstration_dlg.h"
#include "patterns/motion_tests.h"

#include <QApplication>

#include <cstdio>

using namespace vistrel;

namespace {

constexpr int kFrameSkip = 140;

// The lit cell on `surface`; -1 when not exactly one is lit.
int LitCell(const QImage& surface, const CUserContent& shown) {
    int lit = -1;
    for (int i = 0; i < FrameSkipCells(shown.motionRate, shown.frameSkipChoice); ++i) {
        const QRect cell = FrameSkipCellRect(surface.size(), shown.motionRate, shown.frameSkipChoice, i);
        if ((surface.pixel(cell.right() - cell.width() / 4, cell.bottom() - cell.height() / 4) & 0xFFFFFF) ==
            0xFFFFFF) {
            if (lit >= 0)
                return -1;
            lit = i;
        }
    }
    return lit;
}

} // namespace

int main(int argc, char* argv[]) {
    // Line by line, so a test can act on a frame while the demo runs.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    const int at = int(app.arguments().indexOf("--frames"));
    const int frames = at > 0 && at + 1 < app.arguments().size() ? app.arguments().at(at + 1).toInt() : 120;
    auto* window = new CDemonstrationDlg(nullptr);
    window->SetPattern(kFrameSkip);
    int printed = 0;
    // Queued: the window has painted the frame by then.
    QObject::connect(
        &window->MotionTests(), &CMotionTestRunner::Changed, window,
        [&, window] {
            const CUserContent& shown = window->MotionTests().Shown();
            std::printf("frame %lld cell %d of %d\n", (long long)shown.motionFrame,
                        LitCell(window->Surface(), shown),
                        FrameSkipCells(shown.motionRate, shown.frameSkipChoice));
            if (++printed == frames) {
                std::printf("status: %s\n", qPrintable(window->MotionStatus()));
                for (const QString& line : window->Session().TimingLines())
                    std::printf("timing: %s\n", qPrintable(line));
                std::fflush(stdout);
                window->OnCancel();
            }
        },
        Qt::QueuedConnection);
    window->ShowFullScreen(nullptr);
    EndDemo(app.exec());
}
