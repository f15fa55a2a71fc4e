/*
 * Tests the setting dialogs by clicking and typing into real widgets, over a settings store kept
 * in a temporary file. A fixture seeds six entries and replaces message boxes and the file picker
 * with handlers that record their arguments, so nothing waits for a user. Dialogs are either built
 * and shown directly or opened modally through the hub, where a timer running inside the modal
 * loop operates them. Results are checked in the dialog, in the live store and in the file itself.
 * Saves can end on another thread after a dialog has closed, so a check on the file or on a save's
 * failure must first wait for the saves.
 */
#include "dialogs/dialog_units.h"
#include "dialogs/image_setting_dlg.h"
#include "dialogs/legibility_setting_dlg.h"
#include "dialogs/marquee_setting_dlg.h"
#include "dialogs/setting_dlg.h"
#include "dialogs/user_prompt.h"
#include "picture_fixtures.h"
#include "settings/motion_settings.h"
#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vistrel;

namespace {

// Starts `open`, which runs a modal dialog, and hands the dialog to `act` once it shows. A dialog
// that `act` leaves open is closed after a while, so a failing test never waits forever.
template <typename Dialog>
bool WithModal(const std::function<void()>& open, const std::function<void(Dialog*)>& act) {
    // The call to open() blocks in the dialog's own event loop, so the work is done by a timer
    // that ticks inside that loop. The result is false if open() returned without a dialog of the
    // wanted type having been seen, which is why callers check it.
    bool acted = false;
    int polls = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // The cast also accepts a subclass, so asking for CTextSettingDlg finds both text dialogs.
        // While there is no modal widget, or one of another type is active, the tick does nothing
        // and does not count towards the limit.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (!acted) {
            // Set before the call, because act may run events itself; a tick arriving then would
            // otherwise start act a second time on the same dialog.
            acted = true;
            // Counting starts after act has returned or while it runs events. The 401st such tick
            // rejects the dialog, which at 5 ms a tick is about two seconds.
            act(dialog);
        } else if (++polls > 400) {
            dialog->reject();
        }
    });
    // Must come before open(), which does not return until the dialog has closed.
    timer.start();
    open();
    return acted;
}

// Fixture shared by the tests below: it owns the store, a parent window for failure reports, and
// the lists in which the prompt handlers leave what they were given.
class SettingDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both handlers capture this, so they must not outlive the fixture; TearDown replaces them
        // with empty ones.
        CUserPrompt::SetMessageHandler([this](QWidget*, const QString& text, QMessageBox::Icon icon) {
            m_messages << text;
            m_icons << icon;
        });
        CUserPrompt::SetOpenFileHandler([this](QWidget*, const QString& filter, const QString& folder) {
            m_filters << filter;
            m_folders << folder;
            // The test sets the answer beforehand. An empty path stands for a file dialog that was
            // cancelled.
            return m_nextFile;
        });
        // As the browser does: saves that fail on the store's thread are told.
        CSettingDlg::ReportSaveFailures(&m_settings.Store(), &m_window);
        for (int i = 1; i <= 4; ++i)
            Write(QString("Image%1").arg(i), QString("/pictures/%1.jpg").arg(i));
        Write("Legibility1", "LEGIBLE");
        Write("Marquee", "MOVING");
    }
    void TearDown() override {
        CUserPrompt::SetMessageHandler({});
        CUserPrompt::SetOpenFileHandler({});
    }
    void Write(const QString& entry, const QString& value) {
        // A failed ASSERT leaves only this helper, not the test that called it; the failure is
        // still recorded against the test.
        ASSERT_TRUE(m_settings.Store().WriteString("Path", entry, value));
    }
    // Asks the live store, which can already hold a value whose save has not ended. ReadBack is
    // the one to use for what reached the file.
    QString Read(const QString& entry) { return m_settings.Store().ReadString("Path", entry); }
    // A store read afresh from its file, as the next start of the program would, once the saves asked
    // for have ended.
    QString ReadBack(const QString& entry) {
        // The result is ignored on purpose of use after failed saves too: the file is then read
        // for the value that stayed.
        m_settings.Store().WaitForSaves();
        return CSettingsStore(m_settings.Path()).ReadString("Path", entry);
    }

    CTempSettings m_settings;
    QWidget m_window;
    QStringList m_messages;
    // Filled in step with m_messages, but tests clear only m_messages between cases, so the
    // indexes drift apart. Look at last() here, not at a matching index.
    QList<QMessageBox::Icon> m_icons;
    QStringList m_filters;
    QStringList m_folders;
    QString m_nextFile;
};

// Positions and sizes are given in dialog units and converted by the nine point units, so the
// expected pixels follow the font's measures instead of being fixed numbers.
TEST_F(SettingDialogsTest, TheDialogsAreLaidOutInDialogUnits) {
    const CDialogUnits units = CDialogUnits::NinePoint();
    CSettingDlg hub(&m_settings.Store());
    EXPECT_EQ(hub.windowTitle(), "Setting");
    EXPECT_EQ(hub.size(), units.Size(63, 94));
    EXPECT_EQ(hub.ImageButton()->geometry(), units.Rect(7, 7, 50, 14));
    EXPECT_EQ(hub.LegibilityButton()->text(), "Legibility");
    EXPECT_EQ(hub.MarqueeButton()->geometry(), units.Rect(7, 50, 50, 14));
    EXPECT_EQ(hub.CloseButton()->text(), "&OK");

    CImageSettingDlg pictures(&m_settings.Store());
    EXPECT_EQ(pictures.windowTitle(), "Image Setting");
    EXPECT_EQ(pictures.size(), units.Size(287, 257));
    EXPECT_EQ(pictures.FrameRect(1), units.Rect(7, 7, 133, 103));
    // The four frames form a two by two grid with 7 units between them: 7 + 133 + 7 = 147 across
    // and 7 + 103 + 7 = 117 down.
    EXPECT_EQ(pictures.FrameRect(4), units.Rect(147, 117, 133, 103));
    EXPECT_TRUE(pictures.OkButton()->isDefault());

    CLegibilitySettingDlg legibility(&m_settings.Store());
    CMarqueeSettingDlg marquee(&m_settings.Store());
    EXPECT_EQ(legibility.windowTitle(), "Legibility Setting");
    EXPECT_EQ(marquee.windowTitle(), "Marquee Setting");
    EXPECT_EQ(legibility.size(), units.Size(186, 95));
    EXPECT_EQ(legibility.Edit()->geometry(), units.Rect(7, 7, 172, 55));
    EXPECT_EQ(legibility.CancelButton()->geometry(), units.Rect(95, 73, 50, 16));
    // The marquee's sync choice takes a row of its own above the buttons.
    EXPECT_EQ(marquee.size(), units.Size(186, 120));
    EXPECT_EQ(marquee.Edit()->geometry(), units.Rect(7, 7, 172, 55));
    // The additional row is 25 units high: the dialog grows from 95 to 120 and the buttons move
    // down from 73 to 98, while the edit field stays where the legibility dialog has it.
    EXPECT_EQ(marquee.CancelButton()->geometry(), units.Rect(95, 98, 50, 16));
}

// One text dialog as the tests need it: the store entry it edits, a way to build it alone, and the
// hub's method that opens it modally. Tests loop over both cases so that the two dialogs keep the
// same behaviour.
struct TextCase {
    const char* entry;
    std::function<std::unique_ptr<CTextSettingDlg>(const CSettingsStore*)> make;
    // A pointer to a member function, called on a hub as (hub.*c.run)().
    void (CSettingDlg::*run)();
};

std::vector<TextCase> TextCases() {
    return {{"Legibility1",
             [](const CSettingsStore* s) { return std::make_unique<CLegibilitySettingDlg>(s); },
             &CSettingDlg::OnLegibility},
            {"Marquee", [](const CSettingsStore* s) { return std::make_unique<CMarqueeSettingDlg>(s); },
             &CSettingDlg::OnMarquee}};
}

TEST_F(SettingDialogsTest, TextDialogsStartWithTheStoredTextEntirelySelected) {
    for (const TextCase& c : TextCases()) {
        const auto dialog = c.make(&m_settings.Store());
        const QString stored = Read(c.entry);
        EXPECT_EQ(dialog->Edit()->toPlainText(), stored) << c.entry;
        const QTextCursor cursor = dialog->Edit()->textCursor();
        EXPECT_EQ(cursor.selectionStart(), 0) << c.entry;
        // For the seeded "LEGIBLE" the selection must run from 0 to 7. The other tests rely on
        // this when they type without clearing the field first.
        EXPECT_EQ(cursor.selectionEnd(), stored.size()) << c.entry;
        // Typing replaces the old text.
        dialog->show();
        QTest::keyClicks(dialog->Edit(), "new");
        EXPECT_EQ(dialog->Edit()->toPlainText(), "new") << c.entry;
    }
    // Nothing stored reads as empty.
    CMarqueeSettingDlg empty(nullptr);
    // A dialog can be built without a store; its text is then empty.
    EXPECT_TRUE(empty.Edit()->toPlainText().isEmpty());
}

TEST_F(SettingDialogsTest, AnEmptyTextIsRefusedAndTheDialogStaysOpen) {
    for (const TextCase& c : TextCases()) {
        // The list is compared whole below, so a message left from the previous case would fail
        // this one.
        m_messages.clear();
        const auto dialog = c.make(&m_settings.Store());
        dialog->show();
        dialog->Edit()->clear();
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        EXPECT_EQ(m_messages, QStringList{"Please input text."}) << c.entry;
        EXPECT_EQ(m_icons.last(), QMessageBox::Information);
        EXPECT_TRUE(dialog->isVisible()) << c.entry;
        // Rejected is 0 as well, so the result alone cannot tell a refused OK from a closed
        // dialog; the visibility check above does that.
        EXPECT_EQ(dialog->result(), 0) << c.entry;
        // Spaces are text.
        dialog->Edit()->setPlainText("   ");
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << c.entry;
        EXPECT_EQ(dialog->Text(), "   ") << c.entry;
    }
}

TEST_F(SettingDialogsTest, EnterPressesOkAndCtrlEnterStartsANewLine) {
    for (const TextCase& c : TextCases()) {
        const auto dialog = c.make(&m_settings.Store());
        dialog->show();
        // Replaces the stored text, which is selected when the dialog opens, so the expected
        // result holds nothing of it.
        QTest::keyClicks(dialog->Edit(), "first");
        QTest::keyClick(dialog->Edit(), Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(dialog->Edit(), "second");
        EXPECT_TRUE(dialog->isVisible());
        // Without Ctrl the same key must accept the dialog and add no line break of its own, as
        // the exact comparison below shows.
        QTest::keyClick(dialog->Edit(), Qt::Key_Return);
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << c.entry;
        EXPECT_EQ(dialog->Text(), "first\nsecond") << c.entry;
    }
}

TEST_F(SettingDialogsTest, HugeTextsOpenAndComeBackUnchanged) {
    // Three shapes of long text: 262144 letters with no place to break, 300000 characters that can
    // wrap at spaces, and 100000 lines.
    const QString texts[] = {QString(1 << 18, 'M'), QString("ab ").repeated(100000),
                             QString("a\n").repeated(100000)};
    for (const TextCase& c : TextCases()) {
        for (const QString& text : texts) {
            Write(c.entry, text);
            const auto dialog = c.make(&m_settings.Store());
            dialog->show();
            // Gives the shown dialog a chance to lay out and paint the text before OK is pressed.
            QCoreApplication::processEvents();
            dialog->OkButton()->click();
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            EXPECT_TRUE(dialog->Text() == text) << c.entry;
        }
    }
}

TEST_F(SettingDialogsTest, TheHubStoresATextOnOkOnly) {
    // A text with a line break, one beyond ASCII and one of 250000 characters. The last one is
    // also what the cancelled dialogs further down must leave in place.
    const QString texts[] = {"ONE\nTWO",
                             QString::fromUtf8("\xE4\xB8\x96\xE7\x95\x8C \xF0\x9F\x98\x80 \xC3\xA9t\xC3\xA9"),
                             QString("long ").repeated(50000)};
    for (const TextCase& c : TextCases()) {
        CSettingDlg hub(&m_settings.Store());
        for (const QString& text : texts) {
            EXPECT_TRUE(WithModal<CTextSettingDlg>([&] { (hub.*c.run)(); },
                                                   [&](CTextSettingDlg* dialog) {
                                                       dialog->Edit()->setPlainText(text);
                                                       dialog->OkButton()->click();
                                                   }));
            // Read comes first because it does not wait: the new value has to be visible in the
            // live store as soon as the dialog has closed. ReadBack then waits and checks the
            // file.
            EXPECT_EQ(Read(c.entry), text) << c.entry;
            EXPECT_EQ(ReadBack(c.entry), text) << c.entry;
        }
        // Cancel, also after an empty text was refused, writes nothing.
        m_messages.clear();
        EXPECT_TRUE(WithModal<CTextSettingDlg>([&] { (hub.*c.run)(); },
                                               [&](CTextSettingDlg* dialog) {
                                                   dialog->Edit()->clear();
                                                   // This OK is refused and the dialog stays open, so
                                                   // the Cancel that follows still has a dialog to
                                                   // close.
                                                   dialog->OkButton()->click();
                                                   dialog->CancelButton()->click();
                                               }));
        EXPECT_EQ(m_messages, QStringList{"Please input text."});
        EXPECT_EQ(ReadBack(c.entry), texts[2]) << c.entry;
        EXPECT_TRUE(WithModal<CTextSettingDlg>([&] { (hub.*c.run)(); },
                                               [&](CTextSettingDlg* dialog) {
                                                   dialog->Edit()->setPlainText("discarded");
                                                   // Escape has to discard the edit just as the Cancel
                                                   // button does.
                                                   QTest::keyClick(dialog, Qt::Key_Escape);
                                               }));
        EXPECT_EQ(ReadBack(c.entry), texts[2]) << c.entry;
    }
}

TEST_F(SettingDialogsTest, ATextTooLongToLayOutIsShownInPartAndKeptWhole) {
    const QString plain = QString("x").repeated(CTextSettingDlg::kShownUnits + 5000);
    // The second text is one letter followed by 100000 combining marks, so it has hardly a place
    // to be cut between characters. The third repeats 16 characters 3276800 times, which makes
    // 52428800 UTF-16 units.
    const QString texts[] = {plain, "A" + QString(100000, QChar(0x0301)),
                             QString("FIFTY MEGABYTES ").repeated(50 * 1024 * 1024 / 16)};
    // The marquee dialog also stores its sync choice; stored already, it is no change.
    ASSERT_TRUE(CMotionSettings::SetMarqueeSynced(&m_settings.Store(),
                                                  CMotionSettings::IsMarqueeSynced(&m_settings.Store())));
    int writes = 0;
    // Counts the writes and passes them on unchanged, so saving still works and the file can be
    // read back.
    m_settings.Store().SetWriteFunction([&writes](QIODevice& device, const char* data, qint64 size) {
        ++writes;
        return device.write(data, size);
    });
    for (const TextCase& c : TextCases()) {
        for (const QString& text : texts) {
            Write(c.entry, text);
            {
                const auto dialog = c.make(&m_settings.Store());
                const QString shown = dialog->Edit()->toPlainText();
                // Only an upper bound, since the shown part may be shorter than the limit. That a
                // plain text is cut exactly at the limit is checked at the end of this test.
                EXPECT_LE(shown.size(), CTextSettingDlg::kShownUnits) << c.entry;
                EXPECT_TRUE(text.startsWith(shown.left(1))) << c.entry;
                // The note says so, whole, above the buttons.
                const QLabel* note = dialog->PartNote();
                // Asked relative to the dialog, because the dialog itself is not shown yet and
                // isVisible() would be false whatever the note's state.
                EXPECT_TRUE(note->isVisibleTo(dialog.get())) << c.entry;
                // The height the wrapped text needs at the label's width must fit the label, or
                // its last lines would be cut off.
                EXPECT_LE(note->heightForWidth(note->width()), note->height()) << c.entry;
                EXPECT_LE(note->geometry().bottom(), dialog->OkButton()->geometry().top()) << c.entry;
                EXPECT_LE(dialog->OkButton()->geometry().bottom(), dialog->height()) << c.entry;
                dialog->show();
                QCoreApplication::processEvents();
                dialog->OkButton()->click();
                // The field holds a part, yet Text() has to return the whole: taking it from the
                // field would shorten the stored text on a plain OK.
                EXPECT_TRUE(dialog->Text() == text) << c.entry;
            }
            // Unchanged through the hub: the stored text stays whole and nothing is written.
            writes = 0;
            // The count was set back to zero because storing the test's own text with Write goes
            // through the same store; from here on only the hub could write.
            CSettingDlg hub(&m_settings.Store());
            EXPECT_TRUE(WithModal<CTextSettingDlg>(
                [&] { (hub.*c.run)(); }, [](CTextSettingDlg* dialog) { dialog->OkButton()->click(); }));
            EXPECT_EQ(writes, 0) << c.entry;
            EXPECT_TRUE(ReadBack(c.entry) == text) << c.entry;
        }
        // An edit replaces the whole text.
        CSettingDlg hub(&m_settings.Store());
        EXPECT_TRUE(WithModal<CTextSettingDlg>([&] { (hub.*c.run)(); },
                                               [](CTextSettingDlg* dialog) {
                                                   // The keys replace the selected part. The rest,
                                                   // which the field never showed, must go with it, so
                                                   // exactly "SHORT" remains.
                                                   QTest::keyClicks(dialog->Edit(), "SHORT");
                                                   dialog->OkButton()->click();
                                               }));
        EXPECT_EQ(ReadBack(c.entry), "SHORT");
    }
    // The first part of a plain text is shown as it is; a short text needs no note.
    Write("Marquee", plain);
    EXPECT_EQ(CMarqueeSettingDlg(&m_settings.Store()).Edit()->toPlainText(),
              plain.left(CTextSettingDlg::kShownUnits));
    Write("Legibility1", "SHORT");
    CLegibilitySettingDlg dialog(&m_settings.Store());
    EXPECT_FALSE(dialog.PartNote()->isVisibleTo(&dialog));
    // Without the note the dialog has its usual size, the one the layout test expects.
    EXPECT_EQ(dialog.size(), CDialogUnits::NinePoint().Size(186, 95));
}

TEST_F(SettingDialogsTest, AFailedSaveIsReportedAndTheStoredValueStays) {
    // Writes half of the data and returns that smaller count, as a full disk might; the store has
    // to take the short write as a failed save.
    m_settings.Store().SetWriteFunction(
        [](QIODevice& device, const char* data, qint64 size) { return device.write(data, size / 2); });
    CSettingDlg hub(&m_settings.Store());
    for (const TextCase& c : TextCases()) {
        m_messages.clear();
        // Taken before the hub opens, since it is the value that must come back once the save has
        // failed.
        const QString old = Read(c.entry);
        EXPECT_TRUE(WithModal<CTextSettingDlg>([&] { (hub.*c.run)(); },
                                               [](CTextSettingDlg* dialog) {
                                                   dialog->Edit()->setPlainText("NEW TEXT");
                                                   dialog->OkButton()->click();
                                               }));
        // The save fails on the store's thread, after the dialog closed.
        EXPECT_FALSE(m_settings.Store().WaitForSaves());
        ASSERT_EQ(m_messages.size(), 1) << c.entry;
        EXPECT_TRUE(m_messages[0].startsWith("The setting could not be saved:\n" + m_settings.Path()))
            << m_messages[0].toStdString();
        EXPECT_EQ(m_icons.last(), QMessageBox::Critical);
        // What is shown from now on is what is stored.
        EXPECT_EQ(Read(c.entry), old);
        EXPECT_EQ(ReadBack(c.entry), old);
        EXPECT_EQ(c.make(&m_settings.Store())->Edit()->toPlainText(), old);
    }
    m_messages.clear();
    m_nextFile = "/chosen/2.png";
    EXPECT_TRUE(WithModal<CImageSettingDlg>([&] { hub.OnImage(); },
                                            [](CImageSettingDlg* dialog) {
                                                QTest::mouseClick(dialog, Qt::LeftButton, {},
                                                                  dialog->FrameRect(2).center());
                                                dialog->OkButton()->click();
                                            }));
    EXPECT_FALSE(m_settings.Store().WaitForSaves());
    EXPECT_EQ(m_messages.size(), 1);
    EXPECT_EQ(ReadBack("Image2"), "/pictures/2.jpg");
    // A dialog built afresh shows the old path again, not the one that was picked and could not be
    // saved.
    EXPECT_EQ(CImageSettingDlg(&m_settings.Store()).PicturePath(2), "/pictures/2.jpg");
}

// Entries missing from the file (the pictures, the marquee's sync choice) are no change either.
TEST_F(SettingDialogsTest, OkWithoutAChangeWritesNothing) {
    CTempSettings sparse;
    // Stored before the counting function is set, so these writes are not counted. The entries for
    // the pictures and the sync choice stay missing.
    ASSERT_TRUE(sparse.Store().WriteStrings("Path", {{"Legibility1", "LEGIBLE"}, {"Marquee", "MOVING"}}));
    int writes = 0;
    sparse.Store().SetWriteFunction([&writes](QIODevice& device, const char* data, qint64 size) {
        ++writes;
        return device.write(data, size);
    });
    CSettingDlg hub(&sparse.Store());
    for (const TextCase& c : TextCases()) {
        EXPECT_TRUE(WithModal<CTextSettingDlg>([&] { (hub.*c.run)(); },
                                               [](CTextSettingDlg* dialog) { dialog->OkButton()->click(); }));
        EXPECT_EQ(writes, 0) << c.entry;
    }
    EXPECT_TRUE(WithModal<CImageSettingDlg>([&] { hub.OnImage(); },
                                            [](CImageSettingDlg* dialog) { dialog->OkButton()->click(); }));
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(m_messages.isEmpty());
    // A changed choice is one.
    EXPECT_TRUE(WithModal<CTextSettingDlg>([&] { hub.OnMarquee(); },
                                           [](CTextSettingDlg* dialog) {
                                               // The cast holds because OnMarquee opens the marquee
                                               // dialog; WithModal was only asked for the common
                                               // base.
                                               static_cast<CMarqueeSettingDlg*>(dialog)->SyncBox()->click();
                                               dialog->OkButton()->click();
                                           }));
    // The save may still be running when the dialog has closed, so the count is read only after
    // waiting.
    EXPECT_TRUE(sparse.Store().WaitForSaves());
    // One write for the whole save, although the dialog covers both a text and a choice.
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(CMotionSettings::IsMarqueeSynced(&sparse.Store()));
}

TEST_F(SettingDialogsTest, TheHubsOwnOkClosesItAndWritesNothing) {
    // The lambda's file object is destroyed, and so closed, before the hub is opened.
    const QString before = QString::fromUtf8([&] {
        QFile file(m_settings.Path());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }());
    CSettingDlg hub(&m_settings.Store());
    hub.show();
    QTest::mouseClick(hub.CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(hub.isVisible());
    // The button reads OK, but the hub has nothing to accept: each dialog it opens stores its own
    // values, and closing the hub gives Rejected.
    EXPECT_EQ(hub.result(), QDialog::Rejected);
    QFile file(m_settings.Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), before);
}

TEST_F(SettingDialogsTest, AClickInsideAPreviewPicksItsFile) {
    CImageSettingDlg dialog(&m_settings.Store());
    dialog.show();
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(dialog.PicturePath(i), QString("/pictures/%1.jpg").arg(i));
    m_nextFile = "/chosen/three.gif";
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, dialog.FrameRect(3).center());
    EXPECT_EQ(m_filters, QStringList{CImageSettingDlg::PictureFilter()});
    EXPECT_EQ(dialog.PicturePath(3), "/chosen/three.gif");
    // A cancelled file dialog leaves the path as it was.
    m_nextFile.clear();
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, dialog.FrameRect(3).center());
    EXPECT_EQ(dialog.PicturePath(3), "/chosen/three.gif");
    // The handler records the filter before it answers, so the cancelled attempt counts as well.
    EXPECT_EQ(m_filters.size(), 2);
    // Border lines and the space between the frames open nothing.
    m_filters.clear();
    const QRect r = dialog.FrameRect(2);
    // The four corners, the middle of each side, and a point 3 pixels left of the frame. QRect's
    // right() and bottom() are the last pixels inside the rectangle, so these points lie on the
    // border itself.
    for (const QPoint p :
         {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), QPoint(r.left(), r.center().y()),
          QPoint(r.right(), r.center().y()), QPoint(r.center().x(), r.top()),
          QPoint(r.center().x(), r.bottom()), QPoint(r.left() - 3, r.center().y())})
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, p);
    EXPECT_TRUE(m_filters.isEmpty());
    // One pixel further in already belongs to the picture, so the border that does not react is
    // exactly one pixel wide.
    EXPECT_EQ(dialog.PictureAt(r.topLeft() + QPoint(1, 1)), 2);
    EXPECT_EQ(dialog.PictureAt(r.bottomRight() - QPoint(1, 1)), 2);
    // Only the left button picks.
    QTest::mouseClick(&dialog, Qt::RightButton, {}, r.center());
    EXPECT_TRUE(m_filters.isEmpty());
}

TEST_F(SettingDialogsTest, TheFileDialogOpensInThePicturesFolderOrAtHome) {
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).absolutePath();
    Write("Image1", folder + "/missing.jpg"); // the folder is there, the picture need not be
    Write("Image2", "");
    Write("Image3", folder + "/gone/3.jpg");
    Write("Image4", "relative.jpg");
    // Built after the entries are written, so that it starts with these four paths.
    CImageSettingDlg dialog(&m_settings.Store());
    dialog.show();
    for (int i = 1; i <= 4; ++i)
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, dialog.FrameRect(i).center());
    // One answer for each frame in turn: an existing folder is used, an empty path and a folder
    // that is gone both fall back to home, and a relative path is resolved against the current
    // directory.
    EXPECT_EQ(m_folders, QStringList({folder, QDir::homePath(), QDir::homePath(),
                                      QFileInfo("relative.jpg").absolutePath()}));
}

TEST_F(SettingDialogsTest, ThePreviewFramesAreSunken) {
    CImageSettingDlg dialog(&m_settings.Store());
    dialog.show();
    const QImage shot = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // On a scaled display the grabbed image has more pixels than the dialog has logical units, so
    // positions are multiplied by this before a pixel is read.
    const double ratio = shot.width() / double(dialog.width());
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(dialog.Frame(i)->frameShadow(), QFrame::Sunken) << i;
        // Shaded dark at the top and left, light at the bottom and right; black inside the edge.
        const QRect r = dialog.FrameRect(i);
        const auto gray = [&](QPoint p) { return qGray(shot.pixel(p * ratio)); };
        const QPoint middle = r.center();
        // Opposite edges are compared with each other, not with fixed shades, so the test holds
        // for different palettes as long as the frame looks sunken.
        EXPECT_LT(gray({middle.x(), r.top()}), gray({middle.x(), r.bottom()})) << i;
        EXPECT_LT(gray({r.left(), middle.y()}), gray({r.right(), middle.y()})) << i;
        EXPECT_EQ(gray({middle.x(), r.top() + 1}), 0) << i;
        EXPECT_EQ(gray({r.left() + 1, middle.y()}), 0) << i;
    }
}

TEST_F(SettingDialogsTest, ThePreviewsShowThePicturesInTheirFrames) {
    QTemporaryDir dir;
    const QRgb colors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    const char* names[] = {"a.bmp", "b.gif", "c.jpg", "d.png"};
    for (int i = 0; i < 4; ++i)
        Write(QString("Image%1").arg(i + 1),
              picture_fixtures::MakePicture(QDir(dir.path()), names[i], QSize(8, 6), colors[i]));
    CImageSettingDlg dialog(&m_settings.Store());
    dialog.show();
    const QImage shot = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double ratio = shot.width() / double(dialog.width());
    for (int i = 0; i < 4; ++i) {
        // The pictures are of one plain colour, so the pixel at the centre of the frame is enough
        // to tell which picture is drawn there.
        const QPoint centre = dialog.FrameRect(i + 1).center() * ratio;
        const QRgb pixel = shot.pixel(centre);
        // A tolerance of 8 in each channel, because JPEG is lossy and c.jpg need not give back its
        // exact colour.
        EXPECT_NEAR(qRed(pixel), qRed(colors[i]), 8) << i;
        EXPECT_NEAR(qGreen(pixel), qGreen(colors[i]), 8) << i;
        EXPECT_NEAR(qBlue(pixel), qBlue(colors[i]), 8) << i;
    }
}

TEST_F(SettingDialogsTest, OkStoresAllFourPathsAndCancelNone) {
    CSettingDlg hub(&m_settings.Store());
    // Unchanged paths, empty ones too, are written back as they were.
    Write("Image2", "");
    EXPECT_TRUE(WithModal<CImageSettingDlg>([&] { hub.OnImage(); },
                                            [](CImageSettingDlg* dialog) { dialog->OkButton()->click(); }));
    EXPECT_EQ(ReadBack("Image1"), "/pictures/1.jpg");
    EXPECT_EQ(ReadBack("Image2"), "");
    EXPECT_EQ(ReadBack("Image4"), "/pictures/4.jpg");
    // A file picked for picture 3 and then Cancel leaves "Image3" as it was.
    m_nextFile = "/chosen/3.png";
    EXPECT_TRUE(WithModal<CImageSettingDlg>([&] { hub.OnImage(); },
                                            [](CImageSettingDlg* dialog) {
                                                QTest::mouseClick(dialog, Qt::LeftButton, {},
                                                                  dialog->FrameRect(3).center());
                                                // The dialog shows the picked path at once, which
                                                // proves that the click worked; the check after
                                                // Cancel would otherwise pass without a pick.
                                                EXPECT_EQ(dialog->PicturePath(3), "/chosen/3.png");
                                                dialog->CancelButton()->click();
                                            }));
    EXPECT_EQ(ReadBack("Image3"), "/pictures/3.jpg");
    // Picked and OK: stored with the other three.
    m_nextFile = "/chosen/1.bmp";
    EXPECT_TRUE(WithModal<CImageSettingDlg>([&] { hub.OnImage(); },
                                            [](CImageSettingDlg* dialog) {
                                                QTest::mouseClick(dialog, Qt::LeftButton, {},
                                                                  dialog->FrameRect(1).center());
                                                // Sent to the dialog itself, where Return presses
                                                // the default button, OK.
                                                QTest::keyClick(dialog, Qt::Key_Return);
                                            }));
    EXPECT_EQ(ReadBack("Image1"), "/chosen/1.bmp");
    EXPECT_EQ(ReadBack("Image3"), "/pictures/3.jpg");
}

TEST_F(SettingDialogsTest, BadPicturesLeaveThePreviewsAndTheDialogWorking) {
    QTemporaryDir dir;
    ASSERT_TRUE(picture_fixtures::WriteFile(dir.filePath("huge.bmp"), picture_fixtures::HugeBmpHeader()));
    ASSERT_TRUE(picture_fixtures::WriteFile(dir.filePath("broken.gif"), picture_fixtures::BrokenGif()));
    Write("Image1", dir.filePath("huge.bmp"));
    Write("Image2", dir.filePath("broken.gif"));
    // A device that yields zero bytes without end: trying to read it to its end would hang the
    // dialog, so it must be turned down for what it is.
    Write("Image3", "/dev/zero");
    Write("Image4", dir.path());
    CImageSettingDlg dialog(&m_settings.Store());
    dialog.show();
    dialog.grab();
    // Each preview names its picture and why it cannot be drawn, in place of the picture.
    const QString reasons[] = {"it is damaged", "", "it is not a regular file", "it is a folder"};
    for (int i = 1; i <= CImageSettingDlg::kPictureCount; ++i) {
        if (reasons[i - 1].isEmpty())
            continue; // a broken GIF shows what could be read of it
        // The expected text holds the path and the reason, for example "the picture <path> cannot
        // be drawn: it is a folder" for the fourth.
        EXPECT_EQ(
            dialog.PictureProblem(i).toStdString(),
            ("the picture " + dialog.PicturePath(i) + " cannot be drawn: " + reasons[i - 1]).toStdString());
        // Text on the dialog's own background, inside the frame's border.
        const QImage inside = dialog.grab(dialog.FrameRect(i).adjusted(4, 4, -4, -4)).toImage();
        EXPECT_EQ(inside.pixel(0, 0), dialog.palette().window().color().rgb()) << i;
        // More than 20 pixels that differ from the background show that something is drawn there;
        // the corner pixel checked above is background, so the area is not simply filled.
        EXPECT_GT(CountOther(inside, inside.rect(), dialog.palette().window().color().rgb()), 20) << i;
    }
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    CImageSettingDlg nothing(nullptr);
    EXPECT_TRUE(nothing.PicturePath(1).isEmpty());
    // Painting must also work with no store and therefore no paths.
    nothing.grab();
}

} // namespace
