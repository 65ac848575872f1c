// Fiddle: the Fiddle tool's editing of a window's colour table by hand.
//
// A drag works on the window's own working table ("<window>.fiddle" for the
// stretch mode, "<window>.change" for the others), made from the table the
// window showed; the restore name keeps that table so Restore can bring its
// colours back. Built-in tables are never written. The window side feeds
// the colour index under the pointer and shows the result.
#pragma once
#include <cstdint>

struct Plan;

enum {
    FIDDLE_STRETCH = 118,
    FIDDLE_WHITE = 119,
    FIDDLE_BLACK = 120,
    FIDDLE_DRAG = 121,
    FIDDLE_ROTATE = 122,
    FIDDLE_NAME_MAX = 256,
};

struct FiddleDrag {
    bool dragging;
    int mode;
    int source;             // colour under the press point (FIDDLE_DRAG)
    int anchor;             // where Shift or Ctrl last went down
    bool keys_seen, shift, ctrl;
    char table[FIDDLE_NAME_MAX];
    uint8_t start[768], working[768], snapshot[768], restore[768];
};

// Makes table to from the colours of table from: overwrites to's colours
// when it exists, else adds it. False (nothing written) when from has no
// colours, to is a built-in table or the library cannot add it.
bool Fiddle_MakeTable(const char *to, const char *from);
// The window's working table for mode into out: its title, or its name
// when the title is empty, with ".fiddle" (stretch) or ".change", at most
// 255 characters.
void Fiddle_TableName(const Plan *plan, int mode, char out[FIDDLE_NAME_MAX]);
// The press: makes the working table, switches the window to it and fills
// the drag's tables. False (nothing captured) for an unknown mode or a
// table that cannot be made.
bool Fiddle_Press(FiddleDrag *d, Plan *plan);
// A paint or revert step of the modes 119-121 at colour index idx with the
// message's key states. Returns true (the working table changed).
bool Fiddle_PaintStep(FiddleDrag *d, const Plan *plan, int idx, bool shift, bool ctrl);
// Stores the working table into the window's table and shows it there.
void Fiddle_Store(FiddleDrag *d, Plan *plan);
// Ends the drag: keep stores the working table, else the one at the press.
void Fiddle_End(FiddleDrag *d, Plan *plan, bool keep);
// Restore: the window's own working table takes the colours of the table
// the restore name names. False when there is nothing to restore.
bool Fiddle_Restore(Plan *plan);
