// Create Macro in the running program: every plot kind made with settings
// that differ from the defaults, turned into a macro by its Create Macro
// command, closed, and made again by running the stored macro; the new
// window has the same settings and renders the same picture (BMP bytes).
// The stored text is read back from the macro library with the HDF
// library's own calls. Also the notebook and spreadsheet macros, the
// savemacro built-in, and the kriging repairs noted in a notebook.
#include "vp_gtest.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "HdfLabelled.h"
#include "TestProgram.h"
#include "core/base/File.h"
#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "core/notebook/Note.h"
#include "core/notebook/win/Note.h"
#include "core/symbols/Sym.h"
#include "io/export/win/ExpWin.h"
#include "core/prefs/Prefs.h"
#include "io/import/Import.h"
#include "macro/lang/Macro.h"
#include "macro/library/MacLib.h"
#include "macro/library/MacList.h"
#include "macro/numerics/Fill.h"
#include "macro/gen/win/MacGen.h"
#include "plot/color/ClrLib.h"
#include "plot/contour/ContState.h"
#include "plot/hist/Hist.h"
#include "plot/line/Line.h"
#include "plot/surface/SurfState.h"
#include "plot/vector/Vect.h"
#include "resource.h"

namespace {

std::vector<std::string> g_boxes;
// Joins caption and text with a bar, so a failed check can print the whole box, and answers OK so
// that no modal box blocks the test.
int capture(HWND, const char *text, const char *caption, UINT)
{
    g_boxes.push_back(std::string(caption) + "|" + text);
    return IDOK;
}

// The settings that differ from the defaults, set before a window is made.
const char kCommon[] =
    "image_title = \"t\\\"q\\\\s\"\n"
    "color_table = \"tab\\\"le\"\n"
    "data_autominmax = false\n"
    "data_min = 1e-08\n"
    "data_max = 1e-07\n"
    "color_min = 5\n"
    "color_max = 200\n"
    "color_lowoutlier = 3\n"
    "color_highoutlier = 250\n"
    "image_v = 120\n"
    "image_h = 160\n"
    "image_margintop = 40\n"
    "image_marginleft = 90\n"
    "line_width = 2\n"
    "_line_color = 3\n"
    "image_frame = false\n";
// What the program starts with, set before the macro runs, so that only the
// macro can bring the settings back.
const char kDefaults[] =
    "image_title = \"\"\n"
    "color_table = \"Rainbow\"\n"
    "data_autominmax = true\n"
    "data_min = 0\n"
    "data_max = 1\n"
    "color_min = 1\n"
    "color_max = 254\n"
    "color_lowoutlier = 255\n"
    "color_highoutlier = 0\n"
    "image_v = 200\n"
    "image_h = 200\n"
    "image_margintop = 76\n"
    "image_marginleft = 143\n"
    "line_width = 1\n"
    "_line_color = 255\n"
    "image_frame = true\n"
    "axis_title = \"\"\n"
    "axis_labelinterval = 5\n"
    "lineplot_vertical = false\nlineplot_number = 0\nlineplot_lock = false\n"
    "histogram_color = true\n"
    "contour_list = \"auto\"\ncontour_smoothline = false\ncontour_color = false\ncontour_dashlines = false\n"
    "vector_number = 22\nvector_arrowtype = 1\nvector_scale = 1\n"
    "surface_anglez = -45\nsurface_anglex = -50\nsurface_type = 1\nsurface_skirt = -1\n";

// One row of the table that drives the recreation test. Settings must run before open, because a
// new window takes its values from the variables as they stand then.
struct Kind {
    const char *word;
    const char *open;       // the call that makes the first window
    const char *settings;   // the kind's own settings
    int axes[2];            // axes given records (numbers as addaxis takes them)
};
// The kind settings here differ from those in kDefaults, so a setting missing from the generated
// macro shows up as a difference. The vector plot needs a second dataset, "e", as its partner.
const Kind kKinds[] = {
    {"image", "w = image(\"d\")", "", {1, 2}},
    {"interpolated", "w = interpolated(\"d\")", "", {1, 4}},
    {"line", "w = line(\"d\")", "lineplot_vertical = true\nlineplot_number = 2\nlineplot_lock = true\n", {1, 3}},
    {"histogram", "w = histogram(\"d\")", "histogram_color = false\n", {5, 3}},
    {"contour", "w = contour(\"d\")",
     "contour_list = \"2e-08, 5e-08, 8e-08\"\ncontour_smoothline = true\ncontour_color = true\ncontour_dashlines = true\n",
     {1, 2}},
    {"vector", "w = vector(\"d\", \"e\", 1)", "vector_number = 9\nvector_arrowtype = 3\nvector_scale = 1.5\n", {1, 2}},
    {"surface", "w = surface(\"d\")",
     "surface_anglez = -30\nsurface_anglex = -60\nsurface_type = 2\nsurface_skirt = 40\n", {1, 3}},
};

// Nine significant digits are enough to tell any two different floats apart, so a value that lost
// precision in the macro text is noticed.
std::string axis_text(const AxisSettings &a)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, "%d %d %s|%s %d %d %d %d %d %d %d %.9g %.9g %.9g %.9g %.9g %.9g %.9g", a.shown,
                  a.placement, a.title, a.format, a.mirror, a.tickinout, a.gridlines, a.autorange, a.autospacing,
                  a.intervals, a.majorticks, a.min, a.max, a.labelmin, a.labelmax, a.labelspacing, a.majorlength,
                  a.minorwidth);
    return buf;
}

// The settings of a window as one comparable text.
std::string settings(const Plan *p)
{
    char buf[1024];
    std::snprintf(buf, sizeof buf,
                  "kind %d title %s table %s range %.9g %.9g index %d %d out %d %d method %d size %d %d rect %d %d "
                  "frame %d hidden %d line %.9g %d auto %d",
                  p->kind, p->title, p->colors.name, p->display_min, p->display_max, p->first_index, p->last_index,
                  p->low_outlier, p->high_outlier, p->iScaleMethod, p->image_w, p->image_h, int(p->image_rect.left),
                  int(p->image_rect.top), p->image_frame, p->axes_hidden, p->line_width, p->line_color,
                  p->range_from_dataset);
    std::string s = buf;
    for (int i = 0; i < AXIS_NUM; ++i)   // hidden axes are neither drawn nor written
        if (p->axes[i].shown)
            s += "\naxis " + std::to_string(i) + ": " + axis_text(p->axes[i]);
    // The parts below are added only when the window has that state, so a recreated window of
    // another kind gives a different text.
    if (p->line)
        s += "\nline " + std::to_string(p->line->vertical) + std::to_string(p->line->lock) +
             std::to_string(p->line->index);
    if (p->hist)
        s += "\nhist black " + std::to_string(p->hist->v[HIST_BLACK]);
    if (const ContourState *c = p->contour) {
        std::snprintf(buf, sizeof buf, "\ncontour %s|%s|%s %d %d %d %d %.9g", c->levels_text, c->label_format,
                      c->label_font_spec, c->smoothed, c->dashed, c->color_by_level, c->auto_levels, c->dash_split);
        s += buf;
    }
    // The partner is written by dataset name and not by pointer, since the recreated window is
    // compared after the first one was closed. A dash stands for no partner.
    if (const VectorSettings *v = p->vect) {
        std::snprintf(buf, sizeof buf, "\nvector %d %d %.9g %.9g %.9g %d partner %s", v->arrows_across, v->style,
                      v->min_magnitude, v->max_magnitude, v->scale, v->primary_vertical,
                      p->partner && p->partner->dataset ? p->partner->dataset->name : "-");
        s += buf;
    }
    if (const SurfaceState *f = p->surf) {
        // Angles are held in radians and turned back into degrees here. Four decimals hide the
        // rounding of that conversion, which is not a real difference.
        std::snprintf(buf, sizeof buf, "\nsurface %.4f %.4f %.4f type %d axis %d skirt %d %d backstop %d %d sides %d %d %d",
                      f->angle_x / SURF_DEG2RAD, f->angle_y / SURF_DEG2RAD, f->angle_z / SURF_DEG2RAD, f->type,
                      f->axis_type, f->skirt_on, f->skirt_index, f->backstop_on, f->backstop_index, f->side_first,
                      f->side_second, f->height);
        s += buf;
    }
    return s;
}

// The window exported as a BMP file (the exporter of saveas type 14), its
// bytes; the file is also opened by PIL.
std::vector<uint8_t> exported_bmp(Plan *p, const char *file)
{
    // Does any pending painting now, so the export and a later settings() call see the finished
    // state.
    UpdateWindow(p->window);
    const std::string path = std::string(Prefs_ProgramDir()) + "\\" + file;
    char native[4096];
    // The exporter takes the program's own path, while remove, fopen and the Python command below
    // work on the native form.
    if (!FILE_NativePath(path.c_str(), native, sizeof native))
        return {};
    // Without this, a file from an earlier export could pass for the new one if nothing were
    // written.
    std::remove(native);
    if (SaveWindowImage(p, path.c_str(), 14) != 0)
        return {};
    std::string check = std::string("/usr/bin/python3 -c \"from PIL import Image; Image.open('") + native +
                        "').load()\"";
    // A picture that PIL cannot load is reported, but the bytes are still returned, so the
    // caller's comparison goes on.
    EXPECT_EQ(0, std::system(check.c_str())) << native;
    std::vector<uint8_t> bytes;
    if (FILE *f = std::fopen(native, "rb")) {
        // The variable is an int so that a 0xFF byte is not taken for the end of the file.
        for (int c; (c = std::fgetc(f)) != EOF;)
            bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    return bytes;
}

// Builds the name that the Create Macro command gives to its macro, so the tests can look it up:
// the window's formatted name plus "_macro", then made valid as a symbol. The 8 extra bytes hold
// those six characters and the terminator.
std::string proposed_name(const Plan *p)
{
    char name[PLAN_NAME_MAX + 8];
    Plan_FormatName(name, p, 1);
    std::strcat(name, "_macro");
    Sym_MakeValidName(name);
    return name;
}

// The library's path in the form the HDF calls can open. It is empty when the conversion fails,
// and the read that follows then fails as well.
std::string library_native(void)
{
    char path[MACLIB_PATH_MAX], native[4096];
    MacLib_Path(path);
    return FILE_NativePath(path, native, sizeof native) ? native : "";
}

class CreateMacro : public ::testing::Test {
protected:
    // The hook found at SetUp, put back at the end of TearDown.
    MsgBoxHook old = nullptr;
    static void SetUpTestSuite() { ASSERT_TRUE(TestProgram_Start()); }
    void SetUp() override
    {
        old = MSG_SetBoxHook(capture);
        g_boxes.clear();
        Sym_SetBool("user_interactive", false);
        Dataset *d = new_dataset_filled("d", 12, 10, 1);
        Dataset *e = new_dataset_filled("e", 12, 10, 1);
        ASSERT_TRUE(d && e);
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 12; ++c) {
                // Values are stored row by row, 12 to a row. Cell (c 2, r 1) of d is index 14 and
                // holds (2 + 3) * 4e-9 = 2e-8. The two datasets slope differently, so swapping
                // them in the vector plot would change the picture.
                d->values[r * 12 + c] = (c + 3 * r) * 4e-9f;
                e->values[r * 12 + c] = (c - r) * 2e-9f;
            }
        // The cells were written directly into the arrays, so the data range is set by hand as
        // well.
        d->data_min = e->data_min = -2e-8f;
        d->data_max = e->data_max = 1.5e-7f;
        uint8_t rgb[768];
        // The cast wraps modulo 256: entry 36 is 252 and entry 37 is 259 - 256 = 3.
        for (int i = 0; i < 768; ++i)
            rgb[i] = static_cast<uint8_t>(i * 7);
        // The quote in the name matches color_table in kCommon, so the generated macro has to
        // escape it to find this table again.
        ASSERT_EQ(0, CLR_AddTable("tab\"le", rgb, 0));
        TestProgram_Pump();
    }
    void TearDown() override
    {
        // A failed assertion can leave a test early, so the variables are reset here whatever
        // state it left. The hook is restored last, which keeps boxes raised while closing windows
        // from appearing.
        Sym_SetBool("user_interactive", false);
        Macro_ExecText(kDefaults);
        close_all_plans();
        TestProgram_Pump();
        MSG_SetBoxHook(old);
    }
};

}  // namespace

TEST_F(CreateMacro, EveryPlotKindIsRecreatedWithItsSettingsAndPicture)
{
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(k.word);
        Sym_SetBool("user_interactive", false);   // each macro ends by turning it on
        ASSERT_EQ(0, Macro_ExecText(kCommon));
        ASSERT_EQ(0, Macro_ExecText(k.settings));
        ASSERT_EQ(0, Macro_ExecText(k.open));
        // The open call stored the new window's name in w, and the addaxis calls below use the
        // same variable.
        Plan *p = Plan_FindByName(Sym_GetString("w"));
        ASSERT_NE(nullptr, p);
        for (int n : k.axes) {
            // addaxis takes its values from the axis variables at the time of the call, so they
            // are set again for each axis. The number in the title shows which axis a record
            // belongs to, and the quote tests escaping.
            std::string axis = "axis_title = \"a\\\"x" + std::to_string(n) +
                               "\"\naxis_labelinterval = 3\naxis_tickinout = 3\ncall addaxis(w, " +
                               std::to_string(n) + ")";
            ASSERT_EQ(0, Macro_ExecText(axis.c_str()));
        }
        // Marks the image stale and the window dirty, so the UpdateWindow in exported_bmp really
        // repaints with the new axes.
        p->recompute = 1;
        InvalidateRect(p->window, nullptr, FALSE);
        const std::vector<uint8_t> picture = exported_bmp(p, "first.bmp");   // painting settles the automatic axes
        // Must follow the export: read earlier, the automatic axis values would not be settled,
        // and the recreated window could not match them.
        const std::string want = settings(p);
        ASSERT_FALSE(picture.empty());
        // Shows that the range from kCommon reached the window. 1e-08 and 1e-07 have no exact
        // float form and print with nine digits as seen here.
        EXPECT_NE(std::string::npos, want.find("range 9.99999994e-09 1.00000001e-07")) << want;

        // Taken while the window exists; p must not be used after Plan_close below.
        const std::string name = proposed_name(p);
        // SendMessageA returns only after the command has been handled, so the macro can be read
        // from the library right away.
        SendMessageA(p->window, WM_COMMAND, MAKEWPARAM(IDM_CREATEMACRO, 0), 0);
        // front() is evaluated only when the check fails, and then the list is not empty.
        ASSERT_TRUE(g_boxes.empty()) << g_boxes.front();
        std::string stored;
        ASSERT_TRUE(Hdf_ReadLabelled(library_native().c_str(), MACLIB_TAG_TEXT, name.c_str(), &stored))
            << name << " in " << library_native();
        std::string kind_word = std::string(k.word) == "interpolated" ? "Image"
                                : std::string(k.word) == "image"      ? "Image"
                                : std::string(k.word) == "line"       ? "Line plot"
                                : std::string(k.word) == "histogram"  ? "Histogram Plot"
                                : std::string(k.word) == "contour"    ? "Contour plot"
                                : std::string(k.word) == "vector"     ? "Vector plot"
                                                                      : "Surface plot";
        // A find result of 0 means the stored text begins with this header; the rest of the macro
        // is left to the comparison of settings and pictures.
        EXPECT_EQ(0u, stored.find("* " + kind_word + " macro - created by  Veltrix\r\n* Name of macro: " + name +
                                  "\r\nuser_interactive = false\r\n* Created on dataset: d\r\n"))
            << stored;

        // Closing the first window first makes sure that the one found later was made by the
        // macro.
        EXPECT_EQ(0, Plan_close(p));
        TestProgram_Pump();
        ASSERT_EQ(0, Macro_ExecText(kDefaults));
        // The macro is run by name without arguments; this variable tells it which dataset to
        // plot.
        Sym_SetString("currentdataset", "d");
        ASSERT_EQ(0, Macro_RunNamed(name.c_str())) << stored;
        EXPECT_TRUE(Sym_GetBool("user_interactive"));
        Sym_SetBool("user_interactive", false);
        // The window just made is found through currentplot, as w still holds the name from the
        // first open call.
        Plan *q = Plan_FindByName(Sym_GetString("currentplot"));
        ASSERT_NE(nullptr, q) << stored;
        q->recompute = 1;
        InvalidateRect(q->window, nullptr, FALSE);
        const std::vector<uint8_t> again = exported_bmp(q, "again.bmp");
        EXPECT_EQ(want, settings(q)) << stored;
        // Compared inside EXPECT_TRUE, so a difference prints the macro text and not two long byte
        // lists.
        EXPECT_TRUE(picture == again) << "the recreated picture differs\n" << stored;
        EXPECT_EQ(0, Plan_close(q));
        TestProgram_Pump();
    }
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

// The notebook and the spreadsheet through their Create Macro commands: the
// notebook's macro runs its notes; the spreadsheet's brings its fill
// settings back; an imported spreadsheet writes the File Import macro.
TEST_F(CreateMacro, NotebookAndSpreadsheetMacros)
{
    Plan *text = find_text_window("d");
    ASSERT_NE(nullptr, text);
    Plan *note = Note_Open(text);
    ASSERT_NE(nullptr, note);
    SetWindowTextA(GetDlgItem(note->window, NOTE_EDIT_ID), "nb_x = 42\r\nnb_t = \"q\\\"\"");
    SendMessageA(note->window, WM_COMMAND, MAKEWPARAM(IDM_CREATEMACRO, 0), 0);
    const std::string nb = proposed_name(note);
    std::string stored;
    ASSERT_TRUE(Hdf_ReadLabelled(library_native().c_str(), MACLIB_TAG_TEXT, nb.c_str(), &stored)) << nb;
    // The note's text follows two header lines unchanged, with its escapes and without a line end
    // added at the close.
    EXPECT_EQ("* Notebook macro\r\n* Name of macro: " + nb + "\r\nnb_x = 42\r\nnb_t = \"q\\\"\"", stored);
    ASSERT_EQ(0, Macro_RunNamed(nb.c_str()));
    EXPECT_EQ(42, Sym_GetInt("nb_x"));
    EXPECT_STREQ("q\"", Sym_GetString("nb_t"));

    Dataset *d = text->dataset;
    // Zeroed memory, so fields not set below are 0. The pointer is handed to the dataset further
    // down and must not be freed here.
    auto *f = static_cast<FillParameters *>(std::calloc(1, sizeof(FillParameters)));
    ASSERT_NE(nullptr, f);
    f->method = 5;
    f->missing_value = 1e-8f;
    f->missing_test = 1;
    f->line_direction = 2;
    f->weight_function = 3;
    f->search_range = 4;
    f->krig.model = 3;
    f->krig.desired = 30;
    f->krig.nugget = 0.5;
    f->krig.sill = 2.5;
    f->krig.col_range = 7;
    f->krig.row_range = 6;
    f->krig.variance_flag = 1;
    d->fill_settings = f;
    // The dataset now has fill settings, so the same command writes a Fill Missing Data macro for
    // this spreadsheet.
    SendMessageA(text->window, WM_COMMAND, MAKEWPARAM(IDM_CREATEMACRO, 0), 0);
    const std::string fm = proposed_name(text);
    ASSERT_TRUE(Hdf_ReadLabelled(library_native().c_str(), MACLIB_TAG_TEXT, fm.c_str(), &stored)) << fm;
    EXPECT_EQ(0u, stored.find("* Fill Missing Data macro - created by  Veltrix\r\n* Name of macro: " + fm +
                              "\r\nuser_interactive = false\r\nfill_method = 5\r\nfill_value = 1e-08\r\n"))
        << stored;
    // Overwrites some of the variables first, so that 5, 2.5 and 0.5 below can only have come from
    // running the macro.
    ASSERT_EQ(0, Macro_ExecText("fill_method = 0\nfill_krigsill = 1\nfill_krignugget = 0\nfill_function = 1"));
    ASSERT_EQ(0, Macro_RunNamed(fm.c_str()));
    FillParameters back{};
    // Reads the fill variables into a fresh struct, which closes the circle: struct, macro text,
    // variables, struct.
    Prefs_ApplyFill(nullptr, &back, 0);
    EXPECT_EQ(5, back.method);
    // Exact equality is meant: the text 1e-08 in the macro must read back as the same float.
    EXPECT_EQ(1e-8f, back.missing_value);
    EXPECT_EQ(1, back.missing_test);
    EXPECT_EQ(2, back.line_direction);
    EXPECT_EQ(3, back.krig.model);
    EXPECT_EQ(30, back.krig.desired);
    EXPECT_DOUBLE_EQ(0.5, back.krig.nugget);
    EXPECT_DOUBLE_EQ(2.5, back.krig.sill);
    EXPECT_DOUBLE_EQ(7, back.krig.col_range);
    EXPECT_EQ(1, back.krig.variance_flag);

    // An imported spreadsheet: the File Import macro, its header exactly.
    auto *r = static_cast<ImportRequest *>(std::calloc(1, sizeof(ImportRequest)));
    ASSERT_NE(nullptr, r);
    std::strcpy(r->path, "C:\\data\\a\"b.txt");
    r->file_type = 18;
    // The fill settings are still attached, so this also shows that import settings decide the
    // kind of macro when a dataset has both.
    d->import_settings = r;
    ASSERT_EQ(0, Macro_ExecText("call savemacro(\"d\", \"imp\")"));
    ASSERT_TRUE(Hdf_ReadLabelled(library_native().c_str(), MACLIB_TAG_TEXT, "imp", &stored));
    EXPECT_EQ(0u, stored.find("* File Import macro - created by  Veltrix\r\n* Name of macro: imp\r\n"
                              "user_interactive = false\r\nimport_3d = false\r\n"))
        << stored;
    // The original path stands in a comment line of the macro, so its quote and backslashes are
    // written as they are, without escapes.
    EXPECT_NE(std::string::npos, stored.find("\r\n* Original file name was: C:\\data\\a\"b.txt\r\n*\r\ncall open(\"\")\r\n"
                                             "*\r\nuser_interactive = true\r\n"))
        << stored;
    // An unknown dataset name gives -108 and raises a box.
    EXPECT_EQ(-108, Macro_ExecText("call savemacro(\"nowhere\", \"x\")"));
    g_boxes.clear();   // the -108 box
}

// Kriging settings repaired while a notebook evaluates: noted there, and the
// variable set to the repaired value.
TEST_F(CreateMacro, KrigingRepairsAreNotedInTheNotebook)
{
    Plan *note = Note_Open(find_text_window("d"));
    ASSERT_NE(nullptr, note);
    HWND edit = GetDlgItem(note->window, NOTE_EDIT_ID);
    // Of the two ranges only the column range is invalid: 0 has to be raised to 1, while the row
    // range of 2 is fine. The last line prints the variable after fillmissing has run.
    const char *lines = "fill_value = 0\r\nfill_equal = 1\r\npriv_fill_krigstats = false\r\nfill_krigvarmatrix = false\r\n"
                        "fill_krigsill = 1\r\nfill_krignugget = 0\r\nfill_krigrowrange = 2\r\n"
                        "fill_method = 5\r\nfill_krigcolrange = 0\r\nz = fillmissing(d)\r\nprint fill_krigcolrange";
    SetWindowTextA(edit, lines);
    // Selects the whole note, so that the command evaluates all of its lines.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(note->window, WM_COMMAND, MAKEWPARAM(IDM_CALCNOTES, 0), 0);
    // The notes and results are written into the edit control itself, so its text is read back for
    // the checks.
    char buf[4096] = "";
    GetWindowTextA(edit, buf, sizeof buf);
    std::string text = buf;
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
    EXPECT_NE(std::string::npos, text.find("\r\n* Column range <= 0, reset to 1")) << text;
    // The print line already sees the repaired value 1, not the 0 assigned two lines earlier.
    EXPECT_NE(std::string::npos, text.find("\r\n* Result: 1")) << text;
    // The valid row range must not be mentioned, so a note appears only for a value that was
    // changed.
    EXPECT_EQ(std::string::npos, text.find("Row range")) << text;
    // The repair is also written back to the variable, and stays in force after the notebook has
    // finished.
    EXPECT_EQ(1.0f, Sym_GetFloat("fill_krigcolrange"));
}
