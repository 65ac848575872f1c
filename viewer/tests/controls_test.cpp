// The control model: defaults, the view exclusions and the View menu.
#include <gtest/gtest.h>

#include "Controls.h"
#include "common.h"

using namespace mirel;

TEST(Controls, FirstStartDefaults)
{
    // Nothing is set before the checks, so each expected value comes from construction alone.
    ControlModel m;
    // Compared as strings: "200.0" would fail here.
    EXPECT_EQ(m.Text(Ctl::SEcolor), "200");
    EXPECT_EQ(m.Text(Ctl::SEmar), "30");
    EXPECT_EQ(m.Text(Ctl::SEsize), "300");
    EXPECT_TRUE(m.Checked(Ctl::CBgraph));
    EXPECT_TRUE(m.Checked(Ctl::RBcartesian));
    EXPECT_FALSE(m.Checked(Ctl::RBcylindrical));
    // 16777215 is 0xFFFFFF, three full bytes, so swapping red and blue would go unnoticed.
    EXPECT_EQ(m.Color(Ctl::SPBGcolor), 16777215);
    EXPECT_EQ(m.GetFontRow(kFontTick).face, "terminal");
    EXPECT_TRUE(m.ReadOnly(Ctl::EDenZmin));
}
