// The show session without any window: what it draws for a request, what it presents, and the frames a
// presenter counts moving a motion test on.
#include "catalogue/pattern_catalogue.h"
#include "catalogue/pattern_dispatch.h"
#include "catalogue/pattern_table.h"
#include "fake_presenter.h"
#include "show/show_session.h"
#include "simulated_display.h"
#include "test_support.h"

#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

constexpr int kFrameSkip = 140;
constexpr int kTenBitRamps = 138;

class ShowSessionTest : public ::testing::Test {
protected:
    CTempSettings m_settings;
    CFakePresenter m_presenter;
    CShowSession m_session{&m_settings.Store(), m_presenter};
};

// A request is drawn as --render draws it, the layers stay out of the surface and go out with the
// frame, and the frame without them is back exactly once they are turned off.
TEST_F(ShowSessionTest, ARequestIsDrawnAsARenderAndTheLayersLieOnlyOverIt) {
    m_session.SetPattern(13);
    const QImage render = RenderPatternImage(13, m_presenter.m_size, &m_settings.Store());
    EXPECT_EQ(m_session.Surface(), render);
    EXPECT_EQ(m_presenter.m_screen, render);
    ASSERT_FALSE(m_presenter.m_presents.isEmpty());
    EXPECT_EQ(m_presenter.m_presents.last(), QRegion(render.rect()));

    m_session.ToggleLayer(EShowLayer::Help);
    m_session.ToggleLayer(EShowLayer::Info);
    EXPECT_TRUE(m_session.Request().HasLayer(EShowLayer::Info));
    EXPECT_EQ(m_session.Surface(), render);
    EXPECT_NE(m_presenter.m_screen, render);
    EXPECT_TRUE(m_presenter.m_screen.rect().intersects(m_session.InfoBox()));
    m_session.ToggleLayer(EShowLayer::Help);
    m_session.ToggleLayer(EShowLayer::Info);
    EXPECT_EQ(m_presenter.m_screen, render);
}

// What the presenter says of how frames reach the screen (why it stands in for another, what the
// compositor reports) are lines of the info panel; without any it has no such lines.
TEST_F(ShowSessionTest, ThePresentersTimingLinesAreLinesOfTheInfoPanel) {
    m_presenter.m_size = QSize(1280, 720);
    m_session.SetPattern(13);
    m_session.ToggleLayer(EShowLayer::Info);
    const QRect plain = m_session.InfoBox();
    m_presenter.m_timingLines = {
        "Presenter: window system copy (X Present unavailable: no Present extension)"};
    m_session.PresentLayers();
    EXPECT_GT(m_session.InfoBox().height(), plain.height());
    EXPECT_EQ(m_session.TimingLines(), m_presenter.m_timingLines);
    m_presenter.m_timingLines.clear();
    m_session.PresentLayers();
    EXPECT_EQ(m_session.InfoBox(), plain);
}

// Drawing a frame again changes nothing of what is shown: an interlude keeps its slide however often it
// is drawn, and shows the next one only when it is asked for again.
TEST_F(ShowSessionTest, AnInterludeKeepsItsSlideUntilItIsAskedForAgain) {
    int interlude = -1;
    for (int pattern = 0; pattern < kPatternCount && interlude < 0; ++pattern) {
        if (CPatternCatalogue::IsSlideInterlude(pattern))
            interlude = pattern;
    }
    ASSERT_GE(interlude, 0);
    m_session.SetPattern(interlude);
    const int slide = m_session.Request().slide;
    const QImage first = m_session.Surface();
    for (int i = 0; i < 3; ++i) {
        m_session.Render();
        m_session.PresentLayers();
    }
    EXPECT_EQ(m_session.Request().slide, slide);
    EXPECT_EQ(m_session.Surface(), first);
    m_session.SetPattern(interlude);
    EXPECT_NE(m_session.Request().slide, slide);
}

// The surface keeps 10 bits only for a pattern with finer levels on a presenter whose surface holds them.
TEST_F(ShowSessionTest, TheSurfaceHasTenBitsOnlyWhereBothTheSurfaceAndThePatternNeedThem) {
    struct CCase {
        const char* name;
        QImage::Format presenter;
        int pattern;
        QImage::Format surface;
    };
    for (const CCase& c :
         {CCase{"8-bit screen, ramps", QImage::Format_RGB32, kTenBitRamps, QImage::Format_RGB32},
          CCase{"10-bit screen, ramps", QImage::Format_A2RGB30_Premultiplied, kTenBitRamps,
                QImage::Format_RGB30},
          CCase{"10-bit screen, colours", QImage::Format_A2RGB30_Premultiplied, 13, QImage::Format_RGB32}}) {
        m_presenter.m_format = c.presenter;
        m_session.SetPattern(c.pattern);
        EXPECT_EQ(m_session.Surface().format(), c.surface) << c.name;
    }
}

// No area, or the smallest: nothing is drawn or presented into nothing, and nothing breaks.
TEST_F(ShowSessionTest, AnEmptyOrTinyAreaIsHandled) {
    m_presenter.m_size = QSize();
    m_session.SetPattern(0);
    EXPECT_TRUE(m_session.Surface().isNull());
    EXPECT_TRUE(m_presenter.m_presents.isEmpty());
    m_presenter.m_size = QSize(1, 1);
    emit m_presenter.SurfaceChanged();
    EXPECT_EQ(m_session.Surface().size(), QSize(1, 1));
    m_session.ToggleLayer(EShowLayer::Info);
    m_session.ToggleLayer(EShowLayer::Help);
    EXPECT_EQ(m_presenter.m_presents.size(), 3);
}

// The frames the presenter counts move a motion test on: after each the surface is the render of the
// frame counted, presented before the frame's handler returns, and every frame shown is reported.
TEST_F(ShowSessionTest, ThePresentersFramesMoveAMotionTestOn) {
    QSignalSpy shown(&m_session, &CShowSession::FrameShown);
    m_session.SetPattern(kFrameSkip);
    ASSERT_EQ(m_presenter.m_frameStarts, 1);
    CMotionTestRunner& runner = m_session.MotionTests();
    ASSERT_TRUE(runner.IsFrameDriven());
    CSimulatedDisplay display(60, 0);
    for (int i = 0; i < 5; ++i) {
        runner.Driver().OnFramePresented(display.Next());
        EXPECT_EQ(m_presenter.m_paces.last(), CPresenter::EPace::Now);
    }
    EXPECT_GT(runner.Shown().motionFrame, 0);
    EXPECT_EQ(m_session.Surface(), RenderPatternImage(kFrameSkip, m_presenter.m_size, runner.Shown())
                                       .convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(shown.count(), m_presenter.m_presents.size());
    // Leaving the pattern stops its frames.
    m_session.SetPattern(13);
    EXPECT_FALSE(runner.IsFrameDriven());
}

} // namespace

namespace {

// A patch is drawn as its render draws it, at the bits the presenter's surface keeps, and is said to be
// shown only once the stamp of the frame it went out in comes, not on an earlier frame's.
TEST_F(ShowSessionTest, APatchIsShownExactlyAndToldOnlyWithItsOwnFrame) {
    m_presenter.m_format = QImage::Format_A2RGB30_Premultiplied;
    m_session.SetPattern(13);
    QSignalSpy shown(&m_session, &CShowSession::PatchShown);
    m_presenter.m_stampsHeld = true;
    m_session.Render(); // a frame before the patch, its stamp still on its way
    CPatch patch;
    patch.color = {1023, 512, 3, 10};
    patch.background = {0, 4, 1020, 10};
    patch.rect = QRectF(0.25, 0.5, 0.5, 0.25);
    patch.sequence = 7;
    m_session.ShowPatch(patch, {});
    QImage expected(m_presenter.m_size, QImage::Format_RGB30);
    ASSERT_TRUE(RenderPatch(expected, patch, {}));
    EXPECT_EQ(m_session.Surface(), expected);
    ASSERT_EQ(m_presenter.m_held.size(), 2);
    const CFrameStamp earlier = m_presenter.m_held.takeFirst();
    emit m_presenter.FrameShown(earlier);
    EXPECT_EQ(shown.count(), 0);
    m_presenter.ReleaseStamps();
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.takeFirst().at(0).toULongLong(), 7u);
    EXPECT_EQ(m_session.PatchesShown(), 1u);
    // On a screen of 8 bits the same patch is rounded to 8.
    m_presenter.m_format = QImage::Format_RGB32;
    m_session.ShowPatch(patch, {});
    EXPECT_EQ(m_session.Surface().format(), QImage::Format_RGB32);
    EXPECT_EQ(m_session.Surface().pixel(0, 0), qRgb(0, 1, 254));
    // A pattern asked for again ends the patch.
    m_session.SetPattern(13);
    EXPECT_FALSE(m_session.Request().patch);
}

} // namespace

namespace {

// Under a patch the help panel names only the generator's keys, and the info panel what the last patch
// asked for; a black field of the session's own counts as no patch.
TEST_F(ShowSessionTest, UnderAPatchThePanelsSpeakOfThePatch) {
    m_presenter.m_size = QSize(1280, 720);
    CPatch black;
    black.color = black.background;
    m_session.ShowPatch(black, {});
    m_session.ToggleLayer(EShowLayer::Help);
    const QImage withHelp = m_presenter.m_screen;
    m_session.ToggleLayer(EShowLayer::Help);
    EXPECT_EQ(m_session.PatchesShown(), 0u);
    CPatch red;
    red.color = {255, 0, 0, 8};
    red.sequence = 3;
    red.message = "RGB=RECTANGLE;10,10;100;255,0,0;0,0,0;0,0";
    m_session.ShowPatch(red, {});
    EXPECT_EQ(m_session.PatchesShown(), 1u);
    m_session.ToggleLayer(EShowLayer::Info);
    EXPECT_FALSE(m_session.InfoBox().isEmpty());
    // The help over a patch is the short list, smaller than the pattern window's over the same black.
    m_session.ToggleLayer(EShowLayer::Info);
    m_session.SetPattern(23);
    ASSERT_EQ(m_session.Surface().pixel(0, 0), qRgb(0, 0, 0));
    m_session.ToggleLayer(EShowLayer::Help);
    const QImage patternHelp = m_presenter.m_screen;
    EXPECT_LT(CountOther(withHelp, withHelp.rect(), 0xFF000000),
              CountOther(patternHelp, patternHelp.rect(), 0xFF000000) / 2);
}

} // namespace
