// Readout: the sunken label-and-value boxes of the strips and the status
// bar, and their two drawing routines.
#pragma once
#include <windows.h>

struct ReadoutBox {
    RECT outer;      // the box with its frame
    RECT inner;      // the text area
    int frame;       // frame thickness in pixels
    int text_dx;     // text offset from the inner left
    int text_dy;     // text offset from the inner top
};

// Draws length bytes of text (-1: up to the terminator) opaque and clipped to
// the inner rectangle, at its top-left plus the offsets, in the button-text
// colour on the button face.
void gwc_drawtext(HDC hdc, const ReadoutBox *box, const char *text, int length);
// Draws the sunken frame: shadow along the top and left edges, highlight
// along the right and bottom, frame pixels thick.
void gwc_drawsunken(HDC hdc, const ReadoutBox *box);
