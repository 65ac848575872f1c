// The macro language bound to the program's own datasets and windows,
// natively: spreadsheet windows are made by a stand-in create routine, boxes
// are captured through MSG.
#include "core/base/AppExit.h"
#include "core/prefs/Prefs.h"
#include "core/model/Dataset.h"
#include "core/feedback/MSG.h"
#include "core/feedback/PROG.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "macro/lang/Macro.h"
#include "macro/host/MacroBind.h"
#include "macro/lang/MacroHost.h"
#include "macro/lang/MacroStatus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs macro statements through Macro_ExecText against real Dataset and Plan records and checks
// what they leave behind: symbols, message boxes, printed lines and beeps. SetUp clears these
// globals and installs a box capture and macro hooks whose lambdas capture nothing, so they leave
// their results here. Each test then creates its datasets, runs text with run() and reads symbols
// back with var(). TearDown takes the process-wide registrations out again, so the next test
// starts from its own SetUp.
std::vector<std::string> g_boxes;
std::vector<std::string> g_lines;
int g_beeps = 0;
// SetUp does not reset this counter, so handles stay distinct over the whole run: 16, 32, 48 and
// so on, and never null.
intptr_t g_next_handle = 1;

int fake_create(Plan *p)
{
    p->window = reinterpret_cast<HWND>(g_next_handle++ * 16);
    return 1;
}

class MacroBindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_boxes.clear();
        g_lines.clear();
        g_beeps = 0;
        // A fatal assertion in SetUp makes gtest skip the test body but still run TearDown, so the
        // cleanup there has to cope with a setup that stopped halfway.
        Prefs_Install(Macro_ExecText);   // preference files run through the interpreter
        ASSERT_EQ(0, Sym_Init("Z:\\prog"));
        Sym_SetBool("user_interactive", false);
        PlanKindOps ops = {nullptr, fake_create, nullptr, nullptr, nullptr};
        for (int kind : {PK_TEXT, PK_IMAGE, PK_CONT})
            Plan_RegisterKind(kind, &ops);
        MSG_SetCapture([](const char *caption, const char *text, unsigned) {
            g_boxes.push_back(std::string(caption) + " " + text);
            return 1;
        });
        MacroBindHooks hooks{};
        hooks.print = [](const char *line) { g_lines.push_back(line); };
        // Adds the kind instead of counting calls, so the total equals the number of beeps only
        // while each call passes kind 1.
        hooks.beep = [](int kind) { g_beeps += kind; };
        MacroBind_Install(&hooks);
    }
    void TearDown() override
    {
        // Windows are closed first, while the kinds they belong to are still registered.
        close_all_plans();
        for (int kind : {PK_TEXT, PK_IMAGE, PK_CONT})
            Plan_RegisterKind(kind, nullptr);
        MSG_SetCapture(nullptr);
        Macro_SetHost(nullptr);
        App_RunExitHandlers();
    }
    static int run(const char *text) { return Macro_ExecText(text); }
    static std::string var(const char *name)
    {
        const char *v = Sym_GetString(name);
        // A std::string must not be built from a null pointer, so an undefined symbol becomes a
        // visible text that a failed comparison can print.
        return v ? v : "(undefined)";
    }
    // A dataset of cols x rows values 0, 1, 2, ... with its spreadsheet window.
    static Dataset *dataset(const char *name, int cols, int rows)
    {
        Dataset *d = new_dataset_filled(name, cols, rows, 1);
        // The values run downwards: a 3 by 2 dataset holds 6, 5, 4, 3, 2, 1. A sort therefore has
        // to move them, and each value identifies its index.
        if (d)
            for (int i = 0; i < cols * rows; ++i)
                d->values[i] = static_cast<float>(cols * rows - i);
        return d;
    }
    // Another window of kind on d's dataset with an instance number.
    static Plan *window(Dataset *d, int kind, int instance)
    {
        Plan *p = plan_new(d->text_window);
        if (p) {
            p->kind = kind;
            p->instance = instance;
        }
        return p;
    }
};

TEST_F(MacroBindTest, DatasetsHideVariablesAndTakeNoAssignment)
{
    // The variable is set before the dataset exists, so the calls below show that the dataset wins
    // over an existing symbol of the same name. The upper-case D in rows(D) finds it as well.
    Sym_SetString("d", "7");
    ASSERT_NE(nullptr, dataset("d", 3, 2));
    EXPECT_EQ(0, run("x = cols(d)\ny = rows(D)\nz = pts(d)\nw = colrange(d)"));
    EXPECT_EQ("3", var("x"));
    EXPECT_EQ("2", var("y"));
    EXPECT_EQ("6", var("z"));
    EXPECT_EQ("2", var("w"));
    EXPECT_EQ(MS_NAME_CONFLICT, run("d = 1"));
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Warning! The name being assigned conflicts with the name of an existing dataset.\nd = 1",
              g_boxes[0]);
}

TEST_F(MacroBindTest, AssigningADatasetCopiesIt)
{
    Dataset *d = dataset("d", 3, 2);
    ASSERT_NE(nullptr, d);
    std::strcpy(d->xname, "lon");
    // These symbols supply the index range of the copy: 5 and 200 come back as first_index and
    // last_index, while the title and the values come from the source dataset.
    Sym_SetInt("color_min", 5);
    Sym_SetInt("color_max", 200);
    EXPECT_EQ(0, run("e = d"));
    Plan *e = find_text_window("e");
    ASSERT_NE(nullptr, e);
    ASSERT_NE(d, e->dataset);
    EXPECT_EQ(3, e->dataset->ncols);
    EXPECT_STREQ("lon", e->dataset->xname);
    EXPECT_EQ(5, e->dataset->first_index);
    EXPECT_EQ(200, e->dataset->last_index);
    EXPECT_EQ(1, e->dataset->scale_method);
    // Equal values in different buffers: element 4 is 6 - 4 = 2 in both, but the copy owns its own
    // array.
    EXPECT_EQ(d->values[4], e->dataset->values[4]);
    EXPECT_NE(d->values, e->dataset->values);
}

TEST_F(MacroBindTest, ComputedArraysBecomeNewDatasets)
{
    Dataset *d = dataset("d", 3, 2);
    ASSERT_NE(nullptr, d);
    std::strcpy(d->yname, "lat");
    d->col_scale[2] = 10.0f;
    // Replaces the 5, leaving 6, NaN, 4, 3, 2, 1. The sort puts the NaN first and then 1, 2, 3, 4,
    // 6, and the limits 1 and 6 show that the NaN takes no part in them.
    d->values[1] = std::nanf("");
    EXPECT_EQ(0, run("s = sort(d)"));
    Plan *s = find_text_window("s");
    ASSERT_NE(nullptr, s);
    const Dataset *sd = s->dataset;
    EXPECT_STREQ("lat", sd->yname);       // attributes of the source
    EXPECT_EQ(10.0f, sd->col_scale[2]);   // its scales
    EXPECT_TRUE(std::isnan(sd->values[0]));
    EXPECT_EQ(1.0f, sd->values[1]);
    EXPECT_EQ(6.0f, sd->values[5]);
    EXPECT_EQ(6.0f, sd->data_max);
    EXPECT_EQ(1.0f, sd->data_min);
    EXPECT_EQ(6.0f, sd->display_max);
    EXPECT_EQ(1.0f, sd->display_min);
    EXPECT_STREQ("s", Sym_GetString("lastnewdataset"));
}

TEST_F(MacroBindTest, BoxesPrintAndBeep)
{
    EXPECT_EQ(MS_SYNTAX, run("x = 1 2"));
    EXPECT_EQ(MS_FUNCTION_NOT_FOUND, run("call nosuch"));
    dataset("d", 2, 2);
    EXPECT_EQ(MS_UNIMPLEMENTED, run("x = d + 1"));
    // Three failing statements give four boxes, because d + 1 raises a system error box before the
    // box for its status.
    ASSERT_EQ(4u, g_boxes.size());
    EXPECT_EQ("Warning! Syntax error in line:\n\"x = 1 2\"\n7 characters from beginning of line.",
              g_boxes[0]);
    EXPECT_EQ("Warning! Function not found.\ncall nosuch", g_boxes[1]);
    // Only the beginning is compared; the rest of this box is not fixed by the test.
    EXPECT_EQ(0u, g_boxes[2].find("Error! A system error has occurred. (0x00000000 - 0xff00)\n"))
        << g_boxes[2];
    EXPECT_EQ("Warning! Unimplemented function call, check spelling.\nx = d + 1", g_boxes[3]);

    EXPECT_EQ(0, run("print 2 ** 3\ncall beep"));
    ASSERT_EQ(1u, g_lines.size());
    EXPECT_EQ("* Result: 8", g_lines[0]);
    EXPECT_EQ(1, g_beeps);
}

TEST_F(MacroBindTest, StoredMacrosThroughTheLibraryHook)
{
    // Starts from the installed hooks so that print and beep keep working when the changed set is
    // put back.
    MacroBindHooks hooks = *MacroBind_Hooks();
    hooks.run_stored_macro = [](const char *name, int *found) {
        *found = std::strcmp(name, "mymac") == 0;
        // The hook runs the interpreter again from inside a running statement. Called once by call
        // and once as a function, it takes ran from 0 to 1 to 2.
        return *found ? Macro_ExecText("ran = ran + 1") : int(MS_FUNCTION_NOT_FOUND);
    };
    MacroBind_SetHooks(&hooks);
    Sym_SetString("ran", "0");
    EXPECT_EQ(0, run("call mymac\nx = mymac()"));
    EXPECT_EQ("2", var("ran"));
    EXPECT_EQ(MS_FUNCTION_NOT_FOUND, run("call makesaddledata"));
}

TEST_F(MacroBindTest, LoopRunsUnderAProgressScope)
{
    Sym_SetString("n", "0");
    EXPECT_EQ(0, run("call loop(1, 5, 1, 'beep')"));
    EXPECT_EQ(5, g_beeps);
    // The index keeps the last value that was run, 5, and is not left one step beyond the end.
    EXPECT_EQ("5", var("loop_index"));
    PROG_Pop(nullptr);  // the message loop ends the busy period after each message
    EXPECT_FALSE(PROG_IsBusy());
}

TEST_F(MacroBindTest, WindowNamesOfTheProgramsWindows)
{
    Dataset *d = dataset("d", 2, 2);
    ASSERT_NE(nullptr, d);
    Plan *image1 = window(d, PK_IMAGE, 1);
    Plan *image3 = window(d, PK_IMAGE, 3);
    Plan *contour2 = window(d, PK_CONT, 2);
    ASSERT_TRUE(image1 && image3 && contour2);
    EXPECT_EQ(image3, Plan_FindByName("d.image"));
    // No image window has instance 2, yet the name finds the one with instance 3, so the number in
    // a name need not equal the instance. Without a number the result is also instance 3, not the
    // first image.
    EXPECT_EQ(image3, Plan_FindByName("d.image2"));
    EXPECT_EQ(image1, Plan_FindByName("d.IMAGE1"));
    EXPECT_EQ(d->text_window, Plan_FindByName("D"));
    EXPECT_EQ(contour2, Plan_FindByName("d.contour"));
    char name[PLAN_NAME_MAX];
    // Formatting writes the instance, 2, even though this is the dataset's only contour window.
    EXPECT_STREQ("d.contour2", Plan_FormatName(name, contour2, 1));
}

} // namespace
