#pragma once

#include "catalogue/family_choice.h"
#include "patterns/render_context.h"

namespace vistrel {

// How a pattern number is shown: a still picture, the marquee that moves (and needs the photosensitivity
// notice), a slide interlude between two groups, or a motion test whose frame follows the display frames.
enum class PatternKind { Still, Marquee, Interlude, Motion };

// Whether a family writes in the patterns' face: never, always, or only where its parameter names
// something (a screen-ratio frame of the screen's own shape has no name to write).
enum class FamilyText { None, Always, WithLabel };

// The finest levels a family draws: 8 bits per colour, or 10, which only a surface of 10 bits or more
// keeps.
enum class FamilyLevels { EightBit, TenBit };

// A renderer and what holds for every pattern it draws: its text, its levels, how many times the cell
// its thumbnail is drawn at before it is scaled down to the cell (a layout meant for a whole screen would
// be covered by its text or stay black at the cell size), how it is shown, its adjustable choices, and for
// a motion test the part of the client that changes from one frame to the next (null: all of it) and how
// its status names what moves.
struct CPatternFamily {
    PatternRenderer renderer;
    FamilyText text;
    FamilyLevels levels;
    int thumbnailScale;
    PatternKind kind;
    CFamilyChoices choices;
    QRect (*frameChange)(QSize, const CUserContent& from, const CUserContent& to);
    // For a motion test, how its status line names what moves; null: its speed in pixels per frame.
    QString (*pace)(const CUserContent&) = nullptr;
};

// One pattern number: where the browser lists it, its texts, its family and the parameter the family's
// renderer draws it with. A slide interlude has no category and no texts.
struct CPatternRow {
    int number;
    const char* category;
    const char* title;
    const char* description;
    const CPatternFamily* family;
    CPatternParameter parameter;
    // The family's, copied for the callers that read them off the row.
    PatternRenderer renderer;
    PatternKind kind;
    CFamilyChoices choices;

    constexpr CPatternRow(int number, const char* category, const char* title, const char* description,
                          const CPatternFamily& family, CPatternParameter parameter)
        : number(number), category(category), title(title), description(description), family(&family),
          parameter(parameter), renderer(family.renderer), kind(family.kind), choices(family.choices) {}
};

} // namespace vistrel
