#pragma once

#include "fullscreen/demonstration_dlg.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace vistrel {

// The full-screen pattern window as the tests open it, on settings of their own: made on a pattern,
// shown in a window of a given size or full screen on a screen, and painted once; deleted after the test
// unless something closed it before.
class FullScreenWindowTest : public ::testing::Test {
protected:
    void TearDown() override { delete m_window.data(); }

    // Made on `pattern`, not shown yet.
    CDemonstrationDlg* Make(int pattern, bool slideShow = false) {
        delete m_window.data();
        m_window = new CDemonstrationDlg(&m_settings.Store());
        m_window->SetSlideShow(slideShow);
        m_window->SetPattern(pattern);
        return m_window;
    }
    // Shown in a window of `size`, painted.
    CDemonstrationDlg* Open(int pattern, bool slideShow = false, QSize size = QSize(320, 200)) {
        Make(pattern, slideShow);
        m_window->resize(size);
        m_window->show();
        Paint();
        return m_window;
    }
    // Shown full screen on `screen` (null: the screen a window would open on), painted.
    CDemonstrationDlg* OpenFullScreen(int pattern, QScreen* screen = nullptr) {
        Make(pattern);
        m_window->ShowFullScreen(screen);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window));
        Paint();
        return m_window;
    }
    // The window's frame goes out, and what it queued runs.
    void Paint() {
        m_window->repaint();
        QCoreApplication::processEvents();
    }

    CTempSettings m_settings;
    QPointer<CDemonstrationDlg> m_window;
};

} // namespace vistrel
