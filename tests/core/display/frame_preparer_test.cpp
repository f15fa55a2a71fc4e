// The next pattern drawn ahead on a thread of its own: the same pixels as a render, and never a frame
// that no longer fits the area or the user's content.
#include "catalogue/pattern_catalogue.h"
#include "catalogue/pattern_dispatch.h"
#include "display/frame_preparer.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>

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

} // namespace
