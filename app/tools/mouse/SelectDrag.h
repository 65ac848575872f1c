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

// The line graph's Select drag: one axis. The horizontal window coordinate
// maps to a data index (a column of a horizontal graph, a row of a vertical
// one); the other coordinate of the moving corner is fixed (the first row,
// or first column, of the window's selection as last shown).
struct LineIndexMap {
    int32_t (*to_index)(void *context, int32_t window_x);
    void *context;
    bool vertical;
    int32_t fixed;
};
void LineSelect_Press(SelectDrag *d, PointI client, const ToolView *view, bool shift, bool ctrl, PointI anchor,
                      const LineIndexMap *map, SelectionRequest *out);
// A pointer event while dragging with the image's horizontal extent
// [left, right] (window coordinates); only the horizontal axis scrolls
// (*scrolls, *scroll_x). False when the index is unchanged and nothing
// scrolls.
bool LineSelect_Move(SelectDrag *d, PointI client, const ToolView *view, int32_t left, int32_t right, bool ctrl,
                     PointI anchor, const LineIndexMap *map, SelectionRequest *out, bool *scrolls,
                     int32_t *scroll_x);
// The timer repeats the last event while the pointer lies left of 0 or
// right of the client width.
bool LineSelect_Outside(const SelectDrag *d, const ToolView *view);
