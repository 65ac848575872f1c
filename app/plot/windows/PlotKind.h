// PlotKind: the member table of the seven plot window classes.
//
// Every plot kind (contour, raster image, interpolated image, histogram,
// line graph, surface, vector) is one MDI child class built on one window
// template; what differs between them is data, held here: the class name
// format, icon, menu and accelerators, the absent and greyed tool masks,
// the tool table (tool procedure and strip slot of each of the nine tools),
// the messages each kind answers and which command ids its command routine
// handles. The window side (win/PlotWindow.h) reads this table; it is
// portable so that the table and the name formatting are tested natively.
#pragma once
#include <cstdint>

enum { PLOT_KINDS = 7, PLOT_TOOLS = 9, PLOT_CLASS_NAME_MAX = 64 };

// Which tool window procedure a tool row installs. PTP_CLASS is the class
// procedure itself (a tool without mouse handling of its own); PTP_NONE an
// absent tool.
enum PlotToolProc {
    PTP_NONE = 0,
    PTP_CLASS,
    PTP_SELECT,        // Tool_SelectProc
    PTP_FIDDLE,        // Tool_FiddleProc
    PTP_RESIZE,        // Tool_ResizeProc
    PTP_OVERLAY,       // Tool_OverlayProc
    PTP_LABEL,         // Tool_LabelProc
    PTP_CONTOUR,       // Tool_ContourProc
    PTP_HISTSELECT,    // Tool_HistSelectProc
    PTP_HISTMINMAX,    // Tool_HistMinMaxProc
    PTP_LINESELECT,    // Tool_LineSelectProc
    PTP_SURFROTATE,    // Tool_SurfRotateProc
    PTP_SURFRESIZE,    // Tool_SurfResizeProc
};

struct PlotToolRow {
    PlotToolProc proc;
    int strip_slot;   // StripTable slot the tool bar shows for the tool (0 none)
};

// How a kind answers the selection and colour messages.
enum PlotSelectionStyle {
    PSEL_NONE = 0,    // UM_SelectionChanged / UM_MakeVisible ignored (histogram, surface)
    PSEL_FRAME,       // the two-pixel selection frame (contour, images, vector)
    PSEL_LINE,        // the line graph's own exclusive-or outline
};
enum PlotIndexStyle {
    PIDX_NONE = 0,    // ComputeIndex not handled
    PIDX_CELL,        // the nearest cell's colour (image, interpolated)
    PIDX_BIN,         // the histogram bin under x
    PIDX_CONTOUR,     // the interpolated value's colour (contour)
    PIDX_SURFACE,     // answered with an error box (surface)
};

// What a command id does in a kind's command routine. PCMD_NONE: the kind
// does not handle it ("Feature not implemented [<Kind>_OnCommand][0x..].").
enum PlotCommand {
    PCMD_NONE = 0,
    PCMD_TOOL,          // 57-65: the tool switch
    PCMD_PRINT,         // 8
    PCMD_COPY,          // 13
    PCMD_PASTE,         // 14
    PCMD_CLEAR,         // 15
    PCMD_FONT,          // 16
    PCMD_PASTEAS,       // 20
    PCMD_CREATEMACRO,   // 38
    PCMD_SHOWSELECTION, // 70 (C)
    PCMD_FITTOWINDOW,   // 84 (C)
    PCMD_IMAGESIZE,     // 85 (C)
    PCMD_SHOWAXES,      // 86 (C; the line graph sets the modified flag first)
    PCMD_AXIS,          // 87, 88, 89, 90, 123: the axis dialog (PlotKind_CommandAxis)
    PCMD_TITLE,         // 91 (C)
    PCMD_COLORBAR,      // 98 (C)
    PCMD_FIXASPECT,     // 104 (C)
    PCMD_RESETMINMAX,   // 110 (C)
    PCMD_UPDATEALL,     // 111 (C)
    PCMD_OUTLIERS,      // 112 (O)
    PCMD_COLORHIST,     // 113 (H1)
    PCMD_CONTOURCOLOR,  // 135
    PCMD_LINE_SHOWSEL,  // 70 of the line graph (L1)
    PCMD_LINE_LOCK,     // 71 (L2)
    PCMD_LINE_ROWCOL,   // 72, 73 (L3)
    PCMD_VECT_RESET,    // 110 of the vector plot (V1)
    PCMD_VECT_ARROW,    // 125-130 (V2)
    PCMD_VECT_DIRECTION,// 131, 132 (V3)
    PCMD_SURF_MOVE,     // 45, 47 (S1)
    PCMD_SURF_TYPE,     // 77-82 (S2)
    PCMD_SURF_PARAMS,   // 83
    PCMD_SURF_FIT,      // 84 of the surface (S3)
    PCMD_SURF_AXISTYPE, // 92-96 (S4)
    PCMD_SURF_COLORBAR, // 98 of the surface (S5)
    PCMD_SURF_DECOR,    // 102
    PCMD_SURF_SCALING,  // 103
    PCMD_SURF_COPY,     // 13 of the surface
};

// One row of the member table.
struct PlotKindInfo {
    int kind;                   // PlanKind
    const char *prefix;         // routine prefix: "Cont", "Image", ...
    const char *class_format;   // "%s_Image"; the line class "%s_%s_Line" (title prefix, product word)
    int icon;                   // icon resource
    int menu;                   // 32595, or 32593 (no "&ColorTables") for line and vector
    int accelerators;           // 32531
    uint32_t absent_mask;       // tools the class does not have (bits 9-31 always set)
    uint32_t greyed_mask;       // greyed at registration (contains the absent mask)
    PlotToolRow tools[PLOT_TOOLS];
    int sets_color_table;       // answers UM_SetColorTable
    PlotSelectionStyle selection;
    int make_visible;           // answers UM_MakeVisible
    PlotIndexStyle index;
    int erases_border;          // paint erases a two-pixel band round the image
    int color_menu;             // WM_INITMENU checks the colour table and greys colour items
    int create_macro_item;      // WM_INITMENU enables item 38
};

// The row of a kind (PlanKind value), null for a kind that is not a plot.
const PlotKindInfo *PlotKind_Info(int kind);
// Row i of the table (0 .. PLOT_KINDS - 1), null beyond.
const PlotKindInfo *PlotKind_At(int i);

// The class name: the format with the title prefix (empty) and the product
// word; "Veltrix_Image", "_Veltrix_Line". Writes at most size bytes and
// returns out; an unknown kind gives "".
char *PlotKind_ClassName(int kind, char *out, int size);
// "<prefix>_OnCommand", the name the unhandled-command message shows.
char *PlotKind_CommandRoutine(int kind, char *out, int size);

// What command id does in the kind's command routine (PCMD_NONE when the
// kind does not handle it).
PlotCommand PlotKind_Command(int kind, int id);
// For an axis command (87 row, 88 column, 89 data, 90 colour bar, 123
// count): the axis number 1-5 it opens; 0 for other ids.
int PlotKind_CommandAxis(int id);

// The axis that carries a window's display range: the data axis (3) for
// line graphs, surfaces and histograms, the colour-bar axis (4) otherwise.
int PlotKind_RangeAxis(int kind);

// Greyed mask after the Overlay rule: bit 4 set when the window has no
// overlays, cleared when it has some.
uint32_t PlotKind_OverlayRule(uint32_t greyed, int has_overlays);
// Greyed mask with the Fiddle bit (2) set when grey is true, else cleared.
uint32_t PlotKind_FiddleRule(uint32_t greyed, int grey);
