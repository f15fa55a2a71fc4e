#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace vistrel {

class CSettingsStore;

// What the user puts into the patterns, as plain values: the legibility and marquee texts, the four
// pictures ("Image1".."Image4"), the slide (1..10) that a slide interlude shows, and the step of the
// uniformity fields' gray (an index into their list of levels; the window's Up and Down change it), and
// what the motion tests show: the display frame, the rate it runs at and their choices (the window
// counts the frames; its keys change the choices). The other families' choices (the window's keys and
// --set change them) and the seconds a timed pattern has been shown follow.
struct CUserContent {
    QString legibilityText;
    QString marqueeText;
    std::array<QString, 4> picturePaths;
    int slide = 1;
    int uniformityStep = 2;
    std::int64_t motionFrame = 0;
    double motionRate = 60;
    int frameSkipChoice = 0;       // an index into Frame Skip's choices
    int laneSpeed = 0;             // Motion Lanes' v in px/frame; 0 for the default at the rate
    bool motionPaused = false;     // the header then tells how to go on
    int windowPercent = 10;        // the white window's share of the screen's area
    int windowLevel = 100;         // its level in percent
    int boxX = 50;                 // the blooming box's place across its travel, in percent from the left
    int boxY = 50;                 // and down its travel, in percent from the top
    int retentionMinutes = 10;     // how long the retention checker is held
    int retentionGray = 50;        // the gray that follows it, in percent
    std::int64_t shownSeconds = 0; // whole seconds since a timed pattern came up
};

// The texts and picture paths stored in `settings`, read afresh; null reads as empty. The slide is 1.
CUserContent ReadUserContent(const CSettingsStore* settings);

} // namespace vistrel
