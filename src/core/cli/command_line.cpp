#include "cli/command_line.h"

#include "catalogue/family_choice.h"
#include "catalogue/pattern_catalogue.h"
#include "catalogue/pattern_dispatch.h"
#include "display/display_overlay.h"
#include "display/screen_list.h"
#include "display/window_keys.h"
#include "drawing/quillon.h"
#include "drawing/text_helpers.h"
#include "patterns/text_face.h"
#include "settings/file_writer.h"
#include "settings/settings_store.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace vistrel {

namespace {

constexpr int kMaxSide = 16384;
// A render holds its picture two or three times over (surface, off-screen frame, PNG); beyond this many
// pixels that would take more than 1 GB.
constexpr int kMaxRenderSquare = 8192;
constexpr qint64 kMaxRenderPixels = qint64(kMaxRenderSquare) * kMaxRenderSquare;

bool ParsePatternNumber(const QString& text, int& pattern) {
    return ParseWholeNumber(text, kLastPattern, &pattern);
}

constexpr int kMaxFrame = 999'999'999;
constexpr int kMinRate = 20;
constexpr int kMaxRate = 1000;

// A rate in Hz: digits, with at most three after a decimal point ("60", "59.94").
bool ParseRate(const QString& text, double& rate) {
    const qsizetype point = text.indexOf('.');
    int whole = 0;
    int fraction = 0;
    const QStringView digits = point < 0 ? QStringView(text) : QStringView(text).first(point);
    const QStringView decimals = point < 0 ? QStringView() : QStringView(text).sliced(point + 1);
    if (!ParseWholeNumber(digits, kMaxRate, &whole) ||
        (point >= 0 && (decimals.size() > 3 || !ParseWholeNumber(decimals, 999, &fraction))))
        return false;
    rate = whole + fraction / std::pow(10.0, double(decimals.size()));
    return rate >= kMinRate && rate <= kMaxRate;
}

bool ParseSize(const QString& text, QSize& size) {
    const qsizetype x = text.indexOf('x');
    int w = 0;
    int h = 0;
    if (x < 0 || !ParseWholeNumber(text.first(x), kMaxSide, &w) ||
        !ParseWholeNumber(text.sliced(x + 1), kMaxSide, &h) || w < 1 || h < 1)
        return false;
    size = QSize(w, h);
    return true;
}

// `text` on one line: control characters (a newline in an argument, say) shown as escapes.
QString OneLine(const QString& text) {
    QString line;
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            line += QString("\\x%1").arg(c.unicode(), 2, 16, QChar('0'));
        else
            line += c;
    }
    return line;
}

// Writes the picture whole or not at all: a full disk leaves no partial file behind.
bool SavePng(const QImage& image, const QString& path, QString* error) {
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
        if (!info.exists())
            return "it is a symbolic link that leads nowhere";
        if (!info.isFile())
            return "it is a symbolic link to something that is not a regular file";
    } else if (info.exists() && !info.isFile()) {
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
    CUserContent scratch;
    if (!command.renderAll) {
        const CChoice* choice = FindChoice(command.pattern, name);
        if (!choice) {
            const QString names = ChoiceNames(command.pattern);
            return names.isEmpty() ? QString("--set: pattern %1 has no choices").arg(command.pattern)
                                   : QString("--set: pattern %1 has no choice '%2'; its choices are %3")
                                         .arg(command.pattern)
                                         .arg(name, names);
        }
        if (!SetChoice(*choice, scratch, value))
            return QString("--set %1 takes %2, not '%3'").arg(name, ChoiceValuesText(*choice), value);
        return {};
    }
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
            "  vistrel --list-screens                     print every screen: index, name, maker and model,\n"
            "                                             device resolution, scale factor and refresh rate\n"
            "  vistrel --help | --version\n"
            "\n"
            "Pattern numbers run from 0 to %1; --size from 1x1 to %2x%2, 1920x1080 when not given, of\n"
            "at most %3 pixels (%4x%4); --frame from 0 to %5, --rate from %6 to %7 Hz.\n"
            "--render replaces only regular files, each whole or not at all; a symbolic link is followed to "
            "the\n"
            "regular file it names, which is replaced while the link stays. Any other output is refused.\n")
            .arg(kLastPattern)
            .arg(kMaxSide)
            .arg(kMaxRenderPixels)
            .arg(kMaxRenderSquare)
            .arg(kMaxFrame)
            .arg(kMinRate)
            .arg(kMaxRate);
    return usage +
           "K is a screen's index or its name as --list-screens shows it (DP-2, HDMI-1, ...).\n"
           "\n"
           "Keys of the full-screen pattern window:\n" +
           WindowKeysHelpText() + "\nChoices of the patterns, for the arrow keys and --set NAME=VALUE:\n" +
           ChoicesHelpText();
}

QString VersionText() {
    return QStringLiteral("Vistrel " VISTREL_VERSION "\n");
}

CCommandLine ParseArguments(int argc, const char* const argv[]) {
    QStringList arguments;
    int undecodable = 0;
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        arguments << QString::fromLocal8Bit(bytes);
        // A file name made from an argument that does not read back as its own bytes would not be the
        // one typed.
        if (!undecodable && arguments.last().toLocal8Bit() != bytes)
            undecodable = i;
    }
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

CCommandLine Parse(const QStringList& arguments) {
    CCommandLine command;
    QCommandLineParser parser;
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
    const QCommandLineOption screen("screen", "", "K");
    const QCommandLineOption allScreens("all-screens");
    const QCommandLineOption help(QStringList{"help", "h"});
    const QCommandLineOption version("version");
    parser.addOptions({list, listScreens, render, size, output, frame, rate, set, pattern, slideshow,
                       responseTime, screen, allScreens, help, version});

    if (!parser.parse(QStringList{"vistrel"} + arguments)) {
        command.error = parser.errorText();
        return command;
    }
    if (!parser.positionalArguments().isEmpty()) {
        command.error = QString("unexpected argument '%1'").arg(parser.positionalArguments().first());
        return command;
    }
    for (const QString& name : parser.optionNames()) {
        if (name != "set" && parser.optionNames().count(name) > 1) {
            command.error = QString("option '--%1' given more than once").arg(name);
            return command;
        }
    }

    int modes = 0;
    for (const auto* o : {&list, &listScreens, &render, &pattern, &slideshow, &responseTime, &help, &version})
        modes += parser.isSet(*o) ? 1 : 0;
    if (modes > 1) {
        command.error =
            "choose one of --list, --list-screens, --render, --pattern, --slideshow, --response-time, "
            "--help, --version";
        return command;
    }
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

    const bool rendering = command.mode == CCommandLine::Mode::Render;
    const bool windowed =
        command.mode == CCommandLine::Mode::Pattern || command.mode == CCommandLine::Mode::SlideShow;
    if ((parser.isSet(size) || parser.isSet(output) || parser.isSet(frame) || parser.isSet(rate) ||
         parser.isSet(set)) &&
        !rendering) {
        command.error = "--size, --output, --frame, --rate and --set go with --render";
        return command;
    }
    if (parser.isSet(screen) && !windowed) {
        command.error = "--screen goes with --pattern or --slideshow";
        return command;
    }
    if (parser.isSet(allScreens) && !windowed) {
        command.error = "--all-screens goes with --pattern or --slideshow";
        return command;
    }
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
        if (parser.isSet(size) && !ParseSize(parser.value(size), command.size)) {
            command.error = QString("--size must be WxH with both from 1 to %1, not '%2'")
                                .arg(kMaxSide)
                                .arg(parser.value(size));
            return command;
        }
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
        for (const QString& setting : parser.values(set)) {
            const qsizetype equals = setting.indexOf('=');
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
        if (command.output.isEmpty()) {
            command.error = "--render needs --output PATH";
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
    if (parser.isSet(screen)) {
        // Which screens exist is known only once the platform is up.
        command.screen = parser.value(screen);
        if (command.screen.trimmed().isEmpty()) {
            command.error = "--screen takes a screen's index or name";
            return command;
        }
    }
    return command;
}

} // namespace

CCommandLine ParseCommandLine(const QStringList& arguments) {
    CCommandLine command = Parse(arguments);
    command.error = OneLine(command.error);
    return command;
}

int RunRenderCommand(const CCommandLine& command, QTextStream& err) {
    const QFileInfo target(command.output);
    QStringList paths;
    if (command.renderAll) {
        if (target.exists() && !target.isDir()) {
            err << "vistrel: --output of --render all must be a folder: " << command.output << '\n';
            return kBadArgumentsStatus;
        }
        if (!QDir().mkpath(command.output) || !QFileInfo(command.output).isWritable()) {
            err << "vistrel: cannot write to the folder " << command.output << '\n';
            return kBadArgumentsStatus;
        }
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
        const QFileInfo file(target.isSymLink() ? target.canonicalFilePath() : command.output);
        const QFileInfo folder(file.absolutePath());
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
    CUserContent content = ReadUserContent(&settings);
    content.motionFrame = command.frame;
    content.motionRate = command.rate;
    content.shownSeconds = std::int64_t(command.frame / command.rate);
    for (int i = 0; i < paths.size(); ++i) {
        const QString& path = paths.at(i);
        const int pattern = command.renderAll ? i : command.pattern;
        // Each pattern takes the settings that are its choices; with `all`, others pass it by.
        CUserContent chosen = content;
        for (const auto& [name, value] : command.choices) {
            if (const CChoice* choice = FindChoice(pattern, name))
                SetChoice(*choice, chosen, value);
        }
        std::vector<CPictureFailure> failures;
        const QImage image = RenderPatternImage(pattern, command.size, chosen, &failures);
        // The render goes on without them, but never as a silent black frame.
        for (const CPictureFailure& failure : failures)
            err << "vistrel: " << path << ": " << failure.Message() << '\n';
        QString error = "the pattern could not be drawn";
        if (image.isNull() || !SavePng(image, path, &error)) {
            err << "vistrel: could not write " << path << ": " << error << '\n';
            return 1;
        }
    }
    return 0;
}

} // namespace vistrel
