// The plot kinds' member table: class names, tool masks against tool
// tables, the command matrix and the axis captions.
#include <gtest/gtest.h>

#include <string>

#include "plot/windows/PlotKind.h"

namespace {

std::string class_name(int kind)
{
    char buf[PLOT_CLASS_NAME_MAX];
    return PlotKind_ClassName(kind, buf, sizeof buf);
}

TEST(PlotKind, ClassNamesAndRoutines)
{
    const struct { int kind; const char *cls; const char *routine; int icon; int menu; } rows[] = {
        {256, "Veltrix_Cont", "Cont_OnCommand", 264, 32595},
        {2, "Veltrix_Image", "Image_OnCommand", 259, 32595},
        {4, "Veltrix_Interp", "Interp_OnCommand", 265, 32595},
        {4096, "Veltrix_Hist", "Hist_OnCommand", 262, 32595},
        {32, "_Veltrix_Line", "Line_OnCommand", 261, 32593},
        {512, "Veltrix_Surf", "Surf_OnCommand", 260, 32595},
        {128, "Veltrix_Vect", "Vect_OnCommand", 263, 32593},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.cls);
        EXPECT_EQ(class_name(r.kind), r.cls);
        char buf[64];
        EXPECT_STREQ(PlotKind_CommandRoutine(r.kind, buf, sizeof buf), r.routine);
        ASSERT_NE(PlotKind_Info(r.kind), nullptr);
        EXPECT_EQ(PlotKind_Info(r.kind)->icon, r.icon);
        EXPECT_EQ(PlotKind_Info(r.kind)->menu, r.menu);
        EXPECT_EQ(PlotKind_Info(r.kind)->accelerators, 32531);
    }
    EXPECT_EQ(class_name(1), "");   // the spreadsheet is not a plot kind
    EXPECT_EQ(PlotKind_Info(16), nullptr);
    char small[6];
    EXPECT_STREQ(PlotKind_ClassName(2, small, sizeof small), "Veltr");   // cut, never overrun
}

// The masks and the tool tables say the same: a tool is absent exactly when
// its row has no procedure; bits 9-31 are set in both masks; the greyed
// mask holds the absent one and greys Overlay in every class.
TEST(PlotKind, MasksAgreeWithToolTables)
{
    for (int i = 0; i < PLOT_KINDS; ++i) {
        const PlotKindInfo *k = PlotKind_At(i);
        SCOPED_TRACE(k->prefix);
        EXPECT_EQ(k->absent_mask & 0xFFFFFE00u, 0xFFFFFE00u);
        EXPECT_EQ(k->greyed_mask & k->absent_mask, k->absent_mask);
        EXPECT_TRUE(k->greyed_mask & 0x10u);
        for (int t = 0; t < PLOT_TOOLS; ++t) {
            bool absent = (k->absent_mask >> t) & 1u;
            EXPECT_EQ(absent, k->tools[t].proc == PTP_NONE) << "tool " << t;
            EXPECT_EQ(absent, k->tools[t].strip_slot == 0) << "tool " << t;
        }
    }
    EXPECT_EQ(PlotKind_At(PLOT_KINDS), nullptr);
    // Fiddle greyed at registration only for the histogram and the surface
    // (and the contour, whose colours start off).
    EXPECT_TRUE(PlotKind_Info(4096)->greyed_mask & 4u);
    EXPECT_FALSE(PlotKind_Info(2)->greyed_mask & 4u);
    EXPECT_EQ(PlotKind_Info(4096)->tools[3].strip_slot, 28);
    EXPECT_EQ(PlotKind_Info(128)->tools[8].strip_slot, 24);
    EXPECT_EQ(PlotKind_Info(32)->tools[0].proc, PTP_LINESELECT);
}

TEST(PlotKind, CommandMatrix)
{
    const struct { int kind, id; PlotCommand want; } rows[] = {
        {4096, 87, PCMD_NONE},          {4096, 88, PCMD_NONE},         {4096, 89, PCMD_AXIS},
        {4096, 123, PCMD_AXIS},         {4096, 113, PCMD_COLORHIST},   {4096, 70, PCMD_NONE},
        {2, 113, PCMD_NONE},            {2, 87, PCMD_AXIS},            {2, 89, PCMD_NONE},
        {2, 112, PCMD_OUTLIERS},        {4, 98, PCMD_COLORBAR},        {2, 57, PCMD_TOOL},
        {2, 65, PCMD_TOOL},             {2, 66, PCMD_NONE},            {2, 135, PCMD_NONE},
        {32, 70, PCMD_LINE_SHOWSEL},    {32, 71, PCMD_LINE_LOCK},      {32, 72, PCMD_LINE_ROWCOL},
        {32, 73, PCMD_LINE_ROWCOL},     {32, 90, PCMD_NONE},           {32, 112, PCMD_NONE},
        {128, 110, PCMD_VECT_RESET},    {128, 111, PCMD_NONE},         {128, 125, PCMD_VECT_ARROW},
        {128, 130, PCMD_VECT_ARROW},    {128, 132, PCMD_VECT_DIRECTION}, {128, 89, PCMD_NONE},
        {512, 13, PCMD_SURF_COPY},      {512, 85, PCMD_NONE},          {512, 84, PCMD_SURF_FIT},
        {256, 135, PCMD_CONTOURCOLOR},  {256, 89, PCMD_NONE},          {256, 13, PCMD_COPY},
        {2, 0, PCMD_NONE},              {2, 100000, PCMD_NONE},        {1, 13, PCMD_NONE},
    };
    for (const auto &r : rows)
        EXPECT_EQ(PlotKind_Command(r.kind, r.id), r.want) << "kind " << r.kind << " id " << r.id;
}

TEST(PlotKind, AxesAndRules)
{
    EXPECT_EQ(PlotKind_CommandAxis(88), 1);
    EXPECT_EQ(PlotKind_CommandAxis(87), 2);
    EXPECT_EQ(PlotKind_CommandAxis(123), 5);
    EXPECT_EQ(PlotKind_CommandAxis(91), 0);
    EXPECT_EQ(PlotKind_RangeAxis(4096), 3);
    EXPECT_EQ(PlotKind_RangeAxis(32), 3);
    EXPECT_EQ(PlotKind_RangeAxis(2), 4);
    EXPECT_EQ(PlotKind_OverlayRule(0xFFFFFFC0u, 0), 0xFFFFFFD0u);
    EXPECT_EQ(PlotKind_OverlayRule(0xFFFFFFD0u, 1), 0xFFFFFFC0u);
    EXPECT_EQ(PlotKind_FiddleRule(0xFFFFFFD0u, 1), 0xFFFFFFD4u);
    EXPECT_EQ(PlotKind_FiddleRule(0xFFFFFFD4u, 0), 0xFFFFFFD0u);
}

} // namespace
