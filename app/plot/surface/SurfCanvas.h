// SurfCanvas: what the surface drawing needs of a device: polylines with
// the selected line pen and polygons filled by colour index. The GDI side
// implements it over a device context; tests record or rasterise.
#pragma once

struct SurfPoint {
    int x, y;
};

class SurfCanvas {
public:
    virtual ~SurfCanvas() = default;
    // An open polyline with the line pen.
    virtual void Polyline(const SurfPoint *pts, int n) = 0;
    // A polygon filled with the brush of colour index (Surf_FillPolygon),
    // outlined with the line pen when frame is set.
    virtual void FillCell(const SurfPoint *pts, int n, int index, bool frame) = 0;
    // A backstop or skirt polygon: index 256 or more grey, 0 white, 255
    // black, another index its colour; outlined with the line pen.
    virtual void FillWall(const SurfPoint *pts, int n, int index) = 0;
    // Text at a point (top-left), for the box and axis labels; the
    // default draws nothing.
    virtual void Text(int, int, const char *) {}
    // Width and height of a text; the default is a fixed-size font.
    virtual void TextSize(const char *text, int *w, int *h);
    // A progress tick; true when the user cancelled.
    virtual bool Cancelled() { return false; }
};

struct Plan;
struct SurfaceState;

// Growable point list of one polygon: capacity 32, grown by min(capacity,
// 64) points when count + 1 reaches it.
struct PointList {
    SurfPoint *pts;
    int count, capacity;
};
bool PointList_Init(PointList *list, int capacity);
bool PointList_Add(PointList *list, int x, int y);
void PointList_Free(PointList *list);

// Paints the surface (decorations before, cells in painter's order,
// decorations after) from the projected arrays at origin (ox, oy); the drawn
// bounds are reset first and grown by all that is drawn. 0 done, -1
// cancelled or out of memory.
int Surf_DrawMesh(Plan *plan, SurfCanvas *canvas, int ox, int oy);
// The whole surface plot: axis labels laid out, the projection when
// recompute is set (or the record asks for it), then the mesh at the
// surface rectangle's left and top. 0 done, -1 cancelled.
int Surf_Render(Plan *plan, SurfCanvas *canvas, int recompute);
// The decorations of one phase (1 before the cells, 2 after): axes,
// backstop and skirt by axis type.
void Surf_DrawDecorations(Plan *plan, SurfCanvas *canvas, int ox, int oy, int phase);
