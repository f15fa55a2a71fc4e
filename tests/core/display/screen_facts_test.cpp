// The screen's facts gathered once: the monitor's own word over the platform's, and the report's screen
// made from them.
#include "display/screen_facts.h"
#include "edid_block.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

// Facts without an EDID. The maker has blanks around it to show that Maker() trims them, and the
// size and rate differ from the 1920x1080 at 60 Hz of MakeEdid's block, so a mix-up of the two
// sources would show.
CScreenFacts PlatformOnly() {
    CScreenFacts facts;
    facts.name = "HDMI-1";
    facts.platformMaker = " Platform ";
    facts.platformModel = "Guess";
    facts.platformSerial = "P-1";
    facts.deviceSize = QSize(2560, 1440);
    facts.scaleFactor = 1.25;
    facts.refreshRate = 59.95;
    facts.depth = 24;
    return facts;
}

} // namespace

TEST(ScreenFacts, TheMonitorsWordWinsOverThePlatforms) {
    CScreenFacts facts = PlatformOnly();
    EXPECT_EQ(facts.Maker(), "Platform");
    EXPECT_EQ(facts.Model(), "Guess");
    EXPECT_EQ(facts.SerialNumber(), "P-1");
    QString error;
    facts.edid = ParseEdid(MakeEdid(), &error);
    ASSERT_TRUE(facts.edid) << error.toStdString();
    EXPECT_EQ(facts.Maker(), "DEL");
    EXPECT_EQ(facts.Model(), "VIEW 27");
    EXPECT_EQ(facts.SerialNumber(), "ABC123");
    // Without the serial text the EDID's number stands in.
    facts.edid->serialText.clear();
    // The accessors pick their source at the call, so a change to the EDID record shows at once.
    EXPECT_EQ(facts.SerialNumber(), QString::number(0x12345678));
    const CReportScreen screen = ReportScreenOf(facts);
    EXPECT_EQ(screen.maker, "DEL");
    EXPECT_EQ(screen.model, "VIEW 27");
    EXPECT_EQ(screen.name, "HDMI-1");
    // Size, scale and rate in the report come from the platform, although the EDID names a native
    // mode of 1920x1080 at 60 Hz.
    EXPECT_EQ(screen.deviceSize, QSize(2560, 1440));
    EXPECT_DOUBLE_EQ(screen.scaleFactor, 1.25);
    EXPECT_DOUBLE_EQ(screen.refreshRate, 59.95);
}

TEST(ScreenFacts, BitsPerColourOfTheDepth) {
    // The depth counts the bits of a whole pixel. 16 gives 5, a third of it rounded down; 32 gives
    // 8 and not 10, since 8 of its bits carry no colour; a depth of 0 gives 0.
    const struct {
        int depth;
        int bits;
    } cases[] = {{0, 0}, {16, 5}, {24, 8}, {30, 10}, {32, 8}, {36, 12}, {48, 16}};
    for (const auto& c : cases) {
        CScreenFacts facts;
        facts.depth = c.depth;
        EXPECT_EQ(facts.BitsPerColor(), c.bits) << c.depth;
    }
}

// The EDID's physical size: the preferred mode's millimetres, else the basic block's centimetres.
TEST(ScreenFacts, PhysicalSizeOfTheEdid) {
    QString error;
    const auto centimetres = ParseEdid(MakeEdid([](QByteArray& b) {
                                           b[21] = char(60);
                                           b[22] = char(34);
                                       }),
                                       &error);
    ASSERT_TRUE(centimetres) << error.toStdString();
    // 60 cm and 34 cm become 600 and 340 mm; the timing in MakeEdid's block states no size of its
    // own, so the centimetres count.
    EXPECT_EQ(centimetres->physicalSizeMm, QSize(600, 340));
    const auto millimetres = ParseEdid(MakeEdid([](QByteArray& b) {
                                           b[21] = char(60);
                                           b[22] = char(34);
                                           b[54 + 12] = char(0x2C); // 0x22C = 556 mm
                                           b[54 + 13] = char(0x39); // 0x139 = 313 mm
                                           // The high four bits of both lengths share this byte: 2
                                           // goes before 0x2C for the width, 1 before 0x39 for the
                                           // height. The centimetres are set too, so the result
                                           // shows that the millimetres win.
                                           b[54 + 14] = char(0x21);
                                       }),
                                       &error);
    ASSERT_TRUE(millimetres) << error.toStdString();
    EXPECT_EQ(millimetres->physicalSizeMm, QSize(556, 313));
    EXPECT_TRUE(ParseEdid(MakeEdid(), &error)->physicalSizeMm.isEmpty());
}

// Gathered from a real QScreen: the platform's facts, and the note of why there is no EDID.
TEST(ScreenFacts, GatheredFromAScreen) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    // An empty folder in place of the kernel's keeps the machine's real monitor out of the test.
    QTemporaryDir drm;
    ASSERT_TRUE(drm.isValid());
    const CScreenFacts facts = GatherScreenFacts(screen, drm.path());
    EXPECT_EQ(facts.name, screen->name());
    EXPECT_FALSE(facts.deviceSize.isEmpty());
    EXPECT_DOUBLE_EQ(facts.scaleFactor, screen->devicePixelRatio());
    EXPECT_EQ(facts.depth, screen->depth());
#ifdef Q_OS_LINUX
    EXPECT_FALSE(facts.edid);
    EXPECT_TRUE(facts.edidNote.startsWith("No EDID")) << facts.edidNote.toStdString();
    // With the connector there, its EDID is read.
    const QString folder = "card0-" + (screen->name().isEmpty() ? QString("DP-1") : screen->name());
    if (!screen->name().isEmpty()) {
        ASSERT_TRUE(QDir(drm.path()).mkpath(folder));
        QFile file(drm.filePath(folder + "/edid"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(MakeEdid());
        // Closed by hand, as the file object outlives the next call and its buffered bytes must be
        // on disk when GatherScreenFacts reads them.
        file.close();
        const CScreenFacts read = GatherScreenFacts(screen, drm.path());
        ASSERT_TRUE(read.edid) << read.edidNote.toStdString();
        EXPECT_EQ(read.Model(), "VIEW 27");
    }
#endif
    // A null screen is accepted and leaves the size at the invalid -1 by -1 of QSize().
    EXPECT_EQ(GatherScreenFacts(nullptr).deviceSize, QSize());
}
