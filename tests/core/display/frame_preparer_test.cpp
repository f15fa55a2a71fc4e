// The next pattern drawn ahead on a thread of its own: the same pixels as a render, and never a frame
// that no longer fits the window or the user's content.
#include "catalogue/pattern_catalogue.h"
#include "catalogue/pattern_dispatch.h"
#include "display/demonstration_dlg.h"
#include "display/frame_preparer.h"
#include "test_support.h"

#include <QBackingStore>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

const QSize kSize(480, 270);

QImage RenderWith(int pattern, QSize size, const CUserContent& content) {
    QImage surface(size, QImage::Format_RGB32);
    surface.fill(Qt::black);
    CQuillon quillon;
    RenderPattern(surface, pattern, quillon, content);
    return surface;
}

// A user whose first picture is a file of the test's own.
class FramePreparerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_content.legibilityText = "Legibility";
        m_content.picturePaths[0] = m_folder.filePath("picture.bmp");
        PutPicture(Qt::red, QSize(64, 48));
    }
    void PutPicture(Qt::GlobalColor color, QSize size) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(color);
        ASSERT_TRUE(picture.save(m_content.picturePaths[0], "BMP"));
    }
    QImage Prepared(int pattern) {
        QImage spare;
        EXPECT_TRUE(m_preparer.Prepare(pattern, kSize, m_content, spare));
        return m_preparer.Take(pattern, kSize, m_content);
    }

    QTemporaryDir m_folder;
    CUserContent m_content;
    CFramePreparer m_preparer;
};

// Pictures, text (the size ladder draws on two threads itself), outlines, boards and plain colours.
TEST_F(FramePreparerTest, APreparedFrameEqualsTheRenderOfTheSamePatternAndContent) {
    for (int pattern : {0, 2, 13, 31, 85, 100, 114, 123, 124}) {
        const QImage frame = Prepared(pattern);
        ASSERT_FALSE(frame.isNull()) << pattern;
        EXPECT_EQ(frame, RenderWith(pattern, kSize, m_content)) << pattern;
    }
}

TEST_F(FramePreparerTest, AFrameIsTakenOnlyForItsPatternSizeAndContent) {
    struct CCase {
        const char* name;
        int pattern;
        QSize size;
        QString legibilityText;
    };
    const CCase cases[] = {
        {"another pattern", 124, kSize, "Legibility"},
        {"another size", 123, QSize(481, 270), "Legibility"},
        {"another text", 123, kSize, "Changed"},
    };
    QImage spare;
    ASSERT_TRUE(m_preparer.Prepare(123, kSize, m_content, spare));
    for (const CCase& c : cases) {
        CUserContent content = m_content;
        content.legibilityText = c.legibilityText;
        EXPECT_TRUE(m_preparer.Take(c.pattern, c.size, content).isNull()) << c.name;
    }
    // None of them dropped the frame; taking it leaves nothing.
    EXPECT_EQ(m_preparer.Finish(), 123);
    EXPECT_FALSE(m_preparer.Take(123, kSize, m_content).isNull());
    EXPECT_EQ(m_preparer.Finish(), -1);
    EXPECT_TRUE(m_preparer.Take(123, kSize, m_content).isNull());
}

TEST_F(FramePreparerTest, APictureFileThatChangedSinceIsDrawnAfresh) {
    QImage spare;
    ASSERT_TRUE(m_preparer.Prepare(2, kSize, m_content, spare));
    m_preparer.Finish();
    PutPicture(Qt::blue, QSize(40, 30));
    EXPECT_TRUE(m_preparer.Take(2, kSize, m_content).isNull());
    EXPECT_EQ(Prepared(2), RenderWith(2, kSize, m_content));
}

// A step that shows a prepared frame must still name a picture it could not draw, and only that frame's.
TEST_F(FramePreparerTest, APictureThatCannotBeDrawnIsNamedWithTheFrameThatShowsIt) {
    QFile notAPicture(m_content.picturePaths[0]);
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly | QIODevice::Truncate));
    notAPicture.write("no picture at all");
    notAPicture.close();
    QImage spare;
    ASSERT_TRUE(m_preparer.Prepare(2, kSize, m_content, spare));
    // Dropped for another pattern before it was shown: its failure goes with it.
    ASSERT_TRUE(m_preparer.Prepare(13, kSize, m_content, spare));
    ASSERT_FALSE(m_preparer.Take(13, kSize, m_content).isNull());
    EXPECT_TRUE(m_preparer.TakePictureFailures().empty());
    ASSERT_FALSE(Prepared(2).isNull());
    const std::vector<CPictureFailure> failures = m_preparer.TakePictureFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, m_content.picturePaths[0]);
}

TEST_F(FramePreparerTest, TheSpareIsTakenOnlyWhenNoFrameOfTheSizeCanBeDrawnOver) {
    QImage spare(kSize, QImage::Format_RGB32);
    ASSERT_TRUE(m_preparer.Prepare(13, kSize, m_content, spare));
    EXPECT_TRUE(spare.isNull());
    // The same frame on its way: nothing new starts.
    spare = QImage(kSize, QImage::Format_RGB32);
    ASSERT_TRUE(m_preparer.Prepare(13, kSize, m_content, spare));
    EXPECT_FALSE(spare.isNull());
    // Another pattern over the earlier frame.
    ASSERT_TRUE(m_preparer.Prepare(14, kSize, m_content, spare));
    EXPECT_FALSE(spare.isNull());
    EXPECT_EQ(m_preparer.Take(14, kSize, m_content), RenderWith(14, kSize, m_content));
    // Another size needs the spare, which a wrong size does not fit.
    spare = QImage(QSize(2, 2), QImage::Format_RGB32);
    ASSERT_TRUE(m_preparer.Prepare(15, QSize(100, 50), m_content, spare));
    EXPECT_TRUE(spare.isNull());
    EXPECT_EQ(m_preparer.Take(15, QSize(100, 50), m_content), RenderWith(15, QSize(100, 50), m_content));
}

TEST_F(FramePreparerTest, NothingCanBePreparedOnAnEmptySize) {
    QImage spare;
    EXPECT_FALSE(m_preparer.Prepare(13, QSize(0, 5), m_content, spare));
    EXPECT_EQ(m_preparer.Finish(), -1);
}

// The display window prepares the next pattern of the group after each paint and steps onto it.
class PreparedStepTest : public ::testing::Test {
protected:
    void Open(int pattern, bool slideShow = false) {
        m_window = new CDemonstrationDlg(&m_settings.Store());
        m_window->SetSlideShow(slideShow);
        m_window->SetPattern(pattern);
        m_window->resize(kSize);
        m_window->show();
        Paint();
    }
    void Paint() {
        m_window->repaint();
        QCoreApplication::processEvents();
        // The preparation starts once the frame is out, through a call the session queued.
        QCoreApplication::sendPostedEvents(&m_window->Session(), QEvent::MetaCall);
    }
    void TearDown() override { delete m_window.data(); }

    CTempSettings m_settings;
    QPointer<CDemonstrationDlg> m_window;
};

TEST_F(PreparedStepTest, AStepShowsThePreparedNextPatternAsARenderDoes) {
    Open(122);
    EXPECT_EQ(m_window->Preparer().Finish(), 123);
    QTest::keyClick(m_window, Qt::Key_Return);
    Paint();
    EXPECT_EQ(m_window->Surface(), RenderPatternImage(123, kSize, &m_settings.Store()));
    EXPECT_EQ(m_window->Preparer().Finish(), 124);
    QTest::keyClick(m_window, Qt::Key_Return);
    Paint();
    EXPECT_EQ(m_window->Surface(), RenderPatternImage(124, kSize, &m_settings.Store()));
    // The group wraps.
    EXPECT_EQ(m_window->Preparer().Finish(), 122);
}

// The pixels the window hands to the screen.
QImage WindowImageOf(QWidget* window) {
    const QPaintDevice* device = window->backingStore()->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return QImage();
    return static_cast<const QImage*>(device)->convertToFormat(QImage::Format_RGB32);
}

// A step shows the prepared frame over whatever the pattern before left there: the window shows what a
// render shows, and keeps the frame for later frames.
TEST_F(PreparedStepTest, AStepPutsTheRenderInTheWindowsImage) {
    for (const int first : {122, 13}) {
        Open(first);
        for (int step = 0; step < 3; ++step) {
            QTest::keyClick(m_window, Qt::Key_Return);
            Paint();
            const QImage render = RenderPatternImage(m_window->Pattern(), kSize, &m_settings.Store());
            EXPECT_EQ(WindowImageOf(m_window), render) << "pattern " << m_window->Pattern();
            EXPECT_EQ(m_window->Surface(), render) << "pattern " << m_window->Pattern();
        }
        delete m_window.data();
    }
}

// Help shown over a stepped frame and taken away again: the pattern comes back from the kept frame.
TEST_F(PreparedStepTest, APanelOverAStepGoesAwayWithoutATrace) {
    Open(13);
    QTest::keyClick(m_window, Qt::Key_Return);
    Paint();
    const QImage shown = WindowImageOf(m_window);
    QTest::keyClick(m_window, Qt::Key_H);
    Paint();
    EXPECT_NE(WindowImageOf(m_window), shown);
    QTest::keyClick(m_window, Qt::Key_H);
    Paint();
    EXPECT_EQ(WindowImageOf(m_window), shown);
}

TEST_F(PreparedStepTest, NothingIsPreparedWhereNoStepLeads) {
    struct CCase {
        const char* name;
        int pattern;
        bool slideShow;
    };
    for (const CCase& c : {CCase{"an interlude", 6, false}, CCase{"a pattern in no group", 31, false},
                           CCase{"the marquee", kMarqueePattern, false}, CCase{"the slide show", 13, true}}) {
        Open(c.pattern, c.slideShow);
        EXPECT_EQ(m_window->Preparer().Finish(), -1) << c.name;
        delete m_window.data();
    }
}

} // namespace
