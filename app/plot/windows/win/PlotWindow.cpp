/*
 * Runs the life of a plot window: it registers a class per plot kind, creates the MDI child,
 * handles its messages and tears it down. Creation passes the Plan through the MDI create record
 * to WM_CREATE, which binds it to the window; later messages fetch it from there. Behaviour that
 * differs by kind comes from the PlotClass and its info row. Tool masks and the menu sit in that
 * class record and are shared by its windows, so activation and menu opening set them again for
 * the window concerned. Registration must come before creation.
 */
#include "plot/contour/ContSetup.h"
#include "plot/windows/win/PlotWindow.h"

#include "core/model/Dataset.h"
#include "core/model/Display.h"
#include "core/base/Font.h"
#include "core/feedback/Inv.h"
#include "core/feedback/MSG.h"
#include "io/clip/win/ClipPicture.h"
#include "core/symbols/Sym.h"
#include "core/sheet/win/Key.h"
#include "core/sheet/Text.h"
#include "core/frame/UM.h"
#include "core/frame/win/App.h"
#include "core/bars/win/BTN.h"
#include "core/bars/win/TBar.h"
#include "core/menus/win/Menu.h"
#include "macro/library/win/MacMenu.h"
#include "plot/select/win/Pending.h"
#include "plot/create/Geom.h"
#include "plot/color/win/ClrPalette.h"
#include "plot/hist/Hist.h"
#include "plot/line/Line.h"
#include "plot/surface/SurfState.h"
#include "plot/vector/Vect.h"
#include "plot/windows/win/Pending.h"
#include "plot/windows/win/PlotClasses.h"
#include "tools/strips/win/Pending.h"
#include "resource.h"
#include "core/model/win/Bit.h"

#include <cstdlib>

// Filled in order of registration, not indexed by kind code, so lookups have to search it.
static PlotClass *g_classes[PLOT_KINDS];   // registered classes, for PlotWin_ClassOf

// Matches by address: on_create stores the address of the class's own plan_class in the Plan. A
// Plan that is not yet bound to a window therefore gives null.
PlotClass *PlotWin_ClassOf(const Plan *plan)
{
    if (!plan || !plan->class_record)
        return nullptr;
    for (PlotClass *c : g_classes)
        if (c && &c->plan_class == plan->class_record)
            return c;
    return nullptr;
}

// Null means the tool has no procedure or the number is out of range; PlotWin_SetTool then falls
// back to the class procedure.
WNDPROC PlotWin_ToolProc(const PlotClass *cls, int tool)
{
    if (!cls || tool < 0 || tool >= PLOT_TOOLS)
        return nullptr;
    switch (cls->info->tools[tool].proc) {
    case PTP_NONE: return nullptr;
    case PTP_CLASS: return cls->plan_class.proc;
    case PTP_SELECT: return Tool_SelectProc;
    case PTP_FIDDLE: return Tool_FiddleProc;
    case PTP_RESIZE: return Tool_ResizeProc;
    case PTP_OVERLAY: return Tool_OverlayProc;
    case PTP_LABEL: return Tool_LabelProc;
    case PTP_CONTOUR: return Tool_ContourProc;
    case PTP_HISTSELECT: return Tool_HistSelectProc;
    case PTP_HISTMINMAX: return Tool_HistMinMaxProc;
    case PTP_LINESELECT: return Tool_LineSelectProc;
    case PTP_SURFROTATE: return Tool_SurfRotateProc;
    case PTP_SURFRESIZE: return Tool_SurfResizeProc;
    }
    return nullptr;
}

// An out-of-range tool gives slot 0 instead of reading past the table.
static int strip_of(const PlotClass *cls, int tool)
{
    return tool >= 0 && tool < PLOT_TOOLS ? cls->info->tools[tool].strip_slot : 0;
}

void PlotWin_SelectTool(PlotClass *cls, int tool)
{
    BTN_SelectTool(tool, static_cast<int>(cls->greyed), static_cast<int>(cls->absent));
}

// ---- registration and creation --------------------------------------------------------------

static void free_plot_record(Plan *p)
{
    // The pixels and the counts, settings or vector record go with the
    // window; none of them holds a handle.
    std::free(p->pixels);
    // Cleared so that a second call would free null, which does nothing.
    p->pixels = nullptr;
    Hist_Free(p);
    Line_Free(p);
    Vect_Free(p);
    Cont_Free(p);
    Surf_Free(p);
}

static void free_colors(Plan *p) { CLR_FreeWindowPalette(&p->colors); }

int PlotWin_Register(PlotClass *cls, int kind, WNDPROC proc, PaintRoutine paint, Plan *(*open)(Plan *source),
                     int (*create_window)(Plan *plan))
{
    const PlotKindInfo *info = PlotKind_Info(kind);
    if (!cls || !info)
        return 0;
    HINSTANCE inst = App_Instance();
    cls->info = info;
    PlotKind_ClassName(kind, cls->name, sizeof cls->name);
    // Copied from the row because the greyed mask changes at run time as overlays come and go,
    // while the row stays as it is.
    cls->absent = info->absent_mask;
    cls->greyed = info->greyed_mask;
    cls->creating = nullptr;
    cls->paint = paint;
    cls->plan_class.menu = info->menu == IDR_MENU_DOC ? MENU_DocumentMenu() : MENU_PlotMenu();
    cls->plan_class.accelerators = LoadAcceleratorsA(inst, MAKEINTRESOURCEA(info->accelerators));
    cls->plan_class.macros_version = -1;
    cls->plan_class.proc = proc;
    WNDCLASSA wc = {};
    // CS_OWNDC lets the background colour and font that are set once at creation last until the
    // window is destroyed. The redraw styles repaint the whole window on any size change.
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    // Room for one pointer: on_create stores the Plan at offset 0.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = inst;
    wc.hIcon = LoadIconA(inst, MAKEINTRESOURCEA(info->icon));
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // Windows expects a system colour index plus one here, as a null brush would mean no
    // background erasing.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = cls->name;
    if (!RegisterClassA(&wc))
        return 0;
    // Takes the first free slot, or the slot the class already holds, so registering a class again
    // does not add it twice.
    for (PlotClass *&slot : g_classes) {
        if (!slot || slot == cls) {
            slot = cls;
            break;
        }
    }
    PlanKindOps ops = {};
    ops.open = open;
    ops.create_window = create_window;
    ops.free_record = free_plot_record;
    Plan_RegisterKind(kind, &ops);
    // Works on a copy of the current host record, so its other hooks survive, and fills only the
    // two that are empty. A hook that is already set is kept.
    PlanHost host = *Plan_Host();
    if (!host.free_colors || !host.remove_overlays) {
        if (!host.free_colors)
            host.free_colors = free_colors;
        if (!host.remove_overlays)
            host.remove_overlays = Overlay_RemoveAll;
        Plan_SetHost(&host);
    }
    ClipPlotHooks clip = {};
    clip.add_overlay = Overlay_Add;   // pasted pictures become overlays
    CLIP_SetPlotHooks(&clip);
    return 1;
}

int PlotWin_CreateMdiChild(PlotClass *cls, Plan *p)
{
    if (!cls || !p)
        return 0;
    // Set before the window exists, since on_paint draws nothing while the paint routine is null.
    p->paint = cls->paint;
    MDICREATESTRUCTA mc = {};
    mc.szClass = cls->name;
    mc.szTitle = "";
    mc.hOwner = App_Instance();
    mc.x = mc.y = CW_USEDEFAULT;
    mc.cx = p->initial_w > 0 ? p->initial_w : CW_USEDEFAULT;
    mc.cy = p->initial_h > 0 ? p->initial_h : CW_USEDEFAULT;
    mc.style = static_cast<DWORD>(WND_MaximizedStyle()) | WS_HSCROLL | WS_VSCROLL;
    // The MDI client passes the address of this record to WM_CREATE, where on_create reads the
    // Plan back from lParam. The record can live on the stack because SendMessage returns only
    // after creation.
    mc.lParam = reinterpret_cast<LPARAM>(p);
    HWND client = App_MdiClient();
    HWND w = client ? reinterpret_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mc)))
                    : nullptr;
    // WM_CREATE set this to the new window, which makes PlotWin_Proc skip on_activate while
    // creation runs. It has to be cleared before the explicit activation below, or that one would
    // be skipped as well.
    cls->creating = nullptr;
    if (!w) {
        MSG_SystemError(MSG_LastError(), IDS_NOMDIWINDOW, cls->name);
        return 0;
    }
    SendMessageA(w, WM_MDIACTIVATE, 0, reinterpret_cast<LPARAM>(w));
    return 1;
}

// ---- tools and fonts --------------------------------------------------------------------

void PlotWin_SetTool(PlotClass *cls, Plan *p, int tool)
{
    if (!cls || !p)
        return;
    // A Plan without a window still gets its tool number, palette and strip; only the procedure
    // switch and the repaint need a window.
    p->tool = static_cast<uint8_t>(tool);
    PlotWin_SelectTool(cls, tool);
    WNDPROC proc = PlotWin_ToolProc(cls, tool);
    // An absent tool that arrives all the same leaves the class procedure on.
    if (p->window)
        Tool_SetWindowProc(p->window, proc ? proc : cls->plan_class.proc);
    TBar_SelectStrip(strip_of(cls, tool), p, 0);
    // Erases the background too, so frames left by the previous tool disappear.
    if (p->window)
        InvalidateRect(p->window, nullptr, TRUE);
}

void PlotWin_UpdateTools(PlotClass *cls, Plan *p)
{
    if (!cls || !p)
        return;
    // The mask belongs to the class, so this sets it for the window given here. Another window of
    // the same kind sets it again in on_activate.
    cls->greyed = PlotKind_OverlayRule(cls->greyed, p->overlays != nullptr);
    PlotWin_SelectTool(cls, p->tool);
}

void PlotWin_SetFont(Plan *p, const FontInfo *info)
{
    if (!p || !info)
        return;
    // The old font is deleted before the copy, so info must not point at this Plan's own font.
    // Afterwards the Plan owns the font in the record and on_destroy deletes it.
    FONT_Delete(&p->font);
    p->font = *info;
}

// ---- menus --------------------------------------------------------------------------------------

static void enable(HMENU menu, UINT id, bool on) { EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); }

// The menu is shared by the windows that use it, so the item states are worked out from this
// window's Plan each time the menu opens.
static void on_init_menu(PlotClass *cls, HWND w, Plan *p)
{
    HMENU menu = cls->plan_class.menu;
    enable(menu, IDM_CUT, false);
    enable(menu, IDM_COPY, true);
    enable(menu, IDM_PASTE, CLIP_HasGraphics());
    enable(menu, IDM_CLEAR, p->overlays != nullptr);
    enable(menu, IDM_NEWVECTOR, HasVectorPartner(p));
    if (cls->info->create_macro_item)
        enable(menu, IDM_CREATEMACRO, true);
    enable(menu, IDM_ATTRIBUTES, false);
    MENU_InitDocumentChecks(w, menu);
    MAC_UpdateMenu(menu, &cls->plan_class.macros_version);
    if (cls->info->color_menu) {
        if (DisplayDepth != 1)
            MENU_CheckColorTable(menu, p->colors.name);
        MENU_GreyColorItems(w, menu);
    }
    Tool_UpdateMenu(menu, p->tool, static_cast<int>(cls->greyed));
    TBar_InitMenu(w, menu);
}

// ---- creation, activation, destruction ------------------------------------------------------

static LRESULT on_create(PlotClass *cls, HWND w, LPARAM lp)
{
    // The Plan is two steps away: lpCreateParams of an MDI child points to the MDICREATESTRUCT,
    // whose lParam carries the Plan.
    const auto *cs = reinterpret_cast<const CREATESTRUCTA *>(lp);
    const auto *mc = cs ? static_cast<const MDICREATESTRUCTA *>(cs->lpCreateParams) : nullptr;
    Plan *p = mc ? reinterpret_cast<Plan *>(mc->lParam) : nullptr;
    // Marks the window before anything else, because activation can arrive while the creation is
    // still running.
    cls->creating = w;
    if (!p)
        return 0;
    // From here on messages can find the Plan. The binding comes before the hook and the font,
    // palette and scroll calls, which work through the window or the Plan.
    SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(p));
    p->window = w;
    p->class_record = &cls->plan_class;
    p->tool = TOOL_SELECT;
    // A kind that has set no surface of its own draws straight into the offscreen bitmap that
    // PlotWin_CopyBitmap shows.
    if (!p->surface)
        p->surface = &p->bitmap;
    if (cls->on_create)
        cls->on_create(cls, p);
    WNDPROC proc = PlotWin_ToolProc(cls, TOOL_SELECT);
    // The window already runs the class procedure, so it is swapped only when the select tool has
    // a different one.
    if (proc && proc != cls->plan_class.proc)
        Tool_SetWindowProc(w, proc);
    CLR_SelectWindowPalette(w);
    HDC dc = GetDC(w);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    ReleaseDC(w, dc);
    PlotWin_ApplyFont(w, p);
    FONT_MeasureWindow(w, &p->font);
    Plan_UpdateScrollRange(p);
    return 0;
}

static void on_activate(PlotClass *cls, Plan *p)
{
    // Palette, tool masks and strip are shared between windows, so the one coming to the front
    // puts its own state in place.
    CLR_ApplyPalette(p);
    cls->greyed = PlotKind_OverlayRule(cls->greyed, p->overlays != nullptr);
    PlotWin_SelectTool(cls, p->tool);
    TBar_SelectStrip(strip_of(cls, p->tool), p, 1);
}

static void on_destroy(PlotClass *cls, HWND w, Plan *p)
{
    if (p) {
        HDC dc = GetDC(w);
        // The window's own DC still holds the Plan's font, and GDI should not delete a font that
        // is selected into a DC. A stock font takes its place first.
        SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
        ReleaseDC(w, dc);
        FONT_Delete(&p->font);
        BIT_DeleteOffscreenBitmap(&p->bitmap);
        CLR_FreeWindowPalette(&p->colors);
    }
    PlotWin_ForgetWindow(w);
    // When the frame still shows this window's menu, it is told to reset so that it does not keep
    // the menu of a window that is gone.
    if (cls->plan_class.menu && MENU_InstalledMenu() == cls->plan_class.menu && MENU_MenuOwner() == w && App_Frame())
        SendMessageA(App_Frame(), UM_ResetFrame, 0, 0);
}

// BeginPaint and EndPaint run even when the drawing is deferred or impossible. They validate the
// update region; without them Windows would send WM_PAINT again and again.
static void on_paint(HWND w, Plan *p)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    if (INV_Level() > 0)
        INV_Defer(w);
    else if (p && p->paint)
        p->paint(w, dc, static_cast<uint16_t>(p->overlays_hidden ? 1 : 3));
    EndPaint(w, &ps);
}

static LRESULT compute_index(PlotClass *cls, Plan *p, int x, int y)
{
    switch (cls->info->index) {
    case PIDX_CELL:
        return Image_ComputeIndex(p->window, x, y);
    case PIDX_BIN:
        // The message carries window coordinates; the bin routine adds the
        // scroll itself.
        return Hist_PixelToBin(p, x - p->scroll_x);
    case PIDX_SURFACE:
        MSG_SystemError(0, MSG_LITERAL, "SurfacePlot: Received ComputeIndex Message.");
        return 0;
    case PIDX_CONTOUR:
        return cls->compute_index ? cls->compute_index(p, x, y) : 0;
    default:
        return 0;
    }
}

LRESULT PlotWin_Proc(PlotClass *cls, HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // Handled before the Plan is looked up, since this message is what binds the Plan to the
    // window.
    if (msg == WM_CREATE)
        return on_create(cls, w, lp);
    Plan *p = WND_GetPlan(w);
    const PlotKindInfo *k = cls->info;
    switch (msg) {
    case WM_DESTROY:
        on_destroy(cls, w, p);
        break;   // DefMDIChildProc as well
    case WM_PAINT:
        on_paint(w, p);
        return 0;
    case WM_MDIACTIVATE:
        // For an MDI child lParam names the window being activated, so deactivation does not get
        // here.
        if (reinterpret_cast<HWND>(lp) == w && w != cls->creating && p)
            on_activate(cls, p);
        break;   // DefMDIChildProc in every case
    }
    // Messages sent before the binding, such as WM_NCCREATE, have no Plan and get the default
    // handling.
    if (!p)
        return DefMDIChildProcA(w, msg, wp, lp);
    switch (msg) {
    case WM_CLOSE:
        // Nothing may touch p after this call, so the case returns at once.
        Plan_close(p);   // the record is gone afterwards
        return 0;
    case WM_KEYDOWN:
        KEY_Scroll(w, static_cast<int>(wp), p->canvas_w - 1, p->canvas_h - 1);
        return 0;
    case WM_COMMAND:
        PlotWin_OnCommand(cls, w, LOWORD(wp));
        return 0;
    case WM_HSCROLL:
        PlotWin_OnScroll(w, SB_HORZ, LOWORD(wp), static_cast<short>(HIWORD(wp)));
        return 0;
    case WM_VSCROLL:
        PlotWin_OnScroll(w, SB_VERT, LOWORD(wp), static_cast<short>(HIWORD(wp)));
        return 0;
    case WM_INITMENU:
        on_init_menu(cls, w, p);
        return 0;
    case UM_CloseWindow:
        // An MDI child has to be destroyed through its client window, which keeps its own list of
        // children.
        return SendMessageA(App_MdiClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(w), 0);
    case UM_SetColorTable:
        if (!k->sets_color_table)
            break;   // line and vector windows have no colour table of their own
        CLR_ApplyBuiltinTable(w, static_cast<int>(wp));
        return 0;
    case UM_HScroll:
        // These messages carry only a scroll code; the thumb position is passed as 0.
        PlotWin_OnScroll(w, SB_HORZ, static_cast<int>(wp), 0);
        return 0;
    case UM_VScroll:
        PlotWin_OnScroll(w, SB_VERT, static_cast<int>(wp), 0);
        return 0;
    case UM_ScrollTo:
        PlotWin_ScrollTo(w, p, static_cast<int>(wp), static_cast<int>(lp));
        return 0;
    case UM_SelectionChanged:
        // Without selection feedback the surface kind passes the message to DefMDIChildProc, while
        // other such kinds swallow it.
        if (k->selection == PSEL_NONE) {
            if (k->kind == PK_SURF)
                break;
            return 0;   // the histogram ignores it
        }
        PlotWin_SelectionFeedback(cls, w);
        TBar_Refresh(p);
        return 0;
    case UM_MakeVisible:
        if (!k->make_visible) {
            if (k->kind == PK_SURF)
                break;
            return 0;
        }
        PlotWin_MakeVisible(w, p, static_cast<int>(wp), static_cast<int>(lp));
        return 0;
    case ComputeIndex:
        if (k->index == PIDX_NONE)
            break;
        return compute_index(cls, p, static_cast<int>(wp), static_cast<int>(lp));
    case UM_SysColorChange: {
        HDC dc = GetDC(w);
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        ReleaseDC(w, dc);
        // The bitmap was filled with the old window colour, so it has to be drawn again. This only
        // sets the flag; the redraw happens at the next paint.
        p->recompute = 1;
        return 0;
    }
    }
    return DefMDIChildProcA(w, msg, wp, lp);
}
