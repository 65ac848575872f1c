/*
 * Fills the program's symbol table with starting values, one typed Sym call for each row of a
 * constant table. Prefs_SetDefaults walks that table from top to bottom and turns a row's kind
 * into the matching setter. Four of the kinds ignore the row's own value and use the screen width
 * or height kept in two file-level variables. Those are read at the moment the defaults run, so
 * Prefs_SetScreenMetrics has to come first; a later call changes no symbol until the defaults are
 * assigned again.
 */
#include "core/Prefs.h"

#include "core/Sym.h"

// Used as they stand when Prefs_SetScreenMetrics has not run: the two canvas rows then get 1024
// and 768, the two window rows 512 and 384.
static int g_full_w = 1024, g_full_h = 768;

// Stores the two figures as given and touches no symbol itself.
void Prefs_SetScreenMetrics(int w, int h)
{
    g_full_w = w;
    g_full_h = h;
}

namespace {
// Chooses both the setter and the source of the value. K_INT to K_TEXT read the row, while the
// FULL and HALF kinds read g_full_w or g_full_h. A new kind needs its own case in
// Prefs_SetDefaults, since the switch has no default branch and would pass over its rows in
// silence.
enum Kind { K_INT, K_FLOAT, K_BOOL, K_TEXT, K_FULLW, K_FULLH, K_HALFW, K_HALFH };
// A K_TEXT row keeps its value in text and leaves number at 0; a row of another kind has a null
// text. The kind must therefore match the filled field, or the setter is handed a zero or a null
// pointer.
struct Default {
    const char *name;
    Kind kind;
    // A double holds the table's whole numbers exactly, so the cast back to int loses nothing: -50
    // comes out as -50.
    double number;      // K_INT, K_FLOAT, K_BOOL (non-zero true)
    const char *text;   // K_TEXT
};
}

// The defaults, in the order they are assigned.
static const Default kDefaults[] = {
    {"axis_auto", K_BOOL, 1, nullptr},
    {"axis_autospacing", K_BOOL, 1, nullptr},
    {"axis_colorbarh", K_INT, 256, nullptr},
    {"axis_colorbarv", K_INT, 24, nullptr},
    {"axis_gridlines", K_BOOL, 0, nullptr},
    {"axis_labelinterval", K_INT, 5, nullptr},
    {"axis_labelmax", K_FLOAT, 7.777, nullptr},
    {"axis_labelmin", K_INT, 0, nullptr},
    {"axis_labelspacing", K_INT, 1, nullptr},
    {"axis_majorlength", K_INT, 8, nullptr},
    {"axis_majorticks", K_INT, 1, nullptr},
    {"axis_majorwidth", K_FLOAT, 0.4, nullptr},
    {"axis_max", K_FLOAT, 7.777, nullptr},
    {"axis_min", K_INT, 0, nullptr},
    {"axis_minorlength", K_INT, 4, nullptr},
    {"axis_minorticks", K_INT, 1, nullptr},
    {"axis_minorwidth", K_FLOAT, 0.4, nullptr},
    {"axis_mirror", K_BOOL, 0, nullptr},
    {"axis_tickinout", K_INT, 2, nullptr},
    {"color_highoutlier", K_INT, 0, nullptr},
    {"color_lowoutlier", K_INT, 255, nullptr},
    {"color_max", K_INT, 254, nullptr},
    {"color_min", K_INT, 1, nullptr},
    {"color_scaling", K_INT, 0, nullptr},
    {"color_table", K_TEXT, 0, "Rainbow"},
    {"contour_autolevels", K_INT, 5, nullptr},
    {"contour_color", K_BOOL, 0, nullptr},
    {"contour_dashlines", K_BOOL, 0, nullptr},
    {"contour_dashsplit", K_INT, 0, nullptr},
    {"contour_list", K_TEXT, 0, "auto"},
    {"contour_smoothline", K_BOOL, 0, nullptr},
    {"contour_textformat", K_TEXT, 0, "F7.1"},
    {"contour_textformat", K_TEXT, 0, "F8.2"},
    {"contour_textw32font", K_TEXT, 0, "Courier New,NoBold,10"},
    {"data_autominmax", K_BOOL, 1, nullptr},
    {"data_max", K_FLOAT, 7.777, nullptr},
    {"data_min", K_INT, 0, nullptr},
    {"data_xname", K_TEXT, 0, "col"},
    {"data_yname", K_TEXT, 0, "row"},
    {"fill_equal", K_INT, 1, nullptr},
    {"fill_function", K_INT, 2, nullptr},
    {"fill_krignugget", K_INT, 0, nullptr},
    {"fill_krigsamples", K_INT, 50, nullptr},
    {"fill_krigsill", K_INT, 1, nullptr},
    {"fill_krigvarmatrix", K_BOOL, 0, nullptr},
    {"fill_linear", K_INT, 1, nullptr},
    {"fill_method", K_INT, 0, nullptr},
    {"fill_preserve", K_BOOL, 1, nullptr},
    {"fill_range", K_INT, 5, nullptr},
    {"fill_value", K_INT, 0, nullptr},
    {"histogram_color", K_BOOL, 1, nullptr},
    {"image_axes", K_BOOL, 1, nullptr},
    {"image_canvash", K_FULLW, 0, nullptr},
    {"image_canvasv", K_FULLH, 0, nullptr},
    {"image_frame", K_BOOL, 1, nullptr},
    {"image_h", K_INT, 200, nullptr},
    {"image_marginleft", K_INT, 120, nullptr},
    {"image_margintop", K_INT, 50, nullptr},
    {"image_title", K_TEXT, 0, ""},
    {"image_v", K_INT, 200, nullptr},
    {"import_3d", K_BOOL, 0, nullptr},
    {"import_3daxis", K_INT, 1, nullptr},
    {"import_3dslices", K_TEXT, 0, ""},
    {"import_byteswap", K_BOOL, 0, nullptr},
    {"import_colautoscale", K_BOOL, 0, nullptr},
    {"import_coldatacols", K_TEXT, 0, "3"},
    {"import_coldelim", K_BOOL, 0, nullptr},
    {"import_colfixedchar", K_TEXT, 0, ""},
    {"import_colplacement", K_INT, 3, nullptr},
    {"import_coltargetx", K_INT, 100, nullptr},
    {"import_coltargety", K_INT, 100, nullptr},
    {"import_coltitles", K_BOOL, 0, nullptr},
    {"import_colx", K_INT, 1, nullptr},
    {"import_coly", K_INT, 2, nullptr},
    {"import_delimiter", K_INT, 3, nullptr},
    {"import_dimcolumns", K_INT, 0, nullptr},
    {"import_dimlayers", K_INT, 0, nullptr},
    {"import_dimrows", K_INT, 0, nullptr},
    {"import_filetype", K_INT, 0, nullptr},
    {"import_flipcols", K_BOOL, 0, nullptr},
    {"import_fliprows", K_BOOL, 0, nullptr},
    {"import_numtype", K_INT, 1, nullptr},
    {"import_record", K_INT, 0, nullptr},
    {"import_skip", K_INT, 0, nullptr},
    {"import_transpose", K_BOOL, 0, nullptr},
    {"_line_color", K_INT, 255, nullptr},
    {"line_dashlength", K_INT, 5, nullptr},
    {"line_width", K_FLOAT, 0.4, nullptr},
    {"lineplot_lock", K_BOOL, 0, nullptr},
    {"lineplot_number", K_INT, 0, nullptr},
    {"lineplot_vertical", K_BOOL, 0, nullptr},
    {"pref_aspectratio", K_BOOL, 0, nullptr},
    {"pref_maxnumber", K_TEXT, 0, "INF"},
    {"pref_minnumber", K_TEXT, 0, "-INF"},
    {"pref_textformatdata", K_TEXT, 0, "F8.2"},
    {"pref_textformatscales", K_TEXT, 0, "F9.1"},
    {"pref_textw32font", K_TEXT, 0, "Courier New,NoBold,10"},
    {"pref_windowh", K_HALFW, 0, nullptr},
    {"pref_windowv", K_HALFH, 0, nullptr},
    {"print_cropmarks", K_BOOL, 0, nullptr},
    {"print_marginbottom", K_INT, 1, nullptr},
    {"print_marginleft", K_INT, 1, nullptr},
    {"print_marginright", K_INT, 1, nullptr},
    {"print_margintop", K_INT, 1, nullptr},
    {"print_pagefooterleft", K_TEXT, 0, "&d"},
    {"print_pagefooterright", K_TEXT, 0, "Page &p of &P"},
    {"print_pageheaderleft", K_TEXT, 0, ""},
    {"print_pageheaderright", K_TEXT, 0, "&n"},
    {"resample_scalecol", K_INT, 0, nullptr},
    {"resample_scalerow", K_INT, 0, nullptr},
    {"resample_type", K_INT, 0, nullptr},
    {"surface_anglex", K_INT, -50, nullptr},
    {"surface_angley", K_INT, 0, nullptr},
    {"surface_anglez", K_INT, -45, nullptr},
    {"surface_averagecolors", K_BOOL, 1, nullptr},
    {"surface_axistype", K_INT, 4, nullptr},
    {"surface_backstop", K_INT, 256, nullptr},
    {"surface_backstopline", K_BOOL, 0, nullptr},
    {"surface_linemaxcol", K_INT, 15, nullptr},
    {"surface_linemaxrow", K_INT, 15, nullptr},
    {"surface_linescol", K_BOOL, 1, nullptr},
    {"surface_linesrow", K_BOOL, 1, nullptr},
    {"surface_offseth", K_INT, 150, nullptr},
    {"surface_offsetv", K_INT, 150, nullptr},
    {"surface_parallax", K_INT, 5, nullptr},
    {"surface_sizex", K_INT, 170, nullptr},
    {"surface_sizey", K_INT, 170, nullptr},
    {"surface_sizez", K_INT, 80, nullptr},
    {"surface_skirt", K_INT, -1, nullptr},
    {"surface_type", K_INT, 1, nullptr},
    {"text_formatdata", K_TEXT, 0, "F8.2"},
    {"text_formatscales", K_TEXT, 0, "F9.1"},
    {"text_w32font", K_TEXT, 0, "Courier New,NoBold,10"},
    {"vector_arrowtype", K_INT, 1, nullptr},
    {"vector_max", K_FLOAT, 7.777, nullptr},
    {"vector_min", K_INT, 0, nullptr},
    {"vector_number", K_INT, 22, nullptr},
    {"vector_refarrow", K_BOOL, 0, nullptr},
    {"vector_scale", K_INT, 1, nullptr},
    {"currentplot", K_TEXT, 0, ""},
    {"loop_index", K_INT, 0, nullptr},
    {"pi", K_FLOAT, 3.14159265358979323846, nullptr},
    {"priv_versionid", K_TEXT, 0, "# Veltrix 3.1"},
    {"user_interactive", K_BOOL, 1, nullptr},
    // The locked constants are assigned again (and refused), then the two
    // text fonts once more.
    {"inf", K_TEXT, 0, "INF"},
    {"true", K_TEXT, 0, "true"},
    {"false", K_TEXT, 0, "false"},
    {"pref_textw32font", K_TEXT, 0, "Courier New,NoBold,10"},
    {"text_w32font", K_TEXT, 0, "Courier New,NoBold,10"},
};

// Takes no account of values already in the table: a setting changed since the last call is
// assigned its default once more.
void Prefs_SetDefaults(void)
{
    // Table order matters for names that occur twice. contour_textformat is given "F7.1" and then
    // "F8.2", so swapping those rows would change which one is assigned last.
    for (const Default &d : kDefaults) {
        switch (d.kind) {
        case K_INT: Sym_SetInt(d.name, static_cast<int>(d.number)); break;
        // Narrowed to float before the call, so pi goes in as about 3.1415927 and 0.4 as the float
        // nearest to it.
        case K_FLOAT: Sym_SetFloat(d.name, static_cast<float>(d.number)); break;
        // The rows of this kind hold 1 for true and 0 for false.
        case K_BOOL: Sym_SetBool(d.name, d.number != 0); break;
        // Passes the literal's own pointer, which stays valid for the whole run.
        case K_TEXT: Sym_SetString(d.name, d.text); break;
        // Names ending in h take the width and those ending in v the height: image_canvash gets
        // g_full_w, image_canvasv g_full_h.
        case K_FULLW: Sym_SetInt(d.name, g_full_w); break;
        case K_FULLH: Sym_SetInt(d.name, g_full_h); break;
        // Integer halving drops an odd pixel: a width of 1366 gives 683, and 1025 gives 512.
        case K_HALFW: Sym_SetInt(d.name, g_full_w / 2); break;
        case K_HALFH: Sym_SetInt(d.name, g_full_h / 2); break;
        }
    }
}

// The preferences file is read once the macro interpreter can run it.
int Prefs_Load(void)
{
    return 0;
}
