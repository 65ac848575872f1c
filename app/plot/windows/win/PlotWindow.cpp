#include "plot/windows/win/PlotWindow.h"

#include "core/model/Dataset.h"
#include "core/model/Display.h"
#include "core/base/Font.h"
#include "core/feedback/Inv.h"
#include "core/feedback/MSG.h"
#include "core/symbols/Sym.h"
#include "core/sheet/Key.h"
#include "core/sheet/Text.h"
#include "core/frame/UM.h"
#include "core/frame/win/App.h"
#include "core/bars/win/BTN.h"
#include "core/bars/win/TBar.h"
#include "core/dialogs/win/DlgPrompt.h"
#include "core/frame/win/Menu.h"
#include "io/import/win/Pending.h"
#include "macro/library/win/MacMenu.h"
#include "plot/select/win/Pending.h"
#include "plot/windows/win/DlgAxis.h"
#include "plot/axes/win/AxisDraw.h"
#include "plot/create/Geom.h"
#include "plot/color/win/ClrPalette.h"
#include "plot/color/win/DlgOutl.h"
#include "plot/create/win/Create.h"
#include "plot/hist/Hist.h"
#include "plot/line/Line.h"
#include "plot/vector/Vect.h"
#include "plot/windows/win/Pending.h"
#include "plot/windows/win/PlotClasses.h"
#include "tools/strips/win/Pending.h"
#include "resource.h"

#include <cstdio>
#include <cstdlib>

static PlotClass *g_classes[PLOT_KINDS];   // registered classes, for PlotWin_ClassOf

PlotClass *PlotWin_ClassOf(const Plan *plan)
{
    if (!plan || !plan->class_record)
        return nullptr;
    for (PlotClass *c : g_classes)
        if (c && &c->plan_class == plan->class_record)
            return c;
    return nullptr;
}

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

static int strip_of(const PlotClass *cls, int tool)
{
    return tool >= 0 && tool < PLOT_TOOLS ? cls->info->tools[tool].strip_slot : 0;
}

static void select_tool(PlotClass *cls, int tool)
{
    BTN_SelectTool(tool, static_cast<int>(cls->greyed), static_cast<int>(cls->absent));
}

// ---- registration and creation --------------------------------------------------------------

static void free_plot_record(Plan *p)
{
    // The pixels and the counts, settings or vector record go with the
    // window; none of them holds a handle.
    std::free(p->pixels);
    p->pixels = nullptr;
    Hist_Free(p);
    Line_Free(p);
    Vect_Free(p);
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
    cls->absent = info->absent_mask;
    cls->greyed = info->greyed_mask;
    cls->creating = nullptr;
    cls->paint = paint;
    cls->plan_class.menu = info->menu == IDR_MENU_DOC ? MENU_DocumentMenu() : MENU_PlotMenu();
    cls->plan_class.accelerators = LoadAcceleratorsA(inst, MAKEINTRESOURCEA(info->accelerators));
    cls->plan_class.macros_version = -1;
    cls->plan_class.proc = proc;
    WNDCLASSA wc = {};
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = inst;
    wc.hIcon = LoadIconA(inst, MAKEINTRESOURCEA(info->icon));
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = cls->name;
    if (!RegisterClassA(&wc))
        return 0;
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
    PlanHost host = *Plan_Host();
    if (!host.free_colors) {
        host.free_colors = free_colors;
        Plan_SetHost(&host);
    }
    return 1;
}

int PlotWin_CreateMdiChild(PlotClass *cls, Plan *p)
{
    if (!cls || !p)
        return 0;
    p->paint = cls->paint;
    MDICREATESTRUCTA mc = {};
    mc.szClass = cls->name;
    mc.szTitle = "";
    mc.hOwner = App_Instance();
    mc.x = mc.y = CW_USEDEFAULT;
    mc.cx = p->initial_w > 0 ? p->initial_w : CW_USEDEFAULT;
    mc.cy = p->initial_h > 0 ? p->initial_h : CW_USEDEFAULT;
    mc.style = static_cast<DWORD>(WND_MaximizedStyle()) | WS_HSCROLL | WS_VSCROLL;
    mc.lParam = reinterpret_cast<LPARAM>(p);
    HWND client = App_MdiClient();
    HWND w = client ? reinterpret_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mc)))
                    : nullptr;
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
    p->tool = static_cast<uint8_t>(tool);
    select_tool(cls, tool);
    WNDPROC proc = PlotWin_ToolProc(cls, tool);
    // An absent tool that arrives all the same leaves the class procedure on.
    if (p->window)
        Tool_SetWindowProc(p->window, proc ? proc : cls->plan_class.proc);
    TBar_SelectStrip(strip_of(cls, tool), p, 0);
    if (p->window)
        InvalidateRect(p->window, nullptr, TRUE);
}

void PlotWin_UpdateTools(PlotClass *cls, Plan *p)
{
    if (!cls || !p)
        return;
    cls->greyed = PlotKind_OverlayRule(cls->greyed, p->overlays != nullptr);
    select_tool(cls, p->tool);
}

void PlotWin_SetFont(Plan *p, const FontInfo *info)
{
    if (!p || !info)
        return;
    FONT_Delete(&p->font);
    p->font = *info;
}

static void apply_font(HWND w, Plan *p)
{
    HDC dc = GetDC(w);
    if (p->font.font)
        SelectObject(dc, p->font.font);
    ReleaseDC(w, dc);
    InvalidateRect(w, nullptr, TRUE);
}

static void choose_font(PlotClass *cls, HWND w, Plan *p)
{
    if (!p)
        return;
    LOGFONTA lf = p->font.logfont;
    HFONT chosen = FONT_Choose(w, &lf);
    if (!chosen)
        return;
    FontInfo info = {};
    info.font = chosen;
    info.logfont = lf;
    PlotWin_SetFont(p, &info);
    if (cls->info->kind == PK_SURF)
        p->recompute = 1;
    apply_font(w, p);
    FONT_MeasureWindow(w, &p->font);
}

// ---- painting --------------------------------------------------------------------------------

static HWND g_blt_reported;   // the window whose failed copy was reported last

int PlotWin_NewBitmap(Plan *p, HDC target, const char *failure_text)
{
    if (!p->need_new_bitmap)
        return 1;
    if (BIT_CreateOffscreenBitmap(target, p->image_w, p->image_h, &p->colors, p->surface ? p->surface : &p->bitmap,
                                  nullptr)) {
        p->recompute = 1;
        p->need_new_bitmap = 0;
        return 1;
    }
    p->recompute = 0;
    p->need_new_bitmap = 0;
    MSG_SystemError(MSG_LastError(), MSG_LITERAL, "%s", failure_text);
    return 0;
}

void PlotWin_ClearSurface(Plan *p, uint16_t flags)
{
    if (!(flags & 1) || !p->surface || !p->surface->dc)
        return;
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(p->surface->dc, &p->image_origin_rect, brush);
    DeleteObject(brush);
}

int PlotWin_CopyBitmap(Plan *p, HDC target)
{
    BOOL ok = p->bitmap.dc && BitBlt(target, p->image_rect.left - p->scroll_x, p->image_rect.top - p->scroll_y,
                                     p->image_w, p->image_h, p->bitmap.dc, 0, 0, SRCCOPY);
    if (ok) {
        if (g_blt_reported == p->window)
            g_blt_reported = nullptr;
        return 1;
    }
    // A bitmap that could not be made would fail every paint; say so once.
    if (g_blt_reported != p->window) {
        g_blt_reported = p->window;
        MSG_SystemError(MSG_LastError(), IDS_NOBITBLT);
    }
    return 0;
}

bool PlotWin_PaintSurface(Plan *p, HDC target, uint16_t flags, const char *failure_text,
                          void (*draw)(Plan *plan, HDC surface))
{
    if (!PlotWin_NewBitmap(p, target, failure_text))
        return false;
    if (p->recompute) {
        PlotWin_ClearSurface(p, flags);
        if (p->surface && p->surface->dc)
            draw(p, p->surface->dc);
        p->recompute = 0;
    }
    if (p->new_scroll_ranges)
        Plan_UpdateScrollRange(p);
    return !(flags & 1) || PlotWin_CopyBitmap(p, target);
}

static void erase_border(Plan *p, HDC target)
{
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    int L = p->image_rect.left - p->scroll_x, T = p->image_rect.top - p->scroll_y;
    int R = p->image_rect.right - p->scroll_x, B = p->image_rect.bottom - p->scroll_y;
    const RECT bands[4] = {{L - 2, T - 2, L, B + 2}, {L - 2, T - 2, R + 2, T}, {R, T - 2, R + 2, B + 2},
                           {L - 2, B, R + 2, B + 2}};
    for (const RECT &r : bands)
        FillRect(target, &r, brush);
    DeleteObject(brush);
}

bool PlotWin_Decorate(Plan *p, HDC target, uint16_t flags, bool erase)
{
    if (erase)
        erase_border(p, target);
    AXIS_DrawAll(p, 1, target);
    if (p->image_frame && !p->axes_hidden)
        Plan_DrawImageFrame(target, p);
    if (flags & 2)
        Overlay_DrawAll(p, target);
    return !(flags & 8);
}

RECT PlotWin_SelectionFrameRect(const Plan *p)
{
    int l = p->sel_first_col, t = p->sel_first_row, r = p->sel_last_col, b = p->sel_last_row;
    CellEdges(p, &l, &t);
    CellFarEdges(p, &r, &b);
    if (r < l + 1)
        r = l + 1;
    if (b < t + 1)
        b = t + 1;
    RECT out;
    out.left = (l > p->image_rect.left ? l : p->image_rect.left) - p->scroll_x - 2;
    out.top = (t > p->image_rect.top ? t : p->image_rect.top) - p->scroll_y - 2;
    out.right = (r < p->image_rect.right ? r : p->image_rect.right) - p->scroll_x + 2;
    out.bottom = (b < p->image_rect.bottom ? b : p->image_rect.bottom) - p->scroll_y + 2;
    return out;
}

void PlotWin_HandleFrames(Plan *p)
{
    if (p->tool == TOOL_RESIZE)
        DrawHandleFrame(p, &p->image_rect);
    else if (p->tool == TOOL_OVERLAY)
        DrawHandleFrame(p, &p->overlay_rect);
}

void PlotWin_ToolFeedback(Plan *p, HDC target)
{
    if (p->tool == TOOL_SELECT || p->tool == TOOL_MINMAX) {
        if (!p->show_selection)
            return;
        RECT f = PlotWin_SelectionFrameRect(p);
        HGDIOBJ old = SelectObject(target, GetStockObject(WHITE_PEN));
        Rect_DrawOutline(target, f.left, f.top, f.right - 1, f.bottom - 1);
        SelectObject(target, GetStockObject(BLACK_PEN));
        Rect_DrawOutline(target, f.left + 1, f.top + 1, f.right - 2, f.bottom - 2);
        SelectObject(target, old);
        return;
    }
    PlotWin_HandleFrames(p);
}

// ---- selection feedback -----------------------------------------------------------------------

static void invalidate_frame(HWND w, const RECT &f)
{
    const RECT strips[4] = {{f.left, f.top, f.left + 2, f.bottom}, {f.left, f.top, f.right, f.top + 2},
                            {f.right - 3, f.top, f.right, f.bottom}, {f.left, f.bottom - 3, f.right, f.bottom}};
    for (const RECT &s : strips)
        InvalidateRect(w, &s, FALSE);
}

void PlotWin_OnSelectionChanged(HWND w)
{
    Plan *p = WND_GetPlan(w);
    if (!p || !p->dataset)
        return;
    const Dataset *d = p->dataset;
    if (p->sel_first_col != d->sel_first_col || p->sel_first_row != d->sel_first_row ||
        p->sel_last_col != d->sel_last_col || p->sel_last_row != d->sel_last_row) {
        p->selminmax_valid = 0;
        invalidate_frame(w, PlotWin_SelectionFrameRect(p));
        p->sel_first_col = d->sel_first_col;
        p->sel_first_row = d->sel_first_row;
        p->sel_last_col = d->sel_last_col;
        p->sel_last_row = d->sel_last_row;
    }
    invalidate_frame(w, PlotWin_SelectionFrameRect(p));
    UpdateWindow(w);
}

static void selection_changed(PlotClass *cls, HWND w)
{
    if (cls->selection_changed)
        cls->selection_changed(w);
    else
        PlotWin_OnSelectionChanged(w);
}

// ---- scrolling ----------------------------------------------------------------------------------

static void on_scroll(HWND w, int bar, int code, int thumb)
{
    Plan *p = WND_GetPlan(w);
    if (!p)
        return;
    RECT rc;
    GetClientRect(w, &rc);
    bool horz = bar == SB_HORZ;
    int size = (horz ? rc.right - rc.left : rc.bottom - rc.top) + 1;
    int line = size >> 3, page = size - line;
    int range = horz ? p->canvas_w : p->canvas_h;
    int &pos = horz ? p->scroll_x : p->scroll_y;
    int next;
    switch (code) {
    case SB_LINEUP: next = pos - line; break;
    case SB_LINEDOWN: next = pos + line; break;
    case SB_PAGEUP: next = pos - page; break;
    case SB_PAGEDOWN: next = pos + page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = thumb; break;
    case SB_TOP: next = 0; break;
    case SB_BOTTOM: next = range; break;
    default: return;   // SB_ENDSCROLL and unknown codes change nothing
    }
    if (next > range)
        next = range;
    if (next < 0)
        next = 0;
    if (next == pos)
        return;
    int old = pos;
    pos = next;
    SetScrollPos(w, bar, next, TRUE);
    if (horz)
        ScrollWindow(w, old - next, 0, nullptr, &rc);
    else
        ScrollWindow(w, 0, old - next, nullptr, &rc);
    UpdateWindow(w);
}

static void scroll_to(HWND w, Plan *p, int x, int y)
{
    if (x == p->scroll_x && y == p->scroll_y)
        return;
    RECT rc;
    GetClientRect(w, &rc);
    ScrollWindow(w, p->scroll_x - x, p->scroll_y - y, nullptr, &rc);
    if (x != p->scroll_x)
        SetScrollPos(w, SB_HORZ, x, TRUE);
    if (y != p->scroll_y)
        SetScrollPos(w, SB_VERT, y, TRUE);
    p->scroll_x = x;
    p->scroll_y = y;
    UpdateWindow(w);
}

static int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

static void make_visible(HWND w, Plan *p, int col, int row)
{
    RECT rc;
    GetClientRect(w, &rc);
    int W = rc.right - rc.left, H = rc.bottom - rc.top;
    int left = col, top = row, right = col, bottom = row;
    CellEdges(p, &left, &top);
    CellFarEdges(p, &right, &bottom);
    int x = p->scroll_x, y = p->scroll_y;
    if (static_cast<unsigned>(left) < static_cast<unsigned>(x))
        x = left - W / 2;
    else if (right >= x + W)
        x = right - W / 2;
    if (static_cast<unsigned>(top) < static_cast<unsigned>(y))
        y = top - H / 2;
    else if (bottom >= y + H)
        y = bottom - H / 2;
    x = clamp(x, 0, p->image_rect.right - 1 > 0 ? p->image_rect.right - 1 : 0);
    y = clamp(y, 0, p->image_rect.bottom - 1 > 0 ? p->image_rect.bottom - 1 : 0);
    if (x != p->scroll_x || y != p->scroll_y)
        scroll_to(w, p, x, y);
}

static void fit_to_window(HWND w, Plan *p)
{
    RECT r;
    GetClientRect(w, &r);
    OffsetRect(&r, p->scroll_x, p->scroll_y);
    if (!p->axes_hidden) {
        r.left += p->image_rect.left - p->drawn_bounds.left;
        r.top += p->image_rect.top - p->drawn_bounds.top;
        r.right += p->image_rect.right - p->drawn_bounds.right;
        r.bottom += p->image_rect.bottom - p->drawn_bounds.bottom;
    }
    set_image_margins(p, r.left, r.top, 0);
    set_image_size(p, r.right - r.left, r.bottom - r.top, 0);
    InvalidateRect(w, nullptr, TRUE);
    TBar_Refresh(p);
}

// ---- commands ---------------------------------------------------------------------------------

void PlotWin_Repaint(Plan *p)
{
    if (p->window)
        InvalidateRect(p->window, nullptr, TRUE);
    TBar_Refresh(p);
}

// Clear (15): the last overlay goes; the Overlay tool is left when none remain.
static void clear_overlay(PlotClass *cls, Plan *p)
{
    Overlay_RemoveLast(p);
    if (p->overlays) {
        cls->greyed = PlotKind_OverlayRule(cls->greyed, 1);
        return;
    }
    cls->greyed = PlotKind_OverlayRule(cls->greyed, 0);
    PlotWin_SetTool(cls, p, p->tool == TOOL_OVERLAY ? TOOL_SELECT : p->tool);
}

static void edit_title(HWND w, Plan *p)
{
    char title[sizeof p->title];
    if (DlgPrompt_RunDialog(w, "Plot Title", p->title, title, sizeof title) == 0) {
        std::snprintf(p->title, sizeof p->title, "%s", title);
        InvalidateRect(w, nullptr, TRUE);
    }
}

static void reset_min_max(Plan *p)
{
    if (p->dataset) {
        p->display_min = p->dataset->data_min;
        p->display_max = p->dataset->data_max;
    }
    p->recompute = 1;
    DS_SetModified(p, 1);
    PlotWin_Repaint(p);
}

static void update_all(Plan *p)
{
    DS_SetModified(p, 1);
    if (Dataset *d = p->dataset) {
        d->display_min = p->display_min;
        d->display_max = p->display_max;
        d->low_outlier = p->low_outlier;
        d->high_outlier = p->high_outlier;
        d->first_index = p->first_index;
        d->last_index = p->last_index;
        d->scale_method = p->iScaleMethod;
    }
    DS_PropagateColorScaling(p);
}

static AxisSettings *axis_of(Plan *p, int n) { return n >= 1 && n <= AXIS_NUM ? &p->axes[n - 1] : nullptr; }

// The commands of the contour template that every kind with code C shares.
static void shared_command(PlotClass *cls, HWND w, Plan *p, int id, PlotCommand cmd)
{
    switch (cmd) {
    case PCMD_TOOL:
        // A tool the class does not have (no procedure in its row) is ignored.
        if (PlotWin_ToolProc(cls, id - IDM_TOOL_SELECT))
            PlotWin_SetTool(cls, p, id - IDM_TOOL_SELECT);
        break;
    case PCMD_PRINT: PRINT_Window(p, PRINT_Tiles); break;
    case PCMD_COPY: CLIP_CopyWindow(p); break;
    case PCMD_PASTE:
        CLIP_PasteGraphics(w, p);
        PlotWin_UpdateTools(cls, p);
        break;
    case PCMD_CLEAR: clear_overlay(cls, p); break;
    case PCMD_FONT: choose_font(cls, w, p); break;
    case PCMD_PASTEAS:
        DlgCopyAs_RunDialog(w, p, IDM_PASTEAS);
        cls->greyed = PlotKind_OverlayRule(cls->greyed, p->overlays != nullptr);
        select_tool(cls, p->tool);
        break;
    case PCMD_CREATEMACRO: MAC_CreateMacro(p); break;
    case PCMD_SHOWSELECTION:
        p->show_selection = !p->show_selection;
        selection_changed(cls, w);
        TBar_Refresh(p);
        break;
    case PCMD_FITTOWINDOW: fit_to_window(w, p); break;
    case PCMD_IMAGESIZE: DlgISize_RunDialog(w, p, 1); break;
    case PCMD_SHOWAXES:
        if (cls->info->kind == PK_LINE)
            DS_SetModified(p, 1);
        p->axes_hidden = !p->axes_hidden;
        DS_SetModified(p, 1);
        PlotWin_Repaint(p);
        break;
    case PCMD_AXIS: {
        int n = PlotKind_CommandAxis(id);
        DlgAxis_RunDialog(w, p, axis_of(p, n), n);
        break;
    }
    case PCMD_TITLE: edit_title(w, p); break;
    case PCMD_COLORBAR:
        p->axes[AXIS_COLORBAR].shown = !p->axes[AXIS_COLORBAR].shown;
        PlotWin_Repaint(p);
        break;
    case PCMD_FIXASPECT:
        Plan_FitAspect(p);
        PlotWin_Repaint(p);
        break;
    case PCMD_RESETMINMAX: reset_min_max(p); break;
    case PCMD_UPDATEALL: update_all(p); break;
    case PCMD_OUTLIERS: DlgOutl_RunDialog(p); break;
    default: {
        char routine[48];
        PlotKind_CommandRoutine(cls->info->kind, routine, sizeof routine);
        MSG_SystemError(0, IDS_NOTIMPL_ID, routine, static_cast<unsigned>(id));
        break;
    }
    }
}

void PlotWin_OnCommand(PlotClass *cls, HWND w, int id)
{
    Plan *p = WND_GetPlan(w);
    if (!cls || !p)
        return;
    PlotCommand cmd = PlotKind_Command(cls->info->kind, id);
    if (cmd != PCMD_NONE && cls->kind_command && cls->kind_command(cls, w, p, id, cmd))
        return;
    shared_command(cls, w, p, id, cmd);
}

// ---- menus --------------------------------------------------------------------------------------

static void enable(HMENU menu, UINT id, bool on) { EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); }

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
    const auto *cs = reinterpret_cast<const CREATESTRUCTA *>(lp);
    const auto *mc = cs ? static_cast<const MDICREATESTRUCTA *>(cs->lpCreateParams) : nullptr;
    Plan *p = mc ? reinterpret_cast<Plan *>(mc->lParam) : nullptr;
    cls->creating = w;
    if (!p)
        return 0;
    SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(p));
    p->window = w;
    p->class_record = &cls->plan_class;
    p->tool = TOOL_SELECT;
    if (!p->surface)
        p->surface = &p->bitmap;
    if (cls->on_create)
        cls->on_create(cls, p);
    WNDPROC proc = PlotWin_ToolProc(cls, TOOL_SELECT);
    if (proc && proc != cls->plan_class.proc)
        Tool_SetWindowProc(w, proc);
    CLR_SelectWindowPalette(w);
    HDC dc = GetDC(w);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    ReleaseDC(w, dc);
    apply_font(w, p);
    FONT_MeasureWindow(w, &p->font);
    Plan_UpdateScrollRange(p);
    return 0;
}

static void on_activate(PlotClass *cls, Plan *p)
{
    CLR_ApplyPalette(p);
    cls->greyed = PlotKind_OverlayRule(cls->greyed, p->overlays != nullptr);
    select_tool(cls, p->tool);
    TBar_SelectStrip(strip_of(cls, p->tool), p, 1);
}

static void on_destroy(PlotClass *cls, HWND w, Plan *p)
{
    if (p) {
        HDC dc = GetDC(w);
        SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
        ReleaseDC(w, dc);
        FONT_Delete(&p->font);
        BIT_DeleteOffscreenBitmap(&p->bitmap);
        CLR_FreeWindowPalette(&p->colors);
    }
    if (g_blt_reported == w)
        g_blt_reported = nullptr;
    if (cls->plan_class.menu && MENU_InstalledMenu() == cls->plan_class.menu && MENU_MenuOwner() == w && App_Frame())
        SendMessageA(App_Frame(), UM_ResetFrame, 0, 0);
}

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
    default:
        return 0;
    }
}

LRESULT PlotWin_Proc(PlotClass *cls, HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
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
        if (reinterpret_cast<HWND>(lp) == w && w != cls->creating && p)
            on_activate(cls, p);
        break;   // DefMDIChildProc in every case
    }
    if (!p)
        return DefMDIChildProcA(w, msg, wp, lp);
    switch (msg) {
    case WM_CLOSE:
        Plan_close(p);   // the record is gone afterwards
        return 0;
    case WM_KEYDOWN:
        KEY_Scroll(w, static_cast<int>(wp), p->canvas_w - 1, p->canvas_h - 1);
        return 0;
    case WM_COMMAND:
        PlotWin_OnCommand(cls, w, LOWORD(wp));
        return 0;
    case WM_HSCROLL:
        on_scroll(w, SB_HORZ, LOWORD(wp), static_cast<short>(HIWORD(wp)));
        return 0;
    case WM_VSCROLL:
        on_scroll(w, SB_VERT, LOWORD(wp), static_cast<short>(HIWORD(wp)));
        return 0;
    case WM_INITMENU:
        on_init_menu(cls, w, p);
        return 0;
    case UM_CloseWindow:
        return SendMessageA(App_MdiClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(w), 0);
    case UM_SetColorTable:
        if (!k->sets_color_table)
            break;   // line and vector windows have no colour table of their own
        CLR_ApplyBuiltinTable(w, static_cast<int>(wp));
        return 0;
    case UM_HScroll:
        on_scroll(w, SB_HORZ, static_cast<int>(wp), 0);
        return 0;
    case UM_VScroll:
        on_scroll(w, SB_VERT, static_cast<int>(wp), 0);
        return 0;
    case UM_ScrollTo:
        scroll_to(w, p, static_cast<int>(wp), static_cast<int>(lp));
        return 0;
    case UM_SelectionChanged:
        if (k->selection == PSEL_NONE) {
            if (k->kind == PK_SURF)
                break;
            return 0;   // the histogram ignores it
        }
        selection_changed(cls, w);
        TBar_Refresh(p);
        return 0;
    case UM_MakeVisible:
        if (!k->make_visible) {
            if (k->kind == PK_SURF)
                break;
            return 0;
        }
        make_visible(w, p, static_cast<int>(wp), static_cast<int>(lp));
        return 0;
    case ComputeIndex:
        if (k->index == PIDX_NONE)
            break;
        return compute_index(cls, p, static_cast<int>(wp), static_cast<int>(lp));
    case UM_SysColorChange: {
        HDC dc = GetDC(w);
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        ReleaseDC(w, dc);
        p->recompute = 1;
        return 0;
    }
    }
    return DefMDIChildProcA(w, msg, wp, lp);
}
