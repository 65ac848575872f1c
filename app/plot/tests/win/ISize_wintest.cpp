// The Image Size dialog, driven from a timer while its own loop runs.
#include "vp_gtest.h"

#include <windows.h>

#include "core/base/AppExit.h"
#include "core/controls/Wex.h"
#include "core/controls/win/Wex.h"
#include "core/feedback/MSG.h"
#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "plot/create/win/Create.h"
#include "res/plot_size.h"
#include "core/prefs/Prefs.h"
#include "macro/lang/Macro.h"

namespace {

// Gives each plan a non-null handle of its own (16, 32, 48 and so on) without creating a window.
// The counter is static, so it carries on from test to test.
int fake_create(Plan *p)
{
    static int next = 1;
    p->window = reinterpret_cast<HWND>(static_cast<intptr_t>(next++ * 16));
    return 1;
}

// What the timer does once the dialog is up: 0 type a width, 1 type a row
// zoom, 2 cancel after typing.
int g_action;
// Filled by the timer callback while the dialog still exists, since its controls cannot be read
// after run returns.
float g_zoom_seen;
bool g_seen;

// Stores the match through lp and returns FALSE to end the enumeration. A dialog that is not yet
// visible is passed over, which leaves the handle null until a later tick.
BOOL CALLBACK find_size_dialog(HWND w, LPARAM lp)
{
    char title[64] = "";
    GetWindowTextA(w, title, sizeof title);
    if (IsWindowVisible(w) && lstrcmpA(title, "Image Size") == 0) {
        *reinterpret_cast<HWND *>(lp) = w;
        return FALSE;
    }
    return TRUE;
}

// The timer belongs to no window, so the dialog's own message loop calls this. It ticks every 30
// ms until the dialog is found, then is killed so that the typing happens once.
void CALLBACK drive(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND dlg = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), find_size_dialog, reinterpret_cast<LPARAM>(&dlg));
    if (!dlg)
        return;
    KillTimer(nullptr, id);
    g_seen = true;
    int status = 0;
    if (g_action == 1) {
        CC_FltSetValue(GetDlgItem(dlg, IDC_ISIZE_ZOOMV), 2.5f, 0);
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_ISIZE_ZOOMV, CCN_CHANGED), 0);
    } else {
        CC_IntSetValue(GetDlgItem(dlg, IDC_ISIZE_WIDTH), 300);
        // Sent, not posted, so the dialog has handled the change before the next line reads the
        // column zoom.
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_ISIZE_WIDTH, CCN_CHANGED), 0);
        CC_FltGetValue(GetDlgItem(dlg, IDC_ISIZE_ZOOMH), &status, &g_zoom_seen);
    }
    // Posted so that this callback returns first and the dialog closes from its own loop.
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(g_action == 2 ? IDCANCEL : IDOK, BN_CLICKED), 0);
}

class ISizeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Prefs_Install(Macro_ExecText);   // preference files run through the interpreter
        ASSERT_EQ(0, Sym_Init("Z:\\prog"));
        static const int registered = WEX_Initialize(GetModuleHandleA(nullptr));   // once per process
        ASSERT_EQ(1, registered);
        PlanKindOps text = {nullptr, fake_create, nullptr, nullptr, nullptr};
        Plan_RegisterKind(PK_TEXT, &text);
        MSG_SetCapture([](const char *, const char *, unsigned) { return 1; });
        d = new_dataset("d", 40, 20);
        for (int i = 0; i < 40; ++i)
            d->col_scale[i] = float(i);
        for (int i = 0; i < 20; ++i)
            d->row_scale[i] = float(i);
        open_text_window(d);
        p = plan_new(d->text_window);
        p->kind = PK_IMAGE;
        p->image_w = 120;
        p->image_h = 60;
        // The rectangle has to agree with image_w and image_h: 130 - 10 = 120 and 70 - 10 = 60.
        // For 40 columns and 20 rows that is a zoom of 3 both ways.
        p->image_rect = {10, 10, 130, 70};
    }
    void TearDown() override
    {
        Sym_SetBool("user_interactive", false);
        close_all_plans();
        Plan_RegisterKind(PK_TEXT, nullptr);
        MSG_SetCapture(nullptr);
        App_RunExitHandlers();
    }
    void run(int action, Plan *plan, int apply)
    {
        g_action = action;
        g_seen = false;
        // The timer must be started first, because the dialog call does not return until the
        // dialog closes.
        SetTimer(nullptr, 0, 30, drive);
        DlgISize_RunDialog(nullptr, plan, apply);
        EXPECT_TRUE(g_seen);
    }
    Dataset *d = nullptr;
    Plan *p = nullptr;
};

}   // namespace

TEST_F(ISizeTest, NewWidthSetsTheZoomAndIsApplied)
{
    run(0, p, 1);
    EXPECT_FLOAT_EQ(7.5f, g_zoom_seen);   // 300 / 40 columns
    EXPECT_EQ(300, p->image_w);
    EXPECT_EQ(60, p->image_h);
    EXPECT_EQ(310, p->image_rect.right);
    // The variable image_h holds the width and image_v the height.
    EXPECT_EQ(300, Sym_GetInt("image_h"));
    EXPECT_EQ(60, Sym_GetInt("image_v"));
}

TEST_F(ISizeTest, RowZoomSetsTheHeight)
{
    run(1, p, 1);
    EXPECT_EQ(50, p->image_h);   // trunc(20 x 2.5 + 0.5)
    EXPECT_EQ(120, p->image_w);
}

TEST_F(ISizeTest, CancelChangesNothingAndWithoutApplyOnlyDefaults)
{
    // 77 is neither the window's 120 nor the typed 300, so a write on cancel would show.
    Sym_SetInt("image_h", 77);
    run(2, p, 1);
    EXPECT_EQ(120, p->image_w);
    EXPECT_EQ(77, Sym_GetInt("image_h"));
    Sym_SetInt("image_h", 1);       // clamped to 2 as the dialog starts
    Sym_SetInt("image_v", 90000);   // and to 8191
    run(0, p, 0);
    EXPECT_EQ(120, p->image_w);    // the window keeps its size
    // The typed width replaces the starting value, while the untouched height is stored back as
    // clamped.
    EXPECT_EQ(300, Sym_GetInt("image_h"));
    EXPECT_EQ(8191, Sym_GetInt("image_v"));
}
