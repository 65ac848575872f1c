// Clamping of dialog numeric fields.
#include "core/controls/Dlg.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks that the integer and float clamps return the nearer bound for values outside the range,
// infinities included, and leave values inside it unchanged.
TEST(DlgClamp, IntoTheRange)
{
    EXPECT_EQ(50, DLG_ClampInt(10, 50, 2000));   // pref_windowh = 10 shows 50
    EXPECT_EQ(2000, DLG_ClampInt(9000, 50, 2000));
    EXPECT_EQ(70, DLG_ClampInt(70, 50, 2000));
    EXPECT_EQ(1.0f, DLG_ClampFloat(NAN, 1.0f, 5.0f)) << "NaN shows the minimum";
    EXPECT_EQ(5.0f, DLG_ClampFloat(INFINITY, 1.0f, 5.0f));
    EXPECT_EQ(1.0f, DLG_ClampFloat(-INFINITY, 1.0f, 5.0f));
    EXPECT_EQ(2.5f, DLG_ClampFloat(2.5f, 1.0f, 5.0f));
}

}  // namespace
