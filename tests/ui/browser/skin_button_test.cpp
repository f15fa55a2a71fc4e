/*
 * Checks a skinned push button by sending it simulated mouse input and reading back what it
 * paints. The fixture gives the button four solid faces of different colours, so one sampled pixel
 * tells which face is on screen. Input goes to the button in its own coordinates, and results are
 * read from its state getters, a spy on the clicked signal, or a grab of the widget. The window
 * has to be exposed before a test body runs.
 */
#include "browser/skin_button.h"

#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

QPixmap Face(QRgb colour, QSize size = QSize(20, 10)) {
    QPixmap pixmap(size);
    pixmap.fill(QColor::fromRgb(colour));
    return pixmap;
}

// Grabbing renders the widget afresh, so the result reflects its state at the call. The mask drops
// the alpha byte, letting an opaque pixel such as 0xFF102030 equal the constant 0x102030.
QRgb Shown(QWidget& widget, QPoint at = QPoint(2, 2)) {
    return widget.grab().toImage().pixel(at) & 0xFFFFFFu;
}

} // namespace

class SkinButton : public ::testing::Test {
protected:
    void SetUp() override {
        m_parent.resize(200, 100);
        // The parent widget owns the button and deletes it, so the fixture has no delete of its
        // own.
        m_button = new CSkinButton(&m_parent);
        m_button->setGeometry(10, 10, 20, 10);
        m_button->SetFaces(Face(kNormal), Face(kPressed), Face(kHover), Face(kDisabled));
        m_parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
    }

    static constexpr QRgb kNormal = 0x102030;
    static constexpr QRgb kPressed = 0x405060;
    static constexpr QRgb kHover = 0x708090;
    static constexpr QRgb kDisabled = 0xA0B0C0;
    QWidget m_parent;
    CSkinButton* m_button = nullptr;
};

TEST_F(SkinButton, ShowsTheFaceOfItsState) {
    EXPECT_EQ(Shown(*m_button), kNormal);
    QTest::mouseMove(m_button, QPoint(5, 5));
    EXPECT_TRUE(m_button->IsHovering());
    EXPECT_EQ(Shown(*m_button), kHover);

    QTest::mousePress(m_button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // A press ends the hover state even though the cursor has not moved.
    EXPECT_FALSE(m_button->IsHovering());
    EXPECT_TRUE(m_button->IsButtonDown());
    EXPECT_EQ(Shown(*m_button), kPressed);
    QTest::mouseRelease(m_button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(m_button->IsButtonDown());

    m_button->setEnabled(false);
    EXPECT_EQ(Shown(*m_button), kDisabled);
    // Without a disabled face the normal one serves.
    m_button->SetFaces(Face(kNormal), Face(kPressed), Face(kHover), QPixmap());
    EXPECT_EQ(Shown(*m_button), kNormal);
}

TEST_F(SkinButton, PushedOnlyWhileTheCursorIsOverIt) {
    QSignalSpy clicks(m_button, &CSkinButton::clicked);
    QTest::mousePress(m_button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Relative to the 20 x 10 button, (60, 40) lies outside, yet it is still within the parent at
    // (70, 50).
    QTest::mouseMove(m_button, QPoint(60, 40)); // off the button
    EXPECT_FALSE(m_button->isDown());
    EXPECT_NE(Shown(*m_button), kPressed);
    QTest::mouseMove(m_button, QPoint(6, 6)); // back over it
    EXPECT_TRUE(m_button->isDown());
    EXPECT_EQ(Shown(*m_button), kPressed);
    QTest::mouseMove(m_button, QPoint(60, 40));
    QTest::mouseRelease(m_button, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
    EXPECT_EQ(clicks.count(), 0); // released outside: no click

    // A full click raises the count from 0 to 1, showing that the earlier zero was not due to a
    // deaf spy.
    QTest::mouseClick(m_button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(SkinButton, DoubleClickCountsAsTwoClicks) {
    QSignalSpy clicks(m_button, &CSkinButton::clicked);
    QTest::mouseClick(m_button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseDClick(m_button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(m_button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(SkinButton, KeepsItsFirstToolTip) {
    m_button->SetToolTipText("Close");
    // The second text is ignored because one is already set.
    m_button->SetToolTipText("Something else");
    EXPECT_EQ(m_button->toolTip(), "Close");
}

TEST_F(SkinButton, WithoutFacesShowsTheButtonColour) {
    m_button->SetFaces(QPixmap(), QPixmap(), QPixmap(), QPixmap());
    EXPECT_EQ(Shown(*m_button), m_button->palette().color(QPalette::Button).rgb() & 0xFFFFFFu);
    // A missing resource leaves the face empty too.
    m_button->SetSkin(99999, 0, 0, 0);
    EXPECT_TRUE(m_button->CurrentFace().isNull());
}

TEST_F(SkinButton, AutoSizeTakesTheBitmapsSize) {
    m_button->setGeometry(40, 30, 15, 15);
    // Without a position the button stays at (40, 30) and only its 15 x 15 size changes.
    m_button->SetSkinAutoSize(130, 130, 130, 0); // the 21 x 21 close face
    EXPECT_EQ(m_button->geometry(), QRect(40, 30, 21, 21));
    // The last two arguments move the top left corner to (5, 6).
    m_button->SetSkinAutoSize(165, 165, 165, 0, 5, 6); // the 63 x 65 maker logo
    EXPECT_EQ(m_button->geometry(), QRect(5, 6, 63, 65));
    EXPECT_FALSE(m_button->CurrentFace().isNull());
}
