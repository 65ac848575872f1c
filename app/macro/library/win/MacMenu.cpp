/*
 * Shows the macro list in menus and list boxes and turns a chosen position back into a macro run.
 * Menu items and runs count positions in the same list, so command IDM_MACRO_FIRST + i means entry
 * i only while the list stays as it was at the last rebuild. The caller's stamp marks that state,
 * and an up-to-date menu returns before its popup is searched.
 */
#include "macro/library/win/MacMenu.h"

#include <cstdio>

#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "core/base/StrList.h"
#include "core/symbols/Sym.h"
#include "core/process/win/AppState.h"
#include "macro/library/MacLib.h"
#include "macro/library/MacList.h"
#include "macro/lang/MacroStatus.h"
#include "res/resource.h"

HMENU MAC_FindMacrosPopup(HMENU bar)
{
    if (!bar)
        return nullptr;
    int n = GetMenuItemCount(bar);
    for (int i = 0; i < n; ++i) {
        HMENU popup = GetSubMenu(bar, i);
        if (!popup)
            continue;
        // GetMenuItemID gives -1 for a submenu or a missing position, so short popups simply do
        // not match.
        if (GetMenuItemID(popup, 0) == IDM_EDITMACROS || GetMenuItemID(popup, 1) == IDM_EDITMACROS)
            return popup;
    }
    return nullptr;
}

void MAC_UpdateMenu(HMENU bar, int *stamp)
{
    if (!stamp || *stamp == MAC_ListVersion())
        return;
    // Returning here leaves the stamp old, so a later call tries again.
    HMENU popup = MAC_FindMacrosPopup(bar);
    if (!popup)
        return;
    // Deleting by command spares the popup's fixed items, and an id that is not there is harmless.
    for (UINT id = IDM_MACRO_FIRST; id <= IDM_MACRO_LAST; ++id)
        DeleteMenu(popup, id, MF_BYCOMMAND);
    DeleteMenu(popup, IDM_MOREMACROS, MF_BYCOMMAND);
    const StringList *list = MAC_List();
    int count = list ? list->count : 0;
    for (int i = 0; i < count && i < MAC_MENU_ITEMS; ++i) {
        char text[300];
        std::snprintf(text, sizeof text, "&%d %s", i, StrList_Get(list, i));
        AppendMenuA(popup, MF_STRING, IDM_MACRO_FIRST + i, text);
    }
    if (count > MAC_MENU_ITEMS)
        AppendMenuA(popup, MF_STRING, IDM_MOREMACROS, "&More Macros...");
    *stamp = MAC_ListVersion();
    if (App_Frame())
        DrawMenuBar(App_Frame());
}

int MAC_RunByIndex(Plan *current, int index)
{
    if (current && current->dataset)
        Sym_SetString("currentdataset", current->dataset->name);
    const char *name = StrList_Get(MAC_List(), index);
    if (!name)
        return MS_FUNCTION_NOT_FOUND;
    char copy[256];
    std::snprintf(copy, sizeof copy, "%s", name);   // the list may change while it runs
    return Macro_RunNamed(copy);
}

void MAC_FillListBox(HWND list_box)
{
    SendMessageA(list_box, LB_RESETCONTENT, 0, 0);
    const StringList *list = MAC_List();
    for (int i = 0; list && i < list->count; ++i)
        SendMessageA(list_box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(StrList_Get(list, i)));
}
