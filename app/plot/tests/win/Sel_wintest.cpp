// Selection changes from macros and tools: corners outside the dataset are
// clamped; Synchronize spreads the rectangle to same-size datasets, whose
// modified flags stay as they are.
#include "vp_gtest.h"

#include <windows.h>

#include "PlotWinTest.h"
#include "core/frame/win/Command.h"
#include "plot/select/win/Sel.h"
#include "plot/tests/PlotRecord.h"

class SelTest : public PlotWinTest {
protected:
    Dataset *make(const char *name, int ncols, int nrows)
    {
        Dataset *d = new_dataset(name, ncols, nrows);
        PlotRecord_FillDataset(d, [](int c, int r) { return float(r + c); });
        open_text_window(d);
        d->modified = 0;
        return d;
    }
};

TEST_F(SelTest, CornersOutsideAreClampedAndSynchronizeSpreads)
{
    Dataset *a = make("a", 6, 4), *b = make("b", 6, 4), *c = make("c", 5, 4);
    CC_SetSynchronize(true);
    SelectionRequest r = {1, 0, 0, 0, 1, 1, 2000, -7, -3, 9};
    SEL_SelectionChange(a->text_window, &r);
    CC_SetSynchronize(false);
    EXPECT_EQ(0, a->sel_first_col);
    EXPECT_EQ(5, a->sel_last_col);
    EXPECT_EQ(0, a->sel_first_row);
    EXPECT_EQ(3, a->sel_last_row);
    EXPECT_EQ(0, a->anchor_col);
    EXPECT_EQ(3, a->anchor_row);
    EXPECT_EQ(1, a->modified);
    EXPECT_EQ(5, b->sel_last_col);   // same size: the same rectangle
    EXPECT_EQ(0, b->modified);
    EXPECT_EQ(0, c->sel_last_col);   // another size: untouched
    // Without Synchronize only the asking dataset changes.
    SelectionRequest q = {1, 0, 0, 0, 1, 0, 1, 1, 2, 2};
    SEL_SelectionChange(a->text_window, &q);
    EXPECT_EQ(2, a->sel_last_col);
    EXPECT_EQ(5, b->sel_last_col);
    SEL_SetRect(b->text_window, -1, -1, 99, 99);
    EXPECT_EQ(0, b->sel_first_col);
    EXPECT_EQ(5, b->sel_last_col);
    EXPECT_EQ(3, b->sel_last_row);
}
