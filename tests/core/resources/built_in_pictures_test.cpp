// The built-in pictures: each one the header names is compiled in where the program loads it from.
#include "catalogue/pattern_catalogue.h"
#include "resources/built_in_pictures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cctype>
#include <string>
#include <vector>

using namespace vistrel;

namespace {

using Pictures = CBuiltInPictures;

struct CPictureCase {
    std::string name;
    QString resource;
};

// A name becomes part of a gtest test name, which may hold only letters, digits and underscores
// and must be unique in the suite. A duplicate stops the run at registration, so each new row
// needs a name of its own.
std::vector<CPictureCase> PictureCases() {
    std::vector<CPictureCase> cases = {
        {"Skin", Pictures::Bitmap(Pictures::kSkinBitmap)},
        {"CloseButton", Pictures::Bitmap(Pictures::kCloseBitmap)},
        {"MinimizeButton", Pictures::Bitmap(Pictures::kMinimizeBitmap)},
        {"SettingsButton", Pictures::Bitmap(Pictures::kSettingsBitmap)},
        {"MakerLink", Pictures::Bitmap(Pictures::kMakerLinkBitmap)},
        {"SisterLink", Pictures::Bitmap(Pictures::kSisterLinkBitmap)},
        {"Maker", Pictures::Bitmap(Pictures::kMakerBitmap)},
        {"Icon", Pictures::Resource(Pictures::kIconFolder, Pictures::kIcon)},
        {"HandCursor", Pictures::Resource(Pictures::kCursorFolder, Pictures::kHandCursor)},
    };
    // Names count from 1 while the array counts from 0, so kSlides[0] is reported as Slide1.
    for (size_t i = 0; i < Pictures::kSlides.size(); ++i)
        cases.push_back({"Slide" + std::to_string(i + 1),
                         Pictures::Resource(Pictures::kSlideFolder, Pictures::kSlides[i])});
    // Every category's thumbnail strip, as the browser looks it up.
    for (const PatternCategory& category : CPatternCatalogue::Categories()) {
        // Only letters and digits of the label are taken over: a label such as "Red & Blue" would
        // give StripRedBlue. Labels that differ only in spaces or signs would collide.
        std::string name = "Strip";
        for (const char* c = category.label; *c; ++c) {
            // isalnum is undefined for a negative value, which a non-ASCII byte has where char is
            // signed.
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        }
        cases.push_back({name, Pictures::Bitmap(category.stripBitmap)});
    }
    return cases;
}

class BuiltInPictureTest : public testing::TestWithParam<CPictureCase> {};

TEST_P(BuiltInPictureTest, IsCompiledIn) {
    // The image is null when the path is absent and also when its bytes cannot be decoded, so both
    // kinds of broken resource fail here.
    EXPECT_FALSE(QImage(GetParam().resource).isNull()) << GetParam().resource.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Named, BuiltInPictureTest, testing::ValuesIn(PictureCases()),
                         [](const testing::TestParamInfo<CPictureCase>& info) { return info.param.name; });

} // namespace
