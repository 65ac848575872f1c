/*
 * Decides which menu and accelerators the frame shows, keeps their check marks and greying
 * current, and turns highlighted items into status-bar hints and colour previews. One static
 * record holds the two loaded document menus, the installed menu, the window that owns it and the
 * hooks supplied by higher modules. The hooks and the frame class are set from outside, and the
 * code tolerates their absence. A window change goes through MENU_InstallClassMenu, which records
 * the owner; when a menu later opens, MENU_OnInitMenu uses that owner to decide who refreshes it.
 * Highlighting an item goes through MENU_OnMenuSelect instead.
 */
#include "core/menus/win/Menu.h"

#include "core/base/AppExit.h"
#include "core/model/win/Bit.h"
#include "core/model/Display.h"
#include "core/feedback/MSG.h"
#include "core/model/win/Plan.h"
#include "core/process/win/AppState.h"
#include "core/bars/win/BHBar.h"
#include "core/bars/win/BTN.h"
#include "core/model/win/PlanClass.h"
#include "core/bars/win/TBar.h"
#include "macro/library/win/MacMenu.h"
#include "plot/color/ClrBuiltin.h"
#include "plot/color/ClrLib.h"
#include "plot/select/win/Sel.h"
#include "resource.h"

#include <cstdio>
#include <cstring>

static struct {
    HMENU doc, plot;            // 32593, 32595
    HMENU installed;            // in the frame's menu bar now
    // Nothing here clears this when the window is destroyed, so MENU_OnInitMenu tests it with
    // IsWindow before sending to it.
    HWND owner;                 // window whose class menu is installed
    int last_hint = -1;         // string id of the hint shown last
    bool color_preview;
    char last_custom[256];      // shown on item 115
    PlanClass *frame_class;     // the frame's own class record (its menu)
    void (*grey_empty)(HMENU);  // the command table's greying of empty commands
    void (*preview)(int, UINT); // the colour module's table preview
} g_menu;

void MENU_SetTablePreview(void (*preview)(int flag, UINT command)) { g_menu.preview = preview; }

void MENU_SetFrameClass(PlanClass *frame_class) { g_menu.frame_class = frame_class; }
void MENU_SetCommandGreyer(void (*grey_empty)(HMENU menu)) { g_menu.grey_empty = grey_empty; }
void MENU_GreyEmptyCommands(HMENU menu)
{
    if (g_menu.grey_empty && menu)
        g_menu.grey_empty(menu);
}
static HMENU frame_menu(void) { return g_menu.frame_class ? g_menu.frame_class->menu : nullptr; }

HMENU MENU_DocumentMenu(void) { return g_menu.doc; }
HMENU MENU_PlotMenu(void) { return g_menu.plot; }
const char *MENU_LastCustomTable(void) { return g_menu.last_custom; }
void MENU_SetColorPreview(bool on) { g_menu.color_preview = on; }

// Until the first install the record is empty, so the handle is taken from the frame itself.
// MENU_InstallClassMenu then compares against the real menu bar and skips a needless exchange.
HMENU MENU_InstalledMenu(void)
{
    if (!g_menu.installed && App_Frame())
        g_menu.installed = GetMenu(App_Frame());
    return g_menu.installed;
}

HWND MENU_MenuOwner(void) { return g_menu.owner ? g_menu.owner : App_Frame(); }

static void destroy_document_menus(void)
{
    // A menu still in the menu bar went with the frame.
    if (g_menu.doc && IsMenu(g_menu.doc))
        DestroyMenu(g_menu.doc);
    if (g_menu.plot && IsMenu(g_menu.plot))
        DestroyMenu(g_menu.plot);
    // Cleared so that the accessors return null afterwards and a second run finds nothing to
    // destroy.
    g_menu.doc = g_menu.plot = nullptr;
}

void MENU_AddBuiltinTables(HMENU popup)
{
    if (!popup)
        return;
    for (int i = 0; i < MENU_BUILTIN_TABLES; ++i) {
        // A table without a name is skipped but keeps its number, so item ids stay tied to the
        // table index: table 4 is 32564 whether or not table 3 was added.
        const char *name = CLR_BuiltinTableName(i);
        if (name)
            AppendMenuA(popup, MF_STRING, IDM_COLORTABLE_FIRST + i, name);
    }
}

int MENU_LoadDocumentMenus(void)
{
    HINSTANCE inst = App_Instance();
    g_menu.doc = LoadMenuA(inst, MAKEINTRESOURCEA(IDR_MENU_DOC));
    // The second menu is loaded only after the first succeeded, so a null doc means that the
    // document menu failed and a non-null one that the plot menu did. The error report below picks
    // its id that way.
    g_menu.plot = g_menu.doc ? LoadMenuA(inst, MAKEINTRESOURCEA(IDR_MENU_PLOT)) : nullptr;
    if (!g_menu.doc || !g_menu.plot) {
        MSG_SystemError(MSG_LastError(), IDS_NOLOADMENU, g_menu.doc ? IDR_MENU_PLOT : IDR_MENU_DOC);
        if (g_menu.doc)
            DestroyMenu(g_menu.doc);
        g_menu.doc = nullptr;
        return 0;
    }
    // The popup lookup may give null, which MENU_AddBuiltinTables accepts. The tables are appended
    // before the greying pass, so that pass sees the complete menu.
    if (DisplayDepth != 1)
        MENU_AddBuiltinTables(MENU_FindColorTablesPopup(g_menu.plot));
    App_AddExitHandler(destroy_document_menus);
    MENU_GreyEmptyCommands(g_menu.doc);
    MENU_GreyEmptyCommands(g_menu.plot);
    return 1;
}

// ---- finding popups -------------------------------------------------------------

// The popup of menu whose item at position pos (0 or 1) has command id, and
// its position; null when none.
static HMENU popup_with(HMENU menu, UINT id, int max_pos, int *position)
{
    // Only popups directly in menu are searched, not nested ones. A failed item count is -1 and
    // skips the loop. GetMenuItemID gives -1 for a missing position or a submenu, so short popups
    // simply fail to match. *position is written only on a match, so callers set their own default
    // first.
    if (!menu)
        return nullptr;
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        HMENU sub = GetSubMenu(menu, i);
        if (!sub)
            continue;
        for (int pos = 0; pos <= max_pos; ++pos) {
            if (GetMenuItemID(sub, pos) == id) {
                if (position)
                    *position = i;
                return sub;
            }
        }
    }
    return nullptr;
}

HMENU MENU_FindMacrosPopup(Plan *plan)
{
    HMENU menu = nullptr;
    // A Plan without a class record gives null; it does not fall back to the frame's menu, which
    // is used only for a null plan.
    if (plan)
        menu = plan->class_record ? plan->class_record->menu : nullptr;
    else
        menu = frame_menu();
    return popup_with(menu, IDM_EDITMACROS, 1, nullptr);
}

HMENU MENU_FindToolsPopup(Plan *plan)
{
    if (!plan || !plan->class_record)
        return nullptr;
    return popup_with(plan->class_record->menu, IDM_TOOL_SELECT, 0, nullptr);
}

int MENU_FindWindowsPopup(HMENU menu)
{
    int pos = 0;
    // Position 0 is also a possible match, so the caller cannot tell it from "none" by the result.
    return popup_with(menu, IDM_TILE, 0, &pos) ? pos : 0;
}

HMENU MENU_FindColorTablesPopup(HMENU menu) { return popup_with(menu, IDM_CUSTOMCOLORTABLES, 0, nullptr); }

// ---- installing ----------------------------------------------------------------------

void MENU_InstallClassMenu(HWND window, PlanClass *cls)
{
    if (!cls)
        return;
    HWND frame = App_Frame();
    HWND client = App_MdiClient();
    // Windows that share a class menu skip the exchange, which avoids redrawing the menu bar at
    // each activation. Without a frame there is no bar to change, and the accelerators and owner
    // are still set below.
    if (cls->menu && cls->menu != MENU_InstalledMenu() && frame) {
        int pos = 0;
        HMENU list = popup_with(cls->menu, IDM_TILE, 0, &pos);
        if (!list)
            list = GetSubMenu(cls->menu, 0);
        LRESULT old = 0;
        if (client)
            old = SendMessageA(client, WM_MDISETMENU, reinterpret_cast<WPARAM>(cls->menu),
                               reinterpret_cast<LPARAM>(list));
        else
            old = SetMenu(frame, cls->menu) ? 1 : 0;
        // WM_MDISETMENU returns the previous menu, which is null when the frame had none. A null
        // result therefore counts as failure only if the frame does not carry the new menu either.
        if (!old && GetMenu(frame) != cls->menu) {
            MSG_SystemError(MSG_LastError(), IDS_NOSETMENU, pos);
        } else {
            // Recorded only on success; after a failure the old handle stays here and the next
            // call for this class tries again.
            g_menu.installed = cls->menu;
            DrawMenuBar(frame);
        }
    }
    // Runs even when the menu was already installed: two windows of one class share the menu, but
    // the owner must change so that WM_INITMENU reaches the active one.
    App_SetAccelerators(cls->accelerators);
    g_menu.owner = window;
}

// ---- initialisation and checks ---------------------------------------------------------

static void check(HMENU menu, UINT id, bool on)
{
    CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void MENU_CheckBars(HWND, HMENU menu)
{
    check(menu, IDM_STATUSBAR, BHBar_IsShown());
    check(menu, IDM_TOOLBAR, TBar_IsShown());
    BTN_InitMenu(menu);
}

void MENU_InitDocumentChecks(HWND window, HMENU menu)
{
    MENU_CheckBars(window, menu);
    check(menu, IDM_SYNCHRONIZE, SEL_SynchronizeOn());
}

void MENU_GreyColorItems(HWND, HMENU menu)
{
    if (DisplayDepth == 1) {
        EnableMenuItem(menu, IDM_CUSTOMCOLORTABLES, MF_BYCOMMAND | MF_GRAYED);
        EnableMenuItem(menu, IDM_COLORTABLE_NONE, MF_BYCOMMAND | MF_GRAYED);
    }
}

void MENU_CheckColorTable(HMENU menu, const char *table_name)
{
    int id = 0;
    if (!table_name || CLR_TableMenuId(table_name, &id) != 0)
        id = 0;   // a name the library does not hold: like a built-in one
    // The loop sets and clears in one pass: id 32564 checks i = 4 and unchecks the other 20 items,
    // while id 0 matches none and clears them all.
    for (int i = 0; i < MENU_BUILTIN_TABLES; ++i)
        check(menu, IDM_COLORTABLE_FIRST + i, id == IDM_COLORTABLE_FIRST + i);
    if (id == IDM_COLORTABLE_NONE) {
        std::snprintf(g_menu.last_custom, sizeof g_menu.last_custom, "%s", table_name);
        // ModifyMenu replaces the item's state along with its text, so the enabling and the check
        // mark have to come after it.
        ModifyMenuA(menu, IDM_COLORTABLE_NONE, MF_BYCOMMAND | MF_STRING, IDM_COLORTABLE_NONE, g_menu.last_custom);
        EnableMenuItem(menu, IDM_COLORTABLE_NONE, MF_BYCOMMAND | MF_ENABLED);
        check(menu, IDM_COLORTABLE_NONE, true);
        return;
    }
    check(menu, IDM_COLORTABLE_NONE, false);
    // A custom name shown earlier stays selectable after the user moves to a built-in table, so
    // the item is greyed only while no custom name has been recorded.
    if (g_menu.last_custom[0]) {
        ModifyMenuA(menu, IDM_COLORTABLE_NONE, MF_BYCOMMAND | MF_STRING, IDM_COLORTABLE_NONE, g_menu.last_custom);
        EnableMenuItem(menu, IDM_COLORTABLE_NONE, MF_BYCOMMAND | MF_ENABLED);
    } else {
        EnableMenuItem(menu, IDM_COLORTABLE_NONE, MF_BYCOMMAND | MF_GRAYED);
    }
}

void MENU_OnInitMenu(HWND frame, HMENU menu)
{
    HWND owner = MENU_MenuOwner();
    // The null test matters because frame_menu() is null before the frame class is set, and a null
    // menu would then count as the frame's own.
    if ((menu && menu == frame_menu()) || owner == frame) {
        MENU_CheckBars(frame, menu);
        if (g_menu.frame_class)
            MAC_UpdateMenu(g_menu.frame_class->menu, &g_menu.frame_class->macros_version);
    } else if (owner && IsWindow(owner)) {
        SendMessageA(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    }
}

// ---- hints -----------------------------------------------------------------------------------

int MENU_HintId(HMENU menu, UINT item, UINT flags, bool item_115_greyed)
{
    // The mask lets a flags value of -1 match the closing signal whether it arrives as 16 or 32
    // bits.
    if ((!menu && (flags & 0xFFFF) == 0xFFFF) || (flags & MF_SYSMENU) || (flags & MF_POPUP))
        return 255;
    // Nine consecutive ids belong to the window list, so 32769 to 32777 share one hint.
    if (item >= IDM_FIRSTCHILD && item <= IDM_FIRSTCHILD + 8)
        return IDM_FIRSTCHILD;
    if (item >= IDM_COLORTABLE_FIRST && item <= IDM_COLORTABLE_LAST)
        return IDM_COLORTABLE_FIRST;
    if (item == IDM_COLORTABLE_NONE)
        return item_115_greyed ? IDM_COLORTABLE_NONE : IDM_COLORTABLE_FIRST;
    if (item >= IDM_MACRO_FIRST && item <= IDM_MACRO_LAST)
        return IDM_MACRO_FIRST;
    return static_cast<int>(item);
}

void MENU_OnMenuSelect(HWND frame, HMENU menu, UINT item, HMENU popup, UINT flags)
{
    if (g_menu.color_preview || BHBar_IsShown()) {
        bool greyed_115 = false;
        // The state is read from the highlighted menu itself. If the item is missing there,
        // GetMenuState gives -1, which also reads as greyed.
        if (item == IDM_COLORTABLE_NONE && menu)
            greyed_115 = (GetMenuState(menu, IDM_COLORTABLE_NONE, MF_BYCOMMAND) & MF_GRAYED) != 0;
        int hint = MENU_HintId(menu, item, flags, greyed_115);
        Plan *p = TBar_CurrentPlan();
        if (g_menu.color_preview && p) {
            // Called for each highlighted item, not just colour tables; the flag is 0 for the
            // others, so the colour module also learns when the highlight leaves the tables.
            if (g_menu.preview)
                g_menu.preview(hint == IDM_COLORTABLE_FIRST, item);
            // Above 8 bits the offscreen bitmap is rebuilt from the stored pixels and the Plan's
            // colours. Recompute is then cleared because the picture is already up to date and
            // needs only a repaint, without erasing the background.
            if (DisplayDepth > 8 && (p->kind & PK_MASK_IMAGES) && p->window && p->pixels) {
                HDC dc = GetDC(p->window);
                BIT_CreateOffscreenBitmap(dc, p->image_w, p->image_h, &p->colors, &p->bitmap, p->pixels);
                ReleaseDC(p->window, dc);
                p->recompute = 0;
                InvalidateRect(p->window, nullptr, FALSE);
            }
        }
        // Neighbouring items often share a hint, so the bar is rewritten only on a change. The
        // initial -1 equals no hint id, so the first one gets through; 255 leaves the text empty
        // and blanks the bar.
        if (BHBar_IsShown() && hint != g_menu.last_hint) {
            g_menu.last_hint = hint;
            char text[257] = "";
            if (hint != 255)
                LoadStringA(App_Instance(), static_cast<UINT>(hint), text, sizeof text);
            BHBar_SetText(text);
        }
    }
    LPARAM lp = reinterpret_cast<LPARAM>(menu ? menu : popup);
    DefFrameProcA(frame, App_MdiClient(), WM_MENUSELECT, MAKEWPARAM(item, flags), lp);
}

// ---- MDI helpers ---------------------------------------------------------------------------

DWORD WND_MaximizedStyle(void)
{
    HWND client = App_MdiClient();
    if (!client)
        return 0;
    BOOL maximized = FALSE;
    HWND active = reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized)));
    // The active child is tested too, so an empty MDI client gives 0.
    return (active && maximized) ? WS_MAXIMIZE : 0;
}

void MDI_ActivateNext(int prev)
{
    HWND client = App_MdiClient();
    if (!client)
        return;
    HWND active = reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0));
    if (!active)
        return;
    SendMessageA(client, WM_MDINEXT, reinterpret_cast<WPARAM>(active), prev ? 1 : 0);
    HWND now = reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0));
    // With a single child WM_MDINEXT leaves the same window active. The comparison then keeps a
    // minimized lone child minimized instead of restoring it.
    if (now && now != active && IsIconic(now))
        SendMessageA(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(now), 0);
}
