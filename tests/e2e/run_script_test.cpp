// ./run: without a display it says so at once, before it installs or builds anything.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(RunScript, SaysThereIsNoDisplayBeforeInstallingOrBuilding) {
    struct {
        const char* name;
        QStringList arguments;
        const char* display;  // empty: none
        const char* platform; // QT_QPA_PLATFORM; empty: none
        bool setsUp;
    } const cases[] = {
        {"the browser", {}, "", "", false},
        {"a pattern", {"--pattern", "3"}, "", "", false},
        {"a render", {"--render", "0", "--output", "x.png"}, "", "", true},
        {"the help", {"--help"}, "", "", true},
        {"the browser on a display", {}, ":99", "", true},
        // A platform chosen by hand may need no display: the program itself checks.
        {"the browser offscreen", {}, "", "offscreen", true},
    };
    for (const auto& c : cases) {
        // A copy of the script whose set-up only leaves a mark and stops it there.
        QTemporaryDir root;
        ASSERT_TRUE(QFile::copy(VISTREL_RUN_SCRIPT, root.filePath("run")));
        ASSERT_TRUE(QDir(root.path()).mkpath("scripts"));
        QFile setup(root.filePath("scripts/setup"));
        ASSERT_TRUE(setup.open(QIODevice::WriteOnly));
        setup.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/../set-up\"\nexit 3\n");
        setup.close();
        setup.setPermissions(setup.permissions() | QFileDevice::ExeOwner);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        if (*c.display)
            env.insert("DISPLAY", c.display);
        if (*c.platform)
            env.insert("QT_QPA_PLATFORM", c.platform);
        QProcess run;
        run.setProcessEnvironment(env);
        run.start(root.filePath("run"), c.arguments);
        ASSERT_TRUE(run.waitForFinished(30000)) << c.name;
        const QString err = QString::fromUtf8(run.readAllStandardError());
        EXPECT_EQ(QFile::exists(root.filePath("set-up")), c.setsUp) << c.name;
        if (c.setsUp) {
            EXPECT_EQ(run.exitCode(), 3) << c.name;
        } else {
            EXPECT_EQ(run.exitCode(), 1) << c.name;
            EXPECT_TRUE(err.startsWith("No display found")) << c.name << ": " << err.toStdString();
            EXPECT_EQ(err.count('\n'), 1) << c.name;
        }
    }
}

} // namespace
