// Create Macro text: the generators line by line on hand-made window
// records, and the assignments read back through the interpreter to the
// same values (texts with quotes and backslashes, small floats).
#include "core/base/AppExit.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/prefs/Prefs.h"
#include "core/symbols/Sym.h"
#include "io/import/ColumnImport.h"
#include "io/import/Import.h"
#include "macro/gen/MacroGen.h"
#include "macro/host/MacroMemHost.h"
#include "macro/lang/Macro.h"
#include "macro/lang/MacroHost.h"
#include "macro/numerics/Fill.h"
#include "macro/text/MacroText.h"
#include "plot/axes/AxisPrefs.h"
#include "plot/contour/ContState.h"
#include "plot/hist/Hist.h"
#include "plot/line/Line.h"
#include "plot/surface/SurfState.h"
#include "plot/vector/Vect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Builds one Dataset and one Plan by hand, has MacroGen_Window write them as macro text, and
// checks that text line by line or by running it again. lines() generates from the current state
// of p, so a test changes the records first and then calls it. For the way back, run_assignments()
// executes the text without its window calls, and the symbols or the Prefs_Apply functions give
// the values to compare. Tests attach local settings records to p and d by pointer, and these must
// stay alive while text is generated from them.
class MacroGenTest : public ::testing::Test {
protected:
    // Value-initialized, so settings a test does not fill in are zero or null. gtest makes a new
    // fixture object for each test, so changes to d and p do not carry over.
    Dataset d{};
    Plan p{};
    void SetUp() override
    {
        Prefs_Install(Macro_ExecText);
        ASSERT_EQ(0, Sym_Init("Z:\\prog"));
        MemHost_Install();
        std::strcpy(d.name, "d");
        p.magic = PLAN_MAGIC;
        p.kind = PK_IMAGE;
        p.dataset = &d;
        p.image_w = 200;
        p.image_h = 150;
        // Agrees with the size above: 343 - 143 = 200 wide and 226 - 76 = 150 high. Left and top
        // come out as image_marginleft = 143 and image_margintop = 76.
        p.image_rect = {143, 76, 343, 226};
        p.overlay_rect = {1, 2, 3, 4};
        p.line_width = 1.5f;
        p.line_color = 255;
        std::strcpy(p.font.logfont.lfFaceName, "Arial");
        p.font.logfont.lfHeight = -13;
        std::strcpy(p.colors.name, "my \"table\"");
        p.first_index = 1;
        p.last_index = 254;
        p.low_outlier = 255;
        p.high_outlier = 0;
        p.iScaleMethod = 1;
        // Small enough that a fixed number of decimals would lose them; the text has to use
        // exponent form, 1e-08 and 1e-07.
        p.display_min = 1e-8f;
        p.display_max = 1e-7f;
        p.image_frame = 1;
        std::strcpy(p.title, "a\"b\\c");
    }
    void TearDown() override
    {
        MacroText_Free();
        MemHost_Clear();
        Macro_SetHost(nullptr);
        App_RunExitHandlers();
    }
    std::vector<std::string> lines(const char *name = "m1")
    {
        // EXPECT and not ASSERT, because the fatal form returns without a value and cannot be used
        // in a function that returns one.
        EXPECT_EQ(0, MacroGen_Window(&p, name));
        const char *t = MacroText_Get(nullptr);
        std::vector<std::string> out;
        // A null text is read as empty, so a generator that wrote nothing gives an empty list
        // instead of a crash.
        std::istringstream in(t ? t : "");
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        return out;
    }
    static int count(const std::vector<std::string> &v, const std::string &line)
    {
        // Compares whole lines, so a name with a different value, or the same text with something
        // after it, does not count.
        int n = 0;
        for (const auto &l : v)
            n += l == line;
        return n;
    }
    static bool has(const std::vector<std::string> &v, const std::string &line) { return count(v, line) > 0; }
    // Runs the assignments of the generated text (not the window and axis
    // calls, which need a program) and returns the interpreter's status.
    static int run_assignments(const std::vector<std::string> &v)
    {
        std::string text;
        // Lines that begin with * stay in. MAC_Parse rejects such a line as a syntax error, so the
        // interpreter has to set it aside itself for the status to be 0.
        for (const auto &l : v)
            if (l.rfind("currentplot=", 0) != 0 && l.rfind("call ", 0) != 0)
                text += l + "\n";
        return Macro_ExecText(text.c_str());
    }
};

TEST_F(MacroGenTest, ImageHeaderCommonLinesAndShownAxesOnly)
{
    p.axes[AXIS_COLUMN].shown = p.axes[AXIS_ROW].shown = 1;
    p.axes[AXIS_ROW].intervals = 4;
    // The printf format %8.2f is written in the macro language's own form, F8.2.
    std::strcpy(p.axes[AXIS_ROW].format, "%8.2f");
    std::vector<std::string> v = lines();
    ASSERT_GE(v.size(), 6u);
    // The first six lines are checked by position. The image height of 150 appears as image_v and
    // the width of 200 as image_h, so the h stands for the horizontal size here.
    const char *head[] = {"* Image macro - created by  Veltrix", "* Name of macro: m1", "user_interactive = false",
                          "* Created on dataset: d", "image_axes = true", "image_v = 150"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(head[i], v[i]);
    for (const char *l : {"image_h = 200", "image_margintop = 76", "image_marginleft = 143",
                          "image_overlayrect = \"1,2,3,4\"", "line_width = 1.5", "_line_color = 255",
                          "color_table = \"my \\\"table\\\"\"", "color_min = 1", "color_max = 254",
                          "color_lowoutlier = 255", "color_highoutlier = 0", "color_scaling = 1",
                          "data_min = 1e-08", "data_max = 1e-07", "data_autominmax = false", "image_frame = true",
                          "image_title = \"a\\\"b\\\\c\"",
                          "currentplot=image(prompt(\"Generate raster image for which dataset?\",currentdataset))",
                          "text_formatscales = \"F8.2\"", "axis_labelinterval = 4"})
        EXPECT_TRUE(has(v, l)) << l;
    // Two axes are shown, so two records are written; the axes left at zero add neither a record
    // nor a call.
    EXPECT_EQ(2, count(v, "* Axis record "));
    EXPECT_TRUE(has(v, "call addaxis(currentplot, 1)"));
    EXPECT_TRUE(has(v, "call addaxis(currentplot, 2)"));
    EXPECT_FALSE(has(v, "call addaxis(currentplot, 4)"));
    // The last line turns on again what the third line turned off, so a macro that ran to its end
    // leaves user_interactive true.
    EXPECT_EQ("user_interactive = true", v.back());
    // The axis block: its variables in their order, the call last.
    auto at = std::find(v.begin(), v.end(), "* Axis record ");
    const char *order[] = {"text_formatscales", "axis_title", "axis_tickinout", "axis_labelinterval",
                           "axis_majorticks", "axis_minorticks", "axis_labelspacing", "axis_min", "axis_max",
                           "axis_labelmin", "axis_labelmax", "axis_majorlength", "axis_minorlength",
                           "axis_majorwidth", "axis_minorwidth", "axis_gridlines", "axis_mirror", "axis_auto",
                           "axis_autospacing", "call addaxis"};
    // Steps one line for each name, so an extra, missing or moved line fails from that point on.
    // Only the beginning is compared, because the values differ from axis to axis.
    for (const char *name : order)
        EXPECT_EQ(0u, (++at)->rfind(name, 0)) << name << " / " << *at;

    // The same record with another kind changes the closing call; the fixture is reused and only
    // p.kind differs.
    p.kind = PK_INTERP;
    EXPECT_TRUE(has(lines(), "currentplot=interpolated(prompt(\"Generate interpolated image for which "
                             "dataset?\",currentdataset))"));
}

TEST_F(MacroGenTest, AssignmentsReadBackToTheSameValues)
{
    // The written numbers are the floats themselves (the language then keeps
    // six digits of a variable, which these values need no more than).
    const float exact[] = {1e-8f, 1e-7f, 0.1f, 1.0f / 3.0f, 123456789.0f, -2.5e-30f};
    for (float v : exact) {
        p.display_min = v;
        std::vector<std::string> l = lines();
        auto at = std::find_if(l.begin(), l.end(), [](const std::string &s) { return s.rfind("data_min = ", 0) == 0; });
        ASSERT_NE(l.end(), at);
        // Skips the 11 characters of "data_min = " to reach the number.
        EXPECT_EQ(v, std::strtof(at->c_str() + 11, nullptr)) << *at;
    }
    // Written unescaped, the last backslash would join the closing quote and keep the string open;
    // doubled, it reads back as one.
    std::strcpy(p.title, "ends in \\");
    for (float v : {1e-8f, 1e-7f, -2.5e-30f, 0.25f}) {
        p.display_min = v;
        // The negated value sends both signs through the writer and the interpreter in each round.
        p.display_max = -v;
        ASSERT_EQ(0, run_assignments(lines()));
        EXPECT_EQ(v, Sym_GetFloat("data_min")) << v;
        EXPECT_EQ(-v, Sym_GetFloat("data_max")) << v;
    }
    EXPECT_STREQ("ends in \\", Sym_GetString("image_title"));
    EXPECT_STREQ("my \"table\"", Sym_GetString("color_table"));
    // A line break in a text never starts a statement of its own.
    std::strcpy(p.title, "x\"\nimage_frame = false\n");
    p.image_frame = 1;
    std::vector<std::string> v = lines();
    ASSERT_EQ(0, run_assignments(v));
    EXPECT_TRUE(Sym_GetBool("image_frame"));
    EXPECT_STREQ("x\" image_frame = false ", Sym_GetString("image_title"));
}

TEST_F(MacroGenTest, KindBodies)
{
    // Read back below as the lock flag, the vertical flag and the number of lines, in that order.
    LineSettings line = {1, 1, 7};
    p.kind = PK_LINE;
    p.line = &line;
    p.axes[AXIS_DATA].shown = 1;
    std::vector<std::string> v = lines();
    EXPECT_EQ("* Line plot macro - created by  Veltrix", v[0]);
    for (const char *l : {"lineplot_lock = true", "lineplot_vertical = true", "lineplot_number = 7",
                          "currentplot=line(prompt(\"Generate line plot for which dataset?\",currentdataset))",
                          "call addaxis(currentplot, 3)"})
        EXPECT_TRUE(has(v, l)) << l;

    HistogramCounts counts{};
    // The flag has the opposite sense in the text: black set to 1 is written as histogram_color =
    // false.
    counts.v[HIST_BLACK] = 1;
    p.kind = PK_HIST;
    p.hist = &counts;
    p.axes[AXIS_COUNT].shown = 1;
    v = lines();
    EXPECT_EQ("* Histogram Plot macro - created by  Veltrix", v[0]);
    EXPECT_TRUE(has(v, "histogram_color = false"));
    EXPECT_TRUE(has(v, "currentplot=histogram(prompt(\"Generate histogram plot for which dataset?\",currentdataset))"));
    auto five = std::find(v.begin(), v.end(), "call addaxis(currentplot, 5)");
    auto three = std::find(v.begin(), v.end(), "call addaxis(currentplot, 3)");
    // The data axis is still shown from the line plot above, so both calls appear, with 5 before
    // 3. If the call for 5 were missing, its iterator would be the end and the comparison would
    // fail too.
    EXPECT_TRUE(five < three && three != v.end());

    Dataset partner{};
    std::strcpy(partner.name, "v");
    Plan other{};
    other.dataset = &partner;
    // The prompt asks for the component this dataset is not. With primary_vertical at 1 it asks
    // for the horizontal one and passes 1 as the last argument; with 0 it asks for the vertical
    // one and passes 0.
    VectorSettings vect = {30, 3, 1e-9f, 5.0f, 1.25f, 1, 0};
    p.kind = PK_VECT;
    p.vect = &vect;
    p.partner = &other;
    v = lines();
    EXPECT_EQ("* Vector plot macro - created by  Veltrix", v[0]);
    for (const char *l : {"vector_number = 30", "vector_min = 1e-09", "vector_max = 5", "vector_scale = 1.25",
                          "vector_arrowtype = 3",
                          "currentplot=vector(prompt(\"Generate vector plot for which dataset?\",currentdataset),"
                          "prompt(\"Horizontal component?\",\"v\"),1)"})
        EXPECT_TRUE(has(v, l)) << l;
    vect.primary_vertical = 0;
    // Without a partner window there is no dataset name to offer, so the second prompt gets an
    // empty default.
    p.partner = nullptr;
    EXPECT_TRUE(has(lines(), "currentplot=vector(prompt(\"Generate vector plot for which dataset?\",currentdataset),"
                             "prompt(\"Vertical component?\",\"\"),0)"));
}

TEST_F(MacroGenTest, SurfaceAnglesSkirtAndLineCounts)
{
    SurfaceState s{};
    // Angles are kept in radians and written in degrees, so -45 has to come out as a whole number
    // after the conversion both ways.
    s.angle_z = -45 * SURF_DEG2RAD;
    s.angle_y = 0;
    s.angle_x = -50 * SURF_DEG2RAD;
    // Stored from zero and written from one: 2 becomes surface_axistype = 3.
    s.axis_type = 2;
    s.backstop_on = 1;
    s.backstop_index = 12;
    s.rows = 10;
    s.cols = 12;
    // A step counts the lines left out between two drawn ones: 12 columns with a step of 2 give 12
    // / (2 + 1) = 4, and 10 rows with a step of 0 give 10 / (0 + 1) = 10.
    s.col_step = 2;
    s.row_step = 0;
    // The first side is written as surface_sizey and the second as surface_sizex, so 150 and 170
    // show if the two are exchanged.
    s.side_first = 150;
    s.side_second = 170;
    s.height = 90;
    s.type = 4;
    s.parallax = 0.25f;
    p.kind = PK_SURF;
    p.surf = &s;
    // The window is its own partner, so color_variable names its own dataset, d.
    p.partner = &p;
    std::vector<std::string> v = lines();
    EXPECT_EQ("* Surface plot macro - created by  Veltrix", v[0]);
    for (const char *l : {"surface_anglez = -45", "surface_angley = 0", "surface_anglex = -50",
                          "surface_averagecolors = true", "surface_axistype = 3", "surface_backstop = 12",
                          "surface_linemaxcol = 4", "surface_linemaxrow = 10", "surface_parallax = 0.25",
                          "surface_sizey = 150", "surface_sizex = 170", "surface_sizez = 90", "surface_skirt = -1",
                          "surface_type = 4", "color_variable = \"d\"",
                          "currentplot=surface(prompt(\"Generate surface plot for which dataset?\",currentdataset))"})
        EXPECT_TRUE(has(v, l)) << l;
    auto angle = std::find(v.begin(), v.end(), "surface_anglez = -45");
    EXPECT_EQ("surface_angley = 0", *(angle + 1));
    EXPECT_EQ("surface_anglex = -50", *(angle + 2));
}

TEST_F(MacroGenTest, ContourListsLabelsNewestFirst)
{
    ContourState c{};
    c.smoothed = 1;
    c.auto_levels = 12;
    c.dash_split = 1e-8f;
    c.dash_length = 6;
    std::strcpy(c.label_format, "%7.2f");
    std::strcpy(c.label_font_spec, "Arial,NoBold,8,NoItalic,NoUnderline");
    // The line break becomes a space, which keeps the list on one line of the macro. The quotes
    // are escaped only in the written text.
    std::strcpy(c.levels_text, "1 2\n3 \"4\"");
    ContourLabel older = {1.5f, 2.5f, 0, 0, 0, 0, 1, nullptr};
    // The list is linked from newest to oldest, and the calls follow that order. The first two
    // numbers of a label are written the other way round: 3, 4 becomes (4,3), and 1.5, 2.5 becomes
    // (2.5,1.5).
    ContourLabel newer = {3.0f, 4.0f, 0, 0, 0, 0, 1, &older};
    c.labels = &newer;
    p.kind = PK_CONT;
    p.contour = &c;
    std::vector<std::string> v = lines();
    EXPECT_EQ("* Contour plot macro - created by  Veltrix", v[0]);
    for (const char *l : {"contour_smoothline = true", "contour_dashlines = false", "contour_color = false",
                          "contour_autolevels = 12", "contour_dashsplit = 1e-08", "line_dashlength = 6",
                          "contour_textw32font = \"Arial,NoBold,8,NoItalic,NoUnderline\"",
                          "contour_textformat = \"F7.2\"", "contour_list = \"1 2 3 \\\"4\\\"\""})
        EXPECT_TRUE(has(v, l)) << l;
    EXPECT_STREQ("1 2 3 \"4\"", c.levels_text);   // the window's own copy loses its line breaks
    auto a = std::find(v.begin(), v.end(), "call addscalelabel(currentplot,4,3)");
    ASSERT_NE(v.end(), a);
    EXPECT_EQ("call addscalelabel(currentplot,2.5,1.5)", *(a + 1));
}

TEST_F(MacroGenTest, NotebookUnknownKindAndEmptySpreadsheet)
{
    p.kind = PK_NOTE;
    char notes[] = "a = 1\nprint a\n";
    d.notes = notes;
    // The comma operator generates first and reads the text afterwards, so the whole text is
    // compared, including the last line break. The notes follow the two header lines unchanged.
    EXPECT_EQ(std::string("* Notebook macro\n* Name of macro: nb\na = 1\nprint a\n"), (lines("nb"), MacroText_Get(nullptr)));
    d.notes = nullptr;

    p.kind = PK_COLORBAR;
    // A kind without a generator still returns 0, which lines() checks, and replaces the whole
    // macro with three comment lines that have no effect when run.
    EXPECT_EQ((std::vector<std::string>{"*", "* ERROR Macro saved from bad window type", "*"}), lines());

    // A spreadsheet with neither import nor fill settings still writes its header.
    p.kind = PK_TEXT;
    // With no settings to write, the title falls back to the fill macro and only the two
    // user_interactive lines remain.
    EXPECT_EQ((std::vector<std::string>{"* Fill Missing Data macro - created by  Veltrix", "* Name of macro: m1",
                                        "user_interactive = false", "user_interactive = true"}),
              lines());
}

TEST_F(MacroGenTest, FillKrigingWritesTheFullSillAndReadsBackThePartialSill)
{
    FillParameters f{};
    f.method = 5;
    f.missing_value = -99;
    // Written from one, like the variogram model below: missing_test 0 gives fill_equal = 1.
    f.missing_test = 0;
    f.weight_function = 1;
    f.search_range = 3;
    // With method 5, fill_function comes from this model, 2 + 1 = 3, and not from weight_function,
    // which would give 2.
    f.krig.model = 2;
    f.krig.desired = 40;
    f.krig.nugget = 1;
    f.krig.sill = 2;   // partial: the full sill is 3
    f.krig.col_range = 4;
    f.krig.row_range = 5;
    d.fill_settings = &f;
    p.kind = PK_TEXT;
    std::vector<std::string> v = lines("fm");
    EXPECT_EQ("* Fill Missing Data macro - created by  Veltrix", v[0]);
    for (const char *l : {"fill_method = 5", "fill_value = -99", "fill_equal = 1", "fill_range = 3",
                          "fill_krigsamples = 40", "fill_krignugget = 1", "fill_krigcolrange = 4",
                          "fill_krigrowrange = 5", "fill_krigsill = 3", "fill_function = 3",
                          "fill_krigvarmatrix = false", "priv_fill_krigstats = false"})
        EXPECT_TRUE(has(v, l)) << l;
    ASSERT_EQ(0, run_assignments(v));
    FillParameters back{};
    // The nugget has to be read as well as the sill, because the partial sill is the difference: 3
    // - 1 = 2. A null window means that only the given record is filled.
    Prefs_ApplyFill(nullptr, &back, 1);
    EXPECT_DOUBLE_EQ(2.0, back.krig.sill);
    EXPECT_DOUBLE_EQ(1.0, back.krig.nugget);
    EXPECT_EQ(2, back.krig.model);

    // Given a window, the settings read are copied into its dataset's record.
    FillParameters kept{};
    Prefs_ApplyFill(&p, &back, 0);
    // f is the record behind d.fill_settings, so the call has overwritten it, and a comparison of
    // all its bytes shows that the whole structure was copied.
    EXPECT_EQ(0, std::memcmp(&f, &back, sizeof f));
    (void)kept;

    // Method 0 drops the fill_equal line but keeps the missing value, which is written in both
    // cases.
    f.method = 0;
    v = lines("fm");
    EXPECT_FALSE(has(v, "fill_equal = 1"));
    EXPECT_TRUE(has(v, "fill_value = -99"));
    // f ends with this function while d lives on into TearDown, so the pointer is cleared.
    d.fill_settings = nullptr;
}

TEST_F(MacroGenTest, ImportAndColumnImport)
{
    ImportRequest r{};
    std::strcpy(r.path, "C:\\data\\w.txt");
    r.file_type = 18;
    r.skip = 3;
    r.x = 7;
    r.y = 694;
    r.z = 1;
    // Written from one, as import_numtype = 1, while the delimiter 3 below is written as it is.
    r.num_type = 0;
    r.delimiter = 3;
    r.col_titles = 1;
    r.columns = 1;
    // Does not begin with a number, so the expected text has no import_3dslices line.
    std::strcpy(r.slices, "all");
    ColumnImportSettings cs{};
    // The leading space belongs to the value and must come through both the writing and the
    // reading.
    std::strcpy(cs.data_columns, " 3");
    cs.autoscale = 1;
    // Placement and target cells count from zero here and from one in the text: 2, 168 and 118
    // become 3, 169 and 119. The column numbers x_number and y_number are written unchanged.
    cs.placement = 2;
    cs.x_used = 168;
    cs.y_used = 118;
    cs.x_number = 1;
    cs.y_number = 2;
    cs.x_min = 75000;
    cs.x_max = 4.275e6f;
    cs.y_min = 25000;
    cs.y_max = 2.975e6f;
    cs.fill.missing_value = -99;
    d.import_settings = &r;
    d.column_settings = &cs;
    p.kind = PK_TEXT;
    std::vector<std::string> v = lines("Import_Weather");
    // The complete text in order, so an added or moved line fails. The path appears only in a
    // comment; the call to open gets an empty name, and running the macro therefore does not
    // depend on the original file.
    const std::vector<std::string> want = {
        "* File Import macro - created by  Veltrix", "* Name of macro: Import_Weather", "user_interactive = false",
        "import_3d = false", "import_3daxis = 1", "import_coldelim = false", "import_byteswap = false",
        "import_delimiter = 3", "import_dimcolumns = 7", "import_dimrows = 694", "import_dimlayers = 1",
        "import_filetype = 18", "import_numtype = 1", "import_record = 0", "import_skip = 3",
        "import_transpose = false", "import_coltitles = true", "import_colautoscale = true",
        "import_coldatacols = \" 3\"", "import_colplacement = 3", "import_coltargetx = 169",
        "import_coltargety = 119", "import_colx = 1", "import_colxmax = 4.275e+06", "import_colxmin = 75000",
        "import_coly = 2", "import_colymax = 2.975e+06", "import_colymin = 25000", "fill_method = 0",
        "fill_value = -99", "* Original file name was: C:\\data\\w.txt", "*", "call open(\"\")", "*",
        "user_interactive = true"};
    EXPECT_EQ(want, v);

    // Read back: the import and column-import settings from the variables.
    ASSERT_EQ(0, run_assignments(v));
    ColumnImportSettings back{};
    Prefs_ApplyColumnImport(nullptr, &back);
    EXPECT_EQ(1, back.x_number);
    EXPECT_EQ(2, back.y_number);
    // The text is written from x_used and y_used but read into x_asked and y_asked, with the one
    // taken off again: 169 gives 168.
    EXPECT_EQ(168, back.x_asked);
    EXPECT_EQ(118, back.y_asked);
    EXPECT_EQ(1, back.autoscale);
    EXPECT_EQ(2, back.placement);
    EXPECT_EQ(4.275e6f, back.x_max);
    EXPECT_EQ(25000.0f, back.y_min);
    EXPECT_STREQ(" 3", back.data_columns);
    EXPECT_EQ(-99.0f, back.fill.missing_value);
    ImportRequest rb{};
    Prefs_ApplyImport(&rb);
    EXPECT_EQ(18u, rb.file_type);
    EXPECT_EQ(694, rb.y);
    EXPECT_EQ(0, rb.num_type);
    EXPECT_EQ(1, rb.col_titles);

    // Slice and fixed-width texts are written only when they begin with a number.
    std::strcpy(r.slices, " 2,4");
    std::strcpy(r.fixed_ranges, "1:5,7:9");
    // Turns off the whole column block, so import_colx disappears although the column settings are
    // still attached to d.
    r.columns = 0;
    v = lines("i");
    EXPECT_TRUE(has(v, "import_3dslices = \" 2,4\""));
    EXPECT_TRUE(has(v, "import_colfixedchar = \"1:5,7:9\""));
    EXPECT_FALSE(has(v, "import_colx = 1"));
    // The dataset's column-import record is refreshed when a window is given.
    Sym_SetInt("import_colx", 9);
    ColumnImportSettings next{};
    Prefs_ApplyColumnImport(&p, &next);
    // cs is the record d points to, so the 9 read into next has reached the dataset's own settings
    // too.
    EXPECT_EQ(9, cs.x_number);
    // Both records are locals that end here, before TearDown runs with d still alive.
    d.import_settings = nullptr;
    d.column_settings = nullptr;
}

}  // namespace

namespace {

TEST_F(MacroGenTest, AxisRecordReadsBackThroughTheApplier)
{
    AxisSettings &a = p.axes[AXIS_COLUMN];
    a.shown = 1;
    // Quotes inside and a backslash at the end cover both escapes in one title.
    std::strcpy(a.title, "x \"axis\" \\");
    std::strcpy(a.format, "%9.3e");
    a.tickinout = 3;
    a.gridlines = 1;
    a.mirror = 1;
    a.autorange = 0;
    a.autospacing = 0;
    a.intervals = 7;
    a.majorticks = 2;
    a.minorticks = 5;
    a.min = 1e-8f;
    a.max = 1e-7f;
    a.labelmin = 2e-8f;
    a.labelmax = 9e-8f;
    a.labelspacing = 1e-8f;
    a.majorlength = 9;
    a.minorlength = 3;
    a.majorwidth = 1.5f;
    a.minorwidth = 0.25f;
    // Only one axis is shown, so the axis variables hold this record's values afterwards. With
    // two, the later block would overwrite the earlier one, because the addaxis calls between them
    // are left out.
    ASSERT_EQ(0, run_assignments(lines()));
    AxisSettings b{};
    Prefs_ApplyAxis(&p, &b);
    EXPECT_STREQ(a.title, b.title);
    EXPECT_STREQ(a.format, b.format);
    // None of the variables in an axis block carries this flag; the applier sets it itself.
    EXPECT_EQ(1, b.shown);
    for (auto pair : {std::make_pair(a.tickinout, b.tickinout), std::make_pair(a.gridlines, b.gridlines),
                      std::make_pair(a.mirror, b.mirror), std::make_pair(a.autorange, b.autorange)})
        EXPECT_EQ(pair.first, pair.second);
    EXPECT_EQ(a.intervals, b.intervals);
    // The one variable axis_labelinterval fills both fields.
    EXPECT_EQ(a.intervals, b.labelinterval);
    EXPECT_EQ(a.majorticks, b.majorticks);
    EXPECT_EQ(a.minorticks, b.minorticks);
    // Exact comparison holds because none of these values needs more than the six digits a
    // variable keeps.
    for (auto pair : {std::make_pair(a.min, b.min), std::make_pair(a.max, b.max), std::make_pair(a.labelmin, b.labelmin),
                      std::make_pair(a.labelmax, b.labelmax), std::make_pair(a.labelspacing, b.labelspacing),
                      std::make_pair(a.majorlength, b.majorlength), std::make_pair(a.minorwidth, b.minorwidth)})
        EXPECT_EQ(pair.first, pair.second);

    // An interval count of 0 with automatic spacing divides by one interval.
    a.intervals = 0;
    a.autospacing = 1;
    ASSERT_EQ(0, run_assignments(lines()));
    Prefs_ApplyAxis(&p, &b);
    EXPECT_EQ(0, b.intervals);
    // The spacing is worked out from the label range and not taken from the record: (9e-8 - 2e-8)
    // / 1 = 7e-8. The full axis range would give 9e-8. The comparison allows for float rounding in
    // the subtraction.
    EXPECT_FLOAT_EQ(7e-8f, b.labelspacing);
}

}  // namespace
