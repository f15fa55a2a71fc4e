/*
 * Checks the photosensitivity warning alone, over a browser and in front of the pattern windows it
 * holds back. ShowOnce() returns the open message box, or null when no notice is due, and runs one
 * of two callbacks once the user answers. Two things decide whether it shows: a flag for the
 * current run, shared by the whole process and cleared by ForgetShown(), and a dismissal kept in
 * the settings store. Calling ForgetShown() therefore plays the part of a program restart. An
 * answered notice is deleted through a deferred event, so the tests deliver those events
 * themselves before they look at what is left.
 */
#include "browser/pattern_browser_dlg.h"
#include "browser/pattern_launch.h"
#include "browser/pattern_list_box.h"
#include "catalogue/pattern_table.h"
#include "dialogs/photosensitivity_notice.h"
#include "dialogs/user_prompt.h"
#include "fullscreen/demonstration_dlg.h"
#include "settings/motion_settings.h"
#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vistrel;

namespace {

// Each test begins as a new run, with a shown window to serve as the notice's parent and a
// temporary settings store.
class PhotosensitivityNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        CPhotosensitivityNotice::ForgetShown();
        m_window.show();
    }
    // The flag outlives the fixture, so it is cleared on the way out too; a test elsewhere in the
    // same program then does not depend on whether a notice was shown here.
    void TearDown() override { CPhotosensitivityNotice::ForgetShown(); }
    // Closes the notice with OK, its box checked or not.
    static void Close(QMessageBox* notice, bool dismissForGood) {
        // The box is set before the click, because the answer is handled during click() and the
        // dismissal is read at that moment.
        notice->checkBox()->setChecked(dismissForGood);
        notice->button(QMessageBox::Ok)->click();
        // Outside a running event loop nothing else delivers a deferred delete, and
        // processEvents() leaves it waiting. After this call a QPointer to the notice is null.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CTempSettings m_settings;
    QWidget m_window;
};

// The notice holds the test up: modal, with OK, which starts the test while the notice is still up (so
// a program with no other window does not end), and Cancel, Esc or the close button, which stop it.
TEST_F(PhotosensitivityNoticeTest, ShowsOncePerRunAndHoldsTheTestUpUntilAnswered) {
    int went = 0;
    int stopped = 0;
    bool upWhenGone = false;
    // The callback captures this pointer by reference and reads it only when OK is clicked, by
    // which time ShowOnce() has returned and the pointer is set. Being a QPointer, it also turns
    // null once the box is deleted.
    QPointer<QMessageBox> notice = CPhotosensitivityNotice::ShowOnce(
        &m_window, &m_settings.Store(),
        [&] {
            ++went;
            upWhenGone = notice && notice->isVisible();
        },
        [&] { ++stopped; });
    ASSERT_FALSE(notice.isNull());
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->windowModality(), Qt::WindowModal);
    EXPECT_EQ(notice->parentWidget(), &m_window);
    EXPECT_EQ(notice->windowTitle(), "Photosensitivity warning");
    EXPECT_TRUE(notice->text().contains("seizures"));
    EXPECT_EQ(notice->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(notice->defaultButton(), notice->button(QMessageBox::Ok));
    EXPECT_EQ(notice->checkBox()->text(), "Do not show this again");
    EXPECT_FALSE(notice->checkBox()->isChecked());
    // A second request in the same run gets null even though the first notice is still unanswered,
    // and it sets off neither callback.
    EXPECT_EQ(CPhotosensitivityNotice::ShowOnce(&m_window, &m_settings.Store()), nullptr);
    EXPECT_EQ(went + stopped, 0);
    Close(notice, false);
    EXPECT_TRUE(notice.isNull());
    EXPECT_EQ(went, 1);
    EXPECT_TRUE(upWhenGone);
    EXPECT_EQ(stopped, 0);
    EXPECT_FALSE(CMotionSettings::IsNoticeDismissed(&m_settings.Store()));

    // Each way of declining stops the test, and dismisses nothing even with the box checked.
    const std::function<void(QMessageBox*)> declines[] = {
        [](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); },
        [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); },
        [](QMessageBox* box) { box->close(); },
    };
    for (const auto& decline : declines) {
        // Without this each further round would get null from ShowOnce(), since the notice already
        // came in this run.
        CPhotosensitivityNotice::ForgetShown();
        went = stopped = 0;
        notice = CPhotosensitivityNotice::ShowOnce(
            &m_window, &m_settings.Store(), [&] { ++went; }, [&] { ++stopped; });
        ASSERT_FALSE(notice.isNull());
        // The box is checked before declining, which shows that the dismissal is stored on OK
        // alone.
        notice->checkBox()->setChecked(true);
        decline(notice);
        // These answers do not pass through Close(), so the deferred delete has to be delivered
        // here before the pointer is checked.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(notice.isNull());
        EXPECT_EQ(went, 0);
        EXPECT_EQ(stopped, 1);
        EXPECT_FALSE(CMotionSettings::IsNoticeDismissed(&m_settings.Store()));
    }

    // With no window of its own it holds up the whole program.
    CPhotosensitivityNotice::ForgetShown();
    // The callbacks may be left out, as here; the answer then only closes the notice.
    notice = CPhotosensitivityNotice::ShowOnce(nullptr, &m_settings.Store());
    ASSERT_FALSE(notice.isNull());
    EXPECT_EQ(notice->windowModality(), Qt::ApplicationModal);
    Close(notice, false);

    // Next run: it shows again, until dismissed for good.
    CPhotosensitivityNotice::ForgetShown();
    notice = CPhotosensitivityNotice::ShowOnce(&m_window, &m_settings.Store());
    ASSERT_FALSE(notice.isNull());
    Close(notice, true);
    EXPECT_TRUE(CMotionSettings::IsNoticeDismissed(&m_settings.Store()));
    EXPECT_EQ(m_settings.Store().ReadString("Motion", "Photosensitivity Notice Dismissed"), "1");
    // This clears only the flag of the run. The dismissal saved in the store remains, so the next
    // call still returns null.
    CPhotosensitivityNotice::ForgetShown();
    EXPECT_EQ(CPhotosensitivityNotice::ShowOnce(&m_window, &m_settings.Store()), nullptr);
}

// Fills a tiny disk so that saving the dismissal must fail, then checks three things: the user is
// told once, the settings file keeps its old bytes, and the notice returns in the next run.
TEST_F(PhotosensitivityNoticeTest, ADismissalThatCannotBeSavedIsReported) {
    const CSmallDisk disk("16k");
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    const QString path = disk.Path() + "/Vistrel.conf";
    CSettingsStore settings(path);
    // The settings file is written while there is still room, so a failed save later has existing
    // content that it must leave alone.
    ASSERT_TRUE(settings.WriteString("Path", "Marquee", QString(4096, 'M')));
    // The disk is full to the last block: no new file fits.
    QFile filler(disk.Path() + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    // Unbuffered writing makes each write() reach the disk and report its own failure. With a
    // buffer the call could return 1024 for data that never fits, and the loop would not stop at
    // the right moment.
    while (filler.write(QByteArray(1024, 'x')) == 1024) {
    }
    filler.close();
    // Taken after the disk is full and before the notice is answered, so the comparison at the end
    // covers just the failed save.
    const QByteArray before = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    QStringList messages;
    // The handler refers to local variables of this test, so it is removed again right after the
    // one answer it is meant for.
    CUserPrompt::SetMessageHandler([&](QWidget* parent, const QString& text, QMessageBox::Icon icon) {
        messages << text;
        EXPECT_EQ(parent, &m_window);
        EXPECT_EQ(icon, QMessageBox::Critical);
    });
    Close(CPhotosensitivityNotice::ShowOnce(&m_window, &settings), true);
    CUserPrompt::SetMessageHandler({});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("The setting could not be saved:\n" + path))
        << messages[0].toStdString();
    // The store must not go on reporting a value it failed to write; otherwise the notice would
    // stay away although nothing was saved.
    EXPECT_FALSE(CMotionSettings::IsNoticeDismissed(&settings));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // So it comes back next run, as the user was told.
    CPhotosensitivityNotice::ForgetShown();
    QMessageBox* again = CPhotosensitivityNotice::ShowOnce(&m_window, &settings);
    ASSERT_NE(again, nullptr);
    Close(again, false);
}

// With no store there is nowhere to keep a dismissal: the box is checked in the first round, and
// the notice still comes back after ForgetShown().
TEST_F(PhotosensitivityNoticeTest, WithoutASettingsStoreItShowsAndForgets) {
    QMessageBox* notice = CPhotosensitivityNotice::ShowOnce(&m_window, nullptr);
    ASSERT_NE(notice, nullptr);
    Close(notice, true);
    CPhotosensitivityNotice::ForgetShown();
    notice = CPhotosensitivityNotice::ShowOnce(&m_window, nullptr);
    ASSERT_NE(notice, nullptr);
    Close(notice, false);
}

TEST_F(PhotosensitivityNoticeTest, TheBrowserShowsItOverTheFirstMovingTest) {
    CPatternBrowserDlg browser(&m_settings.Store());
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    // Opens a pattern with real mouse clicks, first on the tree entry and then on a row of the
    // list. Both views are scrolled beforehand, because an item outside the visible part has a
    // rectangle outside the viewport and the click would miss it. The ASSERT leaves only this
    // lambda, so the caller checks for itself that a window opened.
    const auto pick = [&](const QString& label, int row) {
        QTreeWidgetItem* item =
            browser.Tree()->findItems(label, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        ASSERT_NE(item, nullptr);
        browser.Tree()->scrollToItem(item);
        QTest::mouseClick(browser.Tree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          browser.Tree()->visualItemRect(item).center());
        CPatternListBox* list = browser.List();
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(row)).center());
    };
    // A still pattern brings no notice.
    pick("Full Screen Color", 0);
    ASSERT_NE(browser.DisplayWindow(), nullptr);
    EXPECT_TRUE(browser.DisplayWindow()->findChildren<QMessageBox*>().isEmpty());
    delete browser.DisplayWindow();

    pick("Response Time", 0);
    // This window is already open under its notice, and the notice is its child. A motion test
    // differs: its window stays hidden and the notice belongs to the browser.
    QPointer<QWidget> test = browser.ResponseTimeWindow();
    ASSERT_FALSE(test.isNull());
    const auto notices = test->findChildren<QMessageBox*>();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.first()->isVisible());
    EXPECT_EQ(notices.first()->windowModality(), Qt::WindowModal);
    Close(notices.first(), false);
    // OK closes only the notice; the test window beneath it stays open.
    EXPECT_FALSE(test.isNull());
    // The marquee, opened next in the same run, brings it no more.
    pick("Response Time", 1);
    ASSERT_NE(browser.DisplayWindow(), nullptr);
    EXPECT_TRUE(browser.DisplayWindow()->findChildren<QMessageBox*>().isEmpty());
}

// A motion test opened first in a run comes after the notice: its window shows, and moves, only once
// the user answered OK; Cancel closes it unseen.
TEST_F(PhotosensitivityNoticeTest, TheBrowserShowsAMotionTestOnlyAfterTheNotice) {
    // Cancel is tried first and OK second, each with a browser of its own and a cleared flag, so
    // the second round gets its notice again.
    for (const bool accept : {false, true}) {
        CPhotosensitivityNotice::ForgetShown();
        CPatternBrowserDlg browser(&m_settings.Store());
        browser.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
        QTreeWidgetItem* item =
            browser.Tree()->findItems("Motion Test", Qt::MatchExactly | Qt::MatchRecursive).value(0);
        ASSERT_NE(item, nullptr);
        browser.Tree()->scrollToItem(item);
        QTest::mouseClick(browser.Tree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          browser.Tree()->visualItemRect(item).center());
        CPatternListBox* list = browser.List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(0)).center());
        // Held in a QPointer because Cancel destroys the window, and the test sees that as a null
        // pointer.
        QPointer<CDemonstrationDlg> window = browser.DisplayWindow();
        ASSERT_FALSE(window.isNull());
        EXPECT_EQ(window->Pattern(), 140);
        // The notice is looked for under the browser, as the pattern's own window is not visible
        // yet and could not carry it.
        const auto notices = browser.findChildren<QMessageBox*>();
        ASSERT_EQ(notices.size(), 1);
        QPointer<QMessageBox> notice = notices.first();
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->windowModality(), Qt::WindowModal);
        // Meanwhile the window is not shown and nothing of it runs.
        QApplication::processEvents();
        // Events have just been processed, so anything queued to show or start the window has had
        // its chance to run.
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(window->MotionTests().IsFrameDriven());
        EXPECT_EQ(window->MotionTests().Shown().motionFrame, 0);
        if (!accept) {
            notice->button(QMessageBox::Cancel)->click();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(window.isNull());
            EXPECT_TRUE(notice.isNull());
            continue;
        }
        notice->button(QMessageBox::Ok)->click();
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(window->isVisible());
        // A frame count above 2 shows the motion advancing, not merely a first frame drawn when
        // the window appeared.
        EXPECT_TRUE(WaitFor([&] { return window->MotionTests().Shown().motionFrame > 2; }));
    }
}

// What comes once the window shows (the other screens' windows of --all-screens) waits for OK as the
// window does; a still pattern shows, and brings it, at once.
TEST_F(PhotosensitivityNoticeTest, WhatFollowsTheWindowWaitsForTheAnswer) {
    // IsMovingPattern() sorts the numbers into the two branches below. For a still pattern the
    // callback has already run when LaunchPattern() returns; for a moving one it waits for OK.
    for (const int pattern : {3, 126, 140}) {
        CPhotosensitivityNotice::ForgetShown();
        QPointer<CDemonstrationDlg> window = new CDemonstrationDlg(&m_settings.Store());
        int followed = 0;
        // No parent is given, so the notice has no window to belong to: it blocks the whole
        // program and has to be searched for among the top-level widgets below.
        LaunchPattern(window, pattern, false, nullptr, &m_settings.Store(), [&] {
            ++followed;
            EXPECT_TRUE(window->isVisible());
        });
        QMessageBox* notice = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Only a visible box counts, so one that is closed but not yet deleted is not mistaken
            // for the notice.
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                notice = box;
        }
        if (!IsMovingPattern(pattern)) {
            EXPECT_EQ(notice, nullptr);
            EXPECT_EQ(followed, 1);
            delete window.data();
            continue;
        }
        ASSERT_NE(notice, nullptr) << pattern;
        EXPECT_EQ(notice->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(followed, 0);
        EXPECT_FALSE(window->isVisible());
        Close(notice, false);
        // The callback has run exactly once, and its own check has confirmed that the window was
        // visible by then.
        EXPECT_EQ(followed, 1) << pattern;
        delete window.data();
    }
}

} // namespace
