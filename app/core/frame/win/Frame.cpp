/*
 * Runs the main window from registration to the end of the message loop. Frame_RegisterClass must
 * come before Frame_Create, because it loads the menu that the new window receives; WM_CREATE then
 * builds the bars and the MDI client while CreateWindowA is still running, and UM_ResetFrame
 * follows once that has succeeded. The heights and width of the bars decide the client's
 * rectangle, both at creation and in each later layout. WM_CLOSE may refuse; otherwise it leads to
 * DestroyWindow, and WM_DESTROY posts the quit message.
 */
#include "core/frame/win/Frame.h"
#include "core/feedback/win/WinClass.h"

#include "core/base/AppExit.h"
#include "core/model/win/Plan.h"
#include "core/feedback/PROG.h"
#include "core/symbols/Sym.h"
#include "core/frame/UM.h"
#include "core/frame/win/App.h"
#include "core/bars/win/BHBar.h"
#include "core/bars/win/BTN.h"
#include "core/frame/win/Command.h"
#include "core/menus/win/Menu.h"
#include "core/feedback/win/MSG.h"
#include "core/bars/win/TBar.h"
#include "core/model/win/PlanClass.h"
#include "macro/builtins/win/Pending.h"
#include "plot/select/win/Pending.h"
#include "resource.h"

#include <cstdio>

static const char kProduct[] = "Veltrix";
static const char kTitlePrefix[] = "";   // the build's title prefix
static char g_class_name[64];
static PlanClass g_frame_class;
static HBRUSH g_face_brush;
static HCURSOR g_wait_cursor;

PlanClass *Frame_PlanClass(void) { return &g_frame_class; }
// Ask for the brush at each use: a system colour change deletes it and makes another, so a stored
// handle goes stale. It is null before Frame_InitFaceBrush.
HBRUSH Frame_FaceBrush(void) { return g_face_brush; }

const char *Frame_ClassName(void)
{
    // Built on the first call and kept in a static buffer, so registration and creation use the
    // same string and the pointer stays valid.
    if (!g_class_name[0])
        std::snprintf(g_class_name, sizeof g_class_name, "%s_Frame", kProduct);
    return g_class_name;
}

static void delete_face_brush(void)
{
    if (g_face_brush)
        DeleteObject(g_face_brush);
    // Clearing the handle lets the colour change and the exit handler both call this without
    // deleting a brush twice.
    g_face_brush = nullptr;
}

int Frame_InitFaceBrush(void)
{
    g_face_brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    // The handler reads the variable when it runs, so it frees whichever brush is current then,
    // not just this first one.
    App_AddExitHandler(delete_face_brush);
    return 1;
}

static void destroy_frame_menu(void)
{
    // A menu still attached to the frame went with the window.
    if (g_frame_class.menu && IsMenu(g_frame_class.menu))
        DestroyMenu(g_frame_class.menu);
    g_frame_class.menu = nullptr;
}

int Frame_RegisterClass(void)
{
    HINSTANCE inst = App_Instance();
    g_wait_cursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT));
    const char *cls = Frame_ClassName();
    HMENU menu = LoadMenuA(inst, MAKEINTRESOURCEA(IDR_MENU_FRAME));
    if (!menu) {
        MSG_SystemError(GetLastError(), IDS_NOLOADMENU, IDR_MENU_FRAME);
        return 0;
    }
    CC_GreyEmptyCommands(menu);
    // The menu is stored before the exit handler is added, so it is also released when the class
    // registration below fails.
    g_frame_class.menu = menu;
    g_frame_class.accelerators = LoadAcceleratorsA(inst, MAKEINTRESOURCEA(IDR_ACCEL_FRAME));
    g_frame_class.macros_version = -1;
    g_frame_class.proc = Frame_WndProc;
    MENU_SetFrameClass(&g_frame_class);
    App_AddExitHandler(destroy_frame_menu);

    // A class background given as a system colour must be the colour's index plus one, so that
    // index 0 differs from no brush.
    const WindowClassSpec spec = {cls, Frame_WndProc, CS_OWNDC | CS_HREDRAW | CS_VREDRAW,
                                  0, inst, LoadIconA(inst, MAKEINTRESOURCEA(IDI_VELPLOT3)),
                                  reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1)};
    if (!WinClass_Register(&spec))
        return 0;
    return 1;
}

int Frame_Create(void)
{
    char title[64];
    std::snprintf(title, sizeof title, "%s %s", kTitlePrefix, kProduct);
    HWND frame = CreateWindowA(Frame_ClassName(), title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, g_frame_class.menu, App_Instance(), nullptr);
    if (!frame) {
        MSG_SystemError(GetLastError(), IDS_NOWINDOW, Frame_ClassName());
        return 0;
    }
    App_SetFrame(frame);
    // Sent only now because the reset installs the menu and selects tool and strip, which needs
    // the bars made during WM_CREATE.
    SendMessageA(frame, UM_ResetFrame, 0, 0);
    return 1;
}

// Takes the bars off the client area: with 800 by 600, a tool bar of 40, a status bar of 20 and a
// docked palette of 30, the result runs from (30, 40) to (800, 580). In a window only 50 high the
// bottom would be 30, above the top, so it is raised to 40 and the height is 0, not negative.
void Frame_MdiClientRect(HWND frame, RECT *out)
{
    GetClientRect(frame, out);
    out->top += TBar_Height();
    out->bottom -= BHBar_Height();
    out->left += BTN_DockedVerticalWidth();
    if (out->bottom < out->top)
        out->bottom = out->top;
    if (out->right < out->left)
        out->right = out->left;
}

void Frame_Layout(HWND frame)
{
    // The bars are placed first and the MDI client takes what they leave; it may not exist yet
    // when the first size message comes.
    BTN_Layout(frame);
    TBar_Layout(frame);
    BHBar_Layout(frame);
    if (App_MdiClient()) {
        RECT r;
        Frame_MdiClientRect(frame, &r);
        MoveWindow(App_MdiClient(), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
}

LRESULT Frame_DefProc(HWND frame, UINT msg, WPARAM wp, LPARAM lp)
{
    return DefFrameProcA(frame, App_MdiClient(), msg, wp, lp);
}

static int Frame_OnCreate(HWND frame)
{
    // CreateWindowA has not returned yet, so the handle is stored here for code that asks for the
    // frame during creation.
    App_SetFrame(frame);
    // The bars must exist before the client's rectangle is computed from their sizes. A failure
    // makes WM_CREATE return -1, which destroys the window and gives Frame_Create a null handle.
    if (!TBar_Create(frame) || !BTN_CreatePalette(frame) || !BHBar_Create(frame))
        return 0;
    CLIENTCREATESTRUCT ccs = {};
    ccs.hWindowMenu = nullptr;
    // Document windows get command ids from here upwards. These must stay outside the ranges
    // CC_OnCommand tests first, or the window list would run other commands.
    ccs.idFirstChild = IDM_FIRSTCHILD;
    RECT r;
    Frame_MdiClientRect(frame, &r);
    HWND client = CreateWindowA("MDICLIENT", nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL,
                                r.left, r.top, r.right - r.left, r.bottom - r.top, frame,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_MDICLIENT)), App_Instance(), &ccs);
    if (!client) {
        MSG_SystemError(GetLastError(), IDS_NOWINDOW, "mdiclient");
        return 0;
    }
    App_SetMdiClient(client);
    CLR_ApplyPalette(nullptr);
    ShowWindow(client, SW_SHOW);
    return 1;
}

static void Frame_OnClose(HWND frame)
{
    // The save question must be asked, whatever a macro left the mode at.
    Sym_SetBool("user_interactive", true);
    if (PROG_IsBusy())
        return;   // a computation is running; closing waits for it to end
    // A non-zero result means the closing was not completed, so the frame stays.
    if (close_all_plans() != 0)
        return;
    char help[MAX_PATH + 32];
    std::snprintf(help, sizeof help, "%s\\%s.hlp", App_ProgramDir(), "velplot3");
    // Help is told to quit while the frame handle is still valid.
    WinHelpA(frame, help, HELP_QUIT, 0);
    DestroyWindow(frame);
}

static void Frame_OnResetFrame(HWND frame)
{
    MENU_InstallClassMenu(frame, &g_frame_class);
    BTN_SelectTool(255, -1, -1);
    TBar_SelectStrip(0, nullptr, 0);
    CLR_ApplyPalette(nullptr);
}

LRESULT CALLBACK Frame_WndProc(HWND frame, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        return Frame_OnCreate(frame) ? 0 : -1;
    case WM_DESTROY:
        // The client goes down with the frame, so later calls must find null here.
        App_SetMdiClient(nullptr);
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
    case UM_Relayout:
        Frame_Layout(frame);
        return 0;   // the MDI client is placed by Frame_Layout, not DefFrameProc
    case WM_CLOSE:
        Frame_OnClose(frame);
        return 0;
    case WM_QUERYENDSESSION:
        Sym_SetBool("user_interactive", true);
        if (PROG_IsBusy())
            return 0;
        // Here 1 lets the session end and 0 holds it up; the documents are already closed at this
        // question, but the frame is not destroyed.
        return close_all_plans() == 0 ? 1 : 0;
    case WM_SYSCOLORCHANGE:
        delete_face_brush();
        g_face_brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        for (Plan *p = Plan_ListHead(); p; p = p->next)   // from the head of the window list
            if (p->window)
                SendMessageA(p->window, UM_SysColorChange, 0, 0);
        return 0;
    case WM_SETCURSOR:
        // Outside a computation the message goes on to the default procedure, which sets the usual
        // cursor.
        if (PROG_IsBusy()) {
            SetCursor(g_wait_cursor);
            return 1;
        }
        break;
    case WM_COMMAND:
        return CC_OnCommand(frame, LOWORD(wp), lp, HIWORD(wp));
    case WM_TIMER:
        if (wp == IDT_MathLinkPoll)
            VML_OnTimer(frame, wp);
        return 0;
    case WM_INITMENU:
        MENU_OnInitMenu(frame, reinterpret_cast<HMENU>(wp));
        return 0;
    case WM_MENUSELECT: {
        UINT flags = HIWORD(wp);
        HMENU menu = reinterpret_cast<HMENU>(lp);
        // This test must come first: 0xFFFF also contains the MF_POPUP bit, so a closed menu would
        // pass for a submenu. For a submenu the low word is a position, hence GetSubMenu; for a
        // plain item it is the command id.
        if (flags == 0xFFFF && !menu)
            MENU_OnMenuSelect(frame, menu, 0, nullptr, static_cast<UINT>(-1));
        else if (flags & MF_POPUP)
            MENU_OnMenuSelect(frame, menu, 0, GetSubMenu(menu, LOWORD(wp)), flags);
        else
            MENU_OnMenuSelect(frame, menu, LOWORD(wp), nullptr, flags);
        return 0;
    }
    case WM_PALETTECHANGED:
        // Answering the frame's own palette change by realizing again could set off an endless
        // round of these messages.
        if (reinterpret_cast<HWND>(wp) == frame)
            return 0;
        return CLR_RealizeFramePalette(frame);
    case WM_QUERYNEWPALETTE:
        return CLR_RealizeFramePalette(frame);
    case UM_ResetFrame:
        Frame_OnResetFrame(frame);
        return 0;
    }
    return Frame_DefProc(frame, msg, wp, lp);
}
