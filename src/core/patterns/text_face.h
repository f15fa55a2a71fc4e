#pragma once

#include "patterns/render_context.h"

#include <QString>

#include <functional>

namespace vistrel {

// The face the patterns' text is drawn in. They ask for "Arial"; where Arial itself is missing the font
// system gives its metric twin Liberation Sans (package fonts-liberation2), and text patterns are the
// same on every machine that has one of the two. Any other face draws them differently.
class CTextFace {
public:
    static constexpr const char* kFamily = "Arial";
    static constexpr const char* kTwin = "Liberation Sans";
    static constexpr const char* kPackage = "fonts-liberation2";

    // The family the font system draws kFamily in.
    static QString ResolvedFamily();
    // Empty when the face is Arial or its twin; otherwise one line saying which face the text takes
    // instead and which package to install.
    static QString MissingFaceNote();
    // Tests stand in for the font system with a family of their choice; an empty function undoes it.
    static void SetResolver(std::function<QString()> resolver);
};

} // namespace vistrel
