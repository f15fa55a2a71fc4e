#include "dialogs/dialog_units.h"

#include <gtest/gtest.h>

using namespace vistrel;

namespace {

TEST(DialogUnits, EightPointTemplatesUseSixByThirteen) {
    constexpr CDialogUnits units = CDialogUnits::EightPoint();
    EXPECT_EQ(units.Size(386, 327), QSize(579, 531));
    // Edges are mapped one by one, so touching controls stay touching.
    EXPECT_EQ(units.Rect(325, 259, 45, 14), QRect(488, 421, 67, 23));
    EXPECT_EQ(units.Rect(325, 259, 45, 14).bottom() + 1, units.Rect(325, 273, 45, 8).top());
    EXPECT_EQ(CDialogUnits::NinePoint().Size(186, 95), QSize(326, 178));
}

} // namespace
