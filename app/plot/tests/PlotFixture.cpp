/*
 * Stands up the model layer without real windows, so that plot computations can be tested on
 * datasets and plan records alone. SetUp registers a text window kind that only hands out invented
 * handles, and a message capture that collects the texts in boxes. A test then builds a dataset
 * with its window, puts a plot record on it and runs the code under test, and TearDown undoes all
 * of it. The numpy runner stands apart: it passes arrays to a Python process and reads the results
 * back through binary files in a temporary folder.
 */
#include "PlotFixture.h"
#include "PlotRecord.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "core/base/AppExit.h"
#include "core/feedback/MSG.h"
#include "core/symbols/Sym.h"
#include "core/prefs/Prefs.h"
#include "macro/lang/Macro.h"

// The capture lambda holds no state of its own, so it reaches the boxes of the running fixture
// through this pointer, which SetUp sets before it installs the capture.
static std::vector<std::string> *g_boxes;
static int g_next_handle = 1;

static int fake_create(Plan *p)
{
    // The counter starts at 1, so the handles run 16, 32, 48 and so on and are not null. It is not
    // reset between tests.
    p->window = reinterpret_cast<HWND>(static_cast<intptr_t>(g_next_handle++ * 16));
    return 1;
}

void PlotTest::SetUp()
{
    Prefs_Install(Macro_ExecText);   // preference files run through the interpreter
    ASSERT_EQ(0, Sym_Init("Z:\\prog"));
    PlanKindOps text = {nullptr, fake_create, nullptr, nullptr, nullptr};
    Plan_RegisterKind(PK_TEXT, &text);
    g_boxes = &boxes;
    MSG_SetCapture([](const char *, const char *text, unsigned) {
        g_boxes->push_back(text);
        return 1;
    });
}

void PlotTest::TearDown()
{
    Sym_SetBool("user_interactive", false);
    // The kind records of the bare plot records are freed here.
    for (Plan *p = Plan_ListHead(); p; p = p->next) {
        // Freed and nulled while the list still exists, before close_all_plans, so that closing a
        // record cannot meet a stale pointer.
        std::free(p->hist);
        std::free(p->line);
        std::free(p->vect);
        p->hist = nullptr;
        p->line = nullptr;
        p->vect = nullptr;
    }
    close_all_plans();
    EXPECT_EQ(nullptr, Plan_ListHead());
    Plan_RegisterKind(PK_TEXT, nullptr);
    MSG_SetCapture(nullptr);
    App_RunExitHandlers();
}

Dataset *PlotTest::make(const char *name, int ncols, int nrows)
{
    Dataset *d = new_dataset(name, ncols, nrows);
    if (!d)
        return nullptr;
    PlotRecord_FillDataset(d, [](int c, int r) { return float(r * 10 + c); });
    if (!open_text_window(d)) {
        Dataset_Release(d);
        return nullptr;
    }
    return d;
}

Plan *PlotTest::plot_of(Dataset *d, int kind, int w, int h, int left, int top)
{
    Plan *p = plan_new(d->text_window);
    if (p)
        PlotRecord_Set(p, d, kind, w, h, left, top);
    return p;
}

std::vector<double> run_numpy(const std::string &script, const std::vector<std::vector<float>> &inputs,
                              std::string *error)
{
    const char *tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : P_tmpdir) + "/vp_plot_numpy_XXXXXX";
    std::vector<char> dir(templ.begin(), templ.end());
    // mkdtemp writes the final name over the XXXXXX in place, so it needs a writable, terminated
    // buffer.
    dir.push_back(0);
    if (!mkdtemp(dir.data())) {
        *error = "no temporary folder";
        return {};
    }
    std::string base = dir.data();
    for (size_t i = 0; i < inputs.size(); ++i) {
        std::string path = base + "/in" + std::to_string(i) + ".bin";
        FILE *f = std::fopen(path.c_str(), "wb");
        if (!f) {
            *error = "cannot write " + path;
            return {};
        }
        std::fwrite(inputs[i].data(), sizeof(float), inputs[i].size(), f);
        std::fclose(f);
    }
    std::string py = base + "/ref.py";
    FILE *f = std::fopen(py.c_str(), "w");
    std::fputs("import numpy as np\n", f);
    std::fputs(script.c_str(), f);
    std::fclose(f);
    std::string cmd = "cd " + base + " && /usr/bin/python3 ref.py 2>err.txt";
    int rc = std::system(cmd.c_str());
    std::vector<double> out;
    if (rc != 0) {
        *error = "reference script failed (python3-numpy and python3-scipy come from scripts/deps.sh)";
    } else if (FILE *o = std::fopen((base + "/out.bin").c_str(), "rb")) {
        double v;
        while (std::fread(&v, sizeof v, 1, o) == 1)
            out.push_back(v);
        std::fclose(o);
    } else {
        *error = "no out.bin";
    }
    std::system(("rm -rf " + base).c_str());
    return out;
}
