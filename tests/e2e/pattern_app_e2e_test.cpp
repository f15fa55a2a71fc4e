// The program's modes that start without the browser, beside a running one.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PatternApp, RenderAndPatternModesTakeNoLock) {
    QTemporaryDir home;
    const QString runtime = home.filePath("runtime");
    ASSERT_TRUE(QDir().mkpath(runtime));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // A running browser holds the lock; rendering still works beside it.
    QLockFile held(runtime + "/VistrelSolutionV3.lock");
    ASSERT_TRUE(held.tryLock(0));
    QProcess render;
    render.setProcessEnvironment(env);
    render.start(VISTREL_BINARY, {"--render", "13", "--size", "8x6", "--output", home.filePath("13.png")});
    ASSERT_TRUE(render.waitForFinished(30000));
    EXPECT_EQ(render.exitCode(), 0);
    EXPECT_EQ(QImage(home.filePath("13.png")).size(), QSize(8, 6));
    held.unlock();

    // A pattern shown directly neither takes the lock nor writes the settings.
    QProcess pattern;
    pattern.setProcessEnvironment(env);
    pattern.start(VISTREL_BINARY, {"--pattern", "13"});
    ASSERT_TRUE(pattern.waitForStarted(30000));
    EXPECT_FALSE(pattern.waitForFinished(1500)); // it keeps showing the pattern
    EXPECT_FALSE(QFile::exists(runtime + "/VistrelSolutionV3.lock"));
    EXPECT_FALSE(QFile::exists(home.filePath("config/Corvalyx/Vistrel.conf")));
    pattern.kill();
    pattern.waitForFinished(5000);
}

} // namespace
