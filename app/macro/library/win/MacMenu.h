// MacMenu: the Macros popup of every window menu and the running of its
// items. The popup lists the first ten macros of the sorted name list as
// "&0 name" ... "&9 name" (commands 32544-32553) and, when there are more,
// "&More Macros..." (command 97, the Exec Macro dialog). Each menu keeps the
// macro-list version it was built for and is rebuilt only when the list
// changed.
#pragma once
#include <windows.h>

struct Plan;

#include "res/resource.h"

enum { MAC_MENU_ITEMS = 10 };

// The Macros popup of a menu bar: the popup whose first or second item is
// command 39 (Edit Macros); null when none.
HMENU MAC_FindMacrosPopup(HMENU bar);
// Rebuilds the Macros popup of bar when *stamp differs from the macro-list
// version: items 32544-32553 and 97 are deleted, one item per macro is
// appended for the first ten names, then "&More Macros..." when there are
// more than ten; *stamp takes the version and the frame's menu bar is
// redrawn. Nothing when the stamps agree or bar has no Macros popup.
void MAC_UpdateMenu(HMENU bar, int *stamp);
// Sets currentdataset to the dataset of current (the document window the
// tool bar serves; null for none) and runs the index-th macro of the list
// (Macro_RunNamed). Its status; -105 for an index past the list.
int MAC_RunByIndex(Plan *current, int index);
// Empties the list box and adds every macro name in list order.
void MAC_FillListBox(HWND list_box);
