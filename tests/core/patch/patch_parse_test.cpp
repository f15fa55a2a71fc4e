/*
 * Tests the two text protocols that carry a patch, XML messages and line commands, together with
 * the readers that cut incoming bytes into messages. Tables of accepted and refused input drive
 * the parser tests: each row is parsed by itself and compared with the colour, background,
 * rectangle or refusal it should give. The two stream tests work differently, since one reader
 * object keeps its buffer from one Append to the next and Next is called until it asks for more.
 * Their steps therefore depend on the order in which they are written.
 */
#include "patch/line_command.h"
#include "patch/xml_patch.h"

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

// Turns the readable title of a case into a test name. GoogleTest accepts only letters, digits and
// underscores in parameter names, so "code over 8 bits" becomes "code_over_8_bits". Titles in one
// table must still differ after this replacement, because GoogleTest rejects duplicate names when
// it registers the suite.
std::string Name(const char* text) {
    std::string name;
    // The cast to unsigned char in the loop matters for bytes above 127: where char is signed they
    // are negative, and isalnum has undefined behaviour for negative values other than EOF.
    for (const char ch : std::string(text))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

// Messages of the XML protocol as calibration software writes them, and what each one shows.
struct SXmlCase {
    // Goes through Name to become the last part of the test's name, so it must be unique within
    // its table.
    const char* name;
    const char* xml;
    // Written as red, green, blue and then the bit depth, so {1023, 512, 0, 10} is full red at ten
    // bits.
    CPatchColor color;
    CPatchColor background;
    // Says how rect is to be read: Fractions for shares of the screen from 0 to 1, Pixels for
    // geometry such as 100, 50, 640, 480.
    PatchUnits units;
    // In the order x, y, width, height, the same as x, y, cx, cy in the XML.
    QRectF rect;
};

// GoogleTest ties a parameterised fixture to one parameter type, so each table with its own struct
// has its own empty class. The class name must be the same here, in TEST_P and in the
// instantiation.
class XmlPatchGood : public ::testing::TestWithParam<SXmlCase> {};

TEST_P(XmlPatchGood, ReadsThePatch) {
    const SXmlCase& c = GetParam();
    const CPatchParse parse = ParseXmlPatch(c.xml);
    // ASSERT ends the test here on a refusal, since the patch fields below mean nothing then; the
    // refusal text is printed to show why.
    ASSERT_TRUE(parse.ok) << parse.refusal.toStdString();
    EXPECT_EQ(parse.patch.color, c.color);
    EXPECT_EQ(parse.patch.background, c.background);
    EXPECT_EQ(parse.patch.units, c.units);
    // Decimal fractions such as 0.35 have no exact binary form, so the rectangle is compared
    // within a small tolerance instead of for equality.
    EXPECT_NEAR(parse.patch.rect.x(), c.rect.x(), 1e-9);
    EXPECT_NEAR(parse.patch.rect.y(), c.rect.y(), 1e-9);
    EXPECT_NEAR(parse.patch.rect.width(), c.rect.width(), 1e-9);
    EXPECT_NEAR(parse.patch.rect.height(), c.rect.height(), 1e-9);
    // The message must be present and on a single line, even for the cases whose XML itself
    // contains line breaks.
    EXPECT_FALSE(parse.patch.message.isEmpty());
    EXPECT_FALSE(parse.patch.message.contains('\n'));
}

// Defaults covered here: without bits the depth is 8, without a background it is black at 8 bits,
// and without geometry the patch fills the screen as 0, 0, 1, 1. The default background stays at 8
// bits even when the colour has ten, as the colex case shows. A comma counts as a decimal point,
// so "0,25" gives 0.25 and ",5" gives 0.5, and a code may be written as "1e2" for 100. Of two
// rectangles, the first gives the background and the second the patch.
INSTANTIATE_TEST_SUITE_P(
    Patch, XmlPatchGood,
    ::testing::Values(
        SXmlCase{"ten bits with background and geometry",
                 R"(<?xml version="1.0" encoding="utf-8"?>
<calibration><color red="1023" green="512" blue="0" bits="10"/><background red="0" green="0" blue="0" bits="10"/>
<geometry x="0.4000" y="0.3500" cx="0.2000" cy="0.3000"/></calibration>)",
                 {1023, 512, 0, 10},
                 {0, 0, 0, 10},
                 PatchUnits::Fractions,
                 {0.4, 0.35, 0.2, 0.3}},
        SXmlCase{
            "eight bits when bits are not given",
            R"(<calibration><color red="255" green="128" blue="1"/><geometry x="0" y="0" cx="1" cy="1"/></calibration>)",
            {255, 128, 1, 8},
            {0, 0, 0, 8},
            PatchUnits::Fractions,
            {0, 0, 1, 1}},
        SXmlCase{"full field without geometry",
                 R"(<calibration><color red="7" green="8" blue="9" bits="8"/></calibration>)",
                 {7, 8, 9, 8},
                 {0, 0, 0, 8},
                 PatchUnits::Fractions,
                 {0, 0, 1, 1}},
        SXmlCase{
            "decimal commas",
            R"(<calibration><color red="10" green="20" blue="30"/><geometry x="0,25" y=",5" cx="0,5" cy="0,25"/></calibration>)",
            {10, 20, 30, 8},
            {0, 0, 0, 8},
            PatchUnits::Fractions,
            {0.25, 0.5, 0.5, 0.25}},
        SXmlCase{"codes written with decimals",
                 R"(<calibration><color red="255.000" green="0,0" blue="1e2"/></calibration>)",
                 {255, 0, 100, 8},
                 {0, 0, 0, 8},
                 PatchUnits::Fractions,
                 {0, 0, 1, 1}},
        SXmlCase{
            "geometry in pixels",
            R"(<calibration><color red="1" green="2" blue="3"/><geometry x="100" y="50" cx="640" cy="480"/></calibration>)",
            {1, 2, 3, 8},
            {0, 0, 0, 8},
            PatchUnits::Pixels,
            {100, 50, 640, 480}},
        SXmlCase{
            "one rectangle of shapes",
            R"(<calibration><shapes><rectangle><color red="255" green="0" blue="0"/><geometry x="0.1" y="0.1" cx="0.8" cy="0.8"/></rectangle></shapes></calibration>)",
            {255, 0, 0, 8},
            {0, 0, 0, 8},
            PatchUnits::Fractions,
            {0.1, 0.1, 0.8, 0.8}},
        SXmlCase{"two rectangles, the first the background",
                 R"(<calibration><shapes>
<rectangle><color red="50" green="50" blue="50"/><geometry x="0" y="0" cx="1" cy="1"/></rectangle>
<rectangle><color red="0" green="255" blue="0"/><geometry x="0.45" y="0.45" cx="0.1" cy="0.1"/></rectangle>
</shapes></calibration>)",
                 {0, 255, 0, 8},
                 {50, 50, 50, 8},
                 PatchUnits::Fractions,
                 {0.45, 0.45, 0.1, 0.1}},
        SXmlCase{
            "colex for color, at ten bits",
            R"(<calibration><shapes><rectangle><colex red="1000" green="2" blue="3" bits="10"/><geometry x="0" y="0" cx="0.5" cy="0.5"/></rectangle></shapes></calibration>)",
            {1000, 2, 3, 10},
            {0, 0, 0, 8},
            PatchUnits::Fractions,
            {0, 0, 0.5, 0.5}},
        SXmlCase{
            "unknown elements and attributes passed by",
            R"(<calibration version="2"><note>hello</note><color red="4" green="5" blue="6" alpha="1"><extra/></color><window id="3"/></calibration>)",
            {4, 5, 6, 8},
            {0, 0, 0, 8},
            PatchUnits::Fractions,
            {0, 0, 1, 1}}),
    [](const auto& info) { return Name(info.param.name); });

// Messages that are refused, each with a reason; none of them expands anything or throws.
struct SRefusedCase {
    const char* name;
    const char* xml;
    // Compared with contains, so the rest of the wording can change without touching the table.
    const char* reason; // a part of the refusal
};

class XmlPatchRefused : public ::testing::TestWithParam<SRefusedCase> {};

// EXPECT is used throughout, so the reason is still checked and printed when ok has the wrong
// value. A refusal must stay on one line, like the message of a good patch.
TEST_P(XmlPatchRefused, RefusesWithAReason) {
    const SRefusedCase& c = GetParam();
    const CPatchParse parse = ParseXmlPatch(c.xml);
    EXPECT_FALSE(parse.ok);
    EXPECT_TRUE(parse.refusal.contains(c.reason)) << parse.refusal.toStdString();
    EXPECT_FALSE(parse.refusal.contains('\n'));
}

// Many rows sit just past a limit: 256 at 8 bits and 1024 at ten, where 255 and 1023 are the
// highest codes. A code must also be whole, so 12.5 is refused although 255.000 is accepted. The
// geometry x 0.9 with cx 0.2 ends at 1.1, past the edge at 1. In the nested entities, a is 10
// characters, b is ten of a and c ten of b, so expanding c would give 1000 characters; the
// expected reason is the document type itself.
INSTANTIATE_TEST_SUITE_P(
    Patch, XmlPatchRefused,
    ::testing::Values(
        SRefusedCase{
            "document type",
            R"(<!DOCTYPE calibration [<!ENTITY big "x">]><calibration><color red="1" green="1" blue="1"/></calibration>)",
            "document type"},
        SRefusedCase{
            "billion laughs",
            R"(<?xml version="1.0"?><!DOCTYPE l [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]><calibration>&c;</calibration>)",
            "document type"},
        SRefusedCase{"undeclared entity",
                     R"(<calibration>&boom;<color red="1" green="1" blue="1"/></calibration>)", ""},
        SRefusedCase{"not XML", "red=255", "well-formed"}, SRefusedCase{"empty", "", "well-formed"},
        SRefusedCase{"truncated", R"(<calibration><color red="1" green="1" blue="1"/>)", "well-formed"},
        SRefusedCase{"other root", R"(<patch><color red="1" green="1" blue="1"/></patch>)",
                     "not <calibration>"},
        SRefusedCase{"no colour", R"(<calibration><geometry x="0" y="0" cx="1" cy="1"/></calibration>)",
                     "neither"},
        SRefusedCase{"missing code", R"(<calibration><color red="1" green="1"/></calibration>)",
                     "has no blue"},
        SRefusedCase{"malformed number", R"(<calibration><color red="1x" green="1" blue="1"/></calibration>)",
                     "not a number"},
        SRefusedCase{"NaN", R"(<calibration><color red="NaN" green="1" blue="1"/></calibration>)",
                     "not a number"},
        SRefusedCase{"infinity", R"(<calibration><color red="1" green="inf" blue="1"/></calibration>)",
                     "not a number"},
        SRefusedCase{"hex", R"(<calibration><color red="0x10" green="1" blue="1"/></calibration>)",
                     "not a number"},
        SRefusedCase{"empty number", R"(<calibration><color red="" green="1" blue="1"/></calibration>)",
                     "not a number"},
        SRefusedCase{
            "two commas",
            R"(<calibration><color red="1" green="1" blue="1"/><geometry x="0,1,2" y="0" cx="1" cy="1"/></calibration>)",
            "not a number"},
        SRefusedCase{"code over 8 bits",
                     R"(<calibration><color red="256" green="0" blue="0"/></calibration>)", "from 0 to 255"},
        SRefusedCase{"code over 10 bits",
                     R"(<calibration><color red="1024" green="0" blue="0" bits="10"/></calibration>)",
                     "from 0 to 1023"},
        SRefusedCase{"negative code", R"(<calibration><color red="-1" green="0" blue="0"/></calibration>)",
                     "from 0 to 255"},
        SRefusedCase{"fractional code",
                     R"(<calibration><color red="12.5" green="0" blue="0"/></calibration>)", "from 0 to 255"},
        SRefusedCase{"twelve bits",
                     R"(<calibration><color red="1" green="0" blue="0" bits="12"/></calibration>)",
                     "8 and 10"},
        SRefusedCase{
            "background over range",
            R"(<calibration><color red="1" green="0" blue="0"/><background red="300" green="0" blue="0"/></calibration>)",
            "from 0 to 255"},
        SRefusedCase{
            "negative place",
            R"(<calibration><color red="1" green="1" blue="1"/><geometry x="-0.1" y="0" cx="0.5" cy="0.5"/></calibration>)",
            "negative"},
        SRefusedCase{
            "negative size",
            R"(<calibration><color red="1" green="1" blue="1"/><geometry x="0.1" y="0" cx="-0.5" cy="0.5"/></calibration>)",
            "negative"},
        SRefusedCase{
            "empty size",
            R"(<calibration><color red="1" green="1" blue="1"/><geometry x="0.1" y="0" cx="0" cy="0.5"/></calibration>)",
            "empty"},
        SRefusedCase{
            "off the screen",
            R"(<calibration><color red="1" green="1" blue="1"/><geometry x="0.9" y="0" cx="0.2" cy="0.5"/></calibration>)",
            "off the screen"},
        SRefusedCase{
            "three rectangles",
            R"(<calibration><shapes><rectangle><color red="1" green="1" blue="1"/></rectangle><rectangle><color red="1" green="1" blue="1"/></rectangle><rectangle><color red="1" green="1" blue="1"/></rectangle></shapes></calibration>)",
            "3 rectangles"},
        SRefusedCase{
            "rectangle without colour",
            R"(<calibration><shapes><rectangle><geometry x="0" y="0" cx="1" cy="1"/></rectangle></shapes></calibration>)",
            "no <color>"}),
    [](const auto& info) { return Name(info.param.name); });

// Checks that messages come out whole and in order however the bytes arrive, and that the length
// limit is applied from the header alone.
TEST(XmlFrameReader, SplitsMessagesAndCloses) {
    CXmlFrameReader reader;
    QByteArray message;
    // The four zero bytes at the end are a header announcing length 0, which the reader reports as
    // Close and not as an empty message.
    const QByteArray stream = XmlFrame("<a/>") + XmlFrame("<bb/>") + QByteArray(4, '\0');
    // Byte after byte, as a slow peer sends.
    QList<QByteArray> messages;
    bool closed = false;
    for (const char byte : stream) {
        reader.Append(QByteArray(1, byte));
        // Drains the reader after each byte, as one Append may complete a message. The loop goes
        // on after Message and Close, so Next must consume what it reports; if it left those bytes
        // in the buffer, this loop would never end.
        for (;;) {
            const CXmlFrameReader::Step step = reader.Next(&message);
            if (step == CXmlFrameReader::Step::Message)
                messages << message;
            else if (step == CXmlFrameReader::Step::Close)
                closed = true;
            else
                break;
        }
    }
    // Comparing the whole list also catches messages that are split, repeated or out of order.
    EXPECT_EQ(messages, (QList<QByteArray>{"<a/>", "<bb/>"}));
    EXPECT_TRUE(closed);

    CXmlFrameReader large;
    // The header is a big-endian 32-bit length: 00 10 00 01 is 0x100001, or 1048577, one byte over
    // the limit of 1 MiB. It is refused before any of the body arrives.
    large.Append(QByteArray::fromHex("00100001"));
    EXPECT_EQ(large.Next(&message), CXmlFrameReader::Step::TooLarge);
    EXPECT_EQ(large.AnnouncedLength(), (1u << 20) + 1);
    // After the refusal the reader holds no bytes, not even the header.
    EXPECT_EQ(large.Buffered(), 0);
    CXmlFrameReader limit;
    // Exactly 1 MiB, 1048576 bytes, is still allowed, so the reader waits for the body.
    limit.Append(QByteArray::fromHex("00100000"));
    EXPECT_EQ(limit.Next(&message), CXmlFrameReader::Step::NeedMore);
}

// Commands of the line protocol, good and bad.
struct SLineCase {
    const char* name;
    const char* command;
    // A rectangle command keeps the kind Rectangle even when its fields are refused, so kind and
    // ok are checked separately.
    LineCommandKind kind;
    // When false, the fields below are fillers that the test does not compare.
    bool ok;
    CPatchColor color;
    CPatchColor background;
    QRectF rect;
    // True when the place is given as -1,-1; rect then has its corner at 0, 0 and only its size
    // counts.
    bool centred;
    // The third field of the command, refused above 100.
    int percent;
};

class LineCommandRead : public ::testing::TestWithParam<SLineCase> {};

TEST_P(LineCommandRead, ReadsTheCommand) {
    const SLineCase& c = GetParam();
    const CLineCommand command = ParseLineCommand(c.command);
    EXPECT_EQ(command.kind, c.kind);
    EXPECT_EQ(command.refusal.isEmpty(), c.ok) << command.refusal.toStdString();
    // Refused commands, and those such as QUIT that carry no patch, have nothing more to compare.
    if (!c.ok || c.kind != LineCommandKind::Rectangle)
        return;
    EXPECT_EQ(command.patch.color, c.color);
    EXPECT_EQ(command.patch.background, c.background);
    EXPECT_EQ(command.patch.units, PatchUnits::Pixels);
    // Sizes and places are whole pixels here, which a double holds exactly, so no tolerance is
    // needed as it is for XML fractions.
    EXPECT_EQ(command.patch.rect, c.rect);
    EXPECT_EQ(command.patch.centred, c.centred);
    EXPECT_EQ(command.patch.percent, c.percent);
}

constexpr LineCommandKind kRect = LineCommandKind::Rectangle;

// The fields of a rectangle are size, percent, colour, background and place, so
// "200,100;100;255,128,0;16,16,16;10,20" gives the rect {10, 20, 200, 100}: the place comes last
// in the command but first in the rect. RECTANGLE10bit sets the depth of both colours, unlike XML,
// where each has its own bits. A place of -1 means centred only when both numbers are -1; "-1,7"
// and "-2,0" are refused.
INSTANTIATE_TEST_SUITE_P(
    Patch, LineCommandRead,
    ::testing::Values(
        SLineCase{"rectangle",
                  "RGB=RECTANGLE;200,100;100;255,128,0;16,16,16;10,20",
                  kRect,
                  true,
                  {255, 128, 0, 8},
                  {16, 16, 16, 8},
                  {10, 20, 200, 100},
                  false,
                  100},
        SLineCase{"centred",
                  "RGB=RECTANGLE;640,480;10;1,2,3;0,0,0;-1,-1",
                  kRect,
                  true,
                  {1, 2, 3, 8},
                  {0, 0, 0, 8},
                  {0, 0, 640, 480},
                  true,
                  10},
        SLineCase{"ten bits",
                  "RGB=RECTANGLE10bit;8,8;100;1023,512,0;64,64,64;0,0",
                  kRect,
                  true,
                  {1023, 512, 0, 10},
                  {64, 64, 64, 10},
                  {0, 0, 8, 8},
                  false,
                  100},
        SLineCase{"spaces around numbers",
                  " RGB=RECTANGLE; 2 , 3 ;100;1, 2,3;4,5,6;7,8 ",
                  kRect,
                  true,
                  {1, 2, 3, 8},
                  {4, 5, 6, 8},
                  {7, 8, 2, 3},
                  false,
                  100},
        SLineCase{"is alive", "IS_ALIVE", LineCommandKind::IsAlive, true, {}, {}, {}, false, 0},
        SLineCase{
            "resolution", "CMD:GET_RESOLUTION", LineCommandKind::GetResolution, true, {}, {}, {}, false, 0},
        SLineCase{"quit", "QUIT", LineCommandKind::Quit, true, {}, {}, {}, false, 0},
        SLineCase{"unknown", "HELLO", LineCommandKind::Unknown, false, {}, {}, {}, false, 0},
        SLineCase{"empty", "", LineCommandKind::Unknown, false, {}, {}, {}, false, 0},
        SLineCase{"code over 8 bits",
                  "RGB=RECTANGLE;2,2;100;256,0,0;0,0,0;0,0",
                  kRect,
                  false,
                  {},
                  {},
                  {},
                  false,
                  0},
        SLineCase{"code over 10 bits",
                  "RGB=RECTANGLE10bit;2,2;100;1024,0,0;0,0,0;0,0",
                  kRect,
                  false,
                  {},
                  {},
                  {},
                  false,
                  0},
        SLineCase{"background over range",
                  "RGB=RECTANGLE;2,2;100;0,0,0;0,999,0;0,0",
                  kRect,
                  false,
                  {},
                  {},
                  {},
                  false,
                  0},
        SLineCase{"empty size", "RGB=RECTANGLE;0,2;100;1,1,1;0,0,0;0,0", kRect, false, {}, {}, {}, false, 0},
        SLineCase{
            "negative size", "RGB=RECTANGLE;-5,2;100;1,1,1;0,0,0;0,0", kRect, false, {}, {}, {}, false, 0},
        SLineCase{
            "negative place", "RGB=RECTANGLE;5,2;100;1,1,1;0,0,0;-2,0", kRect, false, {}, {}, {}, false, 0},
        SLineCase{
            "half centred", "RGB=RECTANGLE;5,2;100;1,1,1;0,0,0;-1,7", kRect, false, {}, {}, {}, false, 0},
        SLineCase{
            "malformed number", "RGB=RECTANGLE;5,2x;100;1,1,1;0,0,0;0,0", kRect, false, {}, {}, {}, false, 0},
        SLineCase{"NaN", "RGB=RECTANGLE;NaN,2;100;1,1,1;0,0,0;0,0", kRect, false, {}, {}, {}, false, 0},
        SLineCase{"fraction", "RGB=RECTANGLE;5.5,2;100;1,1,1;0,0,0;0,0", kRect, false, {}, {}, {}, false, 0},
        SLineCase{
            "huge", "RGB=RECTANGLE;99999999999,2;100;1,1,1;0,0,0;0,0", kRect, false, {}, {}, {}, false, 0},
        SLineCase{
            "share over 100", "RGB=RECTANGLE;5,2;101;1,1,1;0,0,0;0,0", kRect, false, {}, {}, {}, false, 0},
        SLineCase{"two codes", "RGB=RECTANGLE;5,2;100;1,1;0,0,0;0,0", kRect, false, {}, {}, {}, false, 0},
        SLineCase{"field missing", "RGB=RECTANGLE;5,2;100;1,1,1;0,0,0", kRect, false, {}, {}, {}, false, 0}),
    [](const auto& info) { return Name(info.param.name); });

// A command ends with the two bytes 02 0D, and the test splits both a command and its end across
// separate appends.
TEST(LineReader, SplitsCommandsAtTheirEnd) {
    CLineReader reader;
    QByteArray command;
    reader.Append("IS_AL");
    EXPECT_EQ(reader.Next(&command), CLineReader::Step::NeedMore);
    // The buffer now holds all of IS_ALIVE with its end, followed by QUIT with only the first end
    // byte. The next call therefore returns IS_ALIVE, and the one after it must wait.
    reader.Append(QByteArray("IVE\x02\x0D", 5) + "QUIT\x02");
    ASSERT_EQ(reader.Next(&command), CLineReader::Step::Command);
    EXPECT_EQ(command, "IS_ALIVE");
    EXPECT_EQ(reader.Next(&command), CLineReader::Step::NeedMore);
    // Completes the end of QUIT, which shows that the 02 byte stayed in the buffer between the two
    // calls.
    reader.Append("\x0D");
    ASSERT_EQ(reader.Next(&command), CLineReader::Step::Command);
    EXPECT_EQ(command, "QUIT");
    // One byte over the limit with no end in sight: the reader must give up instead of buffering
    // further, and IsEmpty then confirms that the bytes were dropped.
    reader.Append(QByteArray(kMaxLineCommand + 1, 'x'));
    EXPECT_EQ(reader.Next(&command), CLineReader::Step::TooLong);
    EXPECT_TRUE(reader.IsEmpty());
    // LineFrame writes the same end that the reader looks for: two letters and two end bytes make
    // four.
    EXPECT_EQ(LineFrame("OK"), QByteArray("OK\x02\x0D", 4));
}

} // namespace
