#pragma once

#include "patch/patch_source.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QTextStream;

namespace vistrel {

// What the command line asks for.
struct CCommandLine {
    enum class Mode {
        Browser,
        List,
        ListScreens,
        Render,
        Pattern,
        SlideShow,
        ResponseTime,
        Compare,
        PatchClient,
        PatchServer,
        Checkup,
        Help,
        Version
    };
    Mode mode = Mode::Browser;
    int pattern = -1;       // --pattern, or --render N
    bool renderAll = false; // --render all
    QSize size{1920, 1080};
    QString output;
    int frame = 0;           // --frame: the display frame a motion test shows
    double rate = 60;        // --rate: the refresh rate in Hz that frame is counted at
    QString screen;          // --screen K: an index or the platform's name; empty for the default screen
    bool allScreens = false; // --all-screens: the pattern or slide show on every screen at once
    std::vector<std::pair<QString, QString>> choices; // --set NAME=VALUE, in order
    QStringList compared;                             // --compare A B: the two checkups' files
    QString checkupFile;                              // --checkup FILE: the saved checkup to go on with
    CPatchOptions patch;                              // --patch-client or --patch-server and their options
    QString error;                                    // one line; set when the arguments are bad
};

constexpr int kBadArgumentsStatus = 2;

// Parses the arguments after the program name.
CCommandLine ParseCommandLine(const QStringList& arguments);
// Parses main()'s arguments; one whose bytes are not valid text in the system's encoding is an error.
CCommandLine ParseArguments(int argc, const char* const argv[]);
QString UsageText();
QString VersionText();
// Renders one pattern or all of them to PNG without a window; returns the exit status.
int RunRenderCommand(const CCommandLine& command, QTextStream& err);
// Writes two checkups side by side as one HTML page without a window; returns the exit status (2 when a
// checkup cannot be read or the output may not be replaced, 1 when it cannot be written).
int RunCompareCommand(const CCommandLine& command, QTextStream& err);

// The patch generator's peer as --patch-client takes it, HOST[:PORT] (port 20002 unless given), and its
// listening place as --patch-server takes it, [ADDRESS:]PORT; false for text they refuse.
bool ParsePatchPeer(const QString& text, QString* host, quint16* port);
bool ParsePatchListen(const QString& text, QHostAddress* address, quint16* port);

} // namespace vistrel
