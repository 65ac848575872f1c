// Opening files inside velplot3 under wine: the open built-in reads each
// text layout into the datasets its layout describes (checked against the
// fixture files read here token by token), an interactive open identifies
// the file and writes the settings back, a file of no known format gets the
// import's two boxes over the frame, and open with an empty name shows the
// Open dialog.
#include "vp_gtest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <windows.h>

#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "core/frame/win/App.h"
#include "core/feedback/win/MSG.h"
#include "io/import/win/DlgOpen.h"
#include "io/import/win/FileOpen.h"
#include "io/import/Import.h"
#include "io/import/win/ImportDlg.h"
#include "plot/color/ClrLib.h"
#include "macro/project/HdfMacro.h"
#include "macro/library/MacLib.h"
#include "macro/lang/Macro.h"
#include "macro/host/win/MacroBindWin.h"
#include "macro/library/MacList.h"
#include "res/import_dlg.h"
#include "DialogQueue.h"


namespace {

struct Box {
    HWND owner;
    std::string caption, text;
    UINT type;
};
std::vector<Box> g_boxes;
int g_answer = IDOK;   // the button every box is answered with

int capture_box(HWND owner, const char *text, const char *caption, UINT type)
{
    g_boxes.push_back({owner, caption, text, type});
    return g_answer;
}

// The fixture folder in Windows form (drive Z: is the Unix root).
std::string windows_form(const std::string &unix_path)
{
    std::string p = "Z:" + unix_path;
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}
std::string data_dir() { return windows_form(VP_TEST_DATA); }
std::string data_path(const char *name) { return data_dir() + "\\" + name; }

// The whitespace-separated tokens of a fixture's lines from `first_line`
// on, read as numbers: the reference the readers are checked against.
std::vector<std::vector<float>> rows_of(const char *name, int first_line)
{
    std::ifstream in(std::string(VP_TEST_DATA) + "/" + name);
    std::vector<std::vector<float>> rows;
    std::string line;
    for (int n = 0; std::getline(in, line); ++n) {
        if (n < first_line)
            continue;
        std::istringstream words(line);
        std::vector<float> row;
        std::string w;
        while (words >> w)
            row.push_back(std::strtof(w.c_str(), nullptr));
        rows.push_back(row);
    }
    return rows;
}

std::vector<float> values_of(const Dataset *d)
{
    return std::vector<float>(d->values, d->values + size_t(d->ncols) * size_t(d->nrows));
}
std::vector<float> col_scale_of(const Dataset *d) { return std::vector<float>(d->col_scale, d->col_scale + d->ncols); }
std::vector<float> row_scale_of(const Dataset *d) { return std::vector<float>(d->row_scale, d->row_scale + d->nrows); }
std::vector<float> counting(int n)
{
    std::vector<float> v;
    for (int i = 0; i < n; ++i)
        v.push_back(float(i));
    return v;
}

// Writes content to a new file in /tmp; its Windows-form path.
std::string temp_file(const char *name, const std::string &content)
{
    std::string dir = "/tmp/vp_import_" + std::to_string(GetCurrentProcessId());
    std::system(("mkdir -p " + dir).c_str());
    std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return windows_form(path);
}

class FileOpenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MSG_SetBoxHook(capture_box);
        App_ReadEnvironment(GetModuleHandleA(nullptr));
        MacroBind_InstallWin32();
        ASSERT_EQ(1, App_RegisterClasses());
        ASSERT_EQ(1, App_InitInstance(SW_HIDE));
    }
    void SetUp() override
    {
        g_boxes.clear();
        g_answer = IDOK;
        Sym_SetBool("import_transpose", false);
        Sym_SetBool("import_flipcols", false);
        Sym_SetBool("import_fliprows", false);
        Sym_SetBool("import_3d", false);
        Sym_SetString("import_3dslices", "");
    }
    void TearDown() override
    {
        // No save question for what the test imported.
        Sym_SetBool("user_interactive", false);
        close_all_plans();
    }

    static Dataset *dataset(const char *name)
    {
        Plan *p = find_text_window(name);
        return p ? p->dataset : nullptr;
    }
    // Runs "call open('path')" without interaction, with the layout set.
    static int open_layout(const std::string &path, int type, int x, int y, int z, int skip)
    {
        std::string m = "user_interactive = false\nimport_autoidentify = false\nimport_filetype = " +
                        std::to_string(type) + "\nimport_dimcolumns = " + std::to_string(x) +
                        "\nimport_dimrows = " + std::to_string(y) + "\nimport_dimlayers = " + std::to_string(z) +
                        "\nimport_skip = " + std::to_string(skip) + "\ncall open('" + path + "')";
        return Macro_ExecText(m.c_str());
    }
};

TEST_F(FileOpenTest, TextMatrixByTheOpenBuiltin)
{
    ASSERT_EQ(0, open_layout(data_path("m.txt"), 15, 4, 3, 1, 2));
    EXPECT_TRUE(g_boxes.empty());
    Dataset *d = dataset("m_txt");
    ASSERT_NE(nullptr, d);
    ASSERT_EQ(4, d->ncols);
    ASSERT_EQ(3, d->nrows);
    std::vector<float> want;
    for (const auto &row : rows_of("m.txt", 2))
        want.insert(want.end(), row.begin(), row.end());
    EXPECT_EQ(want, values_of(d));
    EXPECT_EQ(counting(4), col_scale_of(d));
    EXPECT_EQ(counting(3), row_scale_of(d));
    EXPECT_EQ(*std::min_element(want.begin(), want.end()), d->display_min);
    EXPECT_EQ(*std::max_element(want.begin(), want.end()), d->display_max);
    // The header lines are the notes, and the notebook shows them.
    EXPECT_STREQ("# weather station\r\n# 4 columns by 3 rows\r\n", d->notes);
    EXPECT_NE(nullptr, find_plan_of_kind(d->text_window, PK_NOTE));
    EXPECT_STREQ(data_path("m.txt").c_str(), Sym_GetString("currentfile"));
    EXPECT_STREQ("m_txt", Sym_GetString("currentdataset"));
    EXPECT_STREQ("false", Sym_GetString("user_interactive"));

    // A name without a folder is opened in file_directory.
    Sym_SetString("file_directory", data_dir().c_str());
    ASSERT_EQ(0, open_layout("m.txt", 15, 4, 3, 1, 2));
    EXPECT_NE(nullptr, dataset("m_txt2"));
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(FileOpenTest, MatrixWithScalesAsciiSpecialAndPlainPnm)
{
    // Matrix with scales: the first line holds the column scale, each
    // further line its row-scale value and then the row.
    ASSERT_EQ(0, open_layout(data_path("scaled.txt"), 17, 3, 2, 1, 0));
    Dataset *d = dataset("scaled_txt");
    ASSERT_NE(nullptr, d);
    auto lines = rows_of("scaled.txt", 0);
    ASSERT_EQ(3, d->ncols);
    ASSERT_EQ(2, d->nrows);
    EXPECT_EQ(lines[0], col_scale_of(d));
    std::vector<float> values, rows;
    for (size_t r = 1; r < lines.size(); ++r) {
        rows.push_back(lines[r][0]);
        values.insert(values.end(), lines[r].begin() + 1, lines[r].end());
    }
    EXPECT_EQ(rows, row_scale_of(d));
    EXPECT_EQ(values, values_of(d));
    EXPECT_EQ(nullptr, d->notes);

    // ASCII Special: rows and columns, display minimum and maximum (a 0 is
    // left to the data), row scale, column scale, values.
    ASSERT_EQ(0, open_layout(data_path("special.txt"), 16, 0, 0, 0, 0));
    d = dataset("special_txt");
    ASSERT_NE(nullptr, d);
    lines = rows_of("special.txt", 0);
    ASSERT_EQ(int(lines[0][1]), d->ncols);
    ASSERT_EQ(int(lines[0][0]), d->nrows);
    EXPECT_EQ(lines[2], row_scale_of(d));
    EXPECT_EQ(lines[3], col_scale_of(d));
    values.clear();
    for (size_t r = 4; r < lines.size(); ++r)
        values.insert(values.end(), lines[r].begin(), lines[r].end());
    EXPECT_EQ(values, values_of(d));
    EXPECT_EQ(lines[1][1], d->display_max);
    EXPECT_EQ(*std::min_element(values.begin(), values.end()), d->display_min);

    // Plain PGM: width, height, maximum, then the grey values.
    ASSERT_EQ(0, open_layout(data_path("a.pgm"), 19, 0, 0, 0, 0));
    d = dataset("a_pgm");
    ASSERT_NE(nullptr, d);
    lines = rows_of("a.pgm", 2);
    ASSERT_EQ(int(lines[0][0]), d->ncols);
    ASSERT_EQ(int(lines[0][1]), d->nrows);
    values.clear();
    for (size_t r = 2; r < lines.size(); ++r)
        values.insert(values.end(), lines[r].begin(), lines[r].end());
    EXPECT_EQ(values, values_of(d));

    // Plain PPM: each pixel a colour-cube index 2 + 42 (R*5/255) + 6 (G*6/255) + B*5/255.
    ASSERT_EQ(0, open_layout(data_path("c.ppm"), 19, 0, 0, 0, 0));
    d = dataset("c_ppm");
    ASSERT_NE(nullptr, d);
    lines = rows_of("c.ppm", 3);
    std::vector<float> cube;
    for (size_t i = 0; i + 2 < lines[0].size(); i += 3) {
        int r = int(lines[0][i]), g = int(lines[0][i + 1]), b = int(lines[0][i + 2]);
        cube.push_back(float(2 + 42 * (r * 5 / 255) + 6 * (g * 6 / 255) + b * 5 / 255));
    }
    EXPECT_EQ(cube, values_of(d));
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(FileOpenTest, SlicesOfATextVolume)
{
    // cube.txt: 2 layers of 3 rows of 4 columns, one row a line.
    Sym_SetBool("import_3d", true);
    Sym_SetInt("import_3daxis", 1);   // the X-Y plane
    Sym_SetString("import_3dslices", "all");
    ASSERT_EQ(0, open_layout(data_path("cube.txt"), 15, 4, 3, 2, 0));
    auto lines = rows_of("cube.txt", 0);
    for (int layer = 0; layer < 2; ++layer) {
        std::string name = "cube_txt_xy_" + std::to_string(layer);
        Dataset *d = dataset(name.c_str());
        ASSERT_NE(nullptr, d) << name;
        ASSERT_EQ(4, d->ncols);
        ASSERT_EQ(3, d->nrows);
        std::vector<float> want;
        for (int r = 0; r < 3; ++r)
            want.insert(want.end(), lines[size_t(layer * 3 + r)].begin(), lines[size_t(layer * 3 + r)].end());
        EXPECT_EQ(want, values_of(d)) << name;
    }
    EXPECT_TRUE(g_boxes.empty());
}

// An interactive open proposes the identified type, shows the estimated
// layout, writes the settings back, and the same import run from those
// variables without dialogs gives the same dataset.
TEST_F(FileOpenTest, InteractiveOpenIdentifiesAndStoresTheSettings)
{
    Sym_SetBool("user_interactive", true);
    Sym_SetInt("import_filetype", 0);
    std::string proposed, layout;
    DQ_Expect("Import File Format", [&](HWND d) {
        proposed = DQ_Text(d, IDC_IFORMAT_LIST);
        DQ_Press(d, IDOK);
    });
    DQ_Expect("Text Matrix", [&](HWND d) {
        layout = DQ_Text(d, IDC_TMAT_HEADER) + " " + DQ_Text(d, IDC_TMAT_ROWS) + " " + DQ_Text(d, IDC_TMAT_COLS);
        // Estimate Sizes puts the estimate back over a changed field.
        DQ_SetText(d, IDC_TMAT_ROWS, "1");
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_TMAT_ESTIMATE, BN_CLICKED), 0);
        layout += " " + DQ_Text(d, IDC_TMAT_ROWS);
        DQ_Press(d, IDOK);
    });
    ASSERT_EQ(0, FILE_Open(data_path("m.txt").c_str()));
    EXPECT_EQ(0, DQ_Remaining());
    DQ_Clear();
    EXPECT_EQ("Text Matrix", proposed);
    EXPECT_EQ("2 3 4 3", layout);
    EXPECT_TRUE(g_boxes.empty());
    Dataset *d = dataset("m_txt");
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(4, d->ncols);
    EXPECT_EQ(3, d->nrows);
    EXPECT_EQ(12.5f, d->display_max);
    EXPECT_EQ(15, Sym_GetInt("import_filetype"));
    EXPECT_EQ(4, Sym_GetInt("import_dimcolumns"));
    EXPECT_EQ(3, Sym_GetInt("import_dimrows"));
    EXPECT_EQ(2, Sym_GetInt("import_skip"));
    EXPECT_STREQ(data_path("m.txt").c_str(), Sym_GetString("currentfile"));

    ASSERT_EQ(0, Macro_ExecText(("user_interactive = false\nimport_autoidentify = false\ncall open('" +
                                 data_path("m.txt") + "')").c_str()));
    Dataset *again = dataset("m_txt2");
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(values_of(d), values_of(again));
    EXPECT_EQ(col_scale_of(d), col_scale_of(again));
    Sym_SetBool("user_interactive", true);

    // A plain PGM needs no dialog at all.
    ASSERT_EQ(0, FILE_Open(data_path("a.pgm").c_str()));
    EXPECT_NE(nullptr, dataset("a_pgm"));
    EXPECT_TRUE(g_boxes.empty());
}

// Text Columns chosen in the format dialog: its layout dialog, the column
// choice, a grid; the next text file is proposed as Text Columns.
TEST_F(FileOpenTest, TextColumnsImportAndTheNextProposal)
{
    std::string path = temp_file("vp_cols_pick.txt", "east north level\n0 0 1\n1 0 2\n0 1 3\n1 1 4\n");
    Sym_SetBool("user_interactive", true);
    std::string dims, proposed;
    DQ_Expect("Import File Format", [](HWND d) {
        DQ_Choose(d, IDC_IFORMAT_LIST, "Text Columns");
        DQ_Press(d, IDOK);
    });
    std::string estimate;
    DQ_Expect("Text Columns", [&](HWND d) {
        // Estimate Sizes finds the header line, the rows and the columns.
        DQ_SetText(d, IDC_TCOL_HEADER, "0");
        DQ_SetText(d, IDC_TCOL_ROWS, "1");
        DQ_SetText(d, IDC_TCOL_COLS, "1");
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_TCOL_ESTIMATE, BN_CLICKED), 0);
        estimate = DQ_Text(d, IDC_TCOL_HEADER) + " " + DQ_Text(d, IDC_TCOL_ROWS) + " " + DQ_Text(d, IDC_TCOL_COLS);
        CheckDlgButton(d, IDC_TCOL_TITLES, BST_CHECKED);
        DQ_Press(d, IDOK);
    });
    DQ_Expect("Select Column(s)", [&](HWND d) {
        dims = DQ_Text(d, IDC_SELC_DIMS);
        DQ_Press(d, IDOK);
    });
    ASSERT_EQ(0, FILE_Open(path.c_str()));
    EXPECT_EQ(0, DQ_Remaining());
    DQ_Clear();
    EXPECT_EQ("1 4 3", estimate);
    EXPECT_EQ("3 columns, 4 rows", dims);
    EXPECT_TRUE(g_boxes.empty()) << (g_boxes.empty() ? "" : g_boxes[0].text);
    Dataset *d = dataset("level");
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(18, Sym_GetInt("import_filetype"));
    EXPECT_EQ(d->ncols, Sym_GetInt("import_coltargetx"));
    EXPECT_STREQ("east", d->xname);

    DQ_Expect("Import File Format", [&](HWND d) {
        proposed = DQ_Text(d, IDC_IFORMAT_LIST);
        DQ_Press(d, IDCANCEL);
    });
    EXPECT_EQ(-2, FILE_Open(data_path("m.txt").c_str()));
    DQ_Clear();
    EXPECT_EQ("Text Columns", proposed);
    EXPECT_EQ(nullptr, dataset("m_txt"));
    EXPECT_TRUE(g_boxes.empty());
    DeleteFileA(path.c_str());
}

// The column dialogs: Data Placement sets the sum and the background,
// Target Matrix Parameters actual scales and the grid points; Cancel in
// Select Column(s) ends the import without a dataset or a box.
TEST_F(FileOpenTest, ColumnDialogsChooseTheGrid)
{
    std::string path = temp_file("vp_cols_grid.txt", "0 0 1\n1 0 2\n0 1 3\n1 1 4\n1 1 6\n");
    Sym_SetBool("user_interactive", true);
    std::string place, back, target;
    auto text_columns = [] {
        DQ_Expect("Import File Format", [](HWND d) {
            DQ_Choose(d, IDC_IFORMAT_LIST, "Text Columns");
            DQ_Press(d, IDOK);
        });
        DQ_Expect("Text Columns", [](HWND d) {
            DQ_SetText(d, IDC_TCOL_HEADER, "0");
            DQ_SetText(d, IDC_TCOL_ROWS, "5");
            DQ_SetText(d, IDC_TCOL_COLS, "3");
            CheckDlgButton(d, IDC_TCOL_TITLES, BST_UNCHECKED);
            DQ_Press(d, IDOK);
        });
    };
    text_columns();
    DQ_Expect("Select Column(s)", [](HWND d) { DQ_Press(d, IDC_SELC_SPECIFY); });
    DQ_Expect("Data Placement", [](HWND d) {
        CheckRadioButton(d, IDC_PLACE_LAST, IDC_PLACE_AVERAGE, IDC_PLACE_SUM);
        DQ_SetText(d, IDC_PLACE_VALUE, "-5");
        DQ_Press(d, IDOK);
    });
    DQ_Expect("Select Column(s)", [&](HWND d) {
        place = DQ_Text(d, IDC_SELC_PLACE);
        back = DQ_Text(d, IDC_SELC_BACK);
        DQ_Press(d, IDC_SELC_CONFIGURE);
    });
    DQ_Expect("Target Matrix Parameters", [](HWND d) {
        CheckRadioButton(d, IDC_TGT_ACTUAL, IDC_TGT_ROUNDED, IDC_TGT_ACTUAL);
        DQ_Press(d, IDC_TGT_ACTUAL);
    });
    DQ_Expect("Target Matrix Parameters", [](HWND d) {
        DQ_SetText(d, IDC_TGT_XPOINTS, "3");
        DQ_SetText(d, IDC_TGT_YPOINTS, "2");
        DQ_Press(d, IDOK);
    });
    DQ_Expect("Select Column(s)", [&](HWND d) {
        target = DQ_Text(d, IDC_SELC_TARGET);
        DQ_Press(d, IDOK);
    });
    ASSERT_EQ(0, FILE_Open(path.c_str()));
    EXPECT_EQ(0, DQ_Remaining());
    DQ_Clear();
    EXPECT_TRUE(g_boxes.empty()) << (g_boxes.empty() ? "" : g_boxes[0].text);
    EXPECT_EQ("sum values", place);
    EXPECT_EQ("-5", back);
    EXPECT_EQ("3 x 2", target.substr(0, 5));
    Dataset *d = dataset("vp_cols_grid_txt_3");
    ASSERT_NE(nullptr, d);
    ASSERT_EQ(3, d->ncols);
    ASSERT_EQ(2, d->nrows);
    EXPECT_EQ((std::vector<float>{1, -5, 2, 3, -5, 10}), values_of(d));
    EXPECT_EQ((std::vector<float>{0, 0.5f, 1}), col_scale_of(d));
    EXPECT_EQ(2, Sym_GetInt("import_colplacement"));
    EXPECT_EQ(3, Sym_GetInt("import_coltargetx"));
    EXPECT_FALSE(Sym_GetBool("import_colautoscale"));
    EXPECT_EQ(-5.0f, Sym_GetFloat("fill_value"));

    text_columns();
    DQ_Expect("Select Column(s)", [](HWND d) { DQ_Press(d, IDCANCEL); });
    EXPECT_EQ(1, FILE_Open(path.c_str()));
    EXPECT_EQ(0, DQ_Remaining());
    DQ_Clear();
    EXPECT_TRUE(g_boxes.empty()) << (g_boxes.empty() ? "" : g_boxes[0].text);
    EXPECT_EQ(nullptr, dataset("vp_cols_grid_txt_32"));
    Sym_SetFloat("fill_value", -99);
}

// "&Method..." opens the fill dialog in its column-import mode; a fill
// method chosen there adds the filled copy "<name>_md".
TEST_F(FileOpenTest, ColumnImportFillMethod)
{
    std::string path = temp_file("vp_cols_fill.txt", "0 0 1\n2 0 2\n0 2 3\n2 2 4\n");
    Sym_SetBool("user_interactive", true);
    Sym_SetInt("fill_method", 0);
    std::string fill;
    DQ_Expect("Import File Format", [](HWND d) {
        DQ_Choose(d, IDC_IFORMAT_LIST, "Text Columns");
        DQ_Press(d, IDOK);
    });
    DQ_Expect("Text Columns", [](HWND d) {
        DQ_SetText(d, IDC_TCOL_HEADER, "0");
        DQ_SetText(d, IDC_TCOL_ROWS, "4");
        DQ_SetText(d, IDC_TCOL_COLS, "3");
        CheckDlgButton(d, IDC_TCOL_TITLES, BST_UNCHECKED);
        DQ_Press(d, IDOK);
    });
    DQ_Expect("Select Column(s)", [](HWND d) { DQ_Press(d, IDC_SELC_METHOD); });
    DQ_Expect("Column Import: Matrix Fill", [](HWND d) {
        CheckRadioButton(d, IDC_FILL_NONE, IDC_FILL_KRIGING, IDC_FILL_NEAREST);
        DQ_Press(d, IDOK);
    });
    DQ_Expect("Select Column(s)", [&](HWND d) {
        fill = DQ_Text(d, IDC_SELC_FILL);
        DQ_Press(d, IDOK);
    });
    ASSERT_EQ(0, FILE_Open(path.c_str()));
    EXPECT_EQ(0, DQ_Remaining());
    DQ_Clear();
    Sym_SetInt("fill_method", 0);
    EXPECT_EQ("Nearest Neighbor Fill", fill);
    Dataset *grid = dataset("vp_cols_fill_txt_3");
    Dataset *filled = dataset("vp_cols_fill_txt_3_md");
    ASSERT_NE(nullptr, grid);
    ASSERT_NE(nullptr, filled);
    size_t n = size_t(grid->ncols) * grid->nrows, empty = 0, left = 0;
    for (size_t k = 0; k < n; ++k) {
        empty += grid->values[k] == Sym_GetFloat("fill_value");
        left += filled->values[k] == Sym_GetFloat("fill_value");
    }
    EXPECT_GT(empty, 0u);
    EXPECT_EQ(0u, left);
}

// A 3-D text matrix: the Slices dialog lists the slices of the chosen plane
// and the chosen ones are read.
TEST_F(FileOpenTest, SlicesDialogChoosesPlaneAndSlices)
{
    Sym_SetBool("user_interactive", true);
    Sym_SetInt("import_3daxis", 1);
    std::string sizes, xz, yz;
    DQ_Expect("Import File Format", [](HWND d) {
        DQ_Choose(d, IDC_IFORMAT_LIST, "Text Matrix");
        DQ_Press(d, IDOK);
    });
    DQ_Expect("Text Matrix", [](HWND d) {
        CheckDlgButton(d, IDC_TMAT_3D, BST_CHECKED);
        DQ_Press(d, IDC_TMAT_3D);
        DQ_SetText(d, IDC_TMAT_HEADER, "0");
        DQ_SetText(d, IDC_TMAT_LAYERS, "2");
        DQ_SetText(d, IDC_TMAT_ROWS, "3");
        DQ_SetText(d, IDC_TMAT_COLS, "4");
        DQ_Press(d, IDOK);
    });
    auto list = [](HWND d) {
        return DQ_Text(d, IDC_SLICE_TITLE) + " " +
               std::to_string(SendDlgItemMessageA(d, IDC_SLICE_LIST, LB_GETCOUNT, 0, 0)) + " " +
               std::to_string(SendDlgItemMessageA(d, IDC_SLICE_LIST, LB_GETSELCOUNT, 0, 0));
    };
    DQ_Expect("Slices", [&](HWND d) {
        sizes = DQ_Text(d, IDC_SLICE_LAYERS) + ", " + DQ_Text(d, IDC_SLICE_ROWS) + ", " + DQ_Text(d, IDC_SLICE_COLS) +
                ", " + list(d);
        DQ_Press(d, IDC_SLICE_XZ);
    });
    DQ_Expect("Slices", [&](HWND d) {
        xz = list(d);
        DQ_Press(d, IDC_SLICE_YZ);
    });
    DQ_Expect("Slices", [&](HWND d) {
        yz = list(d);
        SendDlgItemMessageA(d, IDC_SLICE_LIST, LB_SETSEL, TRUE, 2);
        DQ_Press(d, IDOK);
    });
    ASSERT_EQ(0, FILE_Open(data_path("cube.txt").c_str()));
    EXPECT_EQ(0, DQ_Remaining());
    DQ_Clear();
    EXPECT_EQ("2 layers (Z), 3 rows (Y), 4 columns (X), Z Slice(s) 2 1", sizes);
    EXPECT_EQ("Y Slice(s) 3 1", xz);
    EXPECT_EQ("X Slice(s) 4 1", yz);
    EXPECT_NE(nullptr, dataset("cube_txt_yz_0"));
    EXPECT_EQ(nullptr, dataset("cube_txt_yz_1"));
    Dataset *d = dataset("cube_txt_yz_2");
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(3, d->ncols * d->nrows / 2);   // 3 rows by 2 layers
    EXPECT_STREQ("0,2", Sym_GetString("import_3dslices"));
    Sym_SetBool("import_3d", false);
}

// Multiple Records of an HDF file with a 3-D data set: one record at a time
// (the single-selection list, Select All greyed), one line per record.
TEST_F(FileOpenTest, RecordsDialogOffersOneRecordWithA3DRecord)
{
    std::string dir = "/tmp/vp_records_" + std::to_string(GetCurrentProcessId());
    std::string cmd = "mkdir -p " + dir + " && /usr/bin/python3 -c \"from pyhdf.SD import SD, SDC; import numpy as np\n"
                      "s = SD('" + dir + "/three.hdf', SDC.WRITE | SDC.CREATE)\n"
                      "for name, shape in (('cube', (2, 3, 4)), ('flat', (3, 4)), ('line', (5,))):\n"
                      "    d = s.create(name, SDC.FLOAT32, shape)\n"
                      "    d[:] = np.arange(np.prod(shape), dtype='f4').reshape(shape)\n"
                      "    d.endaccess()\n"
                      "s.end()\"";
    ASSERT_EQ(0, std::system(cmd.c_str()));
    Sym_SetBool("user_interactive", true);
    std::string lines;
    bool single = false, multi = true, all = true;
    DQ_Expect("Multiple Records", [&](HWND d) {
        HWND list = GetDlgItem(d, IDC_REC_SINGLE);
        single = IsWindowVisible(list);
        multi = IsWindowVisible(GetDlgItem(d, IDC_REC_MULTI));
        all = IsWindowEnabled(GetDlgItem(d, IDC_REC_ALL));
        for (int i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
            char line[300] = "";
            SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
            lines += std::string(line) + ";";
        }
        SendMessageA(list, LB_SETCURSEL, 1, 0);
        DQ_Press(d, IDOK);
    });
    ASSERT_EQ(0, FILE_Open(windows_form(dir + "/three.hdf").c_str()));
    EXPECT_EQ(0, DQ_Remaining());
    DQ_Clear();
    EXPECT_TRUE(single);
    EXPECT_FALSE(multi);
    EXPECT_FALSE(all);
    EXPECT_EQ("cube (2x3x4);flat (3x4);line (5x1);", lines);   // a 1-D set is one column
    Dataset *d = dataset("flat");
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(4, d->ncols);
    EXPECT_EQ(3, d->nrows);
    EXPECT_EQ(nullptr, dataset("cube"));
    std::system(("rm -rf " + dir).c_str());
}

// View File: a text with lone line ends is shown with CR LF; the hex dump
// of a 32-byte file is two whole lines.
TEST_F(FileOpenTest, ViewFileAndHexDump)
{
    std::string path = temp_file("vp_view32.bin", std::string("0123456789ABCDEF\x01\x02\x03\x04\x05\x06\x07\x08"
                                                              "\x09\x0a\x0b\x0c\x0d\x0e\x0f\x7f", 32));
    std::string shown, name, font;
    DQ_Expect("View File", [&](HWND d) {
        shown = DQ_Text(d, IDC_VIEW_TEXT);
        name = DQ_Text(d, IDC_VIEW_FILE);
        LOGFONTA lf = {};
        GetObjectA(reinterpret_cast<HFONT>(SendDlgItemMessageA(d, IDC_VIEW_TEXT, WM_GETFONT, 0, 0)), sizeof lf, &lf);
        font = lf.lfFaceName;
        DQ_Press(d, IDCANCEL);
    });
    IMP_ViewFile(App_Frame(), nullptr, "Z:\\some\\file.txt", "a\nb\n");
    EXPECT_EQ("a\r\nb\r\n", shown);
    EXPECT_EQ("Z:\\some\\file.txt", name);
    EXPECT_EQ("Courier New", font);

    ImportJob *job = IMP_NewJob();
    ASSERT_NE(nullptr, job);
    std::snprintf(job->path, sizeof job->path, "%s", path.c_str());
    DQ_Expect("View File", [&](HWND d) {
        shown = DQ_Text(d, IDC_VIEW_TEXT);
        DQ_Press(d, IDCANCEL);
    });
    IMP_HexView(App_Frame(), job);
    EXPECT_EQ(0, DQ_Remaining());
    DQ_Clear();
    EXPECT_EQ("000: 30 31 32 33 34 35 36 37 38 39 41 42 43 44 45 46 0123456789ABCDEF\r\n"
              "010: 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 7F ................\r\n",
              shown);
    IMP_FreeJob(job);
}

// Binary Matrix: "Trying to read" follows the fields; 10 x 10 unsigned
// bytes of a 100-byte file are read, one skipped byte more is refused and
// makes no dataset.
TEST_F(FileOpenTest, BinaryMatrixLayoutAndRefusal)
{
    std::string bytes(100, 0);
    for (int i = 0; i < 100; ++i)
        bytes[i] = char(i);
    std::string path = temp_file("vp_b100.bin", bytes);
    Sym_SetBool("user_interactive", true);
    struct Row {
        const char *skip, *trying;
        int result;
    } rows[] = {{"0", "100 Bytes", 0}, {"1", "101 Bytes", -2}};
    for (const Row &r : rows) {
        g_boxes.clear();
        std::string actual, trying;
        bool swap_enabled = true;
        DQ_Expect("Import File Format", [](HWND d) {
            DQ_Choose(d, IDC_IFORMAT_LIST, "Binary Matrix");
            DQ_Press(d, IDOK);
        });
        DQ_Expect("Binary Matrix", [&](HWND d) {
            DQ_Choose(d, IDC_BMAT_NUMTYPE, "Unsigned Byte");
            DQ_SetText(d, IDC_BMAT_COLS, "10");
            DQ_SetText(d, IDC_BMAT_ROWS, "10");
            DQ_SetText(d, IDC_BMAT_SKIP, r.skip);
        });
        // The fields' change notices arrive as messages: read on the next tick.
        DQ_Expect("Binary Matrix", [&](HWND d) {
            actual = DQ_Text(d, IDC_BMAT_ACTUAL);
            trying = DQ_Text(d, IDC_BMAT_TRYING);
            swap_enabled = IsWindowEnabled(GetDlgItem(d, IDC_BMAT_SWAP));
            DQ_Press(d, IDOK);
        });
        EXPECT_EQ(r.result, FILE_Open(path.c_str())) << r.skip;
        EXPECT_EQ(0, DQ_Remaining());
        DQ_Clear();
        EXPECT_EQ("100 Bytes", actual);
        EXPECT_EQ(r.trying, trying);
        EXPECT_FALSE(swap_enabled);
    }
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("File Import", g_boxes[0].caption);
    EXPECT_EQ("Cannot read more bytes than the file contains.  Import aborted.", g_boxes[0].text);
    Dataset *d = dataset("vp_b100_bin");
    ASSERT_NE(nullptr, d);
    ASSERT_EQ(10, d->ncols);
    ASSERT_EQ(10, d->nrows);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(float(i), d->values[i]);
    EXPECT_EQ(nullptr, dataset("vp_b100_bin2"));
    DeleteFileA(path.c_str());
}

// The settings of the sample macro Import_Weather grid a text-column file
// of its layout: the mean of column 3 per grid point with the background
// -99, as numpy computes it on the grid the import chose.
TEST_F(FileOpenTest, ImportWeatherSettingsGridATextColumnFile)
{
    std::string dir = "/tmp/vp_weather_" + std::to_string(GetCurrentProcessId());
    std::string fixtures = "/usr/bin/python3 " VP_TEST_DATA "/columns_fixtures.py ";
    ASSERT_EQ(0, std::system((fixtures + "weather " + dir).c_str()));
    std::string macro;
    for (const MacSample &m : MAC_Samples)
        if (!std::strcmp(m.name, "Import_Weather"))
            macro = m.text;
    size_t at = macro.find("call open(\"\")");
    ASSERT_NE(std::string::npos, at);
    macro.replace(at, 13, "call open('" + windows_form(dir + "/weather.txt") + "')");
    ASSERT_EQ(0, Macro_ExecText(macro.c_str()));
    EXPECT_TRUE(g_boxes.empty()) << (g_boxes.empty() ? "" : g_boxes[0].text);
    Dataset *d = dataset("temp");
    ASSERT_NE(nullptr, d);
    EXPECT_STREQ("east", d->xname);
    EXPECT_STREQ("north", d->yname);
    std::ofstream out(dir + "/grid.bin", std::ios::binary);
    int32_t dims[2] = {d->ncols, d->nrows};
    out.write(reinterpret_cast<const char *>(dims), sizeof dims);
    out.write(reinterpret_cast<const char *>(d->col_scale), sizeof(float) * d->ncols);
    out.write(reinterpret_cast<const char *>(d->row_scale), sizeof(float) * d->nrows);
    out.write(reinterpret_cast<const char *>(d->values), sizeof(float) * d->ncols * d->nrows);
    out.close();
    EXPECT_EQ(0, std::system((fixtures + "check " + dir).c_str()));
    EXPECT_LE(d->col_scale[0], 75000.0f);
    EXPECT_GE(d->col_scale[d->ncols - 1], 4275000.0f);
    std::system(("rm -rf " + dir).c_str());
}

TEST_F(FileOpenTest, UnknownFormatGetsBothBoxesOverTheFrame)
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    std::string path = std::string(dir) + "vp_fileopen_junk.xyz";
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    const char junk[] = "\x01\x02\x03\xfe\xff\x00\x10";
    DWORD written = 0;
    WriteFile(h, junk, sizeof junk, &written, nullptr);
    CloseHandle(h);
    Sym_SetString("currentfile", "before");

    EXPECT_EQ(0, Macro_ExecText(("user_interactive = false\nimport_autoidentify = true\ncall open('" + path + "')").c_str()));
    ASSERT_EQ(2u, g_boxes.size());
    EXPECT_EQ("File Import", g_boxes[0].caption);
    EXPECT_EQ("Unable to identify file format", g_boxes[0].text);
    EXPECT_EQ("Veltrix", g_boxes[1].caption);
    EXPECT_EQ("Unable to import file", g_boxes[1].text);
    EXPECT_EQ(App_Frame(), g_boxes[0].owner);
    EXPECT_EQ(App_Frame(), g_boxes[1].owner);
    EXPECT_STREQ("before", Sym_GetString("currentfile"));   // nothing was opened
    DeleteFileA(path.c_str());

    // A path ending in a backslash is refused before anything is opened,
    // and so is a name that makes no path of at most 259 characters.
    g_boxes.clear();
    EXPECT_EQ(-1, FILE_Open("Z:\\tmp\\"));
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("The filename specified is invalid", g_boxes[0].text);
    g_boxes.clear();
    Sym_SetString("file_directory", "Z:\\tmp");
    EXPECT_EQ(0, Macro_ExecText(("call open('" + std::string(300, 'n') + ".txt')").c_str()));
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("The filename specified is invalid", g_boxes[0].text);
    EXPECT_STREQ("before", Sym_GetString("currentfile"));
}

// A project file of the program runs its startup record instead of being
// imported; one marked as edited asks first, and Cancel still sets
// currentfile without a further box.
TEST_F(FileOpenTest, ProjectFilesRunTheirStartupRecord)
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    auto project = [&](const char *name, const char *record) {
        std::string path = std::string(dir) + name;
        DeleteFileA(path.c_str());
        // An HDF file with one macro element, then the startup record.
        EXPECT_GE(MacLib_Store("m", "x = 1", 5, path.c_str()), 0);
        EXPECT_GE(Hdf_WriteElement(record, int(std::strlen(record)), path.c_str(), HDF_TAG_STARTUP), 0);
        return path;
    };
    std::string own = project("vp_fileopen_own.hdf", "*\n* # Veltrix 3.1\nuser_interactive = false\nproject_ran = 1\n");
    Sym_SetString("project_ran", "0");
    EXPECT_EQ(0, FILE_Open(own.c_str()));
    EXPECT_STREQ("1", Sym_GetString("project_ran"));
    EXPECT_STREQ(own.c_str(), Sym_GetString("currentfile"));
    EXPECT_TRUE(g_boxes.empty());

    std::string edited = project("vp_fileopen_edited.hdf", "*\n*#  Edited  \nedited_ran = 1\n");
    Sym_SetString("edited_ran", "0");
    g_answer = IDCANCEL;
    EXPECT_EQ(-2, FILE_Open(edited.c_str()));
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Edited File", g_boxes[0].caption);
    EXPECT_EQ(UINT(MB_YESNOCANCEL), g_boxes[0].type & MB_TYPEMASK);
    EXPECT_STREQ("0", Sym_GetString("edited_ran"));
    EXPECT_STREQ(edited.c_str(), Sym_GetString("currentfile"));
    g_boxes.clear();
    g_answer = IDYES;
    EXPECT_EQ(0, FILE_Open(edited.c_str()));
    EXPECT_STREQ("1", Sym_GetString("edited_ran"));
    EXPECT_EQ(1u, g_boxes.size());
    DeleteFileA(own.c_str());
    DeleteFileA(edited.c_str());
}

// Presses Cancel in the "Open Dataset" dialog once it appears (for up to 10 s).
DWORD WINAPI cancel_open_dialog(void *found)
{
    for (int i = 0; i < 200; ++i) {
        HWND w = FindWindowA("#32770", "Open Dataset");
        if (w) {
            *static_cast<LONG *>(found) = 1;
            PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
            return 0;
        }
        Sleep(50);
    }
    return 0;
}

TEST_F(FileOpenTest, EmptyNameShowsTheOpenDialogAndKeepsUserInteractive)
{
    LONG found = 0;
    HANDLE t = CreateThread(nullptr, 0, cancel_open_dialog, &found, 0, nullptr);
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(0, Macro_ExecText("user_interactive = false\ncall open('')"));
    WaitForSingleObject(t, 15000);
    CloseHandle(t);
    EXPECT_EQ(1, found);
    EXPECT_STREQ("false", Sym_GetString("user_interactive"));
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(FileOpenTest, FoldersOfTheOpenDialog)
{
    char out[MAX_PATH];
    DlgOpen_FolderOf("C:\\data\\a.txt", 8, out, sizeof out);
    EXPECT_STREQ("C:\\data", out);
    DlgOpen_FolderOf("C:\\a.txt", 3, out, sizeof out);
    EXPECT_STREQ("C:", out);
    Sym_SetString("file_directory", "D:");
    DlgOpen_InitialFolder(out, sizeof out);
    EXPECT_STREQ("D:\\", out);   // a bare drive opens in its root folder
    Sym_SetString("file_directory", "D:\\x");
    DlgOpen_InitialFolder(out, sizeof out);
    EXPECT_STREQ("D:\\x", out);
}

}  // namespace

// An image file with a palette (a PIL GIF) opens as colour indexes with the
// palette as a colour table named after the dataset; loadhdfdataset reads
// a pyhdf data set through the program's path boundary into a dataset.
TEST_F(FileOpenTest, PaletteImageAndLoadHdfDataset)
{
    Sym_SetBool("user_interactive", true);
    ASSERT_EQ(0, FILE_Open(data_path("small.gif").c_str()));
    EXPECT_TRUE(g_boxes.empty()) << (g_boxes.empty() ? "" : g_boxes[0].text);
    Dataset *d = dataset("small_gif");
    ASSERT_NE(nullptr, d);
    ASSERT_EQ(4, d->ncols);
    ASSERT_EQ(3, d->nrows);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(float(i % 5), d->values[i]) << i;
    const uint8_t *rgb = CLR_TableRGB("small_gif");
    ASSERT_NE(nullptr, rgb);
    EXPECT_EQ(255, rgb[3]);   // entry 1 red
    EXPECT_EQ(0, rgb[4]);
    EXPECT_STREQ("small_gif", Sym_GetString("color_table"));

    EXPECT_EQ(0, Macro_ExecText(("user_interactive = false\ncall loadhdfdataset('" + data_path("small.hdf") + "', 2)").c_str()));
    d = dataset("small_hdf");
    ASSERT_NE(nullptr, d);
    ASSERT_EQ(3, d->ncols);
    ASSERT_EQ(2, d->nrows);
    EXPECT_EQ(6.0f, d->values[5]);
    EXPECT_EQ(20.0f, d->row_scale[1]);
    EXPECT_EQ(-114, Macro_ExecText(("call loadhdfdataset('" + data_path("small.hdf") + "', 2)").c_str()));
}
