// Opens the response-time dialog on a private Xvfb display, presses Start with xdotool and watches the
// square move in screenshots of the root window.
#include "dialogs/dialog_units.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

constexpr QRgb kGreen = 0x008000;
constexpr QRgb kBlue = 0x0000FF;
constexpr int kFieldWidth = 579;
constexpr int kFieldHeight = 361;
constexpr int kTimeoutMs = 30000;

// Ends a started process when the test leaves, however it leaves.
struct SProcessGuard {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    ~SProcessGuard() {
        if (process->state() == QProcess::NotRunning)
            return;
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
};

class ResponseTimeEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "import"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        }
        // Xvfb picks a free display itself and writes its number once it accepts clients.
        m_xvfb.process->start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        ASSERT_TRUE(m_xvfb.process->waitForStarted(kTimeoutMs));
        QByteArray number;
        QElapsedTimer clock;
        clock.start();
        while (!number.contains('\n') && clock.elapsed() < kTimeoutMs) {
            m_xvfb.process->waitForReadyRead(200);
            number += m_xvfb.process->readAllStandardOutput();
            ASSERT_NE(m_xvfb.process->state(), QProcess::NotRunning) << "Xvfb ended";
        }
        ASSERT_TRUE(number.contains('\n')) << "Xvfb gave no display number";
        m_display = ":" + QString::fromLatin1(number.trimmed());

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_display);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        m_environment = environment;
    }

    // Runs a tool on the test's display and returns what it wrote.
    std::optional<QByteArray> Run(const QString& program, const QStringList& arguments) {
        QProcess tool;
        tool.setProcessEnvironment(m_environment);
        tool.start(program, arguments);
        if (!tool.waitForFinished(kTimeoutMs) || tool.exitStatus() != QProcess::NormalExit ||
            tool.exitCode() != 0)
            return std::nullopt;
        return tool.readAllStandardOutput();
    }

    QImage Screenshot() {
        const auto png = Run("import", {"-window", "root", "png:-"});
        return png ? QImage::fromData(*png, "PNG") : QImage();
    }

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
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kTimeoutMs) {
            m_shot = Screenshot();
            if (!m_shot.isNull() && accept(m_shot))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    // XTest events reach the server in order, so the click lands where the pointer went.
    bool ClickStartStop() {
        const QPoint at = m_origin + CDialogUnits::EightPoint().Rect(325, 259, 45, 14).center();
        return Run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"})
            .has_value();
    }

    SProcessGuard m_xvfb;
    SProcessGuard m_demo;
    QString m_display;
    QProcessEnvironment m_environment;
    QPoint m_origin;
    QImage m_shot;
};

TEST_F(ResponseTimeEndToEnd, StartMovesTheSquareAndStopHoldsIt) {
    m_demo.process->setProcessEnvironment(m_environment);
    m_demo.process->start(RESPONSE_TIME_DEMO, {});
    ASSERT_TRUE(m_demo.process->waitForStarted(kTimeoutMs));

    // The dialog's window and where it lies on the root window.
    QString window;
    QElapsedTimer clock;
    clock.start();
    while (window.isEmpty() && clock.elapsed() < kTimeoutMs) {
        if (const auto found = Run("xdotool", {"search", "--onlyvisible", "--name", "^Response Time$"}))
            window = QString::fromLatin1(*found).split('\n', Qt::SkipEmptyParts).value(0);
        if (window.isEmpty())
            QThread::msleep(100);
    }
    ASSERT_FALSE(window.isEmpty()) << "the dialog did not show";
    const auto geometry = Run("xdotool", {"getwindowgeometry", "--shell", window});
    ASSERT_TRUE(geometry);
    for (const QByteArray& line : geometry->split('\n')) {
        if (line.startsWith("X="))
            m_origin.setX(line.mid(2).toInt());
        else if (line.startsWith("Y="))
            m_origin.setY(line.mid(2).toInt());
    }

    // Stopped: a green field and no square.
    ASSERT_TRUE(PollScreen([&](const QImage& shot) {
        return Rgb(shot, m_origin.x() + 10, m_origin.y() + 10) == kGreen &&
               Rgb(shot, m_origin.x() + kFieldWidth - 10, m_origin.y() + kFieldHeight - 10) == kGreen;
    }));
    EXPECT_TRUE(FindSquare(m_shot).isEmpty());

    ASSERT_TRUE(ClickStartStop());
    ASSERT_TRUE(PollScreen([&](const QImage& shot) { return !FindSquare(shot).isEmpty(); }))
        << "no square after Start";
    const QRect first = FindSquare(m_shot);
    ASSERT_TRUE(PollScreen([&](const QImage& shot) {
        const QRect square = FindSquare(shot);
        return !square.isEmpty() && square.topLeft() != first.topLeft();
    })) << "the square did not move";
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

} // namespace
