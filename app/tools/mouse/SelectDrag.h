// SelectDrag: the Select tool's drag over the cells of an image-like plot.
//
// Every step gives the SelectionRequest the window hands to the selection
// module. The window side supplies the pixel-to-cell mapping (the nearest
// data cell of a window point) and the dataset's anchor cell.
#pragma once
#include <cstdint>

#include "core/model/Selection.h"
#include "tools/mouse/GripDrag.h"

struct CellMap {
    // The nearest data cell of a window point.
    void (*to_cell)(void *context, PointI window_pt, int32_t *column, int32_t *row);
    void *context;
};

struct SelectDrag {
    bool dragging;
    PointI last;            // last pointer, client coordinates
    int32_t column, row;    // last cell
};

// A press (the selection shown): starts the drag and fills the request.
// Shift extends from anchor; Ctrl makes the other windows follow live.
void Select_Press(SelectDrag *d, PointI client, const ToolView *view, bool shift, bool ctrl, PointI anchor,
                  const CellMap *map, SelectionRequest *out);
// A pointer event while dragging, image the image rectangle (window
// coordinates). Returns false when the cell is unchanged and nothing
// scrolls; else fills out and sets *scrolls / *scroll_to.
bool Select_Move(SelectDrag *d, PointI client, const ToolView *view, const RectI *image, bool ctrl,
                 PointI anchor, const CellMap *map, SelectionRequest *out, bool *scrolls, PointI *scroll_to);
// The release (or the end of a cancelled drag): the finished selection,
// always spread to the dataset's other windows.
void Select_End(SelectDrag *d, PointI anchor, SelectionRequest *out);
