#pragma once

#include <QRgb>
#include <QString>

#include <array>

namespace vistrel {

// The pictures the asset generator draws and the program compiles in and shows, by name. Each lies at
// "<folder>/<number>.png" under the generator's output folder and under the resource root ":/".
// src/assets/CMakeLists.txt reads its list of files from this header (every kXxxBitmap, kIcon,
// kHandCursor and kSlides), so a picture is numbered here and nowhere else.
struct CBuiltInPictures {
    static constexpr const char* kBitmapFolder = "bitmaps";
    static constexpr const char* kIconFolder = "icons";
    static constexpr const char* kCursorFolder = "cursors";
    static constexpr const char* kSlideFolder = "slides";

    // The browser's skin and its buttons' faces.
    static constexpr int kSkinBitmap = 129;
    static constexpr int kCloseBitmap = 130;
    static constexpr int kMinimizeBitmap = 132;
    static constexpr int kSettingsBitmap = 148;
    static constexpr int kMakerLinkBitmap = 165;
    static constexpr int kSisterLinkBitmap = 166;
    // The maker's picture, the information page's thumbnail.
    static constexpr int kMakerBitmap = 177;
    // The thumbnail strips of the browser's categories.
    static constexpr int kMasterPatternStripBitmap = 147;
    static constexpr int kBasicAdjustmentStripBitmap = 156;
    static constexpr int kFullScreenColorStripBitmap = 157;
    static constexpr int kColorBarGrayScaleStripBitmap = 141;
    static constexpr int kColorBalanceStripBitmap = 163;
    static constexpr int kColorScaleStripBitmap = 145;
    static constexpr int kColorScaleVerticalStripBitmap = 149;
    static constexpr int kGrayBalanceStripBitmap = 160;
    static constexpr int kGrayScaleStripBitmap = 150;
    static constexpr int kGrayScaleVerticalStripBitmap = 151;
    static constexpr int kConcentricBoxStripBitmap = 152;
    static constexpr int kScreenRatioStripBitmap = 153;
    static constexpr int kCheckerBoardStripBitmap = 154;
    static constexpr int kDotStripBitmap = 155;
    static constexpr int kLegibilityStripBitmap = 161;
    static constexpr int kResponseTimeStripBitmap = 159;
    static constexpr int kPanelInspectionStripBitmap = 180;
    static constexpr int kColorDepthStripBitmap = 181;
    static constexpr int kMotionTestStripBitmap = 182;
    static constexpr int kSignalCheckStripBitmap = 183;
    static constexpr int kPanelTypeStripBitmap = 184;
    static constexpr int kCalibrationStripBitmap = 185;
    static constexpr int kDemonstrationStripBitmap = 186;
    // The program's icon (folder kIconFolder) and the browser's hand cursor (folder kCursorFolder).
    static constexpr int kIcon = 137;
    static constexpr int kHandCursor = 131;
    // The slides (folder kSlideFolder) in the order the slide show's counter 1..10 selects them.
    static constexpr std::array<int, 10> kSlides{168, 169, 170, 171, 172, 173, 174, 175, 176, 167};

    // The colour the thumbnail strips leave transparent; nothing drawn in a thumbnail has it.
    static constexpr QRgb kThumbnailMask = 0x0164C8;
    // The colour outside the skin's rounded window, cut away from the window's shape.
    static constexpr QRgb kSkinKey = 0xFF00FF;

    // "<folder>/<number>.png", the file's place under the generator's output folder.
    static QString File(const char* folder, int number) {
        return QString("%1/%2.png").arg(QLatin1String(folder)).arg(number);
    }
    // The picture as the program loads it.
    static QString Resource(const char* folder, int number) { return ":/" + File(folder, number); }
    static QString Bitmap(int number) { return Resource(kBitmapFolder, number); }
};

} // namespace vistrel
