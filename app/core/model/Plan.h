// Plan: the window record of every document window, and the window list.
//
// Each spreadsheet, notebook and plot window has one Plan, bound to its
// window (window long 0) and kept in one singly linked list: a text window
// goes to the head, a window made from another Plan right after it. The
// list order is the order of closing all windows, of lookups by name and of
// every loop over the windows. A Plan holds one counted reference to its
// Dataset and owns its kind record, pixels, overlays and colours.
//
// Per-kind behaviour that later modules supply (creating a window of the
// kind, its MDI child, freeing its record, applying its preferences) is a
// PlanKindOps record registered per kind; a kind without one takes the
// failure path of its create routine. The window-system side of the list
// (sending the close message, titles, scroll ranges, the save question) is a
// PlanHost the Win32 side installs, so the list logic and the colour scaling
// are portable and tested natively.
#pragma once
#include <cstdint>

#include "core/model/AxisSettings.h"
#include "core/model/Bit.h"
#include "core/base/Font.h"
#include "core/base/W32Types.h"

struct Dataset;
struct Overlay;
struct PlanClass;   // class record of a window class (core/win/PlanClass.h)
struct TextLayout;
struct NoteState;
struct LineSettings;
struct SurfaceState;
struct HistogramCounts;
struct VectorSettings;
struct ContourState;

// Window kinds, bit values so that masks select groups.
enum PlanKind {
    PK_TEXT = 1,
    PK_IMAGE = 2,
    PK_INTERP = 4,
    PK_NOTE = 16,
    PK_LINE = 32,
    PK_COLORBAR = 64,   // a name word only; no window has it
    PK_VECT = 128,
    PK_CONT = 256,
    PK_SURF = 512,
    PK_HIST = 4096,
};
enum {
    PK_MASK_NO_PICTURE = 0x11,   // text or notebook: no picture, no colour scaling
    PK_MASK_IMAGES = 0x6,        // image or interpolated
    PK_MASK_OWN_TABLE = 0x1306,  // kinds with their own colour table
    PK_MASK_WINDOWS = 0x13B7,    // the nine kinds that have windows
};

enum : uint32_t {
    PLAN_MAGIC = 0x818DD520u,          // record in use
    PLAN_MAGIC_CLOSED = 0x001AD7CAu,   // written when the record is closed
};

enum { PLAN_NAME_MAX = 256 };   // bytes of a window name buffer

// A plot kind's paint routine: flag bits 1 copy the offscreen bitmap, 2
// overlays, more in the plot module.
typedef void (*PaintRoutine)(HWND window, HDC target, uint16_t flags);

// The colours of a window (the colour module fills them; Plan_BuildColorMap
// builds the index map).
struct PlanColors {
    char name[256];            // name of the window's colour table
    LOGPALETTE *palette;       // palette mode only, else null
    uint8_t map[256];          // colour index -> palette slot
    OffscreenBitmap strip;     // 1-row strip of the colour range (palette mode)
    uint8_t rgb[256][3];       // red, green, blue of each colour index
};

struct Plan {
    uint32_t magic;            // PLAN_MAGIC while in use
    HWND window;               // null until the window exists and after it was asked to close
    int kind;                  // PlanKind
    uint8_t tool;              // current tool 0-8, 255 none
    PlanClass *class_record;
    FontInfo font;
    int sel_first_col, sel_first_row, sel_last_col, sel_last_row;   // shown selection
    int scroll_x, scroll_y;    // pixels, or cells in a text window
    Dataset *dataset;          // counted reference
    Plan *next;                // window list
    int selminmax_valid;       // cache of SelectionMinMax
    float sel_min, sel_max;
    int instance;              // number among the windows of its kind on its dataset
    RECT image_origin_rect;    // image rectangle at the origin
    RECT image_rect;           // image rectangle in window coordinates
    int image_w, image_h;      // pixels, 2..8191
    int initial_w, initial_h;  // initial window size (pref_windowh, pref_windowv)
    int canvas_w, canvas_h;    // scroll ranges (image_canvash, image_canvasv)
    uint8_t *pixels;           // image and interpolated: colour indexes, rows bottom-up,
                               // stride (image_w + 3) & ~3
    Plan *partner;             // second vector component or surface colour source; self or null when none
    PlanColors colors;
    OffscreenBitmap bitmap;    // the window's own drawing surface
    OffscreenBitmap *surface;  // surface drawn into now (swapped while printing or exporting)
    int palette_ref;           // HDF reference of the saved custom palette
    int show_selection;
    int image_frame;           // image_frame
    int axes_hidden;
    int range_from_dataset;    // data_autominmax
    int iScaleMethod;          // 1 linear between display min and max, 2 value is the index
    int low_outlier, high_outlier;     // outlier colour settings 0-255
    int first_index, last_index;       // color_min, color_max
    float span_per_index;      // data span per colour index
    float display_min, display_max;
    int overlays_hidden;       // hidden while a selection is dragged
    int need_new_bitmap;
    int recompute;             // recompute and redraw
    int new_scroll_ranges;
    int rgb_colors;            // RGB colours instead of palette indexes (printing, metafiles)
    RECT saved_bounds;         // while a metafile is rendered
    AxisSettings axes[AXIS_NUM];
    int colorbar_w, colorbar_h;        // axis_colorbarh, axis_colorbarv
    float line_width;          // points
    int line_color;            // colour index; 255 black, 0 white
    char restore_table[256];   // colour-table name for "Restore ColorTable"
    int fiddle_mode;           // Fiddle sub-mode (commands 118-122)
    char title[256];           // image_title
    RECT drawn_bounds;         // bounds of all that is drawn
    RECT overlay_rect;
    Overlay *overlays;
    PaintRoutine paint;        // plot kinds only
    // Kind records: only the one of the window's own kind is set.
    NoteState *note;
    TextLayout *text;
    LineSettings *line;
    SurfaceState *surf;
    HistogramCounts *hist;
    VectorSettings *vect;
    ContourState *contour;
    int drag_active;           // a rectangle drag is in progress (tools)
    RECT drag_start;           // the rectangle at the start of the drag
    int fiddle_setup;          // the Fiddle tool has set up its colour range
    RECT drag_rect;            // the live rectangle of the drag
};

// What a kind supplies; any member may be null.
struct PlanKindOps {
    // open_plan_of_kind: opens a window of the kind on source's dataset and
    // returns its Plan, null on failure (Image_Create and its siblings).
    Plan *(*open)(Plan *source);
    // Plan_CreateWindow: creates the MDI child; 1 ok, 0 failed (after its
    // own message).
    int (*create_window)(Plan *plan);
    // Applies the kind's preferences to a new record (Prefs_ApplyText, ...).
    void (*apply_prefs)(Plan *plan);
    // Plan_close, while the window still exists (the notebook stores its
    // text into the dataset here).
    void (*closing)(Plan *plan);
    // Plan_close, after the window is gone: frees the kind record.
    void (*free_record)(Plan *plan);
};
// Registers (copies) ops for kind; null removes them. Returns 0, -1 for a
// kind that has no windows.
int Plan_RegisterKind(int kind, const PlanKindOps *ops);

// Save-question answers (Text_QuerySave).
enum {
    PLAN_ANSWER_YES = 1,
    PLAN_ANSWER_CANCEL = 2,
    PLAN_ANSWER_NO = 1155,
    PLAN_ANSWER_NO_TO_ALL = 1156,
};

// The window-system side; any member may be null (tests leave most null).
struct PlanHost {
    // PC_PlanCloseWindow: the window destroys itself (UM_CloseWindow). The
    // WM_DESTROY handling runs before this returns.
    void (*close_window)(Plan *plan);
    int (*get_title)(HWND window, char *out, int size);   // length, -1 on failure
    int (*set_title)(HWND window, const char *title);     // 1 ok, 0 failed
    void (*invalidate)(HWND window);                      // InvalidateRect(window, null, TRUE)
    void (*set_scroll_ranges)(HWND window, int horizontal, int vertical);
    // Text_QuerySave: the save question for a text window's dataset.
    int (*query_save)(Plan *text_plan, int allow_no_to_all);
    // Saves the dataset as File > Save does; 0 saved, non-zero cancelled
    // or failed (the dataset stays modified).
    int (*save_dataset)(Plan *text_plan);
    // When the window is maximized and the active MDI child, activate the
    // next child first (MDI_ActivateNext(0)).
    void (*activate_next)(Plan *plan);
    void (*remove_overlays)(Plan *plan);   // Overlay_RemoveAll
    void (*free_colors)(Plan *plan);       // CLR_FreeWindowPalette of a window that never got one
    void (*show_client)(int show);         // hide / show the MDI client around closing all
    void (*tbar_refresh)(Plan *plan);      // TBar_Refresh
    // UM_DatasetListChanged to the notebook strip: added 1, removed 0.
    void (*dataset_list_changed)(int added, const char *name);
    // The colours of a plot window are rebuilt after its colour scaling
    // changed (CLR_FreeWindowPalette, CLR_InitWindowPalette, CLR_SetTable).
    void (*rebuild_colors)(Plan *plan);
};
void Plan_SetHost(const PlanHost *host);
// The installed host (members may be null).
const PlanHost *Plan_Host(void);

// The window list.
Plan *Plan_ListHead(void);
// Puts plan at the head of the list.
void Plan_LinkHead(Plan *plan);
// Removes plan from the list (nothing when it is not listed).
void Plan_Unlink(Plan *plan);

// A zeroed record with the magic. With a predecessor it is linked right
// after it, shares its dataset and adds 1 to the reference count; without
// one it is not linked. Out of memory: message 65295, null.
Plan *plan_new(Plan *predecessor);
// The first window in the list of that kind on plan's dataset, or null.
Plan *find_plan_of_kind(Plan *plan, int kind);
// Opens a window of the kind on source's dataset through the kind's open
// routine; the new Plan, or null (also for a kind without one).
Plan *open_plan_of_kind(Plan *source, int kind);
// True when a window of the kind can be opened (its module registered an
// open routine).
bool Plan_KindCanOpen(int kind);
// Creates the window through the kind's create_window. An unknown kind:
// message "create_window type [%x]", 0; a kind whose windows are not built
// yet: "Feature not implemented [Plan_CreateWindow]." and 0. On success the
// instance number is assigned (one more than the highest among windows of
// the kind on the dataset; text and notebook keep 0) and the title set to
// the name with its number. 1 or 0.
int Plan_CreateWindow(Plan *plan);
// Writes the window's name into out (PLAN_NAME_MAX bytes): the dataset's
// name ("Unknown" without one); for kinds other than text a point and the
// kind word (image, interpolated, line, vector, contour, surface,
// histogram, notebook, colorbar, unknown); with with_number and a kind
// other than notebook and colorbar, the instance number. Returns out.
char *Plan_FormatName(char *out, const Plan *plan, int with_number);
// The window a name addresses ("d.image2", "d.IMAGE", "d", "d.text"): the
// window of that kind and dataset with that instance number, else the one
// with the highest number; failing that the spreadsheet window of the
// dataset named by the whole name. Null when none; names longer than 255
// characters are cut.
Plan *Plan_FindByName(const char *name);

// Applies the kind's preferences to plan (apply_prefs of its kind ops);
// nothing when the kind has none.
void Plan_ApplyKindPrefs(Plan *plan);
// Takes back a Plan whose window creation failed: destroys what window it
// has, frees its kind record, unlinks and frees the record. The dataset's
// reference count is left alone (the caller settles it).
void Plan_Discard(Plan *plan);

// Closes one window: 0 closed, 1 refused (the save question was cancelled,
// the save failed, or a notebook is running its own evaluation). A text
// window closes every other window of its dataset and every plot whose
// partner it is first. The kind record is freed only after the window is
// gone; the dataset is released; the record gets the closed magic and is
// freed.
int Plan_close(Plan *plan);
// Closes every window, asking the save question (with "No to All") for each
// modified dataset when user_interactive is true: 0 done, 1 cancelled or
// refused (windows that were not closed stay open).
int close_all_plans(void);
// The notebook's guards, installed by the notebook module: may_close(null)
// false during a notebook evaluation; may_close(plan) false for the
// notebook that is running; append writes a line into the output notebook.
void Plan_SetNotebookGuard(bool (*may_close)(Plan *plan), void (*append)(const char *line));

// (Re)allocates the pixel buffer, image_h rows of (image_w + 3) & ~3 bytes;
// the old one is freed. 1, or 0 after message 65288 with the size.
int Plan_AllocPixels(Plan *plan);
// When new_scroll_ranges is set: canvas width := image_canvash but at least
// the image rectangle's right edge (and the overlay rectangle's with
// overlays), height likewise from image_canvasv; the window's scroll ranges
// are set; the flag is cleared.
void Plan_UpdateScrollRange(Plan *plan);
// The same; without raise_to_image the canvas is not raised to the image
// rectangle (the surface kind, whose drawing stands anywhere in it).
void Plan_UpdateCanvas(Plan *plan, int raise_to_image);

// Colour scaling.
// From the dataset when range_from_dataset is set or from_dataset asks for
// it (the flag is then set), else from data_min, data_max, color_min,
// color_max, color_lowoutlier, color_highoutlier; the method from
// color_scaling when non-zero and from_dataset is 0, else the dataset's.
// Colour-index bounds are clamped to 0..255 with first <= last. Then
// Plan_CheckDisplayRange.
void Plan_InitColorScaling(Plan *plan, int from_dataset);
// When display max is not above display min (NaN included), both come
// from the dataset.
void Plan_CheckDisplayRange(Plan *plan);
// Method, display range, colour-index bounds and outliers from the dataset.
void Plan_CopyColorScaling(Plan *plan);
// Plan_CopyColorScaling, recompute, rebuilt colours and invalidation for
// every plot window of plan's dataset.
void DS_PropagateColorScaling(Plan *plan);
// Colour index 0-255 of value. Method 1: NaN and values below the display
// range take the low outlier colour, values above it the high one (setting
// 255 gives index 0, 0 gives 255, others themselves); values in range are
// spread over first..last; a range of zero width maps every defined value
// to the first index. Method 2: the value truncated and clamped to 0..255,
// NaN the low outlier colour. Another method: message, 0.
int value_to_colour_index(const Plan *plan, float value);
// The value of a colour index: method 1 display min + (index - first) *
// (max - min) / (last - first), clamped to the display range (the display
// min when first = last); method 2 the index; another method: message, 0.
float colour_index_to_value(const Plan *plan, int index);
// True unless the method is 2.
bool Plan_IsScaledColor(const Plan *plan);
// With method 2 the colour-index bounds first become the display range
// truncated (clamped to 0..255); returns last - first + 1.
int Plan_ColorCount(Plan *plan);
// Fills colors.map: palette mode spreads the colour range over slots
// 10..245 (236 slots), otherwise over 0..255; map[0] = 0, map[255] = 255
// before the loop.
void Plan_BuildColorMap(Plan *plan);
// True when the dataset's display range lies within 0..255 and every value
// is a whole number (NaN is not).
bool DS_IsByteValued(const Dataset *dataset);

// Sets the modified flag of the window's dataset to flag when their truth
// values differ; nothing for a null window. Returns plan.
Plan *DS_SetModified(Plan *plan, int flag);
