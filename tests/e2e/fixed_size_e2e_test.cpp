// A fixed-size dialog under weston, whose own title bar draws a maximise button on every window.
#include "weston_session.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

// Under weston, Qt draws the title bar itself, maximise button included; what that button asks for is
// undone, and the dialog keeps its size.
TEST(FixedDialogs, UnderWaylandAMaximiseRequestIsUndone) {
    CWestonSession weston(QSize(1024, 768), 1);
    if (!weston.Missing().isEmpty())
        GTEST_SKIP() << weston.Missing().toStdString();
    QProcess demo;
    demo.setProcessEnvironment(weston.Environment());
    demo.start(RESPONSE_TIME_DEMO, {"--maximise"});
    QString out;
    static const QRegularExpression size("size (\\d+x\\d+)\n"), back("state 2 .*\nstate 0 (\\d+x\\d+)\n");
    const bool undone = WaitFor(
        [&] {
            demo.waitForReadyRead(50);
            out += QString::fromUtf8(demo.readAllStandardOutput());
            return back.match(out).hasMatch() || demo.state() == QProcess::NotRunning;
        },
        CXvfbSession::kTimeoutMs, kServerPollMs);
    demo.kill();
    demo.waitForFinished();
    // A compositor that ends the connection says why on the demo's stderr.
    ASSERT_TRUE(undone && back.match(out).hasMatch())
        << out.toStdString() << QString::fromUtf8(demo.readAllStandardError()).toStdString();
    EXPECT_EQ(back.match(out).captured(1), size.match(out).captured(1)) << out.toStdString();
}

} // namespace
