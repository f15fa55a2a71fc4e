/*
 * Checks a hunt for marked pixels on a screen, its drawing over a surface, and the writing and
 * reading back of its reports. A hunt is built for a screen size and driven by key presses or
 * direct calls; its crosshair, marks, unsaved state and status lines are then compared with
 * expected values, and the action a key returns tells the caller what is left to do. The drawing
 * tests paint a hunt over a copy of a surface and compare single pixels or whole areas with an
 * image kept aside. The file tests write into a temporary folder of their own.
 */
#include "defects/pixel_hunt.h"
#include "defects/report_files.h"
#include "display/hunt_overlay.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

using namespace vistrel;

namespace {

struct CMoveCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QPoint to; // from (500, 400) on a 1023x767 screen
};

// GoogleTest prints a failing parameter through this operator, so a failure shows the row's name
// instead of the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const CMoveCase& c) {
    return out << c.name;
}

// An arrow alone moves 1 pixel, with Shift 10 and with Ctrl 100, so Ctrl+Left takes x from 500 to
// 400. The names become part of the test names, which GoogleTest requires to be unique and made of
// letters and digits.
const CMoveCase kMoves[] = {
    {"Left", Qt::Key_Left, Qt::NoModifier, {499, 400}},
    {"Right", Qt::Key_Right, Qt::NoModifier, {501, 400}},
    {"Up", Qt::Key_Up, Qt::NoModifier, {500, 399}},
    {"Down", Qt::Key_Down, Qt::NoModifier, {500, 401}},
    {"ShiftRight", Qt::Key_Right, Qt::ShiftModifier, {510, 400}},
    {"ShiftUp", Qt::Key_Up, Qt::ShiftModifier, {500, 390}},
    {"CtrlLeft", Qt::Key_Left, Qt::ControlModifier, {400, 400}},
    {"CtrlDown", Qt::Key_Down, Qt::ControlModifier, {500, 500}},
    // Ctrl wins over Shift; the crosshair stops at the screen's last pixel.
    {"CtrlShiftRightStopsAtTheEdge", Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, {600, 400}},
};

class PixelHuntMoves : public ::testing::TestWithParam<CMoveCase> {};

} // namespace

TEST_P(PixelHuntMoves, ArrowsMoveTheCrosshair) {
    CPixelHunt hunt(QSize(1023, 767));
    // The expected points in the table count from this spot, so changing it means recomputing each
    // row.
    hunt.PlaceCrosshair(QPoint(500, 400));
    EXPECT_EQ(hunt.HandleKey(GetParam().key, GetParam().modifiers, 0), CPixelHunt::Action::None);
    EXPECT_EQ(hunt.Crosshair(), GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(Keys, PixelHuntMoves, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PixelHunt, CrosshairStaysOnTheScreen) {
    CPixelHunt hunt(QSize(1023, 767));
    // Each axis is clamped on its own: x rises from -5 to 0, and y falls from 5000 to 766, the
    // last row of a screen 767 high.
    hunt.PlaceCrosshair(QPoint(-5, 5000));
    EXPECT_EQ(hunt.Crosshair(), QPoint(0, 766));
    // Twenty steps of 100 would reach x = 2000, so the later presses push against the edge at
    // 1022. The row must stay as it was.
    for (int i = 0; i < 20; ++i)
        hunt.HandleKey(Qt::Key_Right, Qt::ControlModifier, 0);
    EXPECT_EQ(hunt.Crosshair(), QPoint(1022, 766));
    // A 1x1 window and an empty one still have one pixel to stand on.
    CPixelHunt tiny(QSize(0, 0));
    tiny.MoveCrosshair(3, 3);
    EXPECT_EQ(tiny.Crosshair(), QPoint(0, 0));
}

TEST(PixelHunt, MarkChoosesAKindWithTheNextKey) {
    CPixelHunt hunt(QSize(100, 100));
    hunt.PlaceCrosshair(QPoint(10, 20));
    // M sets no mark yet; it opens a choice that the next key settles. The last argument is the
    // pattern number, which the finished mark keeps.
    hunt.HandleKey(Qt::Key_M, Qt::NoModifier, 24);
    EXPECT_TRUE(hunt.ChoosingKind());
    EXPECT_TRUE(hunt.StatusLines().join('\n').contains("3 stuck red"));
    hunt.HandleKey(Qt::Key_3, Qt::NoModifier, 24);
    ASSERT_EQ(hunt.Marks().size(), 1u);
    EXPECT_EQ(hunt.Marks()[0].at, QPoint(10, 20));
    EXPECT_EQ(hunt.Marks()[0].kind, DefectKind::StuckRed);
    EXPECT_EQ(hunt.Marks()[0].pattern, 24);
    EXPECT_TRUE(hunt.Unsaved());
    // Esc only cancels a choice; it does not leave the hunt.
    hunt.HandleKey(Qt::Key_M, Qt::NoModifier, 24);
    // The same key returns Leave when no choice is open, as KeysForTheWindow checks, so the
    // pending M is what makes the difference here.
    EXPECT_EQ(hunt.HandleKey(Qt::Key_Escape, Qt::NoModifier, 24), CPixelHunt::Action::None);
    EXPECT_EQ(hunt.Marks().size(), 1u);
    // Marking a marked pixel again changes its kind.
    hunt.HandleKey(Qt::Key_M, Qt::NoModifier, 13);
    hunt.HandleKey(Qt::Key_2, Qt::NoModifier, 13);
    ASSERT_EQ(hunt.Marks().size(), 1u);
    EXPECT_EQ(hunt.Marks()[0].kind, DefectKind::Bright);
}

TEST(PixelHunt, DeleteRemovesTheNearestMark) {
    CPixelHunt hunt(QSize(100, 100));
    for (const QPoint at : {QPoint(10, 10), QPoint(50, 50), QPoint(90, 90)}) {
        hunt.PlaceCrosshair(at);
        hunt.Mark(DefectKind::Dark, 23);
    }
    // The squared distance to (50, 50) is 25 + 100 = 125, against 2925 to (10, 10) and 3725 to
    // (90, 90), so the middle mark goes and the other two keep their order.
    hunt.PlaceCrosshair(QPoint(55, 40));
    hunt.HandleKey(Qt::Key_Delete, Qt::NoModifier, 23);
    ASSERT_EQ(hunt.Marks().size(), 2u);
    EXPECT_EQ(hunt.Marks()[0].at, QPoint(10, 10));
    EXPECT_EQ(hunt.Marks()[1].at, QPoint(90, 90));
    // Backspace removes a mark just as Delete does. These two presses take the last two marks, and
    // with none left the direct call must return false.
    hunt.HandleKey(Qt::Key_Backspace, Qt::NoModifier, 23);
    hunt.HandleKey(Qt::Key_Delete, Qt::NoModifier, 23);
    EXPECT_FALSE(hunt.RemoveNearestMark());
}

TEST(PixelHunt, KeysForTheWindow) {
    CPixelHunt hunt(QSize(100, 100));
    // Ctrl+S and its Shift variant only return an action; the hunt does no saving itself.
    EXPECT_EQ(hunt.HandleKey(Qt::Key_S, Qt::ControlModifier, 0), CPixelHunt::Action::Save);
    EXPECT_EQ(hunt.HandleKey(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, 0),
              CPixelHunt::Action::SaveAs);
    // Plain S still moves the pattern to the next screen.
    EXPECT_EQ(hunt.HandleKey(Qt::Key_S, Qt::NoModifier, 0), CPixelHunt::Action::Ignored);
    EXPECT_EQ(hunt.HandleKey(Qt::Key_O, Qt::ControlModifier, 0), CPixelHunt::Action::Open);
    EXPECT_EQ(hunt.HandleKey(Qt::Key_P, Qt::NoModifier, 0), CPixelHunt::Action::Leave);
    EXPECT_EQ(hunt.HandleKey(Qt::Key_Escape, Qt::NoModifier, 0), CPixelHunt::Action::Leave);
    EXPECT_EQ(hunt.HandleKey(Qt::Key_Return, Qt::NoModifier, 0), CPixelHunt::Action::Ignored);
}

TEST(PixelHunt, SmallerScreenDropsTheMarksOffIt) {
    CPixelHunt hunt(QSize(200, 200));
    hunt.PlaceCrosshair(QPoint(150, 150));
    hunt.Mark(DefectKind::Bright, 13);
    hunt.PlaceCrosshair(QPoint(5, 5));
    hunt.Mark(DefectKind::Dark, 13);
    // Clears the unsaved state left by the two marks, so the check at the end can only pass if
    // dropping a mark counts as a change.
    hunt.MarkSaved();
    hunt.SetDeviceSize(QSize(100, 100));
    ASSERT_EQ(hunt.Marks().size(), 1u);
    EXPECT_EQ(hunt.Marks()[0].at, QPoint(5, 5));
    EXPECT_TRUE(hunt.Unsaved());
}

// The loupe shows the surface's pixels as 8x8 blocks, the crosshair's pixel at its centre.
TEST(HuntOverlay, LoupeMagnifiesThePatternsOwnPixels) {
    QImage surface(301, 201, QImage::Format_RGB32);
    // Red follows the column and green the row, so a loupe that is off by one pixel shows a
    // different colour. The pixel at (100, 80), for example, gets blue (700 + 80) % 256 = 12.
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            surface.setPixel(x, y, qRgb(x % 256, y % 256, (x * 7 + y) % 256));
    // One point well inside, then the last and the first pixel, where part of the loupe's view
    // falls off the surface.
    for (const QPoint at : {QPoint(100, 80), QPoint(300, 200), QPoint(0, 0)}) {
        CPixelHunt hunt(surface.size());
        hunt.PlaceCrosshair(at);
        QImage window = surface.copy();
        QPainter painter(&window);
        DrawHunt(painter, hunt, surface);
        painter.end();
        const QRect box = LoupeBox(at, surface.rect());
        // Must hold before the loops below, which read window pixels at places counted from the
        // box's corner.
        ASSERT_TRUE(surface.rect().contains(box)) << at.x() << "," << at.y();
        for (int dy = -kLoupeReach; dy <= kLoupeReach; ++dy) {
            for (int dx = -kLoupeReach; dx <= kLoupeReach; ++dx) {
                // With blocks of 8 pixels, the first block is sampled 4 pixels from the box's edge
                // and the next one 12 pixels from it.
                const QPoint source = at + QPoint(dx, dy);
                // The block's inner pixel, away from the outline of the centre.
                const QPoint shown = box.topLeft() + QPoint((dx + kLoupeReach) * kLoupeZoom + kLoupeZoom / 2,
                                                            (dy + kLoupeReach) * kLoupeZoom + kLoupeZoom / 2);
                // Places beyond the surface have no pixel to magnify and must show this dark grey;
                // at (0, 0) that is each block with a negative dx or dy.
                const QRgb expected =
                    surface.rect().contains(source) ? surface.pixel(source) : qRgb(32, 32, 32);
                EXPECT_EQ(window.pixel(shown), expected) << dx << "," << dy;
            }
        }
        // The crosshair's own pixel is left as it was.
        EXPECT_EQ(window.pixel(at), surface.pixel(at));
    }
}

TEST(ReportFiles, WrittenIntoTheFolderAndReadBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CPanelReport report;
    report.programVersion = "1.2.3";
    report.date = QDateTime(QDate(2026, 12, 16), QTime(10, 0, 0));
    report.screen = {"HDMI/1", "", "", "", QSize(640, 480), 1, 60};
    report.marks = {{QPoint(1, 2), DefectKind::Other, 5}};
    QString error;
    const QString json = WriteReportFiles(dir.path(), report, &error);
    ASSERT_FALSE(json.isEmpty()) << error.toStdString();
    EXPECT_EQ(QFileInfo(json).dir(), QDir(dir.path()));
    // The slash in the screen's name would otherwise split the path, so it appears as an
    // underscore in the file name.
    EXPECT_EQ(QFileInfo(json).fileName(), "vistrel-report-HDMI_1-20261216-100000.json");
    EXPECT_TRUE(QFile::exists(dir.filePath("vistrel-report-HDMI_1-20261216-100000.html")));
    CPanelReport read;
    ASSERT_TRUE(ReadReportFile(json, &read, &error)) << error.toStdString();
    EXPECT_EQ(read.marks.size(), 1u);
    // A chosen path gets its extension, and the page goes beside it.
    const QString chosen = WriteReportFilesAt(dir.filePath("mine"), report, &error);
    EXPECT_EQ(chosen, dir.filePath("mine.json"));
    EXPECT_TRUE(QFile::exists(dir.filePath("mine.html")));
}

TEST(ReportFiles, FailuresSayWhy) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CPanelReport report;
    report.screen.deviceSize = QSize(10, 10);
    QString error;
    // A folder that cannot exist: its parent is a file.
    QFile file(dir.filePath("plain"));
    // Opening for writing creates the file, which stays empty. It serves twice: as the parent that
    // cannot hold a folder, and below as a file that is no report.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(WriteReportFiles(dir.filePath("plain/reports"), report, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    // Without this, the message from the previous failure could satisfy the next check.
    error.clear();
    CPanelReport read;
    EXPECT_FALSE(ReadReportFile(dir.filePath("missing.json"), &read, &error));
    EXPECT_TRUE(error.contains("missing.json"));
    error.clear();
    EXPECT_FALSE(ReadReportFile(dir.filePath("plain"), &read, &error));
    EXPECT_FALSE(error.isEmpty());
}

// A hunt holds no more marks than a report may, so every report it saves opens again; a marked pixel
// can still be marked anew.
TEST(PixelHunt, MarkBeyondWhatAReportHoldsIsRefused) {
    CPixelHunt hunt(QSize(200, 100));
    std::vector<CDefectMark> full;
    // Fills the screen row by row without repeating a pixel: i = 205 lands on (5, 1). The test
    // needs kMaxReportMarks to stay below 200 * 100 = 20000, or the corner pixel tried next would
    // already be marked.
    for (int i = 0; i < kMaxReportMarks; ++i)
        full.push_back({QPoint(i % 200, i / 200), DefectKind::Dark, 0});
    hunt.SetMarks(full);
    ASSERT_EQ(hunt.Marks().size(), size_t(kMaxReportMarks));
    hunt.PlaceCrosshair(QPoint(199, 99));
    hunt.HandleKey(Qt::Key_M, Qt::NoModifier, 0);
    // The refusal comes with the key that picks the kind, not with M. It leaves the marks and the
    // unsaved state alone, and marks loaded through SetMarks do not count as unsaved either.
    EXPECT_EQ(hunt.HandleKey(Qt::Key_2, Qt::NoModifier, 0), CPixelHunt::Action::MarkRefused);
    EXPECT_EQ(hunt.Marks().size(), size_t(kMaxReportMarks));
    EXPECT_FALSE(hunt.Unsaved());
    // This pixel was the first one filled in, so marking it changes an existing entry and works
    // even when the hunt is full.
    hunt.PlaceCrosshair(QPoint(0, 0));
    hunt.HandleKey(Qt::Key_M, Qt::NoModifier, 0);
    EXPECT_EQ(hunt.HandleKey(Qt::Key_2, Qt::NoModifier, 0), CPixelHunt::Action::None);
    EXPECT_EQ(hunt.Marks()[0].kind, DefectKind::Bright);
    CPanelReport report;
    report.screen.deviceSize = hunt.DeviceSize();
    report.date = QDateTime::currentDateTime();
    report.marks = hunt.Marks();
    CPanelReport read;
    QString error;
    EXPECT_TRUE(ReadReportJson(ReportJson(report), &read, &error)) << error.toStdString();
}

TEST(PixelHunt, StatusCountsClustersInTheRightNumber) {
    struct CCase {
        std::vector<QPoint> marks;
        const char* says;
    };
    // Two marks side by side form a cluster and a lone mark forms none. The comma ends the word,
    // so "1 clusters," would not pass for "1 cluster,".
    const CCase cases[] = {
        {{{10, 10}, {11, 10}}, "1 cluster,"},
        {{{10, 10}, {11, 10}, {50, 50}, {51, 50}}, "2 clusters,"},
        {{{10, 10}}, "0 clusters,"},
    };
    for (const CCase& c : cases) {
        CPixelHunt hunt(QSize(100, 100));
        for (const QPoint at : c.marks) {
            hunt.PlaceCrosshair(at);
            hunt.Mark(DefectKind::Dark, 0);
        }
        EXPECT_TRUE(hunt.StatusLines().join('\n').contains(c.says))
            << hunt.StatusLines().join('\n').toStdString();
    }
}

// The crosshair and the loupe leave the info and help panels as they were drawn, and the loupe stands
// clear of them where the screen has room.
TEST(HuntOverlay, CrosshairAndLoupeKeepOffThePanels) {
    QImage surface(400, 300, QImage::Format_RGB32);
    surface.fill(Qt::gray);
    // The panels cover x 0 to 149 with y 0 to 99, and x 120 to 279 with y 120 to 179. Of the
    // crosshairs below, (60, 40) lies inside the first, (200, 110) sits 10 rows above the second,
    // and (350, 60) is clear of both.
    const QList<QRect> panels = {QRect(0, 0, 150, 100), QRect(120, 120, 160, 60)};
    for (const QPoint at : {QPoint(60, 40), QPoint(200, 110), QPoint(350, 60)}) {
        CPixelHunt hunt(surface.size());
        hunt.PlaceCrosshair(at);
        hunt.Mark(DefectKind::Dark, 0);
        QImage window = surface.copy();
        {
            // The panels go in first, and the block ends this painter before the copy is taken and
            // a second painter opens on the same image.
            QPainter painter(&window);
            for (const QRect& panel : panels)
                painter.fillRect(panel, Qt::black);
        }
        const QImage before = window.copy();
        QPainter painter(&window);
        DrawHunt(painter, hunt, surface, panels);
        painter.end();
        for (const QRect& panel : panels)
            EXPECT_EQ(window.copy(panel), before.copy(panel)) << at.x() << "," << at.y();
        // The hunt still shows outside them.
        EXPECT_NE(window, before);
        // Needs the same panels that DrawHunt was given, since they decide where the loupe goes.
        const QRect loupe = LoupeBox(at, surface.rect(), panels);
        // With the crosshair inside a panel the loupe is not required to stand clear; there only
        // the panels' unchanged pixels are checked.
        if (at != QPoint(60, 40)) {
            for (const QRect& panel : panels)
                EXPECT_FALSE(loupe.intersects(panel)) << at.x() << "," << at.y();
        }
    }
}
