/*
 * Turns the program's arguments into one CCommandLine and carries out the two modes that write
 * files, rendering patterns to PNG and comparing saved checkups. ParseArguments decodes the raw
 * arguments and passes them to ParseCommandLine, which has Parse check them and puts any error on
 * one line. Small parsers for numbers, sizes, hosts and ports return false on bad text, and Parse
 * words the message. A command whose error is not empty is only partly filled, so the error must
 * be looked at before anything else. The run functions check their output path before they write
 * and return the exit status.
 */
#include "cli/command_line.h"

#include "catalogue/family_choice.h"
#include "catalogue/pattern_catalogue.h"
#include "catalogue/pattern_dispatch.h"
#include "checkup/checkup_files.h"
#include "display/display_overlay.h"
#include "display/screen_list.h"
#include "display/window_keys.h"
#include "drawing/quillon.h"
#include "drawing/text_helpers.h"
#include "patch/xml_patch.h"
#include "patterns/text_face.h"
#include "settings/file_writer.h"
#include "settings/settings_store.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace vistrel {

namespace {

constexpr int kMaxSide = 16384;
// A render holds its picture two or three times over (surface, off-screen frame, PNG); beyond this many
// pixels that would take more than 1 GB.
constexpr int kMaxRenderSquare = 8192;
// The limit is on the area, so a long side is fine when the other is short: 16384x4096 is exactly
// 67,108,864 pixels and passes.
constexpr qint64 kMaxRenderPixels = qint64(kMaxRenderSquare) * kMaxRenderSquare;

bool ParsePatternNumber(const QString& text, int& pattern) {
    return ParseWholeNumber(text, kLastPattern, &pattern);
}

constexpr int kMaxFrame = 999'999'999;
constexpr int kMinRate = 20;
constexpr int kMaxRate = 1000;

// A rate in Hz: digits, with at most three after a decimal point ("60", "59.94").
bool ParseRate(const QString& text, double& rate) {
    // Splits at the first point and reads both halves as whole numbers. Without a point the
    // decimals are an empty view, which counts as no digits at all.
    const qsizetype point = text.indexOf('.');
    int whole = 0;
    int fraction = 0;
    const QStringView digits = point < 0 ? QStringView(text) : QStringView(text).first(point);
    const QStringView decimals = point < 0 ? QStringView() : QStringView(text).sliced(point + 1);
    if (!ParseWholeNumber(digits, kMaxRate, &whole) ||
        (point >= 0 && (decimals.size() > 3 || !ParseWholeNumber(decimals, 999, &fraction))))
        return false;
    // The divisor comes from the count of digits written, not from their value, so leading zeros
    // keep their place: "59.94" is 59 + 94/100 and "59.094" is 59 + 94/1000. Without decimals it
    // is 0/1.
    rate = whole + fraction / std::pow(10.0, double(decimals.size()));
    // The whole part alone lets 1000.5 through and knows no lower bound, so the finished rate is
    // held to the range here.
    return rate >= kMinRate && rate <= kMaxRate;
}

bool ParseSize(const QString& text, QSize& size) {
    const qsizetype x = text.indexOf('x');
    int w = 0;
    int h = 0;
    // The test for a missing 'x' has to come first, because first() must not be given -1. `size`
    // is written only after both numbers hold, so on a failure it keeps its former value.
    if (x < 0 || !ParseWholeNumber(text.first(x), kMaxSide, &w) ||
        !ParseWholeNumber(text.sliced(x + 1), kMaxSide, &h) || w < 1 || h < 1)
        return false;
    size = QSize(w, h);
    return true;
}

// A port from 1 to 65535 in digits.
bool ParsePort(QStringView text, quint16* port) {
    // Read into an int and checked before it is narrowed to 16 bits; a larger number would
    // otherwise wrap round to some other port.
    int value = 0;
    if (!ParseWholeNumber(text, 65535, &value) || value < 1)
        return false;
    *port = quint16(value);
    return true;
}

} // namespace

// HOST[:PORT]: a name or an address; an IPv6 address with a port in brackets ([::1]:20002).
bool ParsePatchPeer(const QString& text, QString* host, quint16* port) {
    // The first group limits the whole name to 253 characters. Each part between dots starts and
    // ends with a letter or digit and may have hyphens inside, so "my-host.local" matches and
    // "-host" does not; one dot at the end is allowed.
    static const QRegularExpression name(
        R"(^(?=.{1,253}$)[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*\.?$)");
    *port = kXmlPatchPort;
    // Three shapes are told apart: brackets, exactly one colon (HOST:PORT), and anything else
    // taken whole with the default port set above. A bare "::1" has two colons and so goes the
    // third way, as an address without a port.
    QString where = text;
    if (text.startsWith('[')) {
        const qsizetype close = text.indexOf(']');
        if (close < 0)
            return false;
        where = text.mid(1, close - 1);
        const QString rest = text.sliced(close + 1);
        // After the bracket there may be nothing, which keeps the default port, or a colon and a
        // port. "[::1]20002" is refused for want of the colon.
        if (!rest.isEmpty() && (!rest.startsWith(':') || !ParsePort(QStringView(rest).sliced(1), port)))
            return false;
        if (QHostAddress(where).protocol() != QAbstractSocket::IPv6Protocol)
            return false;
    } else if (text.count(':') == 1) {
        where = text.section(':', 0, 0);
        if (!ParsePort(text.section(':', 1), port))
            return false;
    }
    *host = where;
    // An address is tried before the name, as an IPv6 address has colons the name's expression
    // does not allow. Host and port are already written at this point, so the caller may use them
    // only when this returns true.
    return QHostAddress(where).protocol() != QAbstractSocket::UnknownNetworkLayerProtocol ||
           name.match(where).hasMatch();
}

// [ADDRESS:]PORT: an address of this machine's (an IPv6 one in brackets) and a port.
bool ParsePatchListen(const QString& text, QHostAddress* address, quint16* port) {
    // The last colon divides address and port, since an IPv6 address has colons of its own:
    // "[::1]:20002" gives "[::1]" and "20002". With no colon the text is a port alone, and
    // `address` keeps what the caller put there.
    const qsizetype colon = text.lastIndexOf(':');
    if (colon < 0)
        return ParsePort(text, port);
    QString where = text.first(colon);
    // An IPv6 address without brackets is refused, because in "::1:20002" the last group could be
    // a part of the address or the port.
    if (where.startsWith('[') && where.endsWith(']'))
        where = where.mid(1, where.size() - 2);
    else if (where.contains(':'))
        return false;
    const QHostAddress parsed(where);
    // Names are not looked up, so "localhost:20002" is refused: the address must be written in
    // figures. ParsePort runs last, and `address` is set only once both parts are good.
    if (parsed.isNull() || !ParsePort(QStringView(text).sliced(colon + 1), port))
        return false;
    *address = parsed;
    return true;
}

namespace {

// A share of the screen's area in percent: above 0 up to 100, with at most two decimals.
bool ParsePercent(const QString& text, double* percent) {
    const qsizetype point = text.indexOf('.');
    const QStringView digits = point < 0 ? QStringView(text) : QStringView(text).first(point);
    const QStringView decimals = point < 0 ? QStringView() : QStringView(text).sliced(point + 1);
    int whole = 0;
    int fraction = 0;
    // The whole part may be 0, so that shares below one percent can be given: "0.25" is 0 +
    // 25/100. "100.5" gets past this test and is refused by the range at the end.
    if (!ParseWholeNumber(digits, 100, &whole) ||
        (point >= 0 && (decimals.size() > 2 || !ParseWholeNumber(decimals, 99, &fraction))))
        return false;
    *percent = whole + fraction / std::pow(10.0, double(decimals.size()));
    return *percent > 0 && *percent <= 100;
}

// `text` on one line: control characters (a newline in an argument, say) shown as escapes.
QString OneLine(const QString& text) {
    QString line;
    for (const QChar c : text) {
        // Control characters have codes below 256, so two hexadecimal digits hold each of them: a
        // newline becomes \x0a. Accented and other printable characters stay as they are.
        if (c.category() == QChar::Other_Control)
            line += QString("\\x%1").arg(c.unicode(), 2, 16, QChar('0'));
        else
            line += c;
    }
    return line;
}

// Writes the picture whole or not at all: a full disk leaves no partial file behind.
bool SavePng(const QImage& image, const QString& path, QString* error) {
    // The PNG is built in memory first, so a picture that cannot be encoded fails before the file
    // at `path` is touched.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        *error = "the picture could not be encoded";
        return false;
    }
    return CFileWriter::Replace(path, png, error);
}

// Why a rendered picture may not take the place of `path`; empty when it may. Only a regular file is
// ever replaced; a symbolic link is followed to one, which is replaced while the link stays.
QString OutputRefusal(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink()) {
        // QFileInfo follows a link when asked about existence or kind, so a link that does not
        // "exist" is one whose target is missing.
        if (!info.exists())
            return "it is a symbolic link that leads nowhere";
        if (!info.isFile())
            return "it is a symbolic link to something that is not a regular file";
    } else if (info.exists() && !info.isFile()) {
        // A path where nothing exists yet passes this test and ends as allowed.
        return info.isDir() ? "it is a folder" : "it is not a regular file";
    }
    return {};
}

// The names of `pattern`'s choices, for an error.
QString ChoiceNames(int pattern) {
    QStringList names;
    for (const CChoice& choice : ChoicesOf(pattern))
        names << QString::fromUtf8(choice.name);
    return names.join(", ");
}

// Why --set `name`=`value` does not fit the patterns rendered; empty when it does. With `all`, a
// setting fits when some pattern takes it.
QString ChoiceRefusal(const CCommandLine& command, const QString& name, const QString& value) {
    // A value is tested by setting it on this throwaway content, so the check and the later render
    // go through the same SetChoice and cannot disagree on what is valid. Nothing of `scratch` is
    // kept.
    CUserContent scratch;
    if (!command.renderAll) {
        const CChoice* choice = FindChoice(command.pattern, name);
        if (!choice) {
            const QString names = ChoiceNames(command.pattern);
            // An empty list of names tells a pattern without choices from one whose choices are
            // called something else, and each gets its own message.
            return names.isEmpty() ? QString("--set: pattern %1 has no choices").arg(command.pattern)
                                   : QString("--set: pattern %1 has no choice '%2'; its choices are %3")
                                         .arg(command.pattern)
                                         .arg(name, names);
        }
        if (!SetChoice(*choice, scratch, value))
            return QString("--set %1 takes %2, not '%3'").arg(name, ChoiceValuesText(*choice), value);
        return {};
    }
    // Remembers whether any pattern knew the name, so that after the loop a wrong value can be
    // told from a wrong name. The first pattern that takes the value ends the search.
    bool named = false;
    for (int p = 0; p <= kLastPattern; ++p) {
        if (const CChoice* choice = FindChoice(p, name)) {
            named = true;
            if (SetChoice(*choice, scratch, value))
                return {};
        }
    }
    return named ? QString("--set: no pattern takes %1=%2").arg(name, value)
                 : QString("--set: no pattern has a choice '%1'").arg(name);
}

} // namespace

QString UsageText() {
    // The arguments fill %1 to %8 in the order they are chained below. A number added to the text
    // needs its argument at the matching place in the chain, or the later ones move to the wrong
    // spots.
    const QString usage =
        QStringLiteral(
            "Usage: vistrel [OPTION]\n"
            "Display test patterns for judging and adjusting a computer display.\n"
            "\n"
            "  vistrel                                    start normally (the browser window)\n"
            "  vistrel --list                             print every pattern number with its category and "
            "title\n"
            "  vistrel --render N|all [--size WxH] --output PATH\n"
            "                                             render without any window to PNG: one file, or "
            "for\n"
            "                                             `all` the files PATH/NNN.png\n"
            "  vistrel --render N|all --frame F [--rate HZ] ...\n"
            "                                             a motion test as it shows display frame F at HZ "
            "(60);\n"
            "                                             a timed pattern F/HZ seconds after it came up\n"
            "  vistrel --render N|all --set NAME=VALUE ...\n"
            "                                             with a choice of the pattern set (repeatable)\n"
            "  vistrel --pattern N [--screen K]           show pattern N full screen on screen K\n"
            "  vistrel --slideshow [--screen K]           start the slide show\n"
            "  vistrel --pattern N|--slideshow --all-screens\n"
            "                                             the same on every screen at once\n"
            "  vistrel --response-time                    start the response-time test\n"
            "  vistrel --checkup [SAVED.json] [--screen K]\n"
            "                                             a guided checkup of the monitor, or go on with a\n"
            "                                             saved one; docs/CHECKUP.md tells its steps\n"
            "  vistrel --patch-client HOST[:PORT] [--screen K] [PATCH OPTIONS]\n"
            "                                             show the patches calibration software sends over "
            "the\n"
            "                                             XML protocol, connecting to it at HOST:PORT (port "
            "%8)\n"
            "  vistrel --patch-server [ADDRESS:]PORT [--screen K] [PATCH OPTIONS]\n"
            "                                             show the patches of the line protocol, listening "
            "at\n"
            "                                             ADDRESS:PORT (loopback unless an address is "
            "given)\n"
            "  vistrel --list-screens                     print every screen: index, name, maker and model,\n"
            "                                             device resolution, scale factor and refresh rate\n"
            "  vistrel --compare A.json B.json --output C.html\n"
            "                                             two saved checkups side by side as one page\n"
            "  vistrel --help | --version\n"
            "\n"
            "Pattern numbers run from 0 to %1; --size from 1x1 to %2x%2, 1920x1080 when not given, of\n"
            "at most %3 pixels (%4x%4); --frame from 0 to %5, --rate from %6 to %7 Hz.\n"
            "--render replaces only regular files, each whole or not at all; a symbolic link is followed to "
            "the\n"
            "regular file it names, which is replaced while the link stays. Any other output is refused.\n"
            "PATCH OPTIONS: --patch-window PERCENT shows every patch as a centred window of that share of "
            "the\n"
            "screen's area; --patch-range limited maps the codes into 16-235 (64-940 at 10 bits), full (the\n"
            "default) passes them as they are; --patch-log FILE appends a line for every message and what "
            "was\n"
            "shown or refused. docs/PATCHES.md tells how to set up calibration software.\n")
            .arg(kLastPattern)
            .arg(kMaxSide)
            .arg(kMaxRenderPixels)
            .arg(kMaxRenderSquare)
            .arg(kMaxFrame)
            .arg(kMinRate)
            .arg(kMaxRate)
            .arg(kXmlPatchPort);
    // The key and choice texts are joined on after the numbers are filled in, so a percent sign in
    // them cannot be taken for a place to fill.
    return usage +
           "K is a screen's index or its name as --list-screens shows it (DP-2, HDMI-1, ...).\n"
           "\n"
           "Keys of the full-screen pattern window:\n" +
           WindowKeysHelpText() + "\nChoices of the patterns, for the arrow keys and --set NAME=VALUE:\n" +
           ChoicesHelpText();
}

QString VersionText() {
    // The literals are joined at compile time, so VISTREL_VERSION has to be defined as a string
    // literal.
    return QStringLiteral("Vistrel " VISTREL_VERSION "\n");
}

CCommandLine ParseArguments(int argc, const char* const argv[]) {
    QStringList arguments;
    // The position of the first argument that does not decode, counted from 1 as in argv; 0 stands
    // for none.
    int undecodable = 0;
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        arguments << QString::fromLocal8Bit(bytes);
        // A file name made from an argument that does not read back as its own bytes would not be the
        // one typed.
        if (!undecodable && arguments.last().toLocal8Bit() != bytes)
            undecodable = i;
    }
    // The arguments are parsed even when one did not decode, but its error then takes the place of
    // any the parse found. The list lacks the program's name, so argument 3 is at index 2. OneLine
    // is needed once more because this message is made after ParseCommandLine has cleaned its own.
    CCommandLine command = ParseCommandLine(arguments);
    if (undecodable)
        command.error =
            OneLine(QString("argument %1 ('%2') is not valid text in the system's encoding; file names "
                            "must be")
                        .arg(undecodable)
                        .arg(arguments.at(undecodable - 1)));
    return command;
}

namespace {

// Checks in stages and returns at the first error: syntax, stray and repeated arguments, a single
// mode, options that do not go with that mode, and last the values. Later stages lean on the
// earlier ones, so a new option needs its place in the list of options, in the test of the modes
// it goes with, and in the reading of its value.
CCommandLine Parse(const QStringList& arguments) {
    CCommandLine command;
    QCommandLineParser parser;
    // Lets -list mean the same as --list; by default Qt would read it as the four short options l,
    // i, s and t.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption list("list");
    const QCommandLineOption listScreens("list-screens");
    const QCommandLineOption render("render", "", "N|all");
    const QCommandLineOption size("size", "", "WxH");
    const QCommandLineOption output("output", "", "PATH");
    const QCommandLineOption frame("frame", "", "F");
    const QCommandLineOption rate("rate", "", "HZ");
    const QCommandLineOption set("set", "", "NAME=VALUE");
    const QCommandLineOption pattern("pattern", "", "N");
    const QCommandLineOption slideshow("slideshow");
    const QCommandLineOption responseTime("response-time");
    const QCommandLineOption checkup("checkup");
    const QCommandLineOption screen("screen", "", "K");
    const QCommandLineOption allScreens("all-screens");
    const QCommandLineOption patchClient("patch-client", "", "HOST[:PORT]");
    const QCommandLineOption patchServer("patch-server", "", "[ADDRESS:]PORT");
    const QCommandLineOption patchWindow("patch-window", "", "PERCENT");
    const QCommandLineOption patchRange("patch-range", "", "limited|full");
    const QCommandLineOption patchLog("patch-log", "", "FILE");
    const QCommandLineOption help(QStringList{"help", "h"});
    const QCommandLineOption version("version");
    const QCommandLineOption compare("compare", "", "A.json");
    parser.addOptions({list,       listScreens, render,      size,        output,       frame,
                       rate,       set,         pattern,     slideshow,   responseTime, screen,
                       allScreens, patchClient, patchServer, patchWindow, patchRange,   patchLog,
                       help,       version,     compare,     checkup});

    // parse() hands an error back, where process() would end the program itself. It takes the
    // first entry for the program's name, so one is put in front.
    if (!parser.parse(QStringList{"vistrel"} + arguments)) {
        command.error = parser.errorText();
        return command;
    }
    // --compare takes two files: its own value and the one argument after it; --checkup a saved one.
    if (!parser.positionalArguments().isEmpty() &&
        !((parser.isSet(compare) || parser.isSet(checkup)) && parser.positionalArguments().size() == 1)) {
        command.error = QString("unexpected argument '%1'").arg(parser.positionalArguments().first());
        return command;
    }
    // optionNames() holds a name once for every time it was given, so a count above 1 is a repeat.
    // --set is left out because it may be repeated, once for each choice.
    for (const QString& name : parser.optionNames()) {
        if (name != "set" && parser.optionNames().count(name) > 1) {
            command.error = QString("option '--%1' given more than once").arg(name);
            return command;
        }
    }

    int modes = 0;
    for (const auto* o : {&list, &listScreens, &render, &pattern, &slideshow, &responseTime, &compare,
                          &patchClient, &patchServer, &checkup, &help, &version})
        modes += parser.isSet(*o) ? 1 : 0;
    if (modes > 1) {
        command.error =
            "choose one of --list, --list-screens, --render, --pattern, --slideshow, --response-time, "
            "--compare, --patch-client, --patch-server, --checkup, --help, --version";
        return command;
    }
    // At most one of these is set by now, so the order of the tests decides nothing. With none
    // set, the mode stays as CCommandLine starts it.
    if (parser.isSet(help))
        command.mode = CCommandLine::Mode::Help;
    else if (parser.isSet(version))
        command.mode = CCommandLine::Mode::Version;
    else if (parser.isSet(list))
        command.mode = CCommandLine::Mode::List;
    else if (parser.isSet(listScreens))
        command.mode = CCommandLine::Mode::ListScreens;
    else if (parser.isSet(render))
        command.mode = CCommandLine::Mode::Render;
    else if (parser.isSet(pattern))
        command.mode = CCommandLine::Mode::Pattern;
    else if (parser.isSet(slideshow))
        command.mode = CCommandLine::Mode::SlideShow;
    else if (parser.isSet(responseTime))
        command.mode = CCommandLine::Mode::ResponseTime;
    else if (parser.isSet(compare))
        command.mode = CCommandLine::Mode::Compare;
    else if (parser.isSet(patchClient))
        command.mode = CCommandLine::Mode::PatchClient;
    else if (parser.isSet(patchServer))
        command.mode = CCommandLine::Mode::PatchServer;
    else if (parser.isSet(checkup))
        command.mode = CCommandLine::Mode::Checkup;

    const bool rendering = command.mode == CCommandLine::Mode::Render;
    const bool patching =
        command.mode == CCommandLine::Mode::PatchClient || command.mode == CCommandLine::Mode::PatchServer;
    const bool windowed =
        command.mode == CCommandLine::Mode::Pattern || command.mode == CCommandLine::Mode::SlideShow;
    const bool checking = command.mode == CCommandLine::Mode::Checkup;
    const bool comparing = command.mode == CCommandLine::Mode::Compare;
    // From here to the check of --all-screens, an option that does not fit the mode is an error,
    // so that the user learns of it instead of having it quietly ignored.
    if (parser.isSet(output) && !rendering && !comparing) {
        command.error = "--output goes with --render or --compare";
        return command;
    }
    if ((parser.isSet(size) || parser.isSet(frame) || parser.isSet(rate) || parser.isSet(set)) &&
        !rendering) {
        command.error = "--size, --frame, --rate and --set go with --render";
        return command;
    }
    if (parser.isSet(screen) && !windowed && !patching && !checking) {
        command.error =
            "--screen goes with --pattern, --slideshow, --checkup, --patch-client or --patch-server";
        return command;
    }
    if ((parser.isSet(patchWindow) || parser.isSet(patchRange) || parser.isSet(patchLog)) && !patching) {
        command.error =
            "--patch-window, --patch-range and --patch-log go with --patch-client or --patch-server";
        return command;
    }
    if (parser.isSet(allScreens) && !windowed) {
        command.error = "--all-screens goes with --pattern or --slideshow";
        return command;
    }
    // Both options fit the same modes, so the tests above let the pair through and it needs a
    // refusal of its own.
    if (parser.isSet(allScreens) && parser.isSet(screen)) {
        command.error = "--all-screens shows on every screen: it takes no --screen";
        return command;
    }
    command.allScreens = parser.isSet(allScreens);

    if (rendering) {
        const QString which = parser.value(render);
        if (which == "all")
            command.renderAll = true;
        else if (!ParsePatternNumber(which, command.pattern)) {
            command.error = QString("--render takes a pattern number from 0 to %1 or 'all', not '%2'")
                                .arg(kLastPattern)
                                .arg(which);
            return command;
        }
        // The value is parsed only when the option is given; otherwise the size CCommandLine
        // starts with stays. The same holds for --frame and --rate below.
        if (parser.isSet(size) && !ParseSize(parser.value(size), command.size)) {
            command.error = QString("--size must be WxH with both from 1 to %1, not '%2'")
                                .arg(kMaxSide)
                                .arg(parser.value(size));
            return command;
        }
        // ParseSize limits each side but not the area: 16384x16384 passes there and is refused
        // here, with 268,435,456 pixels against 67,108,864.
        if (qint64(command.size.width()) * command.size.height() > kMaxRenderPixels) {
            command.error = QString("--size %1x%2 would need more than the 1 GB a render may use; at most "
                                    "%3 pixels (%4x%4) are rendered")
                                .arg(command.size.width())
                                .arg(command.size.height())
                                .arg(kMaxRenderPixels)
                                .arg(kMaxRenderSquare);
            return command;
        }
        if (parser.isSet(frame) && !ParseWholeNumber(parser.value(frame), kMaxFrame, &command.frame)) {
            command.error = QString("--frame takes a frame number from 0 to %1, not '%2'")
                                .arg(kMaxFrame)
                                .arg(parser.value(frame));
            return command;
        }
        if (parser.isSet(rate) && !ParseRate(parser.value(rate), command.rate)) {
            command.error =
                QString("--rate takes a refresh rate from %1 to %2 Hz (such as 60 or 59.94), not '%3'")
                    .arg(kMinRate)
                    .arg(kMaxRate)
                    .arg(parser.value(rate));
            return command;
        }
        // This has to follow the reading of --render's value, because ChoiceRefusal looks at
        // command.renderAll and command.pattern. The settings are kept in the order given, which
        // is the order RunRenderCommand applies them in.
        for (const QString& setting : parser.values(set)) {
            const qsizetype equals = setting.indexOf('=');
            // -1 is a setting without '=' and 0 one without a name. The first '=' divides, so in
            // "a=b=c" the value is "b=c"; an empty value is left for ChoiceRefusal to judge.
            if (equals <= 0) {
                command.error = QString("--set takes NAME=VALUE, not '%1'").arg(setting);
                return command;
            }
            const QString name = setting.first(equals);
            const QString value = setting.sliced(equals + 1);
            if (const QString why = ChoiceRefusal(command, name, value); !why.isEmpty()) {
                command.error = why;
                return command;
            }
            command.choices.emplace_back(name, value);
        }
        command.output = parser.value(output);
        // A missing --output and an empty one both read as empty text here, so one test covers the
        // two.
        if (command.output.isEmpty()) {
            command.error = "--render needs --output PATH";
            return command;
        }
    }
    if (checking && !parser.positionalArguments().isEmpty()) {
        command.checkupFile = parser.positionalArguments().first();
        // An empty argument, as an unset shell variable in quotes gives, is an error here; it
        // would otherwise look like a request for a new checkup.
        if (command.checkupFile.isEmpty()) {
            command.error = "--checkup takes a saved checkup's file, or none for a new checkup";
            return command;
        }
    }
    if (comparing) {
        // The parser takes the first file as the value of --compare and leaves the second as the
        // one free argument. The size is tested before first() is called, which must not be used
        // on an empty list.
        if (parser.positionalArguments().size() != 1 || parser.value(compare).isEmpty() ||
            parser.positionalArguments().first().isEmpty()) {
            command.error = "--compare takes two checkup files: --compare A.json B.json --output C.html";
            return command;
        }
        // The order counts: RunCompareCommand passes index 0 and 1 on as the first and second
        // checkup.
        command.compared = QStringList{parser.value(compare), parser.positionalArguments().first()};
        command.output = parser.value(output);
        if (command.output.isEmpty()) {
            command.error = "--compare needs --output PATH";
            return command;
        }
    }
    if (command.mode == CCommandLine::Mode::Pattern &&
        !ParsePatternNumber(parser.value(pattern), command.pattern)) {
        command.error = QString("--pattern takes a number from 0 to %1, not '%2'")
                            .arg(kLastPattern)
                            .arg(parser.value(pattern));
        return command;
    }
    if (patching) {
        // A reference, so the parsers below write straight into the command. After a failure it
        // may hold half-read values beside the error.
        CPatchOptions& patch = command.patch;
        patch.role = command.mode == CCommandLine::Mode::PatchClient ? PatchRole::Client : PatchRole::Server;
        if (command.mode == CCommandLine::Mode::PatchClient &&
            !ParsePatchPeer(parser.value(patchClient), &patch.host, &patch.port)) {
            command.error =
                QString("--patch-client takes HOST[:PORT], a name or an address and a port from 1 "
                        "to 65535 ([ADDRESS]:PORT for IPv6), not '%1'")
                    .arg(parser.value(patchClient));
            return command;
        }
        if (command.mode == CCommandLine::Mode::PatchServer &&
            !ParsePatchListen(parser.value(patchServer), &patch.address, &patch.port)) {
            command.error =
                QString("--patch-server takes [ADDRESS:]PORT, an address of this machine and a port "
                        "from 1 to 65535 ([ADDRESS]:PORT for IPv6), not '%1'")
                    .arg(parser.value(patchServer));
            return command;
        }
        // Without --patch-window or --patch-range the settings keep the values CPatchOptions
        // starts with.
        if (parser.isSet(patchWindow) &&
            !ParsePercent(parser.value(patchWindow), &patch.settings.windowPercent)) {
            command.error = QString("--patch-window takes a share of the screen's area above 0 up to 100 "
                                    "percent (such as 10 or 18.5), not '%1'")
                                .arg(parser.value(patchWindow));
            return command;
        }
        if (parser.isSet(patchRange)) {
            const QString range = parser.value(patchRange);
            if (range != "limited" && range != "full") {
                command.error = QString("--patch-range takes limited or full, not '%1'").arg(range);
                return command;
            }
            patch.settings.range = range == "limited" ? PatchRange::Limited : PatchRange::Full;
        }
        if (parser.isSet(patchLog)) {
            patch.log = parser.value(patchLog);
            if (patch.log.isEmpty()) {
                command.error = "--patch-log takes the file to write the log to";
                return command;
            }
        }
    }
    if (parser.isSet(screen)) {
        // Which screens exist is known only once the platform is up.
        command.screen = parser.value(screen);
        // A name of blanks alone is refused, but the name is kept as typed, with any blanks around
        // it.
        if (command.screen.trimmed().isEmpty()) {
            command.error = "--screen takes a screen's index or name";
            return command;
        }
    }
    return command;
}

} // namespace

CCommandLine ParseCommandLine(const QStringList& arguments) {
    // Every error from Parse passes through OneLine here, so Parse can quote an argument as it
    // stands and a newline in it cannot break the message in two.
    CCommandLine command = Parse(arguments);
    command.error = OneLine(command.error);
    return command;
}

// Returns kBadArgumentsStatus when the output is refused before any drawing, 1 when a picture
// cannot be drawn or written, and 0 when all are done. It takes a command without an error in
// Render mode, as ParseCommandLine leaves it.
int RunRenderCommand(const CCommandLine& command, QTextStream& err) {
    const QFileInfo target(command.output);
    QStringList paths;
    if (command.renderAll) {
        if (target.exists() && !target.isDir()) {
            err << "vistrel: --output of --render all must be a folder: " << command.output << '\n';
            return kBadArgumentsStatus;
        }
        // mkpath also succeeds when the folder is already there. A new QFileInfo is asked because
        // `target` may still remember the state from before the folder was made.
        if (!QDir().mkpath(command.output) || !QFileInfo(command.output).isWritable()) {
            err << "vistrel: cannot write to the folder " << command.output << '\n';
            return kBadArgumentsStatus;
        }
        // The list starts at pattern 0 and skips none, so an index in it is the pattern's number;
        // the render loop relies on that. Three digits with leading zeros keep the files in order:
        // pattern 7 goes to 007.png.
        for (int p = 0; p <= kLastPattern; ++p)
            paths << QDir(command.output).filePath(QString("%1.png").arg(p, 3, 10, QChar('0')));
    } else {
        paths << command.output;
    }
    // Every output is checked before anything is written.
    for (const QString& path : paths) {
        if (const QString why = OutputRefusal(path); !why.isEmpty()) {
            err << "vistrel: will not replace " << path << ": " << why << '\n';
            return kBadArgumentsStatus;
        }
    }
    if (!command.renderAll) {
        // For a symbolic link the file it leads to is the one replaced, so that file and its
        // folder are tested and not the link's. A link to nowhere was refused above, so the
        // canonical path is not empty here.
        const QFileInfo file(target.isSymLink() ? target.canonicalFilePath() : command.output);
        const QFileInfo folder(file.absolutePath());
        // A file that does not exist yet needs a writable folder; one that does must be writable
        // itself as well.
        if (!folder.isDir() || !folder.isWritable() || (file.exists() && !file.isWritable())) {
            err << "vistrel: cannot write the file " << command.output << '\n';
            return kBadArgumentsStatus;
        }
    }

    // Text in another face than Arial's differs from other machines' renders: no failure, but said.
    if (command.renderAll || PatternDrawsText(command.pattern)) {
        if (const QString note = CTextFace::MissingFaceNote(); !note.isEmpty())
            err << "vistrel: " << note << '\n';
    }
    // Renders read the user's settings but never write them; empty ones stand for their defaults.
    CSettingsStore settings;
    settings.SetDefaultsWhenEmpty(true);
    // The settings are read once, before the loop, so all the pictures of one run start from the
    // same content.
    CUserContent content = ReadUserContent(&settings);
    content.motionFrame = command.frame;
    content.motionRate = command.rate;
    // The cast cuts to whole seconds: frame 150 at 60 Hz is 2.5 seconds and gives 2.
    content.shownSeconds = std::int64_t(command.frame / command.rate);
    for (int i = 0; i < paths.size(); ++i) {
        const QString& path = paths.at(i);
        // With `all` the index is the pattern's number; for a single render the list has one path
        // and the number comes from the command.
        const int pattern = command.renderAll ? i : command.pattern;
        // Each pattern takes the settings that are its choices; with `all`, others pass it by.
        CUserContent chosen = content;
        // The settings go into this pattern's own copy, so they do not carry over to the next
        // pattern. The values were tried in Parse, and with `all` a value one pattern refuses may
        // still fit another, so the result of SetChoice is not looked at.
        for (const auto& [name, value] : command.choices) {
            if (const CChoice* choice = FindChoice(pattern, name))
                SetChoice(*choice, chosen, value);
        }
        std::vector<CPictureFailure> failures;
        const QImage image = RenderPatternImage(pattern, command.size, chosen, &failures);
        // The render goes on without them, but never as a silent black frame.
        for (const CPictureFailure& failure : failures)
            err << "vistrel: " << path << ": " << failure.Message() << '\n';
        // This text is for an image that is null: SavePng is then not called and cannot set an
        // error. When SavePng fails, it puts its own reason in its place.
        QString error = "the pattern could not be drawn";
        if (image.isNull() || !SavePng(image, path, &error)) {
            // The first failure ends the run; with `all`, the pictures written before it stay in
            // the folder.
            err << "vistrel: could not write " << path << ": " << error << '\n';
            return 1;
        }
    }
    return 0;
}

int RunCompareCommand(const CCommandLine& command, QTextStream& err) {
    QString page;
    QString error;
    // The whole page is made in memory before the output is looked at, so checkups that cannot be
    // compared leave an older page as it was. The message goes through OneLine because it may
    // quote text from outside the program.
    if (!CompareCheckupFiles(command.compared.at(0), command.compared.at(1), &page, &error)) {
        err << "vistrel: " << OneLine(error) << '\n';
        return kBadArgumentsStatus;
    }
    // The same rule as for pictures: a folder or a link to nowhere is refused as a bad argument,
    // before any writing.
    if (const QString why = OutputRefusal(command.output); !why.isEmpty()) {
        err << "vistrel: will not replace " << command.output << ": " << why << '\n';
        return kBadArgumentsStatus;
    }
    // A failure here has status 1, apart from the status for bad arguments, so a script can tell a
    // failed write from a wrong command.
    if (!CFileWriter::Replace(command.output, page.toUtf8(), &error)) {
        err << "vistrel: could not write " << command.output << ": " << OneLine(error) << '\n';
        return 1;
    }
    return 0;
}

} // namespace vistrel
