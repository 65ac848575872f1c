// ContLabels: level labels anchored on contour lines. A label shows its
// level printed with the window's label format, centred on its anchor; its
// text box (pixels from the image's top-left corner) is stored whenever it
// is drawn, and a click inside the box removes it.
#pragma once
#include <cstddef>

struct Plan;
struct ContourLabel;

// The window side: draws a new label at once on the window, and invalidates
// the box of a removed one. Either may be null (no window).
struct ContLabelHooks {
    void (*draw)(Plan *plan, ContourLabel *label);
    void (*removed)(Plan *plan, const ContourLabel *label);
};
void Cont_SetLabelHooks(const ContLabelHooks *hooks);

// The label text of level: the label format applied, leading blanks removed.
void Cont_LabelText(const Plan *plan, float level, char *out, size_t out_size);
// Stores the box of a text w x h pixels centred on the anchor's pixel
// (cx, cy): left = cx - (w/2 + 1), top = cy - (h/2 + 1), right = left + w + 2,
// bottom = top + h + 2.
void Cont_SetLabelBox(ContourLabel *label, int cx, int cy, int w, int h);
// (x, y) window coordinates plus the scroll position: inside a label's box
// (edges included) the label is removed; otherwise a new label is anchored
// on the nearest point of the lines of the nearest level at or above and
// the nearest below the value there. Nothing when there is no such point.
void Cont_PlaceLabel(Plan *plan, int x, int y);
// Unlinks and frees label (the removed hook is told first).
void Cont_RemoveLabel(Plan *plan, ContourLabel *label);
// Moves each label to the nearest point of a line of exactly its level; a
// label without such a line stays and is reported.
void Cont_RemapLabels(Plan *plan);
