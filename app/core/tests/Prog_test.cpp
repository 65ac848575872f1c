// Progress scopes: nesting, gauge positions, the 500 ms update rule,
// cancelling, and the deferred invalidation of a busy period.
#include "core/feedback/Inv.h"
#include "core/feedback/PROG.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the progress scopes through a fake host whose clock, text, gauge, wait and message-pump
// callbacks read and write one global record, so time passes only when a test moves it. The
// fixture resets that record and installs the callbacks before a scope is pushed; the tests then
// push, tick and pop scopes and compare what was recorded. The last two tests use no fixture and
// check the deferral levels and the message rules directly.
struct FakeHost {
    uint32_t now = 1000;
    std::vector<int> gauge;
    std::vector<std::string> texts;
    int pumps = 0, waits = 0, unwaits = 0;
    bool cancel_next_pump = false;
    int last_pump_cancellable = -1;
};
FakeHost g;
std::vector<HWND> g_invalidated;

class ProgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g = FakeHost{};
        g_invalidated.clear();
        ProgHost host = {
            [] { return g.now; },
            [](const char *t) { g.texts.push_back(t); },
            [](int v) { g.gauge.push_back(v); },
            [] { ++g.waits; },
            [] { ++g.unwaits; },
            [](int cancellable) {
                ++g.pumps;
                g.last_pump_cancellable = cancellable;
                // A cancel request counts for one pump and is used up even when that pump may not
                // cancel, so it cannot surface in a later scope.
                bool c = g.cancel_next_pump && cancellable;
                g.cancel_next_pump = false;
                return c ? 1 : 0;
            },
        };
        PROG_SetHost(&host);
        INV_SetInvalidator([](HWND w) { g_invalidated.push_back(w); });
    }
    void TearDown() override
    {
        PROG_Pop(nullptr);
        PROG_SetHost(nullptr);
        INV_SetInvalidator(nullptr);
    }
    void advance(uint32_t ms) { g.now += ms; }
};

TEST_F(ProgTest, FirstTickStartsTheBusyPeriodAndPopEndsIt)
{
    ProgressRecord r;
    ProgressRecord *prev = PROG_Push(&r, 1, "Computing");
    EXPECT_TRUE(PROG_IsBusy());
    EXPECT_EQ(1, g.waits);
    EXPECT_EQ("Computing", g.texts.back());
    EXPECT_GT(INV_Level(), 0) << "deferring while busy";
    PROG_Pop(prev);
    EXPECT_FALSE(PROG_IsBusy());
    EXPECT_EQ(1, g.unwaits);
    EXPECT_EQ("", g.texts.back());
    EXPECT_EQ(-1, g.gauge.back());
    EXPECT_EQ(0, INV_Level());
}

TEST_F(ProgTest, NestedRangeMapsStepsToGaugePercent)
{
    ProgressRecord outer, inner;
    ProgressRecord *root = PROG_Push(&outer, 1, "Outer");
    PROG_SetRange(0, 100, 4);
    advance(600);
    // Step 1 of 4 over 0..100 gives 100 * 1 / 4 = 25; the 600 ms before it get past the update
    // limit.
    PROG_Tick(1);
    EXPECT_EQ(25, g.gauge.back());
    ProgressRecord *prev = PROG_Push(&inner, 1, "Inner");
    EXPECT_EQ(&outer, prev);
    EXPECT_EQ(1, inner.current) << "inherits the outer position";
    PROG_SetRange(20, 40, 10);
    advance(600);
    PROG_Tick(5);
    EXPECT_EQ(30, g.gauge.back());
    // The pop puts back the outer text and gauge at once, from the outer scope's own step 1 of 4,
    // with no tick or clock change.
    PROG_Pop(prev);
    EXPECT_EQ("Outer", g.texts.back());
    EXPECT_EQ(25, g.gauge.back());
    EXPECT_TRUE(PROG_IsBusy());
    PROG_Pop(root);
    EXPECT_FALSE(PROG_IsBusy());
}

TEST_F(ProgTest, TicksUpdateAtMostEvery500msAndAtTheLastStep)
{
    ProgressRecord r;
    ProgressRecord *prev = PROG_Push(&r, 1, "x");
    PROG_SetRange(0, 100, 10);
    size_t updates = g.gauge.size();
    int pumps = g.pumps;
    advance(499);
    PROG_Tick(3);
    advance(1);
    PROG_Tick(4);                      // exactly 500 ms: still too early
    EXPECT_EQ(updates, g.gauge.size());
    EXPECT_EQ(pumps, g.pumps);
    PROG_Tick(10);                     // the last step always updates
    EXPECT_EQ(100, g.gauge.back());
    EXPECT_EQ(pumps + 1, g.pumps);
    advance(501);
    PROG_Tick(-1);                     // busy animation
    EXPECT_EQ(-2, g.gauge.back());
    PROG_Pop(prev);
}

TEST_F(ProgTest, ClockWrapIsHandled)
{
    // Set before the push, so the scope starts 256 ms before the wrap. The elapsed time must be an
    // unsigned 32-bit difference: 0x200 - 0xFFFFFF00 = 0x300 = 768, above 500. In wider arithmetic
    // it would be negative and the tick would be skipped.
    g.now = 0xFFFFFF00u;
    ProgressRecord r;
    ProgressRecord *prev = PROG_Push(&r, 1, "x");
    PROG_SetRange(0, 100, 10);
    int pumps = g.pumps;
    g.now = 0x00000200u;               // 768 ms later, across the wrap
    PROG_Tick(1);
    EXPECT_EQ(pumps + 1, g.pumps);
    PROG_Pop(prev);
}

TEST_F(ProgTest, CancelStaysUntilTheBusyPeriodEnds)
{
    ProgressRecord r;
    ProgressRecord *prev = PROG_Push(&r, 1, "x");
    // With 1000 steps, ticks 1 and 2 are far from the last step, so elapsed time alone decides
    // whether they pump.
    PROG_SetRange(0, 100, 1000);
    g.cancel_next_pump = true;
    advance(600);
    EXPECT_EQ(1, PROG_Tick(1));
    int pumps = g.pumps;
    advance(600);
    // The fake's request was used up by the first pump, so this 1 comes from the remembered
    // cancel.
    EXPECT_EQ(1, PROG_Tick(2));
    EXPECT_EQ(pumps, g.pumps) << "once cancelled, ticks return at once";
    PROG_Pop(prev);
    EXPECT_FALSE(PROG_IsCancelled());
    ProgressRecord again;
    prev = PROG_Push(&again, 1, "y");
    advance(600);
    EXPECT_EQ(0, PROG_Tick(1));
    PROG_Pop(prev);
}

TEST_F(ProgTest, ScopeInsideNonCancellableCannotBeCancelled)
{
    ProgressRecord init, work;
    ProgressRecord *root = PROG_Push(&init, 0, "Initializing...");
    PROG_Push(&work, 1, "Macro");
    EXPECT_EQ(0, work.cancellable);
    g.cancel_next_pump = true;
    advance(600);
    EXPECT_EQ(0, PROG_Tick(1));
    EXPECT_EQ(0, g.last_pump_cancellable);
    PROG_Pop(root);
}

TEST_F(ProgTest, AllowCancelAndWorking)
{
    EXPECT_EQ(1, PROG_AllowCancel()) << "no scope open: the root is unchanged";
    ProgressRecord r;
    ProgressRecord *prev = PROG_Push(&r, 0, "x");
    // Returns the setting it replaces, which the caller can hand to PROG_RestoreCancel to undo the
    // change.
    EXPECT_EQ(0, PROG_AllowCancel());
    EXPECT_EQ(1, r.cancellable);
    PROG_RestoreCancel(0);
    EXPECT_EQ(0, r.cancellable);
    PROG_Pop(prev);

    EXPECT_EQ(0, PROG_BeginWorking());
    EXPECT_TRUE(PROG_IsBusy());
    EXPECT_STREQ("Working...", PROG_Current()->text);
    g.cancel_next_pump = true;
    advance(600);
    EXPECT_EQ(0, PROG_BeginWorking()) << "the working tick cannot cancel";
    // One call ends the period after two begins: the second begin ticked the open working scope
    // and did not nest another.
    PROG_EndWorking();
    EXPECT_FALSE(PROG_IsBusy());
}

TEST_F(ProgTest, RangeArgumentsAreClamped)
{
    ProgressRecord r;
    ProgressRecord *prev = PROG_Push(&r, 1, "x");
    PROG_SetRange(-5, 300, 0);
    EXPECT_EQ(0, r.start_percent);
    EXPECT_EQ(100, r.end_percent);
    EXPECT_EQ(1, r.total);
    // The start is held to 99 and the end is raised above it, so a reversed range such as 150..50
    // becomes 99..100 and not an empty one.
    PROG_SetRange(150, 50, 7);
    EXPECT_EQ(99, r.start_percent);
    EXPECT_EQ(100, r.end_percent);
    PROG_SetRange(10, 90, 2000000000);
    advance(600);
    // 10 + 80 * 1999999999 / 2000000000 is 89.99..., cut to 89. The product is about 1.6e11 and
    // needs more than 32 bits.
    PROG_Tick(1999999999);
    EXPECT_EQ(89, g.gauge.back()) << "no overflow for large step counts";
    PROG_Pop(prev);
}

TEST_F(ProgTest, DeferredWindowsRepaintWhenTheBusyPeriodEnds)
{
    ProgressRecord r;
    ProgressRecord *prev = PROG_Push(&r, 1, "x");
    // The elements' addresses serve as 101 distinct window handles; the test's invalidator stores
    // them without reading through them.
    std::vector<int> windows(101);
    for (int &w : windows)
        INV_Defer(reinterpret_cast<HWND>(&w));
    INV_Defer(reinterpret_cast<HWND>(&windows[0]));   // listed once
    EXPECT_TRUE(g_invalidated.empty());
    PROG_Pop(prev);
    ASSERT_EQ(100u, g_invalidated.size()) << "the 101st window is not repainted";
    EXPECT_EQ(reinterpret_cast<HWND>(&windows[0]), g_invalidated[0]);
    EXPECT_EQ(reinterpret_cast<HWND>(&windows[99]), g_invalidated[99]);
}

TEST(InvNesting, OnlyTheOutermostEndInvalidates)
{
    std::vector<HWND> seen;
    // The invalidator lambda captures nothing, so it reaches the local vector through a static
    // pointer. It is removed at the end, before the vector dies.
    static std::vector<HWND> *s = nullptr;
    s = &seen;
    INV_SetInvalidator([](HWND w) { s->push_back(w); });
    int a = 0;
    // Each begin returns the level that its own end puts back, so the ends run in reverse order.
    int l0 = INV_Begin();
    int l1 = INV_Begin();
    INV_Defer(reinterpret_cast<HWND>(&a));
    INV_End(l1);
    EXPECT_TRUE(seen.empty());
    INV_End(l0);
    EXPECT_EQ(1u, seen.size());
    INV_End(-3);
    EXPECT_EQ(0, INV_Level());
    INV_SetInvalidator(nullptr);
}

TEST(ProgClassify, PumpRules)
{
    // Right button down and Esc cancel if cancelling is allowed. They are dropped otherwise, like
    // the rest of the key and button ranges; what lies outside is dispatched, so painting and
    // timers go on during the busy period.
    const struct { unsigned msg; uintptr_t wp; int cancellable; ProgMessageAction want; } cases[] = {
        {0x204, 0, 1, PROG_MSG_CANCEL},      // WM_RBUTTONDOWN
        {0x100, 0x1B, 1, PROG_MSG_CANCEL},   // WM_KEYDOWN Esc
        {0x204, 0, 0, PROG_MSG_DROP},
        {0x100, 0x1B, 0, PROG_MSG_DROP},
        {0x100, 'A', 1, PROG_MSG_DROP},
        {0x108, 0, 1, PROG_MSG_DROP},
        {0x201, 0, 1, PROG_MSG_DROP},        // WM_LBUTTONDOWN
        {0x209, 0, 1, PROG_MSG_DROP},
        {0xA1, 0, 1, PROG_MSG_DROP},         // WM_NCLBUTTONDOWN (a click on a menu)
        {0x380, 0, 1, PROG_MSG_DROP},
        {0x38F, 0, 1, PROG_MSG_DROP},
        {0x000F, 0, 1, PROG_MSG_DISPATCH},   // WM_PAINT
        {0x0113, 0, 1, PROG_MSG_DISPATCH},   // WM_TIMER
        {0x0111, 0, 1, PROG_MSG_DISPATCH},   // WM_COMMAND
        {0x20A, 0, 1, PROG_MSG_DISPATCH},    // outside the dropped ranges
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.want, PROG_ClassifyMessage(c.msg, c.wp, c.cancellable)) << std::hex << c.msg;
}

}  // namespace
