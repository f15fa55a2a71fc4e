// The info panel on a machine without the face the text patterns are measured in: it names the package.
#include "display/display_overlay.h"
#include "patterns/text_face.h"
#include "test_support.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

struct SFaceCase {
    const char* name;
    const char* resolved;
    int pattern;
    const char* note; // empty: none
};

// Runs once for each row of kFaceCases, with a resolver that stands in for the font lookup, so the
// result does not depend on the fonts installed.
class TextFaceNote : public ::testing::TestWithParam<SFaceCase> {
protected:
    // The resolver is static state of CTextFace. The empty one replaces the test's lambda, which
    // refers to a local of the test body and must not be called after it.
    void TearDown() override { CTextFace::SetResolver({}); }
};

TEST_P(TextFaceNote, TheInfoPanelNamesThePackageWhenTheFaceIsAnother) {
    const SFaceCase& c = GetParam();
    CTextFace::SetResolver([&] { return QString::fromUtf8(c.resolved); });
    const QStringList lines = CDisplayOverlay::InfoLines(c.pattern, nullptr, nullptr, {});
    if (*c.note) {
        ASSERT_GE(lines.size(), 2);
        // The note is the second line of the panel, so the panel must have at least two lines
        // before it is read.
        EXPECT_EQ(lines[1], c.note);
    } else {
        EXPECT_FALSE(lines.join('\n').contains("install"));
    }
}

// The third and fourth rows resolve to the same face: only the pattern differs, and with it
// whether the note appears.
const SFaceCase kFaceCases[] = {
    {"liberation sans", "Liberation Sans", 0, ""},
    {"arial", "Arial", 122, ""},
    {"another face on a pattern without text", "DejaVu Sans", 13, ""},
    {"another face", "DejaVu Sans", 0,
     "Text is drawn in DejaVu Sans, not in Arial or Liberation Sans: install the package "
     "fonts-liberation2 "
     "for exact text"},
    {"no face", "", 126, "Text finds no font: install the package fonts-liberation2 for exact text"},
};

// The row names contain spaces, which gtest does not accept in test names, so they go through
// RowName.
INSTANTIATE_TEST_SUITE_P(Faces, TextFaceNote, ::testing::ValuesIn(kFaceCases),
                         [](const auto& info) { return RowName(info.param.name); });

} // namespace
