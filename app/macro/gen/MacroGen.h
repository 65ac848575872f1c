// MacroGen: Create Macro, a window's settings written as macro text that
// recreates the window when it is run.
//
// The generators write into the one macro text buffer (MacroText): first
// two comment lines naming the kind and the macro and user_interactive =
// false, then one assignment per line (LF line ends) of the settings the
// window's set-up reads from the macro variables, then the call that opens
// a window of the kind on a dataset the user is asked for, the calls that
// re-apply its axes, and user_interactive = true. Every text between
// double quotes is escaped (Macro_QuoteString) and floats are written in
// the shortest form that reads back as the same float, so a generated
// macro restores what it was made from. A generator that runs out of
// memory leaves what it appended so far and goes on (MacroText_Append
// fails quietly); the caller takes the text with MacroText_Get or
// MacroText_Copy and frees the buffer.
#pragma once

struct Plan;
struct AxisSettings;

// The product word of the header lines ("* Image macro - created by  " ...).
#define MACROGEN_PRODUCT "Veltrix"

// Begins the text buffer and writes the window's macro by kind: text
// window MacroGen_Import when its dataset keeps import settings, else
// MacroGen_Fill; image and interpolated MacroGen_Image; notebook
// MacroGen_Notebook; line, vector, contour, surface and histogram their
// generators; any other kind the lines "*", "* ERROR Macro saved from bad
// window type", "*". A null name counts as empty. 0, or -1 when plan is
// null or the buffer cannot be begun (nothing written).
int MacroGen_Window(Plan *plan, const char *name);

// The settings every plot kind shares: the dataset comment, image_axes,
// image_v, image_h, the margins, image_overlayrect, line_width,
// _line_color, text_w32font, color_table, the colour-index bounds and
// outliers, color_scaling, data_min, data_max, data_autominmax, image_frame
// and image_title.
void MacroGen_Common(Plan *plan);
// One axis record ("* Axis record ", text_formatscales, the axis_
// variables, "call addaxis(currentplot, n)"); nothing when the axis is not
// shown.
void MacroGen_Axis(Plan *plan, const AxisSettings *axis, int n);

// The kinds' macros (MacroGen_Window begins the buffer for them).
void MacroGen_Image(Plan *plan, const char *name);
void MacroGen_Line(Plan *plan, const char *name);
void MacroGen_Histogram(Plan *plan, const char *name);
void MacroGen_Contour(Plan *plan, const char *name);
void MacroGen_Vector(Plan *plan, const char *name);
void MacroGen_Surface(Plan *plan, const char *name);
// The notebook: "* Notebook macro", "* Name of macro: name", then the
// dataset's notes unchanged (nothing after the header without notes).
void MacroGen_Notebook(Plan *plan, const char *name);
// The File Import macro of a text window whose dataset keeps its import
// settings: the import_ variables, the column import when the import read
// columns, the original file name, then call open("") between two "*"
// lines. A dataset without import settings writes the header and the two
// user_interactive lines only.
void MacroGen_Import(Plan *plan, const char *name);
// The column-import lines (import_colautoscale ... import_colymin) and the
// fill lines without a name; nothing when the dataset keeps no
// column-import settings.
void MacroGen_ColumnImport(Plan *plan);
// The fill settings kept with the window's dataset (else those inside its
// column-import settings): fill_method, fill_value and, by method, the
// rest. With a name the buffer is begun and a whole Fill Missing Data
// macro written, its header and user_interactive lines also when there are
// no fill settings; without a name only the fill lines (nothing without
// settings).
void MacroGen_Fill(Plan *plan, const char *name);

// Pixels per logical inch of the screen, for the font specs (96 until set).
void MacroGen_SetScreenDpi(int dpi);
