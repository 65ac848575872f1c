// MacroBind: the macro language bound to the program's own model. It
// installs the macro host that velplot3 runs with: datasets are the
// program's Datasets found through their spreadsheet windows
// (find_text_window), an assigned array becomes a new dataset with its own
// spreadsheet window, the boxes go through MSG_Warning and
// MSG_SystemError, progress through the PROG scopes, macro files are
// resolved against file_directory and opened through the native path
// boundary (FILE_NativePath).
//
// Parts built elsewhere plug in through the hooks: the macro library runs
// stored macros, the notebook takes print lines, the window side beeps.
// A null hook answers as a program without that part (no stored macros:
// -105; no notebook evaluation: print does nothing; no beep).
#pragma once

struct MacroNode;

struct MacroBindHooks {
    // Runs the stored macro `name`; *found = 0 when the library has none
    // (the status is then -105).
    int (*run_stored_macro)(const char *name, int *found);
    // A line for the notebook whose notes are being evaluated (MAC_Print);
    // the hook does nothing when no evaluation runs.
    void (*print)(const char *line);
    // UTIL_Beep.
    void (*beep)(int kind);
};

// Installs the bound host with these hooks (copied; null: none).
void MacroBind_Install(const MacroBindHooks *hooks);
// Replaces the hooks of the installed binding (null members: none).
void MacroBind_SetHooks(const MacroBindHooks *hooks);
// The hooks in force.
const MacroBindHooks *MacroBind_Hooks(void);

// The assignment of an array to a new dataset (Macro_AssignDataset's
// work): a computed array becomes new_dataset(name) with its values (first
// layer), the source dataset's attributes, its scales and the data range;
// a view of a dataset becomes copy_dataset with the colour settings from
// color_min, color_max, color_lowoutlier, color_highoutlier and scale
// method 1. The new dataset's spreadsheet window is opened (released again
// when that fails). 0, or -100 when the dataset cannot be made.
int MacroBind_AssignDataset(const char *name, MacroNode *array);
