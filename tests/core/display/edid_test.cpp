/*
 * Follows a monitor's EDID from raw bytes to the report. The tests build a 128-byte base block
 * with MakeEdid, change chosen bytes through its callback and pass it to ParseEdid, which gives
 * either a record or a reason in the error string. The record then goes to DescribeEdid for lines
 * of text and to ApplyEdid for the report's screen. ReadConnectorEdid runs on a temporary folder
 * laid out like the kernel's, so the machine's real monitors do not affect the results.
 */
#include "defects/panel_report.h"
#include "display/edid.h"
#include "edid_block.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace vistrel;

TEST(Edid, ParsesTheBaseBlock) {
    QString error;
    const auto edid = ParseEdid(MakeEdid(), &error);
    ASSERT_TRUE(edid) << error.toStdString();
    EXPECT_EQ(edid->maker, "DEL");
    EXPECT_EQ(edid->productCode, 0x1234);
    EXPECT_EQ(edid->serialNumber, 0x12345678u);
    EXPECT_EQ(edid->serialText, "ABC123");
    EXPECT_EQ(edid->name, "VIEW 27");
    EXPECT_EQ(edid->week, 23);
    EXPECT_EQ(edid->year, 2023);
    EXPECT_EQ(edid->nativeSize, QSize(1920, 1080));
    EXPECT_NEAR(edid->nativeRefresh, 60.0, 0.001);
    EXPECT_EQ(edid->bitsPerColor, 8);
    EXPECT_EQ(edid->minVerticalHz, 48);
    EXPECT_EQ(edid->maxVerticalHz, 75);
}

TEST(Edid, TenBitsAndHighRatesOfEdid14) {
    QString error;
    const auto edid = ParseEdid(MakeEdid([](QByteArray& b) {
                                    // 0xB5 is 1011 0101 in binary: the top bit marks a digital
                                    // input and the next three, 011, stand for 10 bits.
                                    b[20] = char(0xB5); // 10 bits per colour
                                    // Byte 76 holds the flags of the range descriptor that starts
                                    // at 72, and byte 78 its maximum rate: 45 + 255 gives the 300
                                    // expected below, while the minimum keeps its 48.
                                    b[76] = char(0x02); // the maximum rate is 255 more than written
                                    b[78] = char(45);
                                }),
                                &error);
    ASSERT_TRUE(edid) << error.toStdString();
    EXPECT_EQ(edid->bitsPerColor, 10);
    EXPECT_EQ(edid->minVerticalHz, 48);
    EXPECT_EQ(edid->maxVerticalHz, 300);
}

struct CHostileEdid {
    const char* name;
    // A function, not a finished block: the block is built when the test runs, not when the suite
    // is registered.
    std::function<QByteArray()> make;
};

std::ostream& operator<<(std::ostream& out, const CHostileEdid& c) {
    return out << c.name;
}

class HostileEdid : public ::testing::TestWithParam<CHostileEdid> {};

TEST_P(HostileEdid, IsLeftOutWithAReason) {
    QString error;
    EXPECT_FALSE(ParseEdid(GetParam().make(), &error));
    EXPECT_FALSE(error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, HostileEdid,
    ::testing::Values(CHostileEdid{"Empty", [] { return QByteArray(); }},
                      CHostileEdid{"Short", [] { return MakeEdid().left(127); }},
                      CHostileEdid{"WrongHeader",
                                   [] { return MakeEdid([](QByteArray& b) { b[0] = char(0xFF); }); }},
                      CHostileEdid{"BadChecksum",
                                   [] {
                                       // The damage has to come after MakeEdid returns, as a
                                       // change made in its callback still yields a block that
                                       // parses (see the ten-bit test). One added to the last byte
                                       // breaks the rule that the 128 bytes sum to 0 modulo 256.
                                       QByteArray b = MakeEdid();
                                       b[127] = char(b[127] + 1);
                                       return b;
                                   }},
                      CHostileEdid{"AllOnes", [] { return QByteArray(128, '\xFF'); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Odd but valid blocks parse without reading past their end: text of control bytes, no detailed
// timing, a week that means a model year, extension blocks after the base.
TEST(Edid, OddButValidBlocks) {
    QString error;
    const auto odd = ParseEdid(
        MakeEdid([](QByteArray& b) {
            // A zero pixel clock in the first descriptor means that it holds no timing, hence the
            // empty native size below.
            b.replace(54, 18, QByteArray(18, '\0'));
            // The length is given because the data holds zero bytes, at which a plain C string
            // would end. Five header bytes and 13 of text make the 18 of a descriptor; the 13
            // unprintable bytes come out as question marks.
            b.replace(90, 18,
                      QByteArray("\0\0\0\xFC\0\x01\x02\x7F\xFF\xFE\xFD\xFC\xFB\xFA\xF9\xF8\xF7\xF6", 18));
            b[16] = char(255);
            // 255 extension blocks would take 255 * 128 = 32640 bytes; the 100000 appended are
            // more than that and no whole number of blocks.
            b[126] = char(255);
        }) + QByteArray(100000, '\xAA'),
        &error);
    ASSERT_TRUE(odd) << error.toStdString();
    EXPECT_TRUE(odd->nativeSize.isEmpty());
    EXPECT_EQ(odd->name, "?????????????");
    EXPECT_EQ(DescribeEdid(*odd, QSize(1920, 1080)).join('\n').contains("Model year 2023"), true);
}

TEST(Edid, DescriptionPointsOutAScaledPicture) {
    QString error;
    const auto edid = ParseEdid(MakeEdid(), &error);
    ASSERT_TRUE(edid);
    const QString same = DescribeEdid(*edid, QSize(1920, 1080)).join('\n');
    EXPECT_TRUE(same.contains("DEL product 1234 (VIEW 27), serial ABC123"));
    EXPECT_TRUE(same.contains("Native mode 1920x1080 at 60.00 Hz"));
    EXPECT_FALSE(same.contains("scales"));
    EXPECT_TRUE(same.contains("8 bits per colour"));
    EXPECT_TRUE(same.contains("Vertical range 48 to 75 Hz"));
    const QString scaled = DescribeEdid(*edid, QSize(1280, 720)).join('\n');
    EXPECT_TRUE(scaled.contains("the screen runs at 1280x720, so the monitor scales the picture"));
}

TEST(Edid, ConnectorNamesOfKernelAndPlatformMatch) {
    EXPECT_TRUE(SameConnector("HDMI-A-1", "HDMI-1"));
    EXPECT_TRUE(SameConnector("HDMI-A-1", "HDMI1"));
    EXPECT_TRUE(SameConnector("HDMI-A-1", "HDMI-A-1"));
    EXPECT_TRUE(SameConnector("DP-2", "DP-2"));
    EXPECT_TRUE(SameConnector("eDP-1", "eDP1"));
    EXPECT_FALSE(SameConnector("DP-1", "DP-2"));
    // eDP-1 ends in DP-1, so a comparison of endings would match the two by mistake.
    EXPECT_FALSE(SameConnector("DP-1", "eDP-1"));
    EXPECT_FALSE(SameConnector("DP-1", ""));
}

// A DRM folder made in the test: one good connector, one that sent nothing, one with a damaged block.
TEST(Edid, ReadsTheConnectorsFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The QFile closes as the lambda returns, so the bytes are on disk before ReadConnectorEdid
    // opens the file.
    const auto write = [&](const QString& folder, const QByteArray& data) {
        ASSERT_TRUE(QDir(root.path()).mkpath(folder));
        QFile file(root.filePath(folder + "/edid"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    };
    write("card0-HDMI-A-1", MakeEdid());
    write("card0-DP-1", QByteArray());
    QByteArray damaged = MakeEdid();
    // One flipped bit changes the byte sum by 16, so the stored checksum no longer fits.
    damaged[60] = char(damaged[60] ^ 0x10);
    write("card1-eDP-1", damaged);
    // A connector folder with no edid file in it, unlike DP-1, whose file exists but is empty.
    ASSERT_TRUE(QDir(root.path()).mkpath("card0-VGA-1"));
    QString note;
    const auto good = ReadConnectorEdid("HDMI-1", &note, root.path());
    ASSERT_TRUE(good) << note.toStdString();
    EXPECT_EQ(good->maker, "DEL");
    EXPECT_FALSE(ReadConnectorEdid("DP-1", &note, root.path()));
    EXPECT_TRUE(note.contains("sent none")) << note.toStdString();
    EXPECT_FALSE(ReadConnectorEdid("eDP-1", &note, root.path()));
    EXPECT_TRUE(note.contains("checksum")) << note.toStdString();
    EXPECT_FALSE(ReadConnectorEdid("VGA-1", &note, root.path()));
    EXPECT_TRUE(note.contains("could not be read")) << note.toStdString();
    // An output of the display server's own, such as Xvfb's "screen": the note names it and the
    // connectors there are, in the kernel's names.
    EXPECT_FALSE(ReadConnectorEdid("screen", &note, root.path()));
    // Folders count as connectors whether or not their EDID can be read. The list drops the card
    // prefix and does not follow the order of creation: HDMI-A-1 was made first, yet DP-1 leads.
    EXPECT_EQ(note, "No EDID: output \"screen\" is none of this machine's connectors (DP-1, HDMI-A-1, VGA-1, "
                    "eDP-1): a virtual output, or one the display server names in its own way");
    EXPECT_FALSE(ReadConnectorEdid("", &note, root.path()));
    EXPECT_EQ(note, "No EDID: the display server names no output, so its monitor cannot be found");
    // A machine without monitor connectors (a virtual machine, a container).
    EXPECT_FALSE(ReadConnectorEdid("screen", &note, root.filePath("missing")));
    EXPECT_EQ(note,
              "No EDID: the kernel lists no monitor connectors here, so the monitor of output \"screen\" "
              "cannot be read");
}

// A report keeps what the monitor says of itself over what the platform guessed; what it does not say
// stays as it was.
TEST(Edid, ReportScreenTakesTheMonitorsWord) {
    QString error;
    const auto edid = ParseEdid(MakeEdid(), &error);
    ASSERT_TRUE(edid);
    CReportScreen screen{"HDMI-1", "Platform", "Guess", "", QSize(1920, 1080), 1, 60};
    ApplyEdid(*edid, &screen);
    EXPECT_EQ(screen.maker, "DEL");
    EXPECT_EQ(screen.model, "VIEW 27");
    EXPECT_EQ(screen.serialNumber, "ABC123");
    EXPECT_EQ(screen.name, "HDMI-1");
    // No name and no serial text: the product code and the serial number stand in.
    const auto bare = ParseEdid(MakeEdid([](QByteArray& b) {
                                    b.replace(90, 18, QByteArray(18, '\0'));
                                    b.replace(108, 18, QByteArray(18, '\0'));
                                }),
                                &error);
    ASSERT_TRUE(bare);
    ApplyEdid(*bare, &screen);
    EXPECT_EQ(screen.model, "product 1234");
    EXPECT_EQ(screen.serialNumber, QString::number(0x12345678));
}
