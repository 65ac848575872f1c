// ContHighlight: the Contour tool's highlight of the colour under the
// pointer on a palette display. For the time of a drag the window shows its
// own "<window>.fiddle" table, made from the table it showed; the colour
// index of the value under the pointer takes the colour of entry 0. At the
// end the working table gets its colours back and the window returns to the
// table it showed before. The window side shows each step (palette
// animation).
#pragma once
#include <cstdint>

#include "tools/fiddle/Fiddle.h"

struct Plan;

struct ContHighlight {
    bool active;
    char previous[FIDDLE_NAME_MAX];   // the window's table at the press
    char table[FIDDLE_NAME_MAX];      // the working table
    uint8_t start[768], working[768];
};

// The press: false (nothing changed that needs undoing) when the working
// table cannot be made or has no colours.
bool ContHighlight_Begin(ContHighlight *h, Plan *plan);
// Lights up colour index idx (the one index the pointer is on) and stores
// it into the working table.
void ContHighlight_Paint(ContHighlight *h, Plan *plan, int idx);
// The end: the working table takes its colours at the press back and the
// window returns to its former table.
void ContHighlight_End(ContHighlight *h, Plan *plan);
