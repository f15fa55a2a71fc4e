// What every window of the program shares: the application's name in its captions and one font.
#include "browser/pattern_browser_dlg.h"
#include "browser/pattern_list_box.h"
#include "dialogs/image_setting_dlg.h"
#include "dialogs/legibility_setting_dlg.h"
#include "dialogs/marquee_setting_dlg.h"
#include "dialogs/response_time_dlg.h"
#include "dialogs/setting_dlg.h"
#include "dialogs/user_prompt.h"
#include "pattern_app.h"
#include "test_support.h"

#include <QApplication>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

// Restores the application's name and font after a test that sets them up as the program does.
class ApplicationLook : public ::testing::Test {
protected:
    // gtest calls this even when an assertion in the test failed. The name and the font belong to
    // the whole process, so without this step every later test in the same binary would run with
    // what SetUpApplication left behind.
    void TearDown() override {
        QCoreApplication::setApplicationName(m_name);
        QApplication::setFont(m_font);
    }
    // Both members are filled while gtest constructs the fixture, before the test's body runs, so
    // they hold the values from before SetUpApplication.
    const QString m_name = QCoreApplication::applicationName();
    const QFont m_font = QApplication::font();
};

// Builds a QSettings only to ask for its path; nothing is written. The names are passed in, so the
// path does not follow QCoreApplication::applicationName().
QString SettingsFile() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Corvalyx", "Vistrel").fileName();
}

} // namespace

TEST_F(ApplicationLook, MessagesAreCaptionedVistrelAndNothingMoves) {
    // Starts from a lower-case name, so the change to "Vistrel" can be seen. The lock folder and
    // the settings path are taken before SetUpApplication and compared with what they are after
    // it.
    QCoreApplication::setApplicationName("vistrel");
    const QString lockFolder = CPatternApp::DefaultLockFolder();
    const QString settingsFile = SettingsFile();
    CPatternApp::SetUpApplication();
    EXPECT_EQ(QCoreApplication::applicationName(), "Vistrel");
    for (const QString text : {"Please input text.", "Timer error", "Can not execute timer"})
        EXPECT_EQ(CUserPrompt::MakeMessageBox(nullptr, text, QMessageBox::Information)->windowTitle(),
                  "Vistrel");
    // The lock and the settings are found by names of their own.
    EXPECT_EQ(CPatternApp::DefaultLockFolder(), lockFolder);
    EXPECT_EQ(SettingsFile(), settingsFile);
}

TEST_F(ApplicationLook, TheBrowserAndTheDialogsShareOneFont) {
    CPatternApp::SetUpApplication();
    CTempSettings settings;
    CPatternBrowserDlg browser(&settings.Store());
    CSettingDlg hub(&settings.Store());
    CImageSettingDlg pictures(&settings.Store());
    CLegibilitySettingDlg legibility(&settings.Store());
    CMarqueeSettingDlg marquee(&settings.Store());
    // Built on the heap for that reason, but this test never closes it, so it is deleted by hand
    // at the end.
    auto* responseTime = new CResponseTimeDlg; // deletes itself when closed
    const auto message = CUserPrompt::MakeMessageBox(nullptr, "x", QMessageBox::NoIcon);
    // QFontInfo tells the font really in use, where QFont tells only the one asked for. The
    // browser's list is the measure for the other widgets.
    const QFontInfo expected(browser.List()->font());
    const struct {
        const char* name;
        const QWidget* widget;
    } widgets[] = {{"browser tree", browser.Tree()},
                   {"browser list", browser.List()},
                   {"hub button", hub.ImageButton()},
                   {"picture OK", pictures.OkButton()},
                   {"legibility edit", legibility.Edit()},
                   {"marquee OK", marquee.OkButton()},
                   {"response time", responseTime->StartStopButton()},
                   {"message box", message.get()}};
    // Only the family and the pixel size have to agree; weight and style are not compared.
    for (const auto& w : widgets) {
        const QFontInfo info(w.widget->font());
        EXPECT_EQ(info.family(), expected.family()) << w.name;
        EXPECT_EQ(info.pixelSize(), expected.pixelSize()) << w.name;
    }
    delete responseTime;
}
