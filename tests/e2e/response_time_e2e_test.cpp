// Opens the response-time dialog on a private Xvfb display, presses Start with xdotool and watches the
// square move in screenshots of the root window.
#include "dialogs/dialog_units.h"
#include "test_support.h"
#include "xvfb_session.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace vistrel;

namespace {

constexpr QRgb kGreen = 0x008000;
constexpr QRgb kBlue = 0x0000FF;
constexpr int kFieldWidth = 579;
constexpr int kFieldHeight = 361;
constexpr int kTimeoutMs = 30000;

// Ends a started process when the test leaves, however it leaves.
struct SProcessGuard {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    ~SProcessGuard() { StopProcess(*process, 3000); }
};

class ResponseTimeEndToEnd : public ::testing::Test {
protected:
    std::unique_ptr<CXvfbSession> m_x;

    void SetUp() override {
        m_x = std::make_unique<CXvfbSession>(QSize(1024, 768));
        if (!m_x->Missing().isEmpty())
            GTEST_SKIP() << m_x->Missing().toStdString();
        m_environment = m_x->Environment();
    }

    std::optional<QByteArray> Run(const QString& program, const QStringList& arguments) {
        return m_x->Run(program, arguments);
    }
    QImage Screenshot() { return m_x->Screenshot(); }

    // The bounding box of the square's interior in the field, empty when no square shows.
    QRect FindSquare(const QImage& shot) const {
        QRect found;
        for (int y = 0; y < kFieldHeight; ++y)
            for (int x = 0; x < kFieldWidth; ++x)
                if (Rgb(shot, m_origin.x() + x, m_origin.y() + y) == kBlue)
                    found |= QRect(x, y, 1, 1);
        return found;
    }

    // Takes screenshots until `accept` likes one; the last one is in m_shot.
    bool PollScreen(const std::function<bool(const QImage&)>& accept) {
        return WaitFor(
            [&] {
                m_shot = Screenshot();
                return !m_shot.isNull() && accept(m_shot);
            },
            kTimeoutMs, kServerPollMs);
    }

    // Starts the demo with `arguments` and finds where its dialog lies on the root window.
    void StartDemo(const QStringList& arguments) {
        m_demo.process->setProcessEnvironment(m_environment);
        m_demo.process->setProcessChannelMode(QProcess::MergedChannels);
        m_demo.process->start(RESPONSE_TIME_DEMO, arguments);
        ASSERT_TRUE(m_demo.process->waitForStarted(kTimeoutMs));

        // The dialog's window and where it lies on the root window.
        WaitFor(
            [&] {
                if (const auto found =
                        Run("xdotool", {"search", "--onlyvisible", "--name", "^Response Time$"}))
                    m_window = QString::fromLatin1(*found).split('\n', Qt::SkipEmptyParts).value(0);
                return !m_window.isEmpty();
            },
            kTimeoutMs, kServerPollMs);
        ASSERT_FALSE(m_window.isEmpty())
            << "the dialog did not show; the demo is "
            << (m_demo.process->state() == QProcess::Running ? "running" : "not running")
            << " and wrote: " << m_demo.process->readAll().toStdString();
        const auto geometry = Run("xdotool", {"getwindowgeometry", "--shell", m_window});
        ASSERT_TRUE(geometry);
        for (const QByteArray& line : geometry->split('\n')) {
            if (line.startsWith("X="))
                m_origin.setX(line.mid(2).toInt());
            else if (line.startsWith("Y="))
                m_origin.setY(line.mid(2).toInt());
        }
    }

    // Clicks Start, then waits until a square shows and moves; m_shot then holds the moved square.
    void StartAndSeeTheSquareMove() {
        ASSERT_TRUE(ClickStartStop());
        ASSERT_TRUE(PollScreen([&](const QImage& shot) { return !FindSquare(shot).isEmpty(); }))
            << "no square after Start";
        const QRect first = FindSquare(m_shot);
        ASSERT_TRUE(PollScreen([&](const QImage& shot) {
            const QRect square = FindSquare(shot);
            return !square.isEmpty() && square.topLeft() != first.topLeft();
        })) << "the square did not move";
    }

    // XTest events reach the server in order, so the click lands where the pointer went.
    bool ClickStartStop() { return ClickAt(CDialogUnits::EightPoint().Rect(325, 259, 45, 14).center()); }
    bool ClickAt(QPoint inDialog) {
        const QPoint at = m_origin + inDialog;
        return Run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"})
            .has_value();
    }

    SProcessGuard m_demo; // declared after the server, so it ends first
    QProcessEnvironment m_environment;
    QString m_window;
    QPoint m_origin;
    QImage m_shot;
};

TEST_F(ResponseTimeEndToEnd, StartMovesTheSquareAndStopHoldsIt) {
    ASSERT_NO_FATAL_FAILURE(StartDemo({}));

    // Stopped: a green field and no square.
    ASSERT_TRUE(PollScreen([&](const QImage& shot) {
        return Rgb(shot, m_origin.x() + 10, m_origin.y() + 10) == kGreen &&
               Rgb(shot, m_origin.x() + kFieldWidth - 10, m_origin.y() + kFieldHeight - 10) == kGreen;
    }));
    EXPECT_TRUE(FindSquare(m_shot).isEmpty());

    ASSERT_NO_FATAL_FAILURE(StartAndSeeTheSquareMove());
    const QRect later = FindSquare(m_shot);
    // The interior of a box size of 30, with its rim in the field colour around it.
    EXPECT_EQ(later.size(), QSize(58, 58));
    if (later.left() > 0 && later.top() > 0) {
        EXPECT_EQ(Rgb(m_shot, m_origin.x() + later.left() - 1, m_origin.y() + later.top()), kGreen);
    }
    // Nothing but the square differs from the field.
    int others = 0;
    for (int y = 0; y < kFieldHeight; ++y)
        for (int x = 0; x < kFieldWidth; ++x) {
            const unsigned rgb = Rgb(m_shot, m_origin.x() + x, m_origin.y() + y);
            others += rgb != kGreen && rgb != kBlue;
        }
    EXPECT_EQ(others, 0);

    // After Stop two screenshots a while apart agree.
    ASSERT_TRUE(ClickStartStop());
    QRect previous;
    ASSERT_TRUE(PollScreen([&](const QImage& shot) {
        const QRect square = FindSquare(shot);
        const bool still = !square.isEmpty() && square == previous;
        previous = square;
        if (!still)
            QThread::msleep(250);
        return still;
    })) << "the square kept moving after Stop";
}

// The square's area has a presenter of its own: through X Present the synced mode follows the server's
// display frames; through the window system's copy alone X gives no display timing, and the synced mode
// says so. Either way the square moves.
TEST_F(ResponseTimeEndToEnd, SyncedModeFollowsTheServersFramesWhereItCanAndMoves) {
    for (const bool present : {true, false}) {
        if (!present) {
            m_window.clear();
            m_environment.insert("VISTREL_PRESENTER", "backing-store");
        }
        ASSERT_NO_FATAL_FAILURE(StartDemo({"--sync"}));
        ASSERT_TRUE(PollScreen(
            [&](const QImage& shot) { return Rgb(shot, m_origin.x() + 10, m_origin.y() + 10) == kGreen; }));
        ASSERT_NO_FATAL_FAILURE(StartAndSeeTheSquareMove());

        ASSERT_TRUE(ClickAt(CDialogUnits::EightPoint().Rect(325, 281, 45, 14).center())); // Cancel
        ASSERT_TRUE(m_demo.process->waitForFinished(kTimeoutMs));
        const QString output = QString::fromLocal8Bit(m_demo.process->readAll());
        EXPECT_TRUE(output.contains(present ? "status: Synced at " : "status: Not synced"))
            << output.toStdString();
    }
}

} // namespace
