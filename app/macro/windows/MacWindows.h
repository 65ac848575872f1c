// MacWindows: the built-ins through which macros address windows and
// datasets by name and set the working folders: getdatasetname,
// setselection, extractselection, close, var, setnames, setformats,
// setoverlayrect, copy, printwindow, paste, clearoverlay, loadhdfnotes,
// setfolder / setdirectory and setsavefolder / setsavedirectory.
//
// A window argument is a window name resolved by Plan_FindByName (a plain
// dataset name is the dataset's spreadsheet window), "Window not found."
// (-108) when none; a dataset argument is resolved by find_text_window,
// "Variable not found." (-107) when none. A worker that fails changes
// nothing. What needs the window system (sending a window a menu command,
// the selection spread) comes through the hooks the Win32 side installs;
// without them those built-ins answer -100.
#pragma once

struct Plan;
struct SelectionRequest;

struct MacWindowsHooks {
    // Sends the window its menu command (WM_COMMAND): 13 Copy, 14 Paste,
    // 15 Clear, 8 Print.
    void (*send_command)(Plan *plan, int command);
    // SEL_SelectionChange of the window with the request.
    void (*change_selection)(Plan *plan, const SelectionRequest *request);
};

// Installs the hooks (copied; null: none).
void MacWindows_SetHooks(const MacWindowsHooks *hooks);

// Registers the workers with the built-in table. Safe to call again.
void MacWindows_Register(void);

// The folder built-ins' check: 0 when path names an existing directory
// (through the native path boundary), -103 for an empty text, -119 for
// anything else.
int MAC_CheckFolder(const char *path);
