/*
 * Hands argument lists to ParseCommandLine and compares the CCommandLine that comes back with what
 * each list should mean. A list is accepted when the error field is empty; a refused one must give
 * a text without a newline. The modes, --compare and most refusals are checked in plain tests,
 * while the frame and rate, --set and patch options run from tables, where a row holds its
 * arguments and the expected fields. A row's name becomes the test's name, so names within one
 * table must differ. The help text is checked as well, because it has to list the same choices
 * that --set takes.
 */
#include "catalogue/pattern_table.h"
#include "cli/command_line.h"
#include "test_support.h"

#include "catalogue/pattern_table.h"

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

// The variable c is assigned anew for each form, so a default checked after an assignment belongs
// to that parse and not to an earlier one.
TEST(CommandLineTest, ParsesEveryForm) {
    CCommandLine c = ParseCommandLine({"--render", "18", "--size", "1280x1024", "--output", "out.png"});
    EXPECT_TRUE(c.error.isEmpty()) << c.error.toStdString();
    EXPECT_EQ(c.mode, CCommandLine::Mode::Render);
    EXPECT_EQ(c.pattern, 18);
    EXPECT_EQ(c.size, QSize(1280, 1024));
    EXPECT_EQ(c.output, "out.png");

    // The word `all` stands where a pattern number would and sets renderAll. No --size is given
    // here, so 1920x1080 is the default render size.
    c = ParseCommandLine({"--render", "all", "--output", "dir"});
    EXPECT_TRUE(c.renderAll);
    EXPECT_EQ(c.size, QSize(1920, 1080));

    // The screen is kept as the text that was typed, so a number such as 1 and a name such as
    // HDMI-1 go through the same field.
    c = ParseCommandLine({"--pattern", "126", "--screen", "1"});
    EXPECT_EQ(c.mode, CCommandLine::Mode::Pattern);
    EXPECT_EQ(c.pattern, 126);
    EXPECT_EQ(c.screen, "1");
    EXPECT_EQ(ParseCommandLine({"--slideshow", "--screen", "HDMI-1"}).screen, "HDMI-1");
    // c still holds the parse of --pattern 126, as the slideshow line above checked a temporary.
    // That list named a single screen, so allScreens must have stayed false.
    EXPECT_FALSE(c.allScreens);
    EXPECT_TRUE(ParseCommandLine({"--pattern", "3", "--all-screens"}).allScreens);
    EXPECT_TRUE(ParseCommandLine({"--all-screens", "--slideshow"}).allScreens);
    EXPECT_EQ(ParseCommandLine({"--list-screens"}).mode, CCommandLine::Mode::ListScreens);

    EXPECT_EQ(ParseCommandLine({"--slideshow"}).mode, CCommandLine::Mode::SlideShow);
    EXPECT_EQ(ParseCommandLine({"--response-time"}).mode, CCommandLine::Mode::ResponseTime);
    EXPECT_EQ(ParseCommandLine({"--list"}).mode, CCommandLine::Mode::List);
    EXPECT_EQ(ParseCommandLine({"--help"}).mode, CCommandLine::Mode::Help);
    EXPECT_EQ(ParseCommandLine({"--version"}).mode, CCommandLine::Mode::Version);
    // An empty list has a mode of its own, Browser, and does not fall back to Help.
    EXPECT_EQ(ParseCommandLine({}).mode, CCommandLine::Mode::Browser);
}

TEST(CommandLineTest, CompareTakesTwoCheckupsAndAnOutput) {
    const CCommandLine c = ParseCommandLine({"--compare", "a.json", "b.json", "--output", "c.html"});
    EXPECT_TRUE(c.error.isEmpty()) << c.error.toStdString();
    EXPECT_EQ(c.mode, CCommandLine::Mode::Compare);
    EXPECT_EQ(c.compared, (QStringList{"a.json", "b.json"}));
    EXPECT_EQ(c.output, "c.html");
    // The option takes the two arguments after it, in order, wherever it stands: with --output
    // first, c.html goes to the output and a.json is still the first of the pair.
    EXPECT_EQ(ParseCommandLine({"--output", "c.html", "--compare", "a.json", "b.json"}).compared,
              (QStringList{"a.json", "b.json"}));
}

TEST(CommandLineTest, BadArgumentsGiveOneClearError) {
    // Rows are built so that one thing is wrong. 99999x1 is only 99999 pixels, so its side is what
    // refuses it, and 16385 is one over the longest side. In 16384x16384 both sides are allowed
    // but the area is four times the limit, and 8193x8192 is over it by a single column of 8192
    // pixels. Using kPatternCount itself keeps that row at the first number past the table when
    // patterns are added.
    const QStringList bad[] = {
        {"--bogus"},
        {"--render", QString::number(kPatternCount), "--output", "x.png"},
        {"--render", "-1", "--output", "x.png"},
        {"--render", "seven", "--output", "x.png"},
        {"--render", "1"},
        {"--render", "1", "--size", "0x0", "--output", "x.png"},
        {"--render", "1", "--size", "99999x1", "--output", "x.png"},
        {"--render", "1", "--size", "16385x10", "--output", "x.png"},
        {"--render", "1", "--size", "100", "--output", "x.png"},
        {"--render", "1", "--size", "-5x5", "--output", "x.png"},
        // Digits only: no sign, space, other script or anything after the number.
        {"--render", " 5", "--output", "x.png"},
        {"--render", "+5", "--output", "x.png"},
        {"--render", QString::fromUtf8("\xD9\xA5"), "--output", "x.png"},
        {"--render", "1", "--size", "320x200\n", "--output", "x.png"},
        {"--render", "1", "--size", "320 x200", "--output", "x.png"},
        {"--render", "1", "--size", "0320x+200", "--output", "x.png"},
        {"--pattern", "+3"},
        // More than a render may hold in memory.
        {"--render", "1", "--size", "16384x16384", "--output", "x.png"},
        {"--render", "1", "--size", "8193x8192", "--output", "x.png"},
        {"--pattern", "300"},
        {"--pattern"},
        {"--pattern", "3", "--slideshow"},
        {"--pattern", "3", "--size", "10x10"},
        {"--list", "--screen", "0"},
        {"--slideshow", "--screen", ""},
        {"--list-screens", "--screen", "0"},
        {"--list-screens", "--list"},
        {"--response-time", "--slideshow"},
        {"--response-time", "--screen", "0"},
        {"--all-screens"},
        {"--list", "--all-screens"},
        {"--render", "1", "--output", "x.png", "--all-screens"},
        {"--pattern", "1", "--all-screens", "--screen", "0"},
        {"--pattern", "1", "--all-screens", "--all-screens"},
        {"--pattern", "3", "--pattern", "4"},
        {"stray"},
        {"--compare", "a.json", "--output", "c.html"},
        {"--compare", "a.json", "b.json"},
        {"--compare", "a.json", "b.json", "extra.json", "--output", "c.html"},
        {"--compare", "a.json", "b.json", "--output", "c.html", "--size", "10x10"},
        {"--compare", "a.json", "b.json", "--output", "c.html", "--list"},
        {"--compare", "", "b.json", "--output", "c.html"},
        {"--list", "--output", "c.html"},
        {"a.json", "b.json", "--output", "c.html"},
    };
    // All rows share one test, so the joined arguments in the message are what tells which row was
    // wrongly accepted.
    for (const QStringList& arguments : bad) {
        const QString error = ParseCommandLine(arguments).error;
        EXPECT_FALSE(error.isEmpty()) << arguments.join(' ').toStdString();
        // Some rows carry a newline inside a value, such as 320x200 followed by one, so a message
        // that quotes its input must not pass it on raw.
        EXPECT_FALSE(error.contains('\n')) << error.toStdString();
    }
    // The largest sizes a render takes.
    EXPECT_EQ(ParseCommandLine({"--render", "1", "--size", "16384x4096", "--output", "x.png"}).size,
              QSize(16384, 4096));
    // Both accepted sizes come to 67108864 pixels (16384 x 4096 and 8192 x 8192), so the area
    // limit includes its own value.
    EXPECT_EQ(ParseCommandLine({"--render", "1", "--size", "8192x8192", "--output", "x.png"}).size,
              QSize(8192, 8192));
    EXPECT_EQ(ParseCommandLine({"--render", "007", "--output", "x.png"}).pattern, 7);
    // A long run of zeros still means 7, so a limit on the number of digits may count only those
    // after the leading zeros.
    EXPECT_EQ(ParseCommandLine({"--render", "0000000000007", "--output", "x.png"}).pattern, 7);
    EXPECT_EQ(ParseCommandLine({"--render", "1", "--size", "0000000000640x00480", "--output", "x.png"}).size,
              QSize(640, 480));
}

// One row for the motion test options: what is added to a valid render, and what should come out.
struct SFrameCase {
    const char* name;
    QStringList arguments; // after --render 140 --output x.png
    // Frame and rate are compared only when ok is true; in refused rows the zeros are filler.
    int frame;
    double rate;
    // Whether the whole list is accepted, which is the same as the error being empty.
    bool ok;
};

class CommandLineFrame : public ::testing::TestWithParam<SFrameCase> {};

// A motion test's frame and rate: digits (a rate may have a fraction), within their ranges, with
// --render only.
TEST_P(CommandLineFrame, TakesAFrameAndARateWithARender) {
    const SFrameCase& c = GetParam();
    // The list before the row's arguments is valid by itself, as the row "neither" shows, so a
    // refusal can come only from what the row adds.
    const CCommandLine command =
        ParseCommandLine(QStringList{"--render", "140", "--output", "x.png"} + c.arguments);
    EXPECT_EQ(command.error.isEmpty(), c.ok) << command.error.toStdString();
    EXPECT_FALSE(command.error.contains('\n'));
    // After a refusal the values are left unchecked, so nothing here promises what frame and rate
    // hold then.
    if (c.ok) {
        EXPECT_EQ(command.frame, c.frame);
        EXPECT_DOUBLE_EQ(command.rate, c.rate);
    }
}

// A frame left out is 0 and a rate left out is 60. Both ends of the ranges are allowed: frames up
// to 999999999, rates from 20 to 1000. Zeros are dropped before the range is checked, so
// 0001000000000 is read as 1000000000, one too many, and refused, while 00000000000999999999
// passes. A rate of 59.94 is taken, but 59.9401 has a decimal too many.
const SFrameCase kFrameCases[] = {
    {"neither", {}, 0, 60, true},
    {"frame", {"--frame", "17"}, 17, 60, true},
    {"frame and rate", {"--frame", "5", "--rate", "144"}, 5, 144, true},
    {"fractional rate", {"--rate", "59.94"}, 0, 59.94, true},
    {"largest frame", {"--frame", "999999999"}, 999999999, 60, true},
    {"lowest rate", {"--rate", "20"}, 0, 20, true},
    {"highest rate", {"--rate", "1000"}, 0, 1000, true},
    // Leading zeros count for nothing, however many there are.
    {"frame with one leading zero", {"--frame", "07"}, 7, 60, true},
    {"frame of nine digits", {"--frame", "000000007"}, 7, 60, true},
    {"frame of ten digits", {"--frame", "0000000001"}, 1, 60, true},
    {"frame of twenty digits", {"--frame", "00000000000999999999"}, 999999999, 60, true},
    {"zero frame of many zeros", {"--frame", "0000000000000"}, 0, 60, true},
    {"rate with leading zeros", {"--frame", "3", "--rate", "000000000144.5"}, 3, 144.5, true},
    {"frame too large after zeros", {"--frame", "0001000000000"}, 0, 0, false},
    {"negative frame", {"--frame", "-1"}, 0, 0, false},
    {"negative frame with zeros", {"--frame", "-0000000001"}, 0, 0, false},
    {"frame too large", {"--frame", "1000000000"}, 0, 0, false},
    {"frame with a space", {"--frame", "1 "}, 0, 0, false},
    {"frame not a number", {"--frame", "two"}, 0, 0, false},
    {"rate too low", {"--rate", "19.999"}, 0, 0, false},
    {"rate too high", {"--rate", "1000.5"}, 0, 0, false},
    {"rate with four decimals", {"--rate", "59.9401"}, 0, 0, false},
    {"rate with a bare point", {"--rate", "60."}, 0, 0, false},
    {"rate with a sign", {"--rate", "+60"}, 0, 0, false},
    {"rate with a unit", {"--rate", "60Hz"}, 0, 0, false},
    {"empty rate", {"--rate", ""}, 0, 0, false},
};

// GoogleTest takes only letters, digits and underscores in a parameter's name, so row names with
// spaces go through RowName first.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineFrame, ::testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return RowName(info.param.name); });

TEST(CommandLineFrameAlone, GoesOnlyWithARender) {
    EXPECT_FALSE(ParseCommandLine({"--pattern", "140", "--frame", "3"}).error.isEmpty());
    // Without a mode option the list would mean the browser, which has no use for a rate, so it is
    // refused and not quietly ignored.
    EXPECT_FALSE(ParseCommandLine({"--rate", "60"}).error.isEmpty());
    // Rendering `all` counts as a render too, so the frame is allowed there.
    EXPECT_TRUE(ParseCommandLine({"--render", "all", "--frame", "3", "--output", "d"}).error.isEmpty());
}

// --set NAME=VALUE: repeatable, a choice of the pattern rendered (of any pattern with `all`), each
// error one line that names what is wrong.
struct SSetCase {
    const char* name;
    // The full list except for --output, which the test appends; a row therefore brings its own
    // --render.
    QStringList arguments;
    bool good;
    // The error must contain this part, not equal it. A bad row needs a non-empty part, because an
    // empty one is contained in every text.
    const char* errorPart; // for a bad case
};

class CommandLineSet : public ::testing::TestWithParam<SSetCase> {};

TEST_P(CommandLineSet, TakesOnlyThePatternsChoices) {
    const SSetCase& c = GetParam();
    // The output is added to good and bad rows alike, so that a missing --output is not the error
    // a bad row reports.
    const CCommandLine command = ParseCommandLine(c.arguments + QStringList{"--output", "out.png"});
    if (c.good) {
        EXPECT_TRUE(command.error.isEmpty()) << command.error.toStdString();
        // The expected count comes from the arguments, one choice per --set. In the row "set
        // twice", x=1 and x=2 must both be kept, giving 2, so the parser does not merge repeated
        // names.
        EXPECT_EQ(int(command.choices.size()), int(c.arguments.count("--set")));
    } else {
        // This also fails when a bad row is accepted, since an empty error contains none of the
        // expected parts.
        EXPECT_TRUE(command.error.contains(QLatin1String(c.errorPart))) << command.error.toStdString();
        EXPECT_FALSE(command.error.contains('\n'));
    }
}

// A choice either lists its values, as size of pattern 148 does, or gives a range with steps. For
// speed, 4 to 128 in steps of 4, 32 is 4 + 7 x 4 and passes, while 30 is in the range but between
// steps. With `all`, it is enough that some pattern takes the pair: gray=15 passes, gray=7 fits
// none. A newline in a value is shown as \x0a, which keeps the error on one line.
const SSetCase kSetCases[] = {
    {"window size", {"--render", "148", "--set", "size=25"}, true, ""},
    {"window size and level", {"--render", "148", "--set", "size=1", "--set", "level=25"}, true, ""},
    {"box place", {"--render", "149", "--set", "x=0", "--set", "y=100"}, true, ""},
    {"retention gray", {"--render", "150", "--set", "gray=15", "--set", "hold=1"}, true, ""},
    {"uniformity gray", {"--render", "137", "--set", "gray=100"}, true, ""},
    {"frame skip cadence", {"--render", "140", "--set", "hold=cadence", "--frame", "3"}, true, ""},
    {"lane speed", {"--render", "141", "--set", "speed=32"}, true, ""},
    {"all with a shared name", {"--render", "all", "--set", "gray=15"}, true, ""},
    {"set twice", {"--render", "149", "--set", "x=1", "--set", "x=2"}, true, ""},
    // Leading zeros count for nothing, however many, as in every other number of the command line.
    {"many leading zeros", {"--render", "149", "--set", "x=0000000050"}, true, ""},
    {"unknown name",
     {"--render", "148", "--set", "width=25"},
     false,
     "no choice 'width'; its choices are size, level"},
    {"no choices", {"--render", "31", "--set", "size=25"}, false, "pattern 31 has no choices"},
    {"value not listed",
     {"--render", "148", "--set", "size=3"},
     false,
     "--set size takes 1, 2, 5, 10, 18, 25, 50, 75 or 100, not '3'"},
    {"value out of range",
     {"--render", "149", "--set", "x=101"},
     false,
     "--set x takes 0 to 100 in steps of 1"},
    {"speed off its steps", {"--render", "141", "--set", "speed=30"}, false, "4 to 128 in steps of 4"},
    {"empty value", {"--render", "148", "--set", "size="}, false, "not ''"},
    {"no equals sign", {"--render", "148", "--set", "size"}, false, "--set takes NAME=VALUE"},
    {"no name", {"--render", "148", "--set", "=10"}, false, "--set takes NAME=VALUE"},
    {"all with an unknown name",
     {"--render", "all", "--set", "tint=3"},
     false,
     "no pattern has a choice 'tint'"},
    {"all with a value none takes", {"--render", "all", "--set", "gray=7"}, false, "no pattern takes gray=7"},
    {"newline in the value", {"--render", "148", "--set", "size=1\n0"}, false, "\\x0a"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineSet, ::testing::ValuesIn(kSetCases),
                         [](const auto& info) { return RowName(info.param.name); });

TEST(CommandLineSetAlone, GoesOnlyWithARender) {
    // The same size=25 is accepted for pattern 148 with --render in the table above, so only the
    // mode can be the reason here.
    EXPECT_TRUE(
        ParseCommandLine({"--pattern", "148", "--set", "size=25"}).error.contains("go with --render"));
    // The help lists every family's choices from the table.
    const QString help = UsageText();
    // These texts are matched with their spacing, so renaming a family or changing its values
    // means changing them too. Patterns of one family share a line, as 136-137 do.
    EXPECT_TRUE(help.contains("  148 Window")) << help.toStdString();
    EXPECT_TRUE(help.contains("size=1, 2, 5, 10, 18, 25, 50, 75 or 100 (Up, Down)"));
    EXPECT_TRUE(help.contains("  136-137 Uniformity 3x3"));
    EXPECT_TRUE(help.contains("--set NAME=VALUE"));
}

// The patch generator's options: where it connects or listens, and how it shows the patches.
struct SPatchCase {
    const char* name;
    QStringList arguments;
    // Also decides which field the test compares `where` with, and which role it expects.
    CCommandLine::Mode mode;
    QString where; // the client's host, or the server's address
    // A client address without a port gets 20002. A server has no default port and is refused
    // without one.
    quint16 port;
    // 0 means that --patch-window was not given; it cannot be typed, as an explicit 0 is among the
    // bad lists below.
    double windowPercent;
    PatchRange range;
};

class CommandLinePatch : public ::testing::TestWithParam<SPatchCase> {};

TEST_P(CommandLinePatch, ReadsThePatchOptions) {
    const SPatchCase& c = GetParam();
    const CCommandLine command = ParseCommandLine(c.arguments);
    // Stops the row here, since the fields of a refused list say nothing useful.
    ASSERT_TRUE(command.error.isEmpty()) << command.error.toStdString();
    EXPECT_EQ(command.mode, c.mode);
    EXPECT_EQ(command.patch.port, c.port);
    // Mode and role are separate fields that must agree. Whatever is not PatchClient is expected
    // to be a server, so rows may use only the two patch modes.
    EXPECT_EQ(command.patch.role,
              c.mode == CCommandLine::Mode::PatchClient ? PatchRole::Client : PatchRole::Server);
    // A client's host stays text because it may be a name such as cal.local, while a server's is
    // compared as a parsed address, which a name could not give.
    if (c.mode == CCommandLine::Mode::PatchClient)
        EXPECT_EQ(command.patch.host, c.where);
    else
        EXPECT_EQ(command.patch.address, QHostAddress(c.where));
    EXPECT_DOUBLE_EQ(command.patch.settings.windowPercent, c.windowPercent);
    EXPECT_EQ(command.patch.settings.range, c.range);
    // A row that asks for a log has to name it p.log; without the option the field is empty.
    EXPECT_EQ(command.patch.log, c.arguments.contains("--patch-log") ? "p.log" : "");
}

constexpr auto kClient = CCommandLine::Mode::PatchClient;
constexpr auto kServer = CCommandLine::Mode::PatchServer;
constexpr auto kFull = PatchRange::Full;
constexpr auto kLimited = PatchRange::Limited;

const SPatchCase kPatchCases[] = {
    {"client host alone", {"--patch-client", "127.0.0.1"}, kClient, "127.0.0.1", 20002, 0, kFull},
    {"client host and port", {"--patch-client", "cal.local:30000"}, kClient, "cal.local", 30000, 0, kFull},
    {"client IPv6 with port", {"--patch-client", "[::1]:20003"}, kClient, "::1", 20003, 0, kFull},
    {"client IPv6 alone", {"--patch-client", "::1"}, kClient, "::1", 20002, 0, kFull},
    {"client with every option",
     {"--patch-client", "localhost", "--screen", "1", "--patch-window", "18.5", "--patch-range", "limited",
      "--patch-log", "p.log"},
     kClient,
     "localhost",
     20002,
     18.5,
     kLimited},
    {"server port alone", {"--patch-server", "85"}, kServer, "127.0.0.1", 85, 0, kFull},
    {"server address and port", {"--patch-server", "0.0.0.0:20085"}, kServer, "0.0.0.0", 20085, 0, kFull},
    {"server IPv6", {"--patch-server", "[::]:85", "--patch-range", "full"}, kServer, "::", 85, 0, kFull},
    {"server whole window",
     {"--patch-server", "85", "--patch-window", "100"},
     kServer,
     "127.0.0.1",
     85,
     100,
     kFull},
    {"server log", {"--patch-server", "85", "--patch-log", "p.log"}, kServer, "127.0.0.1", 85, 0, kFull},
};

INSTANTIATE_TEST_SUITE_P(Cases, CommandLinePatch, ::testing::ValuesIn(kPatchCases),
                         [](const auto& info) { return RowName(info.param.name); });

// Each says in one line what is wrong.
TEST(CommandLinePatchBad, GivesOneClearError) {
    // --patch-server 85 is valid by itself, so the rows that begin with it are refused for what
    // follows. "::1:85" is a complete IPv6 address as it stands, which is why a port after one
    // needs brackets. 65536 is one more than a 16-bit port can hold.
    const QStringList bad[] = {
        {"--patch-client", ""},                                     // client empty
        {"--patch-client", "host:0"},                               // client port zero
        {"--patch-client", "host:65536"},                           // client port too large
        {"--patch-client", "host:http"},                            // client port not a number
        {"--patch-client", "bad name"},                             // client bad name
        {"--patch-client", "[::1:20002"},                           // client bracket unclosed
        {"--patch-client", "[localhost]:1"},                        // client bracket not IPv6
        {"--patch-server", "127.0.0.1"},                            // server without port
        {"--patch-server", "localhost:85"},                         // server name for an address
        {"--patch-server", "::1:85"},                               // server IPv6 without brackets
        {"--patch-server", "+85"},                                  // server port with a sign
        {"--patch-client", "h", "--patch-server", "85"},            // both modes
        {"--patch-server", "85", "--pattern", "3"},                 // with a pattern
        {"--patch-server", "85", "--all-screens"},                  // every screen
        {"--patch-server", "85", "--patch-window", "0"},            // window zero
        {"--patch-server", "85", "--patch-window", "100.01"},       // window over 100
        {"--patch-server", "85", "--patch-window", "10.125"},       // window three decimals
        {"--patch-server", "85", "--patch-window", "-10"},          // window with a sign
        {"--patch-server", "85", "--patch-range", "video"},         // range unknown
        {"--patch-server", "85", "--patch-log", ""},                // log empty
        {"--patch-window", "10"},                                   // window alone
        {"--pattern", "1", "--patch-range", "limited"},             // range with a pattern
        {"--render", "1", "--output", "x.png", "--patch-log", "l"}, // log with a render
    };
    for (const QStringList& arguments : bad) {
        const QString error = ParseCommandLine(arguments).error;
        EXPECT_FALSE(error.isEmpty()) << arguments.join(' ').toStdString();
        // The error must stay one line here as well, whatever text the refused value held.
        EXPECT_FALSE(error.contains('\n')) << error.toStdString();
    }
}

} // namespace
