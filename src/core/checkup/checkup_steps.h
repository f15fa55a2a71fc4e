#pragma once

#include <QString>
#include <QStringList>

#include <iterator>
#include <optional>
#include <vector>

namespace vistrel {

// The panel's kind as the buyer knows it from the seller's page; Unknown shows every panel's tests.
enum class PanelType { Unknown, Ips, Va, Tn, Oled, MiniLed };
enum class RoomLight { Dark, Lit };
enum class Connection { DisplayPort, Hdmi, UsbC, Other };

// The names the report writes and reads ("IPS", "do not know"...); no value for an unknown name.
QString PanelTypeName(PanelType type);
std::optional<PanelType> PanelTypeFromName(const QString& name);
QString RoomLightName(RoomLight room);
std::optional<RoomLight> RoomLightFromName(const QString& name);
QString ConnectionName(Connection connection);
std::optional<Connection> ConnectionFromName(const QString& name);

// A step's outcome as the user judges it; None until judged. The numbers are the report's.
enum class StepResult { None = 0, Pass = 1, Minor = 2, Fail = 3, Skip = 4, NotApplicable = 5 };
QString StepResultName(StepResult result); // "Pass", "Minor", "Fail", "Skip", "Not applicable", "-"

// Panel types as bits, for the patterns that only some panels need.
namespace PanelBits {
constexpr unsigned kAll = 0;
constexpr unsigned kIps = 1u << int(PanelType::Ips);
constexpr unsigned kVa = 1u << int(PanelType::Va);
constexpr unsigned kTn = 1u << int(PanelType::Tn);
constexpr unsigned kOled = 1u << int(PanelType::Oled);
constexpr unsigned kMiniLed = 1u << int(PanelType::MiniLed);
constexpr unsigned kLcd = kIps | kVa | kTn;
} // namespace PanelBits

// One pattern a step shows: its number, the choices it is shown with (as --set takes them, "gray=5";
// null for none) and the panel types it is for (kAll: every type).
struct CStepPattern {
    int pattern = -1;
    const char* settings = nullptr;
    unsigned panels = PanelBits::kAll;
};

// What a step's answers are: one of a list, a whole number in a range, or free text.
enum class AnswerKind { Choice, Number, Text };
struct CStepAnswer {
    const char* key = nullptr; // the report's name of the answer
    const char* label = nullptr;
    AnswerKind kind = AnswerKind::Text;
    const char* options = nullptr; // a Choice's options, separated by '|'
    int low = 0;                   // a Number's range
    int high = 0;
};

// What a step needs besides patterns: the signal's facts, the pixel hunt over its patterns, the
// response-time test with the rate and dropped frames measured while its patterns move, or the image
// retention's timer.
enum class StepTool { None, SignalFacts, PixelHunt, Motion, RetentionTimer };

constexpr int kStepPatterns = 8;
constexpr int kStepAnswers = 3;

// One step of the checkup: what it is called, what the user is told, what it shows and what it asks.
struct CCheckupStep {
    int number;      // 1..12, the order of the steps
    const char* key; // the report's name of the step
    const char* title;
    const char* prompt;
    StepTool tool;
    CStepPattern patterns[kStepPatterns]; // up to the first with pattern -1
    CStepAnswer answers[kStepAnswers];    // up to the first without a key
};

// clang-format off
inline constexpr CCheckupStep kCheckupSteps[] = {
    {1, "signal", "Signal",
     "Vistrel compares the mode the computer sends with what the monitor says of itself. Look at the "
     "warnings: a mode that is not the native one blurs the picture, and a refresh rate below the highest "
     "the monitor allows wastes what you paid for.",
     StepTool::SignalFacts, {{-1}}, {}},
    {2, "pixels", "Pixels",
     "Look over each full-screen colour from close up. Mark every pixel that stays dark, stays lit or "
     "shows the wrong colour with the pixel hunt (click it, then M and its kind). The report counts them "
     "and names the panel's pixel-fault class.",
     StepTool::PixelHunt,
     {{13}, {23}, {24}, {26}, {28}, {18}, {-1}}, {}},
    {3, "dark-room", "Dark room",
     "Turn the lights off and let your eyes adapt for a minute. On black and on the 5 % fields, look for "
     "light bleeding in at the edges and corners, clouds and a glow that changes as you move your head.",
     StepTool::None, {{23}, {136, "gray=5"}, {-1}}, {}},
    {4, "uniformity", "Uniformity",
     "On the 50 % gray fields and on white, look for fields brighter or darker than the others, tinted "
     "patches and dirty-screen blotches, best from a little further away.",
     StepTool::None, {{136, "gray=50"}, {13}, {-1}}, {}},
    {5, "range", "Range",
     "Count the near-black and near-white patches. Answer the lowest and the highest level you can still "
     "tell from its neighbour; on the range marker, see which bars vanish into their ground.",
     StepTool::None, {{143}, {144}, {145}, {-1}},
     {{"lowestStep", "Lowest near-black level told apart", AnswerKind::Number, nullptr, 0, 31},
      {"highestStep", "Highest near-white level told apart", AnswerKind::Number, nullptr, 224, 255}}},
    {6, "banding", "Banding",
     "Look along the gray and colour ramps for steps, bands and tinted stripes. Where the 10-bit ramp "
     "bands as the 8-bit one below it does, the chain to the panel carries 8 bits per colour.",
     StepTool::None, {{67}, {41}, {138}, {139}, {-1}}, {}},
    {7, "gamma", "Gamma",
     "Sit straight in front of the middle of the screen, at your usual distance. Find the patch whose "
     "stripes and solid half look alike and answer the gamma written below it.",
     StepTool::None, {{127}, {-1}},
     {{"gamma", "Gamma that matches", AnswerKind::Choice, "1.8|1.9|2.0|2.1|2.2|2.3|2.4|2.5|2.6", 0, 0}}},
    {8, "text-signal", "Text and signal",
     "Read the small text on both grounds. On the chroma pattern, compare the coloured rows with the "
     "white one; on the subpixel pattern, answer the block that looks the most neutral.",
     StepTool::None, {{122}, {123}, {142}, {147}, {-1}},
     {{"chroma", "Chroma", AnswerKind::Choice, "4:4:4|4:2:2|4:2:0|blurred", 0, 0},
      {"subpixelLayout", "Subpixel layout", AnswerKind::Choice, "RGB|BGR|V-RGB|V-BGR|other", 0, 0}}},
    {9, "motion", "Motion",
     "Follow the moving objects of the Motion Lanes for trails, coronas and judder; Up and Down change "
     "their speed. Frame Skip, photographed with a long exposure, shows a gap for every dropped frame.",
     StepTool::Motion, {{141}, {140}, {-1}}, {}},
    {10, "panel-type", "By panel type",
     "What to look for depends on the panel. IPS, VA and TN: look at the gamma chart from above, below "
     "and the sides. Mini-LED: look for halos around the window and the moving box. OLED: hold the "
     "checker for its time, then look for its ghost on the gray.",
     StepTool::RetentionTimer,
     {{127, nullptr, PanelBits::kLcd}, {148, nullptr, PanelBits::kMiniLed},
      {149, nullptr, PanelBits::kMiniLed}, {150, nullptr, PanelBits::kOled}, {-1}}, {}},
    {11, "flicker", "Flicker",
     "Turn the monitor's brightness down low. Look at the white field from the side of your eye; a "
     "phone camera pointed at the screen shows flicker as rolling bands.",
     StepTool::None, {{13}, {-1}},
     {{"flicker", "Flicker seen", AnswerKind::Choice, "yes|no|unsure", 0, 0}}},
    {12, "physical", "Physical",
     "Look the monitor over: scratches and dents, the stand's wobble and height, every port and button. "
     "Write down what you find.",
     StepTool::None, {{-1}}, {}},
};
// clang-format on
constexpr int kCheckupStepCount = int(std::size(kCheckupSteps));

// The step of a number (1..12); null outside the table.
const CCheckupStep* FindCheckupStep(int number);
const CCheckupStep* FindCheckupStepByKey(const QString& key);
// The patterns a step shows for a panel of `type`; an Unknown type sees them all.
std::vector<CStepPattern> StepPatterns(const CCheckupStep& step, PanelType type);
std::vector<const CStepAnswer*> StepAnswers(const CCheckupStep& step);
// The answer of `step` the report names `key`; null when the step has none such.
const CStepAnswer* FindStepAnswer(const CCheckupStep& step, const QString& key);
QStringList AnswerOptions(const CStepAnswer& answer);
// Whether `value` is an answer `answer` takes: one of its options, a whole number in its range, any text.
bool IsValidAnswer(const CStepAnswer& answer, const QString& value);

} // namespace vistrel
