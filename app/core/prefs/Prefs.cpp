/*
 * Keeps the program's settings as macro variables: it assigns built-in defaults, writes the
 * current values out as a macro of assignments, and restores them by running that macro. The
 * program directory and the screen size must be set before loading, since the file paths and the
 * window defaults are built from them. Prefs_Install supplies the macro runner and registers the
 * loader, which assigns the defaults and then runs the file over them. Saving goes through the
 * shared MacroText buffer, which is begun, appended to, written and freed in that order. Loading
 * may itself save, when no file exists or the existing one fails or has another version.
 */
#include "core/prefs/Prefs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/File.h"
#include "core/base/Replace.h"
#include "core/symbols/Sym.h"
#include "macro/lang/MacroStatus.h"
#include "macro/text/MacroQuote.h"
#include "macro/text/MacroText.h"

// Screen size assumed until Prefs_SetScreenMetrics is called. Prefs_SetDefaults reads it at the
// moment of assignment, so a later change reaches the variables only when the defaults are
// assigned again.
static int g_full_w = 1024, g_full_h = 768;
static char g_program_dir[1024];

// A null directory is stored as empty text, which makes Prefs_Load return without touching a file.
// Text beyond 1023 characters is cut.
void Prefs_SetProgramDir(const char *dir)
{
    std::snprintf(g_program_dir, sizeof g_program_dir, "%s", dir ? dir : "");
}

// Hands out the static buffer itself, so the text a caller holds changes with the next
// Prefs_SetProgramDir.
const char *Prefs_ProgramDir(void) { return g_program_dir; }

// "%s\\%s" of the program directory and a file name; 1 when it fits.
static int program_file(char *out, int out_size, const char *name)
{
    // snprintf returns the length the whole text needs, even when it had to cut it. A result equal
    // to out_size is already too long, because the terminator takes the last byte.
    int n = std::snprintf(out, static_cast<size_t>(out_size), "%s\\%s", g_program_dir, name);
    return n > 0 && n < out_size;
}

int Prefs_FilePath(char *out, int out_size) { return program_file(out, out_size, PREFS_FILE_NAME); }

void Prefs_SetScreenMetrics(int w, int h)
{
    g_full_w = w;
    g_full_h = h;
}

namespace {
// The last four kinds ignore both number and text: their values come from the screen size, whole
// or halved.
enum Kind { K_INT, K_FLOAT, K_BOOL, K_TEXT, K_FULLW, K_FULLH, K_HALFW, K_HALFH };
// One row of the defaults table. The kind decides which of number and text is read, so a K_TEXT
// row needs a non-null text and the numeric rows leave it null.
struct Default {
    const char *name;
    Kind kind;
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

// Assigns the rows strictly in table order, so a name listed twice is assigned twice:
// contour_textformat receives F7.1 and then F8.2. Results of the setters are not looked at, which
// lets the loop pass over the refused constants at the end.
void Prefs_SetDefaults(void)
{
    for (const Default &d : kDefaults) {
        switch (d.kind) {
        case K_INT: Sym_SetInt(d.name, static_cast<int>(d.number)); break;
        // The table holds doubles but the variable is given a float, so pi arrives with about
        // seven significant digits.
        case K_FLOAT: Sym_SetFloat(d.name, static_cast<float>(d.number)); break;
        case K_BOOL: Sym_SetBool(d.name, d.number != 0); break;
        case K_TEXT: Sym_SetString(d.name, d.text); break;
        case K_FULLW: Sym_SetInt(d.name, g_full_w); break;
        case K_FULLH: Sym_SetInt(d.name, g_full_h); break;
        // Integer division drops a half pixel: a width of 1024 gives 512, a width of 1365 gives
        // 682.
        case K_HALFW: Sym_SetInt(d.name, g_full_w / 2); break;
        case K_HALFH: Sym_SetInt(d.name, g_full_h / 2); break;
        }
    }
}

// The settings the preferences file keeps, in the order it writes them;
// text marks the names written in the text form (quoted unless exactly
// true or false).
namespace {
// The text flag picks the writer in Prefs_WriteMacro: non-zero for Prefs_WriteBoolOrString, zero
// for Prefs_WriteValue.
struct Saved {
    const char *name;
    int text;
};
}
// A variable survives a restart through this table only. Names such as axis_min, axis_max and
// vector_max have a default but no row here, so Prefs_WriteMacro does not write them.
static const Saved kSaved[] = {
    {"axis_auto", 1}, {"axis_autospacing", 1}, {"axis_colorbarh", 0}, {"axis_colorbarv", 0},
    {"axis_gridlines", 1}, {"axis_labelinterval", 0}, {"axis_labelspacing", 0}, {"axis_majorlength", 0},
    {"axis_majorticks", 0}, {"axis_majorwidth", 0}, {"axis_minorlength", 0}, {"axis_minorticks", 0},
    {"axis_minorwidth", 0}, {"axis_mirror", 1}, {"axis_tickinout", 0}, {"color_max", 0},
    {"color_min", 0}, {"color_lowoutlier", 0}, {"color_highoutlier", 0}, {"color_scaling", 0},
    {"color_table", 1}, {"contour_autolevels", 0}, {"contour_color", 1}, {"contour_dashlines", 1},
    {"contour_dashsplit", 0}, {"contour_list", 1}, {"contour_smoothline", 1}, {"contour_textw32font", 1},
    {"contour_textformat", 1}, {"data_autominmax", 1}, {"data_min", 0}, {"data_max", 0},
    {"data_xname", 1}, {"data_yname", 1}, {"fill_equal", 0}, {"fill_function", 0},
    {"fill_krignugget", 0}, {"fill_krigsamples", 0}, {"fill_krigsill", 0}, {"fill_krigvarmatrix", 1},
    {"fill_linear", 0}, {"fill_method", 0}, {"fill_preserve", 1}, {"fill_range", 0},
    {"fill_value", 0}, {"histogram_color", 1}, {"image_axes", 1}, {"image_canvash", 0},
    {"image_canvasv", 0}, {"image_frame", 1}, {"image_h", 0}, {"image_marginleft", 0},
    {"image_margintop", 0}, {"image_title", 1}, {"image_v", 0}, {"import_3d", 1},
    {"import_3daxis", 0}, {"import_3dslices", 1}, {"import_byteswap", 1}, {"import_colautoscale", 1},
    {"import_coldatacols", 1}, {"import_coldelim", 1}, {"import_colfixedchar", 1}, {"import_colplacement", 0},
    {"import_coltargetx", 0}, {"import_coltargety", 0}, {"import_coltitles", 1}, {"import_colx", 0},
    {"import_coly", 0}, {"import_delimiter", 0}, {"import_dimcolumns", 0}, {"import_dimlayers", 0},
    {"import_dimrows", 0}, {"import_filetype", 0}, {"import_flipcols", 1}, {"import_fliprows", 1},
    {"import_numtype", 0}, {"import_record", 0}, {"import_skip", 0}, {"import_transpose", 1},
    {"line_dashlength", 0}, {"line_width", 0}, {"_line_color", 0}, {"lineplot_lock", 1},
    {"lineplot_number", 0}, {"lineplot_vertical", 1}, {"pref_aspectratio", 1}, {"pref_maxnumber", 1},
    {"pref_minnumber", 1}, {"pref_textformatdata", 1}, {"pref_textformatscales", 1}, {"pref_textw32font", 1},
    {"text_w32font", 1}, {"pref_windowh", 0}, {"pref_windowv", 0}, {"print_marginbottom", 0},
    {"print_marginleft", 0}, {"print_marginright", 0}, {"print_margintop", 0}, {"print_pageheaderleft", 1},
    {"print_pageheaderright", 1}, {"print_pagefooterleft", 1}, {"print_pagefooterright", 1}, {"print_cropmarks", 1},
    {"resample_scalecol", 0}, {"resample_scalerow", 0}, {"resample_type", 0}, {"surface_anglex", 0},
    {"surface_angley", 0}, {"surface_anglez", 0}, {"surface_averagecolors", 1}, {"surface_axistype", 0},
    {"surface_backstop", 0}, {"surface_backstopline", 1}, {"surface_linemaxcol", 0}, {"surface_linemaxrow", 0},
    {"surface_linescol", 0}, {"surface_linesrow", 0}, {"surface_offseth", 0}, {"surface_offsetv", 0},
    {"surface_parallax", 0}, {"surface_sizex", 0}, {"surface_sizey", 0}, {"surface_sizez", 0},
    {"surface_skirt", 0}, {"surface_type", 0}, {"text_formatdata", 1}, {"text_formatscales", 1},
    {"vector_arrowtype", 0}, {"vector_number", 0}, {"vector_refarrow", 1}, {"vector_scale", 0},
};
// Adding or removing a row stops the build until the count is changed with it, which guards
// against a setting being dropped by accident.
static_assert(sizeof kSaved / sizeof kSaved[0] == 132, "the preferences file holds 132 settings");

static const char *const kHeader[] = {
    "*\n", "*  Veltrix Version 3.4\n", "* Preferences macro\n", "*\n", "* Program defaults\n", "*\n",
};

// Appends "name = \"quoted value\"\n".
static int append_quoted(const char *name, const char *value)
{
    size_t len = std::strlen(value);
    // Room for each character to double when quoted, plus the terminator: a value of 3 characters
    // gets 7 bytes.
    char *quoted = static_cast<char *>(std::malloc(2 * len + 1));
    if (!quoted)
        return -1;
    Macro_QuoteString(quoted, value);
    int r = 0;
    // The chain stops at the first append that reports failure, and control still reaches the free
    // below.
    if (MacroText_Append(name) || MacroText_Append(" = \"") || MacroText_Append(quoted) ||
        MacroText_Append("\"\n"))
        r = -1;
    std::free(quoted);
    return r;
}

// Writes a line starting with an asterisk, like the header lines, in place of an assignment. An
// unset variable therefore does not fail the save; only a failed append does.
static int append_undefined(const char *name)
{
    if (MacroText_Append("* Undefined symbol: ") || MacroText_Append(name) || MacroText_Append("\n"))
        return -1;
    return 0;
}

// A value the macro scanner reads back as the same number: an optional
// minus, digits with an optional point (or a point and digits), an optional
// exponent.
static bool is_plain_number(const char *v)
{
    const char *p = v;
    if (*p == '-')
        ++p;
    // Digits are counted on both sides of the point together, so "5.", ".5" and "-0.4" pass while
    // "-" and "." are refused.
    int digits = 0;
    while (*p >= '0' && *p <= '9')
        ++p, ++digits;
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9')
            ++p, ++digits;
    }
    if (!digits)
        return false;
    // An exponent mark must be followed by at least one digit after its optional sign: "1e5" and
    // "1e-5" pass, "1e" and "1e+" do not.
    if (*p == 'e' || *p == 'E') {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        if (!(*p >= '0' && *p <= '9'))
            return false;
        while (*p >= '0' && *p <= '9')
            ++p;
    }
    // The whole text must have been used up. "12 " and "3,4" stop early, and Prefs_WriteValue then
    // puts them in quotes.
    return *p == 0;
}

// Quotes even a text that looks like a number: import_coldatacols with the value 3 is written as
// import_coldatacols = "3", so it is read back as text. Prefs_WriteValue would write the same
// value bare.
int Prefs_WriteBoolOrString(const char *name)
{
    const char *stored = Sym_GetString(name);
    if (!stored)
        return append_undefined(name);
    // The comparison is exact, so "True" is treated as ordinary text and quoted.
    if (!std::strcmp(stored, "true") || !std::strcmp(stored, "false")) {
        if (MacroText_Append(name) || MacroText_Append(" = ") || MacroText_Append(stored) ||
            MacroText_Append("\n"))
            return -1;
        return 0;
    }
    // The getter's text lives only until the next assignment: copy it.
    char *value = strdup(stored);
    if (!value)
        return -1;
    int r = append_quoted(name, value);
    std::free(value);
    return r;
}

// Chooses the form by the stored text, not by a declared type: 256 is written bare, and anything
// that is neither a number nor a truth value is quoted.
int Prefs_WriteValue(const char *name)
{
    const char *stored = Sym_GetString(name);
    if (!stored)
        return append_undefined(name);
    char *value = strdup(stored);
    if (!value)
        return -1;
    int r;
    // The truth values are needed here as well: surface_linescol has a boolean default but is
    // listed in kSaved without the text flag, and quotes would turn it into a string.
    if (is_plain_number(value) || !std::strcmp(value, "true") || !std::strcmp(value, "false"))
        r = (MacroText_Append(name) || MacroText_Append(" = ") || MacroText_Append(value) ||
             MacroText_Append("\n"))
                ? -1
                : 0;
    else
        r = append_quoted(name, value);
    std::free(value);
    return r;
}

// On success the finished text stays in the MacroText buffer and the caller must free it, as
// Prefs_Save does. On failure after a successful begin the buffer is freed here, so the caller
// must not free it again.
int Prefs_WriteMacro(void)
{
    if (MacroText_Begin() != 0)
        return -1;
    for (const char *line : kHeader)
        if (MacroText_Append(line) != 0) {
            MacroText_Free();
            return -1;
        }
    for (const Saved &s : kSaved) {
        int r = s.text ? Prefs_WriteBoolOrString(s.name) : Prefs_WriteValue(s.name);
        // One failed setting discards the whole text, so a partial list of settings is never
        // handed on for writing.
        if (r != 0) {
            MacroText_Free();
            return -1;
        }
    }
    return 0;
}

// Builds the complete text in memory before the file is written, so a failure while collecting the
// settings leaves the existing file as it was.
int Prefs_Save(void)
{
    // The program directory takes at most 1023 characters, which leaves 77 bytes for the
    // backslash, the file name and the terminator.
    char path[1100];
    if (!Prefs_FilePath(path, sizeof path))
        return -1;
    if (Prefs_WriteMacro() != 0)
        return -1;
    int r = MacroText_WriteFile(path, 1);
    // The buffer is released whether or not the write succeeded; the result was kept in r
    // beforehand.
    MacroText_Free();
    return r;
}

// Whether the file at a Windows-form path can be opened for reading.
static bool can_read(const char *path)
{
    char native[1100];
    if (!FILE_NativePath(path, native, sizeof native))
        return false;
    // Opening the file is itself the test, so one that exists but may not be read also counts as
    // unreadable.
    FILE *f = std::fopen(native, "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

// Both names are converted before anything is renamed, so a path that cannot be converted leaves
// the file where it is.
static int rename_file(const char *from, const char *to)
{
    char a[1100], b[1100];
    if (!FILE_NativePath(from, a, sizeof a) || !FILE_NativePath(to, b, sizeof b))
        return -1;
    return std::rename(a, b) == 0 ? 0 : -1;
}

static int copy_file(const char *from, const char *to)
{
    char a[1100], b[1100];
    if (!FILE_NativePath(from, a, sizeof a) || !FILE_NativePath(to, b, sizeof b))
        return -1;
    return FILE_ReplaceCopy(a, b);
}

// The outcome is not reported: a file that is already absent is as good as one removed.
static void remove_file(const char *path)
{
    char native[1100];
    if (FILE_NativePath(path, native, sizeof native))
        std::remove(native);
}

// Runs macro text and returns its status. While it is null, Prefs_RunFile answers
// MS_CANNOT_COMPLETE without reading the file.
static PrefsMacroRunner g_runner = nullptr;

// The defaults go first so that a setting the file does not mention still has a value. In the
// opposite order they would overwrite what the file had just assigned.
static int load_preferences(void)
{
    Prefs_SetDefaults();
    return Prefs_Load();
}

void Prefs_Install(PrefsMacroRunner runner)
{
    g_runner = runner;
    Sym_SetPreferencesLoader(load_preferences);
}

// Returns the runner's status, or an MS_ code of its own when there is no runner or the file is
// missing, unreadable or empty.
int Prefs_RunFile(const char *path)
{
    if (!g_runner)
        return MS_CANNOT_COMPLETE;
    size_t size = 0;
    char *text = FILE_ReadAll(path, &size);
    if (!text)
        return can_read(path) ? MS_FILE_ACCESS : MS_FILE_NOT_FOUND;
    // Read as text: CR LF becomes LF.
    size_t n = 0;
    // Compacts the text in place, which works because n never runs ahead of i. The four characters
    // a, CR, LF, b become a, LF, b; a CR without a following LF is kept.
    for (size_t i = 0; i < size; ++i) {
        if (text[i] == '\r' && i + 1 < size && text[i + 1] == '\n')
            continue;
        text[n++] = text[i];
    }
    // When no CR was dropped n equals size, so the buffer from FILE_ReadAll must have one byte
    // beyond the size it reports.
    text[n] = 0;
    // An empty file is reported as an access error and not run. The text is freed right after the
    // run, so the runner must not keep a pointer into it.
    int status = n == 0 ? MS_FILE_ACCESS : g_runner(text);
    std::free(text);
    return status;
}

// Runs the preferences file and returns its status. It also returns 0 when there is no program
// directory, when a path does not fit or when the legacy file cannot be renamed; the variables
// then keep the values they had.
int Prefs_Load(void)
{
    char path[1100], legacy[1100];
    if (!g_program_dir[0])
        return 0;
    if (!Prefs_FilePath(path, sizeof path) || !program_file(legacy, sizeof legacy, PREFS_LEGACY_NAME))
        return 0;
    if (!can_read(path)) {
        if (!can_read(legacy)) {
            // With neither file present, the defaults are written out as a new file and run at
            // once. The result of the save is not examined, but a file that could not be created
            // shows up in the status of the run.
            Prefs_SetDefaults();
            Prefs_Save();
            return Prefs_RunFile(path);
        }
        // A legacy file takes the current name and then goes through the same run and version
        // check as any other. This is tried only when the current file cannot be read.
        if (rename_file(legacy, path) != 0)
            return 0;   // the defaults stay in force
    }

    int status = Prefs_RunFile(path);
    const char *version = Sym_GetString("priv_versionid");
    // Three things must hold: the run succeeded, the version variable exists and its text matches
    // exactly. The variable is not among the saved settings, so what is compared is the value in
    // force after the run, whether the file assigned it or not.
    if (status == 0 && version && !std::strcmp(version, PREFS_VERSION_ID))
        return 0;

    // A file that failed or belongs to another version: keep a copy as
    // prefs.bak in the current directory and write the settings anew (in
    // place of the old file: a linked prefs.qvn stays a link).
    remove_file(PREFS_BACKUP_NAME);
    // The backup has to succeed before the file is rewritten, or the user's old settings could be
    // lost. Without it the file stays untouched and the status of the first run is returned, which
    // is 0 when only the version differed.
    if (copy_file(path, PREFS_BACKUP_NAME) != 0)
        return status;
    Sym_SetString("priv_versionid", PREFS_VERSION_ID);
    // Writes the variables as they stand now, so assignments the old file made before it failed
    // are carried into the new one.
    Prefs_Save();
    // The new file is run without another version check, so the rewrite happens at most once per
    // load.
    return Prefs_RunFile(path);
}
