// Command: the frame's command table and command routine.
//
// Every menu command and accelerator reaches the frame as WM_COMMAND, also
// while a document window is active. CC_OnCommand decides ids 1-137 through
// one fixed table: a handler of the frame, a forward to the current
// document window (the one the tool bar serves), or an empty entry, which
// reports itself and whose menu items are greyed. Ids 32560-32591 select a
// built-in colour table for the current window, ids 32544-32553 run a
// stored macro; everything else (the MDI window list) goes to DefFrameProc.
#pragma once
#include <windows.h>

struct Plan;

enum CommandKind {
    CMD_EMPTY = 0,     // "Feature not implemented [CC_OnCommand][0x..]."
    CMD_HANDLER = 1,   // a procedure of the frame
    CMD_FORWARD = 2,   // sent on to the current window (CC_Forward)
};

// One entry of the frame command table.
struct FrameCommand {
    int id;                      // 1-137, the entry's position + 1
    const char *name;            // IDM_ name, null for an empty entry
    CommandKind kind;
    void (*handler)(HWND frame); // CMD_HANDLER only
};
enum { CC_COMMAND_COUNT = 137 };

// The table entry of id 1-137, null for any other id.
const FrameCommand *CC_CommandEntry(int id);

// The frame's WM_COMMAND: user_interactive := true, then the table, the
// colour-table range, the macro range or DefFrameProc. Returns 0.
LRESULT CC_OnCommand(HWND frame, UINT id, LPARAM lp, UINT code);
// Sends WM_COMMAND(id, 0) to the current window; with none, the error box
// "CC_Forward: unable to forward message 0x%x.\n".
void CC_Forward(HWND frame, int id);
// Greys every command 1-137 whose entry is empty, then greys 46 (MathLink)
// when the INI flag is 0 and enables it otherwise.
void CC_GreyEmptyCommands(HMENU menu);

// The Synchronize flag (command 18): selections follow on same-size datasets.
bool CC_SynchronizeOn(void);
void CC_SetSynchronize(bool on);

// File > Save on a window: a project save to the dataset's own path when it
// came from or was saved to its own project file, else the Save As dialog.
// 0 when saved, non-zero when cancelled or failed (the save question counts
// that as Cancel).
int CC_SaveWindow(Plan *plan);
