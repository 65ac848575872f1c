// The Numbers menu's dataset commands under wine: Fill Missing Data
// (command 37) makes <name>_md, and <name>_md_var with kriging and
// variances; the Kriging Parameters dialog refuses a sill of 0 on entry and
// a nugget equal to the sill on OK; Smooth Data, Resample Data (its zoom
// proposing sizes) and Generate Scales make their new datasets.
#include "vp_gtest.h"

#include <cmath>
#include <string>
#include <vector>

#include <windows.h>

#include "core/controls/win/Wex.h"
#include "core/feedback/win/MSG.h"
#include "core/frame/win/App.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "macro/numerics/Fill.h"
#include "macro/numerics/win/FillWin.h"
#include "macro/numerics/win/NumMenus.h"
#include "resource.h"
#include "TestProgram.h"

namespace {

std::vector<std::string> g_boxes;
int capture(HWND, const char *text, const char *caption, UINT)
{
    g_boxes.push_back(std::string(caption) + "|" + text);
    return IDOK;
}

// Boxes of the commands themselves (a window of an earlier test may leave
// the frame's menu-switch error behind).
int command_boxes()
{
    int n = 0;
    for (const std::string &b : g_boxes)
        n += b.find("Cannot set menu") == std::string::npos;
    return n;
}

HWND field_edit(HWND dlg, int id)
{
    HWND edit = nullptr;
    SendMessageA(GetDlgItem(dlg, id), CCM_GetEdit, 0, reinterpret_cast<LPARAM>(&edit));
    return edit;
}

// Types text into a numeric field and lets it notify the dialog, as leaving
// the field does.
void enter(HWND dlg, int id, const char *text)
{
    SetWindowTextA(field_edit(dlg, id), text);
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, CCN_CHANGED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

class NumbersMenu : public ::testing::Test {
protected:
    MsgBoxHook old = nullptr;
    static void SetUpTestSuite() { ASSERT_TRUE(TestProgram_Start()); }
    void SetUp() override
    {
        old = MSG_SetBoxHook(capture);
        g_boxes.clear();
        Sym_SetBool("priv_fill_krigstats", false);
    }
    void TearDown() override { MSG_SetBoxHook(old); }
};

TEST_F(NumbersMenu, CommandMakesFilledAndVarianceDatasets)
{
    Dataset *d = new_dataset_filled("depth", 6, 5, 1);
    ASSERT_TRUE(d);
    for (int i = 0; i < 30; ++i)
        d->values[i] = i % 4 ? static_cast<float>(i) : 0.0f; // 0 is missing
    Sym_SetFloat("fill_value", 0);
    Sym_SetInt("fill_equal", 1);
    bool inner = false;
    TestDialog_Expect("Fill Missing Data", [&](HWND dlg) {
        CheckRadioButton(dlg, IDC_FILL_NONE, IDC_FILL_KRIGING, IDC_FILL_KRIGING);
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_FILL_KRIGING, BN_CLICKED), 0);
        TestDialog_Expect("Kriging Parameters", [&, dlg](HWND krig) {
            inner = true;
            CheckDlgButton(krig, IDC_KRIG_VARIANCE, BST_CHECKED);
            TestDialog_Expect("Fill Missing Data", [](HWND again) { TestDialog_Press(again, IDOK); });
            TestDialog_Press(krig, IDOK);
        });
        TestDialog_Press(dlg, IDC_FILL_KPARAMS);
    });
    SendMessageA(App_Frame(), WM_COMMAND, MAKEWPARAM(IDM_FILLMISSING, 0), 0);
    TestProgram_Pump();
    EXPECT_TRUE(inner);
    Plan *md = find_text_window("depth_md");
    Plan *var = find_text_window("depth_md_var");
    ASSERT_TRUE(md != nullptr);
    ASSERT_TRUE(var != nullptr);
    for (int i = 0; i < 30; ++i) {
        EXPECT_TRUE(std::isfinite(md->dataset->values[i])) << i;
        EXPECT_GE(var->dataset->values[i], -1e-4f) << i;
        if (i % 4) { // a defined cell keeps its value, with no variance
            EXPECT_NEAR(d->values[i], md->dataset->values[i], 1e-3) << i;
        }
    }
    EXPECT_EQ(0, command_boxes());
    EXPECT_EQ(5, Sym_GetInt("fill_method"));
    EXPECT_TRUE(Sym_GetBool("fill_krigvarmatrix"));
}

TEST_F(NumbersMenu, KrigingParametersRefuseBadSillAndNugget)
{
    FillParameters p;
    Fill_InitParams(&p, 0.0f, 0);
    p.krig.col_range = p.krig.row_range = 5;
    p.krig.sill = 1;
    p.krig.nugget = 0;
    float sill_shown = -1;
    TestDialog_Expect("Kriging Parameters", [&](HWND dlg) {
        enter(dlg, IDC_KRIG_SILL, "0");
        int status = 0;
        CC_FltGetValue(GetDlgItem(dlg, IDC_KRIG_SILL), &status, &sill_shown);
        enter(dlg, IDC_KRIG_SILL, "2");
        enter(dlg, IDC_KRIG_NUGGET, "2");
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); // refused: the dialog stays
        TestDialog_Press(dlg, IDCANCEL);
    });
    DlgKrig_RunDialog(App_Frame(), &p);
    ASSERT_EQ(2u, g_boxes.size());
    EXPECT_EQ("Error|Sill must be greater than 0.0.", g_boxes[0]);
    EXPECT_EQ("Error|Nugget must be less than sill.", g_boxes[1]);
    EXPECT_EQ(1.0f, sill_shown); // the stored sill is back in the field
    EXPECT_EQ(1.0, p.krig.sill); // Cancel: the record is unchanged
    EXPECT_EQ(0.0, p.krig.nugget);
}

float field_value(HWND dlg, int id)
{
    int status = 0;
    float v = -1;
    CC_FltGetValue(GetDlgItem(dlg, id), &status, &v);
    return v;
}

TEST_F(NumbersMenu, SmoothResampleAndScalesMakeNewDatasets)
{
    Dataset *a = new_dataset_filled("numsrc", 4, 10, 1);
    ASSERT_TRUE(a);
    for (int i = 0; i < 40; ++i)
        a->values[i] = static_cast<float>(i % 7);
    TestDialog_Expect("Smooth Data", [](HWND dlg) { TestDialog_Press(dlg, IDOK); });
    EXPECT_EQ(1, menu_data_smoothing(a));
    EXPECT_TRUE(find_text_window("numsrc_sm") != nullptr);

    int proposed = 0;
    TestDialog_Expect("Resample Dataset", [&](HWND dlg) {
        enter(dlg, IDC_RESMP_ROWZOOM, "1.5");
        int status = 0;
        int32_t n = 0;
        CC_IntGetValue(GetDlgItem(dlg, IDC_RESMP_NEWROWS), &status, &n);
        proposed = n;
        TestDialog_Press(dlg, IDOK);
    });
    DlgResmp_RunDialog(a->text_window);
    EXPECT_EQ(15, proposed);
    Plan *rs = find_text_window("numsrc_rs");
    ASSERT_TRUE(rs != nullptr);
    EXPECT_EQ(15, rs->dataset->nrows);
    EXPECT_EQ(4, rs->dataset->ncols);

    float last = 0;
    TestDialog_Expect("Generate Scales", [&](HWND dlg) {
        enter(dlg, IDC_SCALE_ROWFIRST, "0");
        enter(dlg, IDC_SCALE_ROWSTEP, "0.5");
        last = field_value(dlg, IDC_SCALE_ROWLAST);
        TestDialog_Press(dlg, IDOK);
    });
    DlgScale_RunDialog(a->text_window);
    EXPECT_EQ(4.5f, last);
    Plan *s = find_text_window("numsrc_s");
    ASSERT_TRUE(s != nullptr);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(0.5f * i, s->dataset->row_scale[i]) << i;
    EXPECT_EQ(0, command_boxes());
}

} // namespace
