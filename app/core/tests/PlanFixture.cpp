/*
 * Lets the Plan code run without a window system by giving it callbacks that work on the shared
 * g_fake. SetUp empties g_fake, then registers the kinds and the host; a test opens windows
 * through make and image_of, scripts answers and failures in g_fake, and reads back what was
 * recorded there. TearDown must close the remaining plans while kinds and host are still
 * registered, and only then removes them.
 */
#include "PlanFixture.h"
#include "core/prefs/Prefs.h"
#include "macro/lang/Macro.h"

#include "core/sheet/TextLayout.h"

#include <cstdio>
#include <cstring>

// Global because the callbacks below capture nothing and so cannot reach the fixture object.
FakeWindows g_fake;

static int fake_create(Plan *p)
{
    if (g_fake.fail_create)
        return 0;
    // Handles are 16, 32, 48 and so on: never null and never reused within a test, so they can
    // serve as map keys. The empty title makes the handle known to get_title.
    p->window = reinterpret_cast<HWND>(static_cast<intptr_t>(g_fake.next_handle++ * 16));
    g_fake.titles[p->window] = "";
    return 1;
}

static Plan *fake_open_image(Plan *source)
{
    Plan *p = plan_new(source);
    if (!p)
        return nullptr;
    // The kind comes before Plan_CreateWindow, which picks the create routine by it. If that
    // fails, the record is closed so that no plan without a window is left.
    p->kind = PK_IMAGE;
    if (!Plan_CreateWindow(p)) {
        Plan_close(p);
        return nullptr;
    }
    return p;
}

void PlanTest::SetUp()
{
    g_fake = FakeWindows{};
    Prefs_Install(Macro_ExecText);   // preference files run through the interpreter
    ASSERT_EQ(0, Sym_Init("Z:\\prog"));
    PlanKindOps text = {nullptr, fake_create, nullptr, nullptr, nullptr};
    Plan_RegisterKind(PK_TEXT, &text);
    PlanKindOps image = {fake_open_image, fake_create, nullptr, nullptr, nullptr};
    Plan_RegisterKind(PK_IMAGE, &image);
    // PK_VECT can be opened but has no create routine; the test of a kind without a window depends
    // on this gap.
    PlanKindOps note = {fake_open_image, nullptr, nullptr, nullptr, nullptr};
    Plan_RegisterKind(PK_VECT, &note);
    PlanHost host = {};
    host.close_window = [](Plan *p) {
        // The title is logged before it is erased; afterwards the lookup would add an empty entry
        // and log "".
        g_fake.closed.push_back(g_fake.titles[p->window]);
        g_fake.titles.erase(p->window);
    };
    host.get_title = [](HWND w, char *out, int size) {
        auto it = g_fake.titles.find(w);
        if (it == g_fake.titles.end())
            return -1;
        return std::snprintf(out, static_cast<size_t>(size), "%s", it->second.c_str());
    };
    host.set_title = [](HWND w, const char *t) {
        g_fake.titles[w] = t;
        return 1;
    };
    host.query_save = [](Plan *p, int allow) {
        g_fake.events.push_back(std::string("ask ") + p->dataset->name + (allow ? " all" : ""));
        // With no scripted answer left the question is cancelled, so an unexpected question keeps
        // the window and the test notices.
        if (g_fake.answers.empty())
            return int(PLAN_ANSWER_CANCEL);
        int a = g_fake.answers.front();
        g_fake.answers.erase(g_fake.answers.begin());
        return a;
    };
    host.save_dataset = [](Plan *p) {
        g_fake.events.push_back(std::string("save ") + p->dataset->name);
        // The modified flag is cleared only by a successful save, so a failed one leaves the
        // dataset dirty.
        if (g_fake.save_result == 0)
            p->dataset->modified = 0;
        return g_fake.save_result;
    };
    host.dataset_list_changed = [](int added, const char *name) {
        g_fake.events.push_back(std::string(added ? "+" : "-") + name);
    };
    Plan_SetHost(&host);
    MSG_SetCapture([](const char *, const char *text, unsigned) {
        g_fake.boxes.push_back(text);
        return 1;
    });
}

void PlanTest::TearDown()
{
    // Without this a modified dataset would raise the save question, and the default Cancel would
    // keep its window open.
    Sym_SetBool("user_interactive", false);
    close_all_plans();
    EXPECT_EQ(nullptr, Plan_ListHead());
    Plan_SetHost(nullptr);
    for (int kind : {PK_TEXT, PK_IMAGE, PK_VECT})
        Plan_RegisterKind(kind, nullptr);
    MSG_SetCapture(nullptr);
    App_RunExitHandlers();
}

Dataset *PlanTest::make(const char *name, int ncols, int nrows)
{
    Dataset *d = new_dataset(name, ncols, nrows);
    if (!d)
        return nullptr;
    for (int c = 0; c < ncols; ++c)
        d->col_scale[c] = static_cast<float>(c);
    for (int r = 0; r < nrows; ++r)
        d->row_scale[r] = static_cast<float>(r * 2);
    for (int r = 0; r < nrows; ++r)
        for (int c = 0; c < ncols; ++c)
            d->values[r * ncols + c] = static_cast<float>(r * 10 + c);
    // Without a text window the dataset has no owner to release it, so it is released here.
    if (!open_text_window(d)) {
        Dataset_Release(d);
        return nullptr;
    }
    return d;
}

Plan *PlanTest::image_of(Dataset *d) { return open_plan_of_kind(d->text_window, PK_IMAGE); }

int PlanTest::count_windows()
{
    int n = 0;
    for (Plan *p = Plan_ListHead(); p; p = p->next)
        ++n;
    return n;
}
