// The colour-table built-ins: createcolortable keeps the low 8 bits of the
// first 768 values and refuses fewer; loadhdfpalette reads a palette by its
// reference; both are registered with the dispatcher.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "macro/lang/Builtin.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"
#include "plot/color/ClrLib.h"
#include "plot/color/ClrMacro.h"

namespace {

// Builds an array node filled by value(i) in storage order. The buffer belongs to the node, which
// the caller releases with MacroNode_Free. The callback is a plain function pointer, so only
// lambdas without captures fit.
MacroNode *array_node(int cols, int rows, float (*value)(int))
{
    MacroNode *n = MacroNode_New(MK_ARRAY, nullptr, nullptr);
    n->cols = cols;
    n->rows = rows;
    n->owns = 1;
    // calloc makes the size explicit in size_t, so the product of the dimensions is not formed in
    // int.
    n->data = static_cast<float *>(std::calloc(size_t(cols) * rows, sizeof(float)));
    for (int i = 0; i < cols * rows; ++i)
        n->data[i] = value(i);
    return n;
}

// The workers report through result->status, so each test starts with a fresh number node and a
// library of built-ins only.
class ClrMacroTest : public ::testing::Test {
protected:
    MacroNode *result = nullptr;
    void SetUp() override
    {
        CLR_FreeLibrary();
        CLR_InstallBuiltins();
        result = MacroNode_New(MK_ARRAY, nullptr, nullptr);
        MacroNode_SetNumber(result, 0);
    }
    void TearDown() override
    {
        MacroNode_Free(result);
        CLR_FreeLibrary();
    }
};

TEST_F(ClrMacroTest, CreateColorTableKeepsTheLowBitsOfTruncatedValues)
{
    // 16 x 48 is exactly the 768 values needed. The first three cover overflow, a negative
    // fraction and NaN; the others carry .9, so rounding instead of truncating would show.
    MacroNode *a = array_node(16, 48, [](int i) { return i == 0 ? 300.0f : (i == 1 ? -1.5f : (i == 2 ? NAN : i + 0.9f)); });
    MAC_CreateColorTable(result, a, "grey");
    EXPECT_EQ(0, result->status);
    const uint8_t *rgb = CLR_TableRGB("grey");
    ASSERT_NE(nullptr, rgb);
    EXPECT_EQ(44, rgb[0]);     // 300 -> 44
    EXPECT_EQ(255, rgb[1]);    // -1.5 -> -1 -> 255
    EXPECT_EQ(0, rgb[2]);      // NaN -> 0
    EXPECT_EQ(3, rgb[3]);
    // 767.9 is cut to 767, whose low 8 bits are 255.
    EXPECT_EQ(767 % 256, rgb[767]);
    int id = 0;
    CLR_TableMenuId("grey", &id);
    EXPECT_EQ(115, id);
    MacroNode_Free(a);

    // 100 values are too few for a table, so the call must set the status and add nothing to the
    // library.
    MacroNode *small = array_node(10, 10, [](int) { return 1.0f; });
    MAC_CreateColorTable(result, small, "small");
    EXPECT_EQ(MS_DIMENSIONS, result->status);
    EXPECT_EQ(nullptr, CLR_FindTable("small"));
    MacroNode_Free(small);
}

TEST_F(ClrMacroTest, LoadHdfPaletteByReference)
{
    char tmpl[] = "/tmp/vp_clrmac_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    std::string dir = tmpl;
    std::string raw(768, 0);
    // The file is planar and its red plane runs through i / 3, so entry 100 has red 33.
    for (int i = 0; i < 768; ++i)
        raw[i] = char(i / 3);
    FILE *f = std::fopen((dir + "/p.raw").c_str(), "wb");
    std::fwrite(raw.data(), 1, raw.size(), f);
    std::fclose(f);
    ASSERT_EQ(0, std::system(("paltohdf " + dir + "/p.raw " + dir + "/p.hdf >/dev/null 2>&1").c_str()));
    // The first palette that paltohdf writes has reference 1.
    MAC_LoadHdfPalette(result, (dir + "/p.hdf").c_str(), 1, "fromfile");
    EXPECT_EQ(0, result->status);
    const uint8_t *rgb = CLR_TableRGB("fromfile");
    ASSERT_NE(nullptr, rgb);
    EXPECT_EQ(uint8_t(raw[100]), rgb[300]);   // red of entry 100
    MAC_LoadHdfPalette(result, (dir + "/p.hdf").c_str(), 7, "none");
    EXPECT_EQ(MS_FILE_ACCESS, result->status);
    // Cleared so that the next check sees the error of its own call and not the one left by
    // reference 7.
    result->status = 0;
    // The raw file exists and can be read but is not HDF; it ends in the same status as a missing
    // reference.
    MAC_LoadHdfPalette(result, (dir + "/p.raw").c_str(), 1, "none");
    EXPECT_EQ(MS_FILE_ACCESS, result->status);
    EXPECT_EQ(nullptr, CLR_FindTable("none"));
    std::system(("rm -rf " + dir).c_str());
}

TEST_F(ClrMacroTest, WorkersAreRegistered)
{
    ClrMacro_Register();
    // The dispatcher finds workers by number; both must be filled in by ClrMacro_Register.
    EXPECT_NE(nullptr, Builtin_GetWorker(820));
    EXPECT_NE(nullptr, Builtin_GetWorker(1007));
}

} // namespace
