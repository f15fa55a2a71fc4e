// The pixel hunt in the display window: what the user marked is never dropped without a word, whatever
// happens to the documents folder or to the screen hunted on.
#include "browser/pattern_browser_dlg.h"
#include "defects/report_files.h"
#include "dialogs/user_prompt.h"
#include "fullscreen/hunt_session.h"
#include "fullscreen_window.h"
#include "offscreen_screens.h"
#include "report_folders.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include <sys/stat.h>
#include <unistd.h>

using namespace vistrel;

namespace {

// The report files a folder holds.
QStringList Reports(const QString& folder) {
    return QDir(folder).entryList({"vistrel-report-*"}, QDir::Files | QDir::System | QDir::Hidden);
}

// One way the documents folder fails: `make` sets it up in the home folder and returns what the note
// must name; `limit`, when not zero, caps the size of files meanwhile (a full disk).
struct CFailingFolder {
    const char* name;
    std::function<QString(const CTestHome&)> make;
    rlim_t limit = 0;
};

std::ostream& operator<<(std::ostream& out, const CFailingFolder& c) {
    return out << c.name;
}

// A report of one mark on a 320x200 window: its JSON is about a kilobyte, its HTML several.
constexpr rlim_t kBetweenJsonAndHtml = 2000;

const CFailingFolder kFailingFolders[] = {
    {"Documents is a file",
     [](const CTestHome& home) {
         QFile file(home.Documents());
         file.open(QIODevice::WriteOnly);
         return home.Documents();
     }},
    {"Documents is a broken link",
     [](const CTestHome& home) {
         QFile::link(home.Path() + "/gone", home.Documents());
         return home.Documents();
     }},
    {"Documents may not be written to",
     [](const CTestHome& home) {
         // The superuser writes into any folder of a disk: /proc takes no new files from anyone.
         if (geteuid() == 0) {
             QFile::link("/proc", home.Documents());
         } else {
             QDir().mkpath(home.Documents());
             QFile::setPermissions(home.Documents(), QFile::ReadOwner | QFile::ExeOwner);
         }
         return home.Documents();
     }},
    {"the disk is full",
     [](const CTestHome& home) {
         QDir().mkpath(home.Documents());
         return home.Documents();
     },
     1},
    {"the page does not fit though the JSON does",
     [](const CTestHome& home) {
         QDir().mkpath(home.Documents());
         return home.Documents() + "/vistrel-report-";
     },
     kBetweenJsonAndHtml},
};

class HuntWindowTest : public FullScreenWindowTest {
protected:
    void TearDown() override {
        CUserPrompt::SetOpenFileHandler({});
        CUserPrompt::SetSaveFileHandler({});
        CUserPrompt::SetAskHandler({});
        FullScreenWindowTest::TearDown();
        m_browser.reset();
    }
    // A window of pattern 0 hunting, with a dark mark at its centre: on its own, or opened from the
    // browser (full screen, a child of the browser).
    void OpenWithAMark(bool fromBrowser = false) {
        if (fromBrowser) {
            m_browser = std::make_unique<CPatternBrowserDlg>(&m_settings.Store());
            m_browser->show();
            m_browser->OpenDisplayWindow(0);
            m_window = m_browser->DisplayWindow();
            ASSERT_FALSE(m_window.isNull());
            ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
        } else {
            Open(0);
        }
        m_window->repaint();
        for (Qt::Key key : {Qt::Key_P, Qt::Key_M, Qt::Key_1})
            QTest::keyClick(m_window, key);
        ASSERT_TRUE(m_window->HuntSession().IsActive());
        ASSERT_EQ(m_window->HuntSession().Hunt()->Marks().size(), 1u);
    }
    void RightClick() {
        QTest::mouseClick(m_window, Qt::RightButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<CPatternBrowserDlg> m_browser;
};

// A way the folder fails, and whether the window was opened from the browser.
class FailingFolderTest : public HuntWindowTest,
                          public ::testing::WithParamInterface<std::tuple<CFailingFolder, bool>> {};

} // namespace

// A right click out of a hunt whose report cannot be saved is refused once, as P and Esc are: the window
// stays, the hunt keeps its mark, the note names the file or folder and why, and no report is half there.
TEST_P(FailingFolderTest, ARightClickIsRefusedOnceAndTheMarksStay) {
    const auto& [folder, fromBrowser] = GetParam();
    const CTestHome home;
    const QString named = folder.make(home);
    OpenWithAMark(fromBrowser);
    {
        std::optional<CFileSizeLimit> limit;
        if (folder.limit)
            limit.emplace(folder.limit);
        RightClick();
    }
    ASSERT_FALSE(m_window.isNull()) << "the window closed and the mark was lost";
    EXPECT_TRUE(m_window->isVisible());
    ASSERT_TRUE(m_window->HuntSession().IsActive());
    EXPECT_EQ(m_window->HuntSession().Hunt()->Marks().size(), 1u);
    const QString note = m_window->HuntSession().Note();
    EXPECT_TRUE(note.contains(named)) << note.toStdString();
    EXPECT_TRUE(note.contains("right click again")) << note.toStdString();
    // Both files or neither.
    if (QFileInfo(home.Documents()).isDir() && geteuid() != 0)
        QFile::setPermissions(home.Documents(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (QFileInfo(home.Documents()).isDir() && !QFileInfo(home.Documents()).isSymLink()) {
        EXPECT_EQ(Reports(home.Documents()), QStringList());
    }

    // Told once, a second right click closes without saving.
    RightClick();
    EXPECT_TRUE(m_window.isNull());
}

INSTANTIATE_TEST_SUITE_P(Folders, FailingFolderTest,
                         ::testing::Combine(::testing::ValuesIn(kFailingFolders), ::testing::Bool()),
                         [](const auto& info) {
                             return RowName(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "FromTheBrowser" : "");
                         });

TEST_F(HuntWindowTest, ARightClickWithTheMarksSavedClosesTheWindow) {
    const CTestHome home;
    QDir().mkpath(home.Documents());
    OpenWithAMark();
    RightClick();
    EXPECT_TRUE(m_window.isNull());
    EXPECT_EQ(Reports(home.Documents()).size(), 2);
}

// Without a documents folder the report goes to the home folder, which REPORT.md promises, and no
// Documents folder is made.
TEST_F(HuntWindowTest, WithoutADocumentsFolderTheReportGoesHome) {
    const CTestHome home;
    OpenWithAMark();
    QTest::keyClick(m_window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Reports(home.Path()).size(), 2) << m_window->HuntSession().Note().toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.Documents()));
    EXPECT_FALSE(m_window->HuntSession().Hunt()->HasUnsavedMarks());
}

// A saved report is handed on with where it went, for a controller that gathers the hunt into a report
// of its own; a save that fails hands nothing on.
TEST_F(HuntWindowTest, ASavedReportIsHandedOnAndAFailedOneIsNot) {
    const CTestHome home;
    QFile(home.Documents()).open(QIODevice::WriteOnly); // a file where the folder should be
    OpenWithAMark();
    QList<QString> handed;
    QObject::connect(&m_window->HuntSession(), &CHuntSession::ReportReady,
                     [&](const CPanelReport& report, const QString& path) {
                         EXPECT_EQ(report.marks.size(), 1u);
                         handed << path;
                     });
    QTest::keyClick(m_window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(handed.isEmpty());
    ASSERT_TRUE(QFile::remove(home.Documents()));
    ASSERT_TRUE(QDir().mkpath(home.Documents()));
    QTest::keyClick(m_window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(handed.size(), 1);
    EXPECT_TRUE(QFileInfo(handed[0]).isFile());
}

// Save As never replaces the page beside the chosen JSON without asking, and a No keeps it and the marks.
TEST_F(HuntWindowTest, SaveAsAsksBeforeReplacingThePageBesideIt) {
    const CTestHome home;
    const QString chosen = home.Path() + "/mine.json";
    const QString page = home.Path() + "/mine.html";
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's own page");
    }
    CUserPrompt::SetSaveFileHandler([&](QWidget*, const QString&, const QString&) { return chosen; });
    QStringList asked;
    bool answer = false;
    CUserPrompt::SetAskHandler([&](QWidget*, const QString& question) {
        asked << question;
        return answer;
    });
    OpenWithAMark();
    QTest::keyClick(m_window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(page));
    QFile kept(page);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the user's own page");
    EXPECT_FALSE(QFileInfo::exists(chosen));
    EXPECT_TRUE(m_window->HuntSession().Hunt()->HasUnsavedMarks());
    EXPECT_TRUE(m_window->HuntSession().Note().contains(page));

    answer = true;
    QTest::keyClick(m_window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(QFileInfo(chosen).isFile());
    EXPECT_FALSE(m_window->HuntSession().Hunt()->HasUnsavedMarks());
}

// Ctrl+O on a FIFO, or a link to one, is refused at once with a note naming it: nothing waits for a
// writer.
TEST_F(HuntWindowTest, OpeningAFifoIsRefusedWithoutWaiting) {
    const CTestHome home;
    const QString fifo = home.Path() + "/pipe.json";
    const QString link = home.Path() + "/link.json";
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(fifo, link));
    OpenWithAMark();
    QTest::keyClick(m_window, Qt::Key_S, Qt::ControlModifier); // the mark in hand is saved first
    for (const QString& path : {fifo, link}) {
        CUserPrompt::SetOpenFileHandler([&](QWidget*, const QString&, const QString&) { return path; });
        QTest::keyClick(m_window, Qt::Key_O, Qt::ControlModifier);
        const QString note = m_window->HuntSession().Note();
        EXPECT_TRUE(note.contains(path)) << note.toStdString();
        EXPECT_TRUE(note.contains("FIFO")) << note.toStdString();
        EXPECT_EQ(m_window->HuntSession().Hunt()->Marks().size(), 1u);
    }
}

// The screen hunted on goes away: its marks are saved as a report of that screen, read from what was
// kept when the hunt started (the screen itself is gone), and the hunt goes on afresh where the window
// went.
TEST_F(HuntWindowTest, TheHuntedScreenGoingAwaySavesItsMarks) {
    if (!QGuiApplication::platformName().startsWith("offscreen"))
        GTEST_SKIP() << "needs the offscreen platform";
    COffscreenScreens screens;
    ASSERT_TRUE(screens.IsAvailable());
    screens.Set(COffscreenScreens::TwoScreens());
    const CTestHome home;
    QDir().mkpath(home.Documents());
    OpenFullScreen(0, COffscreenScreens::Named("HDMI-2"));
    for (Qt::Key key : {Qt::Key_P, Qt::Key_M, Qt::Key_1, Qt::Key_Right, Qt::Key_M, Qt::Key_2})
        QTest::keyClick(m_window, key);
    screens.Set({COffscreenScreens::Screen("DP-1", 0, 800, 600, 1)});
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return m_window && m_window->screen() && m_window->screen()->name() == "DP-1" &&
               m_window->HuntSession().Hunt() &&
               m_window->HuntSession().Hunt()->DeviceSize() == QSize(800, 600);
    }));
    const QStringList reports = QDir(home.Documents()).entryList({"*.json"});
    ASSERT_EQ(reports.size(), 1) << m_window->HuntSession().Note().toStdString();
    CPanelReport report;
    QString error;
    ASSERT_TRUE(ReadReportFile(QDir(home.Documents()).filePath(reports[0]), &report, &error))
        << error.toStdString();
    EXPECT_EQ(report.screen.name, "HDMI-2");
    EXPECT_EQ(report.screen.deviceSize, QSize(960, 540));
    EXPECT_DOUBLE_EQ(report.screen.scaleFactor, 1.5);
    ASSERT_EQ(report.marks.size(), 2u);
    EXPECT_EQ(report.marks[0].at, QPoint(480, 270));
    EXPECT_EQ(report.marks[1].at, QPoint(481, 270));
    EXPECT_TRUE(m_window->HuntSession().Note().contains(reports[0]));
}

// Where the marks of the screen that went cannot be saved, the hunt keeps them and says so.
TEST_F(HuntWindowTest, MarksOfAScreenThatWentStayWhenTheyCannotBeSaved) {
    if (!QGuiApplication::platformName().startsWith("offscreen"))
        GTEST_SKIP() << "needs the offscreen platform";
    COffscreenScreens screens;
    ASSERT_TRUE(screens.IsAvailable());
    screens.Set(COffscreenScreens::TwoScreens());
    const CTestHome home;
    QFile(home.Documents()).open(QIODevice::WriteOnly); // a file where the folder should be
    OpenFullScreen(0, COffscreenScreens::Named("HDMI-2"));
    for (Qt::Key key : {Qt::Key_P, Qt::Key_M, Qt::Key_1})
        QTest::keyClick(m_window, key);
    screens.Set({COffscreenScreens::Screen("DP-1", 0, 800, 600, 1)});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_window && m_window->screen() && m_window->screen()->name() == "DP-1"; }));
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_window->HuntSession().IsActive());
    EXPECT_EQ(m_window->HuntSession().Hunt()->Marks().size(), 1u);
    const QString note = m_window->HuntSession().Note();
    EXPECT_TRUE(note.contains(home.Documents())) << note.toStdString();
    EXPECT_TRUE(note.contains("HDMI-2")) << note.toStdString();
    // Saved elsewhere, they are the report of the screen they were made on.
    const QString chosen = home.Path() + "/kept.json";
    CUserPrompt::SetSaveFileHandler([&](QWidget*, const QString&, const QString&) { return chosen; });
    QTest::keyClick(m_window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    CPanelReport report;
    QString error;
    ASSERT_TRUE(ReadReportFile(chosen, &report, &error)) << error.toStdString();
    EXPECT_EQ(report.screen.name, "HDMI-2");
    EXPECT_EQ(report.screen.deviceSize, QSize(960, 540));
    EXPECT_EQ(report.marks.size(), 1u);
}

// The browser going (its pattern window goes with it, never closed on its own) still saves the marks.
TEST_F(HuntWindowTest, TheBrowserGoingSavesTheMarksOfItsWindow) {
    const CTestHome home;
    QDir().mkpath(home.Documents());
    OpenWithAMark(true);
    m_browser.reset();
    EXPECT_TRUE(m_window.isNull());
    EXPECT_EQ(Reports(home.Documents()).size(), 2);
}
