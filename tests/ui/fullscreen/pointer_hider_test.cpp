// The mouse pointer over a full-screen pattern hides once the mouse rests.
#include "fullscreen/pointer_hider.h"
#include "fullscreen_window.h"
#include "test_support.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

class PointerHiderTest : public FullScreenWindowTest {
protected:
    void SetUp() override {
        OpenFullScreen(120);
        m_hider = m_window->findChild<CPointerHider*>();
        ASSERT_NE(m_hider, nullptr);
        m_hider->SetClock([this] { return m_now; });
    }
    void MoveMouse(QPoint to) { QTest::mouseMove(m_window, to); }
    Qt::CursorShape Shape() const { return m_window->cursor().shape(); }

    CPointerHider* m_hider = nullptr;
    qint64 m_now = 0;
};

TEST_F(PointerHiderTest, ThePointerHidesAfterASecondAtRestAndShowsWhenTheMouseMoves) {
    MoveMouse(QPoint(10, 10));
    EXPECT_FALSE(m_hider->IsHidden());
    EXPECT_EQ(Shape(), Qt::ArrowCursor);
    EXPECT_GT(m_hider->RemainingMs(), 0);

    // A move half-way through the second starts the rest afresh: a check when the first second is up
    // waits for the rest of the new one.
    m_now = 500;
    MoveMouse(QPoint(20, 10));
    m_now = 1000;
    m_hider->CheckRest();
    EXPECT_FALSE(m_hider->IsHidden());
    EXPECT_EQ(m_hider->RemainingMs(), 500);
    m_now = 1499;
    m_hider->CheckRest();
    EXPECT_FALSE(m_hider->IsHidden());
    EXPECT_EQ(m_hider->RemainingMs(), 1);

    m_now = 1500;
    m_hider->CheckRest();
    EXPECT_TRUE(m_hider->IsHidden());
    EXPECT_EQ(Shape(), Qt::BlankCursor);
    EXPECT_EQ(m_hider->RemainingMs(), -1);
    // Clicks step the patterns with the pointer still out of the way.
    QTest::keyClick(m_window, Qt::Key_Return);
    EXPECT_TRUE(m_hider->IsHidden());

    m_now = 9000;
    MoveMouse(QPoint(30, 10));
    EXPECT_FALSE(m_hider->IsHidden());
    EXPECT_EQ(Shape(), Qt::ArrowCursor);
    EXPECT_EQ(m_hider->RemainingMs(), CPointerHider::kRestMs);
}

TEST_F(PointerHiderTest, ItsTimerHidesThePointerWithoutAnyMove) {
    MoveMouse(QPoint(10, 10));
    m_now = 60000;
    EXPECT_TRUE(WaitFor([&] { return m_hider->IsHidden(); }, 10000));
    EXPECT_EQ(Shape(), Qt::BlankCursor);
}

TEST_F(PointerHiderTest, AHiddenWindowWaitsForNothing) {
    MoveMouse(QPoint(10, 10));
    m_window->hide();
    EXPECT_EQ(m_hider->RemainingMs(), -1);
    m_now = 5000;
    m_hider->CheckRest();
    EXPECT_FALSE(m_hider->IsHidden());
}

} // namespace
