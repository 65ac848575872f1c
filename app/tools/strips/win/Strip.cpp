/*
 * Runs the window of a control strip from its StripDef record, which holds the geometry, the
 * control handles, the readout texts and the popup. Strip_Init has to come first, since
 * Strip_Create and on_create take sizes and positions from the geometry it computes. Strip_Create
 * makes the hidden window, and on_create builds the controls inside that call. Afterwards the host
 * drives the strip by messages to Strip_Proc: showing refreshes it and adds its menu items, hiding
 * takes them off, and apply hands the current plan to the module's hook.
 */
#include "tools/strips/win/Strip.h"

#include <cstdio>
#include <cstring>

#include "core/bars/win/BHBar.h"
#include "core/bars/win/TBar.h"
#include "core/base/Num.h"
#include "core/frame/UM.h"
#include "core/model/win/Plan.h"
#include "core/process/win/AppState.h"
#include "core/feedback/MSG.h"
#include "resource.h"
#include "tools/strips/StripSpec.h"
#include "tools/strips/win/BitBtn.h"
#include "tools/strips/win/Gwc.h"

static const StripSpec *spec_of(const StripDef *def) { return StripSpec_Of(def->slot); }

static RECT to_rect(const StripRect &r) { return RECT{r.left, r.top, r.right, r.bottom}; }

static ReadoutBox to_box(const StripBox &b)
{
    return ReadoutBox{to_rect(b.outer), to_rect(b.inner), b.frame, b.text_dx, b.text_dy};
}

static StripDef *g_defs[STRIP_SLOTS];   // every strip's record, by slot

// Slot 0 and slots without a registered record give the empty string. The result points into the
// record, so a later Strip_SetReadoutText for the same cell changes the text under the caller.
const char *Strip_ReadoutShown(int slot, int col, int row)
{
    if (slot <= 0 || slot >= STRIP_SLOTS || !g_defs[slot] || col < 0 || col >= STRIP_COLUMNS_MAX || row < 0 ||
        row >= STRIP_ROWS)
        return "";
    return g_defs[slot]->readout[col][row];
}

int Strip_Init(StripDef *def)
{
    if (def->slot > 0 && def->slot < STRIP_SLOTS)
        g_defs[def->slot] = def;
    StripLayout_Compute(spec_of(def), gwc_units(), &def->geom);
    if (ToolStripSlot *s = TBar_Slot(def->slot))
        s->height = def->geom.height;
    return 1;
}

// The strips of the Select tool that stand right of the Rows/Cols strip.
static int left_edge(const StripDef *def)
{
    // Their left edge is the width of the slot 1 window. Until that window exists the edge is 0,
    // and a later UM_Relayout moves the strip over.
    if (def->slot != 2 && def->slot != 4 && def->slot != 14 && def->slot != 21)
        return 0;
    ToolStripSlot *rowcol = TBar_Slot(1);
    if (!rowcol || !rowcol->window)
        return 0;
    RECT r;
    GetWindowRect(rowcol->window, &r);
    return r.right - r.left;
}

// The Rows/Cols strip is as wide as its boxes and never moves.
int Strip_Width(const StripDef *def, int bar_width)
{
    return def->slot == 1 ? def->geom.right + 4 * gwc_units()->b : bar_width;
}

// Stretches the strip from its left edge to the right end of the host: 680 wide for a left edge of
// 120 in a host 800 wide. Slot 1 returns early and keeps the place it was created at.
static void place(StripDef *def, HWND w, HWND host)
{
    if (def->slot == 1)
        return;
    RECT bar;
    GetClientRect(host, &bar);
    int left = left_edge(def);
    MoveWindow(w, left, StripLayout_Top(bar.bottom, def->geom.height, def->slot), bar.right - left, def->geom.height,
               TRUE);
}

int Strip_Create(StripDef *def, HWND host)
{
    RECT bar;
    GetClientRect(host, &bar);
    int left = left_edge(def);
    // WM_CREATE is answered inside this call, so the record's cells are filled when it returns,
    // and a -1 from on_create ends here as a null window.
    HWND w = CreateWindowExA(0, gwc_class_name(), nullptr, WS_CHILD, left,
                             StripLayout_Top(bar.bottom, def->geom.height, def->slot),
                             Strip_Width(def, bar.right - left),
                             def->geom.height, host, reinterpret_cast<HMENU>(static_cast<INT_PTR>(def->child_id)),
                             App_Instance(), reinterpret_cast<void *>(def->proc));
    if (!w) {
        MSG_SystemError(MSG_LastError(), IDS_NOWINDOW, gwc_class_name());
        return 0;
    }
    ToolStripSlot *s = TBar_Slot(def->slot);
    s->window = w;
    // The focus order runs down each column before the next one, leaving out readouts and buttons.
    // The bound of STRIP_FOCUS_MAX - 1 keeps an entry free for the null that ends the list.
    int n = 0;
    const StripSpec *spec = spec_of(def);
    for (int col = 0; col < spec->columns; ++col)
        for (int row = 0; row < STRIP_ROWS; ++row)
            if (def->cell[col][row] && spec->column[col].row[row].kind != SCK_READOUT && n < STRIP_FOCUS_MAX - 1)
                s->focus[n++] = def->cell[col][row];
    s->focus[n] = nullptr;
    return 1;
}

// ---- making the controls ------------------------------------------------------------

static const DWORD kFieldStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | CCS_BORDER;

static HWND make_cell(HWND w, const StripSpec *spec, const StripCellSpec &cs, const StripCellGeom &g)
{
    RECT rc = to_rect(g.control);
    HWND c = nullptr;
    const DWORD field = kFieldStyle | spec->field_flags;
    switch (cs.kind) {
    case SCK_FLOAT:
        if ((c = gwc_create_floatedit(w, &rc, field, cs.id)))
            gwc_subclass_floatedit(c);
        break;
    case SCK_INT:
        if ((c = gwc_create_intedit(w, &rc, field, cs.id)))
            gwc_subclass_intedit(c);
        break;
    case SCK_COMBO:
        // A combo's window height includes its dropped list, so the rectangle reaches down to
        // drop_bottom rather than to the end of the closed field.
        rc.bottom = g.drop_bottom;
        if ((c = gwc_create_combo(w, &rc, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST)))
            gwc_subclass_combo(c);
        break;
    case SCK_EDITCOMBO:
        rc.bottom = g.drop_bottom;
        if ((c = gwc_create_editcombo(w, &rc, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN |
                                                  CBS_AUTOHSCROLL)))
            gwc_subclass_editcombo(c);
        break;
    }
    return c;
}

// Push and toggle buttons use only the first entry of the command and pressed arrays; a matrix
// takes the whole arrays with their count. An unlisted kind yields null, which on_create treats as
// a failure.
static HWND make_button(HWND w, const StripButtonSpec &bs, int x)
{
    switch (bs.kind) {
    case SBK_PUSH: return BTN_CreatePushEx(w, x, bs.command[0], bs.pressed[0], bs.disabled);
    case SBK_TOGGLE: return BTN_CreateToggleEx(w, x, bs.command[0], bs.pressed[0], bs.disabled);
    case SBK_MATRIX: return BTN_CreateMatrix(w, x, bs.count, bs.command, bs.pressed);
    }
    return nullptr;
}

static LRESULT on_create(StripDef *def, HWND w)
{
    const StripSpec *spec = spec_of(def);
    // Stored before the controls are made, as the created hook may set readouts and
    // Strip_SetReadoutText draws only when the record has a window.
    def->window = w;
    std::memset(def->cell, 0, sizeof def->cell);
    std::memset(def->button, 0, sizeof def->button);
    std::memset(def->readout, 0, sizeof def->readout);
    for (int col = 0; col < spec->columns; ++col)
        for (int row = 0; row < STRIP_ROWS; ++row) {
            const StripCellSpec &cs = spec->column[col].row[row];
            if (cs.kind == SCK_NONE || cs.kind == SCK_READOUT)
                continue;
            if (!(def->cell[col][row] = make_cell(w, spec, cs, def->geom.cell[col][row])))
                return -1;
        }
    for (int i = 0; i < spec->buttons; ++i)
        if (!(def->button[i] = make_button(w, spec->button[i], def->geom.button_x[i])))
            return -1;
    if (def->popup_spec.count > 0) {
        if (!(def->popup = CreatePopupMenu()))
            return -1;
        for (int i = 0; i < def->popup_spec.count; ++i)
            AppendMenuA(def->popup, MF_STRING, static_cast<UINT_PTR>(def->popup_spec.items[i].command),
                        def->popup_spec.items[i].text);
    }
    if (def->hooks.created && !def->hooks.created(def))
        return -1;
    return 0;
}

// ---- painting -------------------------------------------------------------------------

static void draw_readout(StripDef *def, HDC dc, int col, int row)
{
    // Selects the font itself because Strip_SetReadoutText may pass a DC fresh from GetDC, where
    // the tool-bar font is not yet selected.
    ReadoutBox box = to_box(def->geom.cell[col][row].box);
    HGDIOBJ old = SelectObject(dc, BHBar_Font());
    gwc_drawtext(dc, &box, def->readout[col][row], -1);
    SelectObject(dc, old);
}

static void paint(StripDef *def, HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    const StripSpec *spec = spec_of(def);
    HGDIOBJ old = SelectObject(dc, BHBar_Font());
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    if (spec->row_label)
        TextOutA(dc, def->geom.row_label_x, def->geom.row_label_y, spec->row_label,
                 static_cast<int>(std::strlen(spec->row_label)));
    for (int col = 0; col < spec->columns; ++col)
        for (int row = 0; row < STRIP_ROWS; ++row) {
            const StripCellSpec &cs = spec->column[col].row[row];
            if (cs.kind == SCK_NONE)
                continue;
            const StripCellGeom &g = def->geom.cell[col][row];
            const char *label = def->hooks.label ? def->hooks.label(def, col, row) : nullptr;
            // A hook's label ends where the spec's would: with label_x 10, a spec label 40 wide
            // and a replacement 28 wide, it starts at 10 + 40 - 28 = 22.
            int x = g.label_x;
            if (label && cs.label)
                x += gwc_units()->text_width(cs.label, nullptr) - gwc_units()->text_width(label, nullptr);
            if (!label)
                label = cs.label;
            if (label)
                TextOutA(dc, x, g.label_y, label, static_cast<int>(std::strlen(label)));
            if (cs.kind == SCK_READOUT) {
                ReadoutBox box = to_box(g.box);
                gwc_drawsunken(dc, &box);
                draw_readout(def, dc, col, row);
            }
        }
    SelectObject(dc, old);
    EndPaint(w, &ps);
}

void Strip_SetReadoutText(StripDef *def, HDC dc, int col, int row, const char *text)
{
    if (col < 0 || col >= STRIP_COLUMNS_MAX || row < 0 || row >= STRIP_ROWS)
        return;
    // Text beyond 63 characters is cut off, and null is kept as empty. Storing comes before the
    // window test, and WM_PAINT later draws from this copy.
    std::snprintf(def->readout[col][row], STRIP_READOUT_TEXT, "%s", text ? text : "");
    if (!def->window)
        return;
    HDC own = dc ? dc : GetDC(def->window);
    draw_readout(def, own, col, row);
    if (!dc)
        ReleaseDC(def->window, own);
}

void Strip_SetReadoutValue(StripDef *def, HDC dc, int col, int row, float value, const char *format)
{
    char text[STRIP_READOUT_TEXT];
    format_float(text, sizeof text, format, value);
    Strip_SetReadoutText(def, dc, col, row, text);
}

// ---- messages ---------------------------------------------------------------------------

static void refresh(StripDef *def, Plan *p)
{
    // These tests are what lets the refresh hooks count on a plan and a window.
    if (!p || !def->window || !def->hooks.refresh)
        return;
    HDC dc = GetDC(def->window);
    def->hooks.refresh(def, dc, p);
    ReleaseDC(def->window, dc);
}

void Strip_Refresh(StripDef *def) { refresh(def, TBar_CurrentPlan()); }

void Strip_Check(HMENU menu, int command, bool on)
{
    CheckMenuItem(menu, static_cast<UINT>(command), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

// Appends without looking for items already there, so each UM_StripShow needs its UM_StripHide
// before the next one. The popup goes last, where remove_popup looks for it.
static void menu_show(StripDef *def, HMENU menu)
{
    if (!menu)
        return;
    for (int i = 0; i < def->menu_count; ++i)
        AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(def->menu[i].command), def->menu[i].text);
    if (def->popup)
        AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(def->popup), def->popup_spec.name);
}

// The popup is taken off the menu, not destroyed: the strip owns it.
static void remove_popup(StripDef *def, HMENU menu)
{
    if (!def->popup)
        return;
    // Only the last entry is examined, and GetSubMenu gives null for a plain item, so a menu that
    // does not end in a popup is left as it is.
    int n = GetMenuItemCount(menu);
    if (n >= 2 && GetSubMenu(menu, n - 1))
        RemoveMenu(menu, static_cast<UINT>(n - 1), MF_BYPOSITION);
}

static void menu_hide(StripDef *def, HMENU menu)
{
    if (!menu)
        return;
    // DeleteMenu by command also searches attached submenus, so the order can matter when the
    // popup shares a command with the strip's items.
    if (def->popup_spec.removed_first)
        remove_popup(def, menu);
    for (int i = 0; i < def->menu_count; ++i)
        DeleteMenu(menu, static_cast<UINT>(def->menu[i].command), MF_BYCOMMAND);
    if (!def->popup_spec.removed_first)
        remove_popup(def, menu);
}

LRESULT Strip_Proc(StripDef *def, HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    HMENU menu = reinterpret_cast<HMENU>(wp);
    Plan *plan = reinterpret_cast<Plan *>(lp);
    switch (msg) {
    case WM_CREATE:
        return on_create(def, w);
    case WM_PAINT:
        paint(def, w);
        return 0;
    case UM_Relayout:
        if (GetParent(w))
            place(def, w, GetParent(w));
        return 0;
    case UM_StripHide:
        ShowWindow(w, SW_HIDE);
        menu_hide(def, menu);
        return 0;
    case UM_StripShow:
        // Refreshing before ShowWindow lets the strip appear with the current values. A null plan
        // skips only the refresh.
        refresh(def, plan);
        ShowWindow(w, SW_SHOW);
        menu_show(def, menu);
        return 0;
    case UM_StripUpdate:
        refresh(def, plan);
        return 0;
    case UM_StripTab:
    case UM_StripEnter:
        return 0;   // the host steps the focus and applies
    case UM_StripApply:
        // apply_control is set only while the hook runs. The plan comes from the tool bar, not
        // from lParam, and without a current one nothing is applied.
        def->apply_control = reinterpret_cast<HWND>(wp);
        if (def->hooks.apply && TBar_CurrentPlan())
            def->hooks.apply(def, TBar_CurrentPlan());
        def->apply_control = nullptr;
        return 0;
    case UM_StripRevert:
        Strip_Refresh(def);
        return 0;
    case UM_StripInitMenu:
        if (def->hooks.init_menu && menu) {
            // Here lParam is a window handle, not a plan, so the plan is looked up from it.
            Plan *p = WND_GetPlan(reinterpret_cast<HWND>(lp));
            if (p)
                def->hooks.init_menu(def, menu, p);
        }
        return 0;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
        SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_DESTROY:
        // The hook goes first, while the handles are still in the record and the child windows
        // still exist. The popup has to be off the Tools menu before it is destroyed here.
        if (def->hooks.destroyed)
            def->hooks.destroyed(def);
        if (def->popup)
            DestroyMenu(def->popup);
        def->popup = nullptr;
        def->window = nullptr;
        std::memset(def->cell, 0, sizeof def->cell);
        std::memset(def->button, 0, sizeof def->button);
        return 0;
    }
    // The hook sees only messages not answered above, so it can get WM_COMMAND but never WM_PAINT
    // or WM_DESTROY. Unless it sets handled, its result is dropped and the default procedure
    // answers.
    if (def->hooks.message) {
        bool handled = false;
        LRESULT r = def->hooks.message(def, msg, wp, lp, &handled);
        if (handled)
            return r;
    }
    return DefWindowProcA(w, msg, wp, lp);
}
