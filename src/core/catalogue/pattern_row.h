#pragma once

#include "catalogue/family_choice.h"
#include "patterns/render_context.h"

namespace vistrel {

// How a pattern number is shown: a still picture, the marquee that moves (and needs the photosensitivity
// notice), a slide interlude between two groups, or a motion test whose frame follows the display frames.
enum class PatternKind { Still, Marquee, Interlude, Motion };

// One pattern number: where the browser lists it, its texts, how it is drawn and its kind. A slide
// interlude has no category and no texts. A family with adjustable choices declares them here.
struct CPatternRow {
    int number;
    const char* category;
    const char* title;
    const char* description;
    PatternRenderer renderer;
    CPatternParameter parameter;
    PatternKind kind = PatternKind::Still;
    CFamilyChoices choices = {};
};

} // namespace vistrel
