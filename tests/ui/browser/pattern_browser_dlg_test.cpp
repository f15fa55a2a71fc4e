/*
 * Drives the pattern browser window with simulated mouse and key events and checks what follows: a
 * click in the category tree fills the list, and a release on a list row opens a display window or
 * a test window. The window tests start from a fresh, exposed browser over a temporary settings
 * store, so clicks have real positions to land on. A second group opens no browser window and
 * compares the pictures built into the program with the catalogue and with rendered patterns. Web
 * links go to a catching object, whose class is declared in this source, so the moc output has to
 * be included at the end.
 */
#include "browser/pattern_browser_dlg.h"

#include "browser/pattern_list_box.h"
#include "browser/skin_button.h"
#include "catalogue/pattern_catalogue.h"
#include "dialogs/response_time_dlg.h"
#include "dialogs/user_prompt.h"
#include "fullscreen/demonstration_dlg.h"
#include "resources/browser_layout.h"
#include "test_support.h"

#include <QDesktopServices>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

using namespace vistrel;

// Catches the web pages the browser asks to open, instead of a real web browser.
class CUrlCatcher : public QObject {
    Q_OBJECT
public:
    // Qt finds the slot by the name given as a string, so a rename of Open has to be made here
    // too. The handler covers the http scheme alone.
    CUrlCatcher() { QDesktopServices::setUrlHandler("http", this, "Open"); }
    // The handler table belongs to the whole process, so the entry is taken out again for tests
    // that run later in the same program.
    ~CUrlCatcher() override { QDesktopServices::unsetUrlHandler("http"); }
    // In the order of opening; the tests check both the count and the positions.
    QList<QUrl> urls;
public slots:
    // Called by Qt through the meta-object with the URL as its argument, so it must stay a slot
    // that takes one QUrl.
    void Open(const QUrl& url) { urls << url; }
};

namespace {

// The browser is given a pointer to the store in m_settings, so the store must outlive it.
class PatternBrowser : public ::testing::Test {
protected:
    // Waits until the window is on screen, since the tests click at positions taken from the
    // laid-out widgets. When this assertion fails, googletest skips the test body but still runs
    // TearDown.
    void SetUp() override {
        m_browser = std::make_unique<CPatternBrowserDlg>(&m_settings.Store());
        m_browser->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_browser.get()));
    }
    // Harmless after a test that has already destroyed the browser itself, as resetting an empty
    // unique_ptr does nothing.
    void TearDown() override { m_browser.reset(); }

    // The search is recursive because the categories are children of the root item; the root's own
    // label is found as well. Null when no label matches exactly.
    QTreeWidgetItem* Category(const QString& label) const {
        const auto found = Tree()->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    QTreeWidget* Tree() const { return m_browser->Tree(); }
    CPatternListBox* List() const { return m_browser->List(); }

    // Clicks a tree item as the user does.
    void ChooseCategory(const QString& label) {
        QTreeWidgetItem* item = Category(label);
        // A failed assertion leaves just this helper: the calling test runs on, and its own checks
        // then fail too.
        ASSERT_NE(item, nullptr) << label.toStdString();
        // Scrolling comes before the rectangle is read: an item out of view has a rectangle
        // outside the viewport, and the click would miss it.
        Tree()->scrollToItem(item);
        // The rectangle is in viewport coordinates, which is why the click goes to the viewport
        // and not to the tree widget itself.
        const QPoint at = Tree()->visualItemRect(item).center();
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // Presses and releases the mouse on a list row.
    void ReleaseOnRow(int row) {
        // As for the tree, the row is brought into view first so that its centre can be clicked.
        List()->scrollToItem(List()->item(row));
        const QPoint at = List()->visualItemRect(List()->item(row)).center();
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // The order matters: choosing the category refills the list, and `row` counts within that new
    // list.
    void Launch(const QString& label, int row) {
        ChooseCategory(label);
        ReleaseOnRow(row);
    }
    // Null until an entry has opened a display, and null again once that window has closed.
    CDemonstrationDlg* Display() const { return m_browser->DisplayWindow(); }

    CTempSettings m_settings;
    // Declared after the settings so that it is destroyed before them.
    std::unique_ptr<CPatternBrowserDlg> m_browser;
};

} // namespace

TEST_F(PatternBrowser, StartsWithTheInformationPage) {
    EXPECT_EQ(m_browser->size(), QSize(640, 490));
    // The version macro is joined to the neighbouring literal by the compiler, so it has to expand
    // to a string literal.
    EXPECT_EQ(m_browser->windowTitle(), "Vistrel V" VISTREL_VERSION);
    // The skin has no key colour: the window is a plain rectangle.
    EXPECT_TRUE(m_browser->SkinRegion().xored(QRegion(0, 0, 640, 490)).isEmpty());
    EXPECT_TRUE(m_browser->mask().isEmpty());
    EXPECT_EQ(Tree()->geometry(), QRect(48, 56, 198, 316));
    EXPECT_EQ(List()->geometry(), QRect(259, 56, 324, 316));

    ASSERT_EQ(Tree()->topLevelItemCount(), 1);
    QTreeWidgetItem* root = Tree()->topLevelItem(0);
    EXPECT_EQ(root->text(0), "Vistrel");
    EXPECT_TRUE(root->isExpanded());
    // The categories of the patterns, then the families numbered after them.
    ASSERT_EQ(root->childCount(), int(CPatternCatalogue::Categories().size()));
    int i = 0;
    for (const PatternCategory& category : CPatternCatalogue::Categories())
        EXPECT_EQ(root->child(i++)->text(0), category.label);
    // "Demonstration" is highlighted without being the current item.
    EXPECT_EQ(root->child(16)->text(0), "Demonstration");
    // Children count from 0, so this is the seventeenth category; inserting one before it in the
    // catalogue shifts the index.
    EXPECT_TRUE(root->child(16)->isSelected());
    EXPECT_NE(Tree()->currentItem(), root->child(16));

    ASSERT_EQ(List()->EntryCount(), 2);
    // -1 stands for no current entry, here and in the other tests.
    EXPECT_EQ(List()->CurrentIndex(), -1);
    EXPECT_EQ(List()->EntryText(0), CPatternBrowserDlg::InformationText(0));
    EXPECT_EQ(List()->EntryText(1), CPatternBrowserDlg::InformationText(1));
    EXPECT_EQ(List()->ThumbnailSize(), QSize(63, 150));
    EXPECT_EQ(List()->Thumbnails()->Count(), 1); // the second entry has no picture of its own
    EXPECT_GT(m_browser->PaintCount(), 0);
}

TEST_F(PatternBrowser, InformationTexts) {
    EXPECT_EQ(CPatternBrowserDlg::InformationText(0),
              "\t\t  Information\n\n\n\nVistrel V" VISTREL_VERSION
              " is developed for testing the screen quality of LCD "
              "monitors, but most of the test patterns are also applicable to CRT monitors.\nAny comments or "
              "suggestions are welcomed. ");
    const QString second = CPatternBrowserDlg::InformationText(1);
    // Just the beginning and the end are compared, so the wording between them may change without
    // failing here.
    EXPECT_TRUE(
        second.startsWith("Corvalyx is a leading company that provides display test service, testing "
                          "software, color tuning service and consulting.\n\nFind quality reviews and "
                          "guides at www.corvalyx.example and www.vistrel.example.\n\n\n\t\t2007.08.25\t  "));
    EXPECT_TRUE(second.endsWith("\n\t\t  Corvalyx Inc."));
}

TEST_F(PatternBrowser, TheListsScrollBarStandsOutFromItsRows) {
    // Seventeen rows of 79 pixels make 1343, far more than the list's height of 316, so this
    // category needs a scroll bar.
    ChooseCategory("Full Screen Color");
    QScrollBar* bar = List()->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible(); }));
    // Puts the handle at the top, where the first sample below expects it.
    bar->setValue(0);
    const QImage shot = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // On a scaled screen the grabbed picture has more pixels than the widget. A bar 16 wide
    // grabbed 32 wide gives 2.0, and the point (8, 12) is then read at (16, 24).
    const double ratio = shot.width() / double(bar->width());
    // At the top the handle; near the bottom the track. The handle must stand out from the track and
    // from the rows' blue.
    const QRgb handle = shot.pixel(QPoint(bar->width() / 2, 12) * ratio);
    const QRgb track = shot.pixel(QPoint(bar->width() / 2, bar->height() - 6) * ratio);
    // qGray gives a brightness from 0 to 255. The difference is signed, so the handle must be the
    // lighter of the two and not merely different.
    EXPECT_GE(qGray(handle) - qGray(track), 80);
    EXPECT_GE(qGray(handle) - qGray(CPatternListBox::kBackground), 60);
    EXPECT_LE(qGray(track), qGray(CPatternListBox::kBackground));
}

TEST_F(PatternBrowser, ButtonsSitOnTheSkin) {
    const struct {
        CPatternBrowserDlg::ButtonId id;
        QRect geometry;
        const char* tip;
    } buttons[] = {{CPatternBrowserDlg::kMinimize, QRect(575, 11, 21, 21), "Minimize"},
                   {CPatternBrowserDlg::kClose, QRect(600, 11, 21, 21), "Close"},
                   {CPatternBrowserDlg::kSettings, QRect(550, 11, 21, 21), "Setting"},
                   {CPatternBrowserDlg::kMakerLink, QRect(33, 420, 63, 65), "Corvalyx"},
                   {CPatternBrowserDlg::kSisterLink, QRect(544, 420, 64, 65), "Telquar"}};
    for (const auto& b : buttons) {
        CSkinButton* button = m_browser->Button(b.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->geometry(), b.geometry) << b.tip;
        EXPECT_EQ(button->toolTip(), b.tip);
        // The pointing hand, from the program's own cursor picture with its hot spot on the fingertip.
        EXPECT_EQ(button->cursor().shape(), Qt::BitmapCursor) << b.tip;
        EXPECT_EQ(button->cursor().hotSpot(), QPoint(12, 1));
        EXPECT_FALSE(button->CurrentFace().isNull());
    }
    // A widget without a cursor of its own takes its parent's, so a hand set on the whole dialog
    // would show up in these three checks.
    EXPECT_NE(Tree()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_NE(List()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_NE(m_browser->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(PatternBrowser, ChoosingACategoryFillsTheList) {
    ChooseCategory("Full Screen Color");
    ASSERT_EQ(List()->EntryCount(), 17);
    EXPECT_EQ(List()->CurrentIndex(), -1);
    const PatternCategory* category = CPatternCatalogue::FindCategory("Full Screen Color");
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(List()->EntryText(i), CPatternCatalogue::ListText(category->entries[size_t(i)]));
        EXPECT_EQ(List()->ThumbnailIndex(i), i);
        // Four pixels more than the 75 of the thumbnail's height.
        EXPECT_EQ(List()->EntryHeight(i), 79);
    }
    EXPECT_EQ(List()->ThumbnailSize(), QSize(100, 75));
    EXPECT_EQ(List()->Thumbnails()->Count(), 17);
    // The thumbnails are the patterns themselves: row 10 is black, row 0 white.
    EXPECT_EQ(List()->Thumbnails()->Image(0).pixel(50, 37) & 0xFFFFFFu, 0xFFFFFFu);
    // (50, 37) is the middle of a 100x75 cell. The mask drops the alpha byte, so opaque black
    // compares equal to 0.
    EXPECT_EQ(List()->Thumbnails()->Image(10).pixel(50, 37) & 0xFFFFFFu, 0u);

    // From many entries to one, and back to the information page for the root.
    ChooseCategory("Gray Balance");
    ASSERT_EQ(List()->EntryCount(), 1);
    EXPECT_EQ(List()->EntryText(0),
              CPatternCatalogue::ListText(CPatternCatalogue::FindCategory("Gray Balance")->entries[0]));
    // The root is no category; its label brings back the two information entries.
    ChooseCategory("Vistrel");
    EXPECT_EQ(List()->EntryCount(), 2);
    EXPECT_EQ(List()->EntryText(0), CPatternBrowserDlg::InformationText(0));
    ChooseCategory("Demonstration");
    ASSERT_EQ(List()->EntryCount(), 4);
    EXPECT_EQ(List()->ThumbnailSize(), QSize(63, 100));

    // Filling an empty list adds the entries and removes nothing.
    List()->RemoveAllEntries();
    m_browser->FillPatternList("Dot");
    EXPECT_EQ(List()->EntryCount(), 4);
    // An unknown label leaves the two entries of the information page rather than an empty list.
    m_browser->FillPatternList("no such category");
    EXPECT_EQ(List()->EntryCount(), 2);
}

TEST_F(PatternBrowser, EveryCategoryHasAThumbnailPerEntry) {
    for (const PatternCategory& category : CPatternCatalogue::Categories()) {
        // Called directly instead of through a click, so the check covers the filling and not the
        // tree.
        m_browser->FillPatternList(category.label);
        EXPECT_EQ(List()->EntryCount(), int(category.entries.size())) << category.label;
        EXPECT_EQ(List()->Thumbnails()->Count(), int(category.entries.size())) << category.label;
        EXPECT_EQ(List()->ThumbnailSize(), category.cell) << category.label;
    }
}

TEST_F(PatternBrowser, ReleasingOnAnEntryShowsItsPattern) {
    Launch("Full Screen Color", 5);
    ASSERT_NE(Display(), nullptr);
    // This category's patterns start at 13, so row 5 gives 13 + 5 = 18.
    EXPECT_EQ(Display()->Pattern(), 18);
    EXPECT_FALSE(Display()->IsSlideShow());
    EXPECT_TRUE(Display()->isVisible());
    EXPECT_TRUE(Display()->isFullScreen());
    // The chosen entry stays current.
    EXPECT_EQ(List()->CurrentIndex(), 5);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Display()));
    EXPECT_EQ(Display()->Surface().pixel(10, 10) & 0xFFFFFFu, 0x7F7F7Fu);

    // Esc closes it and clears the browser's reference; a second Esc leaves the browser open.
    QTest::keyClick(Display(), Qt::Key_Escape);
    // The reference may be cleared a little after the key press, so this keeps delivering events
    // until it is.
    QTRY_VERIFY(Display() == nullptr);
    EXPECT_TRUE(m_browser->isVisible());
    QTest::keyClick(m_browser.get(), Qt::Key_Escape);
    // QDialog closes on Esc by default, and a key that a child leaves unhandled travels up to the
    // dialog. Hence the key is sent to the list as well.
    QTest::keyClick(List(), Qt::Key_Escape);
    EXPECT_TRUE(m_browser->isVisible());
}

TEST_F(PatternBrowser, APictureThatCannotBeDrawnIsNamedOverItsPatternOnce) {
    QStringList messages;
    QList<QWidget*> parents;
    // The handler holds references to the two lists above, so it must not stay installed after
    // this test.
    CUserPrompt::SetMessageHandler([&](QWidget* parent, const QString& text, QMessageBox::Icon icon) {
        messages << text;
        parents << parent;
        EXPECT_EQ(icon, QMessageBox::Warning);
    });
    // Written before the display opens, so that its first paint already finds the missing file.
    ASSERT_TRUE(m_settings.Store().WriteString("Path", "Image1", "/no/such/picture.jpg"));
    m_browser->OpenDisplayWindow(2);
    ASSERT_NE(Display(), nullptr);
    // The message need not be there when OpenDisplayWindow returns; the wait lets the window paint
    // and report.
    QTRY_COMPARE(messages.size(), 1);
    EXPECT_EQ(messages[0], QString(CPatternBrowserDlg::kPicturesNotDrawn)
                               .arg("the picture /no/such/picture.jpg cannot be drawn: it does not exist"));
    EXPECT_EQ(parents[0], Display());
    // Painted again, the same picture is not told again.
    Display()->repaint();
    // Lets a queued second message arrive before the count is checked, which would otherwise pass
    // too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.size(), 1);
    CUserPrompt::SetMessageHandler({});
}

TEST_F(PatternBrowser, LastFullScreenColourStepsToTheFirst) {
    Launch("Full Screen Color", 16);
    ASSERT_NE(Display(), nullptr);
    // The last row, 13 + 16 = 29. One step further must wrap to 13 within the category instead of
    // going on to 30.
    EXPECT_EQ(Display()->Pattern(), 29);
    QTest::keyClick(Display(), Qt::Key_Return);
    EXPECT_EQ(Display()->Pattern(), 13);
}

TEST_F(PatternBrowser, AnOpenDisplayIsBroughtForwardUnchanged) {
    Launch("Full Screen Color", 2);
    CDemonstrationDlg* first = Display();
    ASSERT_NE(first, nullptr);
    Launch("Checker Board", 4);
    EXPECT_EQ(Display(), first);
    // Row 2 of the first launch is 13 + 2 = 15; the second launch has not replaced it.
    EXPECT_EQ(Display()->Pattern(), 15);
    // The marquee entry shows the open window full screen again, still unchanged.
    Display()->showNormal();
    Launch("Response Time", 1);
    EXPECT_EQ(Display(), first);
    EXPECT_EQ(Display()->Pattern(), 15);
    EXPECT_TRUE(Display()->isFullScreen());
}

TEST_F(PatternBrowser, MarqueeEntryShowsPattern126) {
    Launch("Response Time", 1);
    ASSERT_NE(Display(), nullptr);
    EXPECT_EQ(Display()->Pattern(), kMarqueePattern);
    EXPECT_FALSE(Display()->IsSlideShow());
}

TEST_F(PatternBrowser, ResponseTimeEntryOpensTheTestOnceAndClosesWithTheBrowser) {
    Launch("Response Time", 0);
    EXPECT_EQ(Display(), nullptr);
    EXPECT_EQ(List()->CurrentIndex(), 0);
    // A QPointer turns null when its object is deleted, so the end of the test can tell that the
    // window is gone without touching freed memory.
    QPointer<QWidget> test = m_browser->ResponseTimeWindow();
    ASSERT_FALSE(test.isNull());
    // The browser hands the window out as something that converts to a plain QWidget, so its class
    // is checked here.
    EXPECT_NE(qobject_cast<CResponseTimeDlg*>(test.data()), nullptr);
    EXPECT_TRUE(test->isVisible());
    // A second pick brings the same window forward.
    Launch("Response Time", 0);
    EXPECT_EQ(m_browser->ResponseTimeWindow(), test.data());
    m_browser.reset();
    EXPECT_TRUE(test.isNull());
}

TEST_F(PatternBrowser, DemonstrationStartsTheSlideShowAtTheMasterPattern) {
    // A display of another pattern is opened and closed first, so that pattern 0 below shows a
    // start from the beginning and not from the pattern shown last.
    m_browser->OpenDisplayWindow(31);
    Display()->close();
    QTRY_VERIFY(Display() == nullptr);
    Launch("Demonstration", 0);
    ASSERT_NE(Display(), nullptr);
    EXPECT_TRUE(Display()->IsSlideShow());
    EXPECT_EQ(Display()->Pattern(), 0);
}

TEST_F(PatternBrowser, InformationEntriesLaunchNothing) {
    ChooseCategory("Vistrel");
    ReleaseOnRow(1);
    EXPECT_EQ(Display(), nullptr);
    EXPECT_EQ(List()->CurrentIndex(), -1);
    // Qt keeps the current item and the selection apart, so a cleared current entry does not prove
    // that the highlight is gone.
    EXPECT_TRUE(List()->selectedItems().isEmpty());
}

TEST_F(PatternBrowser, WithoutACurrentCategoryNothingLaunches) {
    // At start no tree item is current; a current list entry is cleared instead of launched.
    Tree()->setCurrentItem(nullptr);
    List()->SetCurrentIndex(1);
    // Called directly, because a click on the tree would make a category current and spoil the
    // case.
    m_browser->LaunchSelectedEntry();
    EXPECT_EQ(Display(), nullptr);
    EXPECT_EQ(List()->CurrentIndex(), -1);
}

TEST_F(PatternBrowser, ReleaseOnTheTreeLaunchesTheCurrentEntry) {
    Launch("Dot", 3);
    ASSERT_NE(Display(), nullptr);
    Display()->close();
    QTRY_VERIFY(Display() == nullptr);
    // The entry stayed current; a release on the tree's chosen category launches it again.
    const QPoint at = Tree()->visualItemRect(Category("Dot")).center();
    // The category is already current, so the click does not refill the list, which would have
    // reset the current entry to -1. Row 3 is still there to be launched.
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_NE(Display(), nullptr);
    EXPECT_EQ(Display()->Pattern(), 120);
}

TEST_F(PatternBrowser, ClosingTheBrowserClosesTheDisplay) {
    Launch("Full Screen Color", 0);
    QPointer<CDemonstrationDlg> display = Display();
    ASSERT_FALSE(display.isNull());
    QSignalSpy finished(m_browser.get(), &QDialog::finished);
    QTest::mouseClick(m_browser->Button(CPatternBrowserDlg::kClose), Qt::LeftButton, Qt::NoModifier,
                      QPoint(10, 10));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(m_browser->isVisible());
    // Checked without waiting: the display has to be gone by the time the click on the close
    // button returns.
    EXPECT_TRUE(display.isNull());
}

TEST_F(PatternBrowser, DestroyingTheBrowserClosesTheDisplay) {
    Launch("Full Screen Color", 0);
    QPointer<CDemonstrationDlg> display = Display();
    // The browser is still open here, so the display must go with the browser's destruction and
    // not by way of the close button.
    m_browser.reset();
    EXPECT_TRUE(display.isNull());
}

TEST_F(PatternBrowser, MinimizeButtonMinimizes) {
    QTest::mouseClick(m_browser->Button(CPatternBrowserDlg::kMinimize), Qt::LeftButton, Qt::NoModifier,
                      QPoint(10, 10));
    // The window state is a set of flags, so the one bit is tested instead of comparing the whole
    // value.
    EXPECT_TRUE(m_browser->windowState() & Qt::WindowMinimized);
}

TEST_F(PatternBrowser, LinkButtonsOpenTheWebPages) {
    // Must exist before the first click, or the links would go to the system's web browser.
    CUrlCatcher catcher;
    QTest::mouseClick(m_browser->Button(CPatternBrowserDlg::kMakerLink), Qt::LeftButton, Qt::NoModifier,
                      QPoint(30, 30));
    QTest::mouseClick(m_browser->Button(CPatternBrowserDlg::kSisterLink), Qt::LeftButton, Qt::NoModifier,
                      QPoint(30, 30));
    // Fatal on purpose, since the lines below index the list.
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0], QUrl("http://www.corvalyx.example"));
    EXPECT_EQ(catcher.urls[1], QUrl("http://www.vistrel.example"));
    // A double click opens the page twice; a press dragged off the button opens nothing.
    CSkinButton* maker = m_browser->Button(CPatternBrowserDlg::kMakerLink);
    // A double click reaches a widget as press, release, double click, release. The first pair
    // opens the page once and the second pair again, taking the count from 2 to 4.
    QTest::mouseClick(maker, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTest::mouseDClick(maker, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTest::mouseRelease(maker, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    EXPECT_EQ(catcher.urls.size(), 4);
    QTest::mousePress(maker, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    // The button is 63 pixels wide, so x = 200 lies well outside it and the release there must not
    // count as a click.
    QTest::mouseMove(maker, QPoint(200, 30));
    QTest::mouseRelease(maker, Qt::LeftButton, Qt::NoModifier, QPoint(200, 30));
    EXPECT_EQ(catcher.urls.size(), 4);
}

TEST_F(PatternBrowser, SettingsButtonRunsTheHubAndClearsTheCurrentEntry) {
    ChooseCategory("Dot");
    List()->SetCurrentIndex(2);
    QString opened;
    // Set up before the click because the settings window is modal: the click does not return
    // until it closes. The timer fires inside that window's own event loop and closes it; without
    // it the test would hang.
    QTimer::singleShot(0, [&] {
        if (QWidget* hub = QApplication::activeModalWidget()) {
            opened = hub->windowTitle();
            hub->close();
        }
    });
    QTest::mouseClick(m_browser->Button(CPatternBrowserDlg::kSettings), Qt::LeftButton, Qt::NoModifier,
                      QPoint(10, 10));
    // Still empty if no modal window was found, so this also proves that the window was open
    // during the click.
    EXPECT_EQ(opened, "Setting");
    EXPECT_TRUE(m_browser->isVisible());
    EXPECT_EQ(Display(), nullptr);
    EXPECT_EQ(List()->EntryCount(), 4);
    EXPECT_EQ(List()->CurrentIndex(), -1);
}

TEST_F(PatternBrowser, DraggingTheSkinMovesTheWindowAndLaunchesNothing) {
    ChooseCategory("Dot");
    // With an entry current, a release that were taken for a launch would open a display, which
    // the last check would notice.
    List()->SetCurrentIndex(0);
    const QPoint start = m_browser->pos();
    const QPoint grip(320, 30); // on the skin, clear of every control
    QTest::mousePress(m_browser.get(), Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(m_browser.get(), grip + QPoint(25, 15));
    // Positions are relative to the window. It has followed the pointer by (25, 15), so the
    // pointer is over the same grip point again.
    QTest::mouseRelease(m_browser.get(), Qt::LeftButton, Qt::NoModifier, grip);
    EXPECT_EQ(m_browser->pos(), start + QPoint(25, 15));
    EXPECT_EQ(Display(), nullptr);
}

TEST_F(PatternBrowser, PaintsTheSkinUnderItsControls) {
    const QImage shown = m_browser->grab().toImage();
    const QImage& skin = m_browser->Skin();
    ASSERT_EQ(skin.size(), QSize(640, 490));
    // The points avoid the controls: (20, 250) is left of the tree, which starts at x = 48, (320,
    // 440) is below the lists, which end at y = 372, and between the two link buttons, and (630,
    // 480) is right of the second one.
    for (const QPoint p :
         {QPoint(5, 5), QPoint(320, 30), QPoint(20, 250), QPoint(320, 440), QPoint(630, 480)})
        EXPECT_EQ(shown.pixel(p) & 0xFFFFFFu, skin.pixel(p) & 0xFFFFFFu) << p.x() << "," << p.y();
}

TEST(BrowserSkin, HasNoKeyColourAndButtonsMatchIt) {
    const QImage skin(":/bitmaps/129.png");
    ASSERT_EQ(skin.size(), QSize(640, 490));
    // The count of pixels that differ from the key colour equals the whole area, 313600, so not
    // one pixel has it.
    EXPECT_EQ(CountOther(skin, skin.rect(), 0xFF00FF), 640 * 490);
    // The faces are drawn over the skin: their corners match it.
    const struct {
        int bitmap;
        QPoint at;
        QSize size;
    } faces[] = {{132, CBrowserLayout::kMinimize, QSize(21, 21)},
                 {130, CBrowserLayout::kClose, QSize(21, 21)},
                 {148, CBrowserLayout::kSettings, QSize(21, 21)},
                 {165, CBrowserLayout::kMakerLink, QSize(63, 65)},
                 {166, CBrowserLayout::kSisterLink, QSize(64, 65)}};
    for (const auto& f : faces) {
        const QImage face(QString(":/bitmaps/%1.png").arg(f.bitmap));
        ASSERT_EQ(face.size(), f.size) << f.bitmap;
        // `at` is the button's top left corner on the skin, so the face's pixel (0, 0) covers
        // exactly that skin pixel.
        EXPECT_EQ(face.pixel(0, 0) & 0xFFFFFFu, skin.pixel(f.at) & 0xFFFFFFu) << f.bitmap;
    }
    EXPECT_EQ(QImage(":/bitmaps/177.png").size(), QSize(63, 300));
    EXPECT_EQ(QImage(":/cursors/131.png").size(), QSize(32, 32));
    EXPECT_FALSE(QImage(":/icons/137.png").isNull());
    for (const PatternCategory& category : CPatternCatalogue::Categories()) {
        const QImage strip(QString(":/bitmaps/%1.png").arg(category.stripBitmap));
        // This picture is 63x300, as checked above: a column and not a row of cells side by side,
        // so the width rule below does not fit it.
        if (category.stripBitmap == 177)
            continue;
        // The cells lie side by side: 17 entries of 100x75 need a strip of 1700x75.
        EXPECT_EQ(strip.size(),
                  QSize(category.cell.width() * int(category.entries.size()), category.cell.height()))
            << category.label;
    }
}

TEST(BrowserSkin, EveryThumbnailIsAMiniatureOfItsPattern) {
    // A cell of one colour shows nothing of its pattern, unless the pattern is that one colour.
    const auto singleColour = [](const QImage& image) {
        // Compares the whole picture with its first pixel; no pixel that differs means one colour.
        // Alpha is ignored.
        return CountOther(image, image.rect(), image.pixel(0, 0)) == 0;
    };
    for (const PatternCategory& category : CPatternCatalogue::Categories()) {
        if (category.stripBitmap == 177)
            continue;
        const QImage strip(QString(":/bitmaps/%1.png").arg(category.stripBitmap));
        ASSERT_FALSE(strip.isNull()) << category.label;
        for (size_t i = 0; i < category.entries.size(); ++i) {
            const CatalogueEntry& entry = category.entries[i];
            // Cuts out the entry's own cell: with cells 100 wide, entry 3 starts at x = 300.
            const QImage cell =
                strip.copy(int(i) * category.cell.width(), 0, category.cell.width(), category.cell.height());
            // A cell with several colours passes at once; the costly full-size rendering is kept
            // for the doubtful ones.
            if (!singleColour(cell))
                continue;
            // The pattern number is rendered next, so the entry has to be one that shows a
            // pattern. A plain cell on another kind of entry fails here.
            ASSERT_EQ(entry.action, EntryAction::ShowPattern) << category.label << " " << i;
            const QImage pattern = RenderPatternImage(entry.pattern, QSize(1024, 768), nullptr);
            EXPECT_TRUE(singleColour(pattern)) << "pattern " << entry.pattern;
            // Being plain is not enough: a white cell for a black pattern would pass the check
            // above, so the colours must agree too.
            EXPECT_EQ(cell.pixel(0, 0) & 0xFFFFFFu, pattern.pixel(0, 0) & 0xFFFFFFu) << entry.pattern;
        }
    }
}

TEST(BrowserSkin, DefaultPicturesLieBesideTheProgram) {
    // The folder is found from the program's path, which the build supplies, so the result does
    // not depend on the working directory.
    const QFileInfo program(VISTREL_BINARY);
    for (int n = 1; n <= 4; ++n) {
        const QImage picture(program.dir().filePath(QString("Image/%1.jpg").arg(n)));
        EXPECT_FALSE(picture.isNull()) << n;
        // An unreadable picture has width 0 and fails here as well.
        EXPECT_GE(picture.width(), 640) << n;
    }
}

#include "pattern_browser_dlg_test.moc"
