#pragma once

#include <QString>
#include <QStringList>

#include <iterator>

namespace vistrel {

// A key (or mouse button) of the full-screen pattern window and what it does.
struct CWindowKey {
    const char* keys;
    const char* action;
};

// Every key and mouse button of the window, in the order the help panel, --help, the README and the
// man page list them.
inline constexpr CWindowKey kWindowKeys[] = {
    {"Enter, left click", "next pattern of the group"},
    {"Esc, right click", "close the pattern"},
    {"S", "move the pattern to the next screen"},
    {"N", "show on every screen its index, name, maker and model"},
    {"A", "show the pattern on every screen at once; steps and Esc act on all"},
    {"I", "show or hide the pattern and screen info"},
    {"H, F1", "show or hide the list of keys"},
    {"P", "hunt for defective pixels: arrows move, M marks, Delete removes, Ctrl+S saves a report"},
    {"Arrow keys", "change the pattern's choices, listed below where it has any (Shift: larger steps)"},
    {"Space", "pause or go on with a motion test"},
};
constexpr int kWindowKeyCount = int(std::size(kWindowKeys));

// The keys as indented lines, for --help.
QString WindowKeysHelpText();
// Every family's choices, for --help: the patterns, then each choice's name, values, keys and meaning.
QString ChoicesHelpText();
// The help panel: "Keys", the keys, then the choices of `pattern` (none outside the table) with their keys.
QStringList WindowHelpLines(int pattern);

} // namespace vistrel
