// StripSpec: what each control strip of the tool bar holds, as data: its
// slot, its columns of labelled readouts, numeric fields and combo boxes
// (one or two rows), and its bitmap buttons in groups. The layout rule
// (StripLayout) places them, the window side (win/Strip) makes them; both
// read the same record, so a strip is described once.
#pragma once

enum StripControlKind {
    SCK_NONE = 0,
    SCK_READOUT,     // sunken readout box
    SCK_FLOAT,       // FloatEdit field
    SCK_INT,         // IntegerEdit field
    SCK_EDITCOMBO,   // combo box with an edit part
    SCK_COMBO,       // drop-down list combo box (no edit part)
};

enum StripButtonKind {
    SBK_NONE = 0,
    SBK_PUSH,
    SBK_TOGGLE,
    SBK_MATRIX,
};

enum {
    STRIP_COLUMNS_MAX = 3,
    STRIP_ROWS = 2,
    STRIP_BUTTONS_MAX = 8,
    STRIP_MATRIX_MAX = 6,
};

// One labelled control of a column.
struct StripCellSpec {
    int kind;            // StripControlKind; SCK_NONE: the row is empty
    int id;              // child id of a field (also its name's string number), else 0
    const char *label;   // label text drawn left of the control
};

struct StripColumnSpec {
    StripCellSpec row[STRIP_ROWS];
};

// A bitmap button or button matrix. Normal pictures are numbered like the
// commands; pressed and own disabled pictures have their own numbers.
struct StripButtonSpec {
    int kind;                          // StripButtonKind
    int gap;                           // border units before it (16 starts a group, 4 within one)
    int count;                         // matrix buttons (1 for push and toggle)
    int command[STRIP_MATRIX_MAX];
    int pressed[STRIP_MATRIX_MAX];
    int disabled;                      // own disabled picture, 0 = the shared one
};

struct StripSpec {
    int slot;                          // 1-28
    const char *tag;                   // module name part ("contour" for gwc_contour_...)
    int columns;                       // used entries of column[]
    StripColumnSpec column[STRIP_COLUMNS_MAX];
    int buttons;                       // used entries of button[]
    StripButtonSpec button[STRIP_BUTTONS_MAX];
    int label_lower;                   // labels drawn one border unit lower (level with readout text)
    int custom;                        // STRIP_LAYOUT_*: the common rule or a strip's own
    const char *row_label;             // STRIP_LAYOUT_FIELD_ROW: the label left of the fields
    int field_du;                      // field width in dialog units; 0 = 50
    int x_start;                       // border units where the controls start; 0 = 16
    int row_shift;                     // border units the rows (and the height) move down
    int readout_w;                     // readout inner width in average characters; 0 = 12
    int tight_columns;                 // a column follows the previous one 4b after its controls
    unsigned field_flags;              // extra style bits of the numeric fields (CCS_*)
};

enum {
    STRIP_LAYOUT_COMMON = 0,
    STRIP_LAYOUT_LABELS = 1,      // the contour-label strip: a label and an edit combo
    STRIP_LAYOUT_FIELD_ROW = 2,   // one row of fields under single-letter headings (surface strips)
    STRIP_LAYOUT_VECTOR = 3,      // the vector-component strip: buttons, then a name box over a combo
};

// The strips of the raster, interpolated and contour windows (slots 4, 5,
// 9, 10, 13, 19, 25, 26, 27) and of the histogram, line and surface
// windows (7, 8, 11, 12, 14-18, 20, 28) and of the text, notebook and
// vector windows (1, 2, 3, 6, 21-24); null for a slot not described here.
const StripSpec *StripSpec_Of(int slot);
// The slots StripSpec_Of describes, zero-ended.
const int *StripSpec_Slots(void);
// True for the slots that stand one pixel higher than centred: 4, 7, 10,
// 11, 12, 14, 15, 16, 18, 19, 20, 21, 23 and 26.
bool StripSpec_IsRaised(int slot);
