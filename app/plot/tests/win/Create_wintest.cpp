// create_plot_window: the record of each kind, its axes, sibling copies,
// kind records and the clamps of the values it takes from the variables.
#include "vp_gtest.h"

#include <windows.h>

#include "PlotWinTest.h"

#include <string>
#include <vector>

#include "core/base/AppExit.h"
#include "core/base/Font.h"
#include "core/feedback/MSG.h"
#include "core/model/Dataset.h"
#include "core/model/Display.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "plot/create/win/Create.h"
#include "plot/hist/Hist.h"
#include "plot/line/Line.h"
#include "plot/tests/PlotRecord.h"
#include "plot/vector/Vect.h"

namespace {

// Supplies the source window that create_plot_window starts from. Each test builds a dataset with
// its text window, sets the variables a plot reads, and only then creates plots and checks their
// records.
class CreateTest : public PlotWinTest {
protected:
    // The values are all distinct: row 1, column 2 of a 10-column dataset holds 12. Column scales
    // step by 2, so 10 columns run from 0 to 18. The text window is opened here because the tests
    // pass d->text_window as the source.
    Dataset *make(const char *name, int ncols, int nrows)
    {
        Dataset *d = new_dataset(name, ncols, nrows);
        PlotRecord_FillDataset(d, [ncols](int c, int r) { return float(r * ncols + c); });
        for (int c = 0; c < ncols; ++c)
            d->col_scale[c] = float(c * 2);
        open_text_window(d);
        return d;
    }
};

}   // namespace

TEST_F(CreateTest, NonInteractiveRecordHidesItsAxes)
{
    Dataset *d = make("d", 10, 5);
    Sym_SetBool("user_interactive", false);
    Sym_SetString("image_title", "From a macro");
    // One size lies below the range and one above it: 1 is raised to 2 and 10000 is cut to 8191.
    Sym_SetInt("image_h", 1);
    Sym_SetInt("image_v", 10000);
    Plan *p = create_plot_window(d->text_window, PK_IMAGE);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(PK_IMAGE, p->kind);
    EXPECT_EQ(2, p->image_w);
    EXPECT_EQ(8191, p->image_h);
    EXPECT_EQ(1, p->need_new_bitmap);
    // The surface pointer leads into the record itself, so a Plan copied byte for byte would still
    // refer to the first one's bitmap.
    EXPECT_EQ(&p->bitmap, p->surface);
    EXPECT_STREQ("d.image", Sym_GetString("currentplot"));
    EXPECT_STREQ("d", Sym_GetString("currentdataset"));
    for (int i = 0; i < AXIS_NUM; ++i)
        EXPECT_EQ(0, p->axes[i].shown) << i;
    EXPECT_STREQ("From a macro", p->title);
    EXPECT_TRUE(PlotWin_Boxes().empty());
    EXPECT_EQ(p, d->text_window->next);   // linked after its source
}

TEST_F(CreateTest, InteractiveAxesAndSiblings)
{
    Dataset *d = make("d", 11, 4);
    Sym_SetBool("user_interactive", true);
    Sym_SetBool("pref_aspectratio", false);
    Plan *a = create_plot_window(d->text_window, PK_IMAGE);
    ASSERT_NE(nullptr, a);
    const AxisSettings &x = a->axes[AXIS_COLUMN];
    EXPECT_EQ(1, x.shown);
    EXPECT_EQ(3, x.placement);
    EXPECT_STREQ(d->xname, x.title);
    // The range reaches half a step past the outer columns: 11 columns at 0 to 20, step 2, give 0
    // - 1 and 20 + 1.
    EXPECT_FLOAT_EQ(-1, x.min);
    EXPECT_FLOAT_EQ(21, x.max);
    EXPECT_EQ(4, a->axes[AXIS_ROW].placement);
    EXPECT_EQ(0, a->axes[AXIS_DATA].shown);
    EXPECT_EQ(0, a->axes[AXIS_COLORBAR].placement);
    EXPECT_EQ(0, a->axes[AXIS_COUNT].shown);
    EXPECT_STREQ(d->scale_format, x.format);
    EXPECT_STREQ(d->data_format, a->axes[AXIS_COLORBAR].format);
    EXPECT_EQ(0, a->title[0]);   // image_title reaches only non-interactive windows
    // A second window of the group copies the shown axes and the title.
    std::snprintf(a->axes[AXIS_COLUMN].title, sizeof a->axes[AXIS_COLUMN].title, "Edited");
    // Neither text is what the first window was given, so finding both in the next window shows
    // they were copied.
    std::snprintf(a->title, sizeof a->title, "Shared");
    Plan *b = create_plot_window(d->text_window, PK_INTERP);
    ASSERT_NE(nullptr, b);
    EXPECT_STREQ("Edited", b->axes[AXIS_COLUMN].title);
    EXPECT_STREQ("Shared", b->title);
    // A histogram has no group: nothing copied; its own axes.
    Plan *h = create_plot_window(d->text_window, PK_HIST);
    ASSERT_NE(nullptr, h);
    ASSERT_NE(nullptr, h->hist);
    EXPECT_STRNE("Shared", h->title);
    // The count axis sits at placement 4 and the data axis at 3, the places that the row and
    // column axes take in an image.
    EXPECT_EQ(1, h->axes[AXIS_COUNT].shown);
    EXPECT_EQ(4, h->axes[AXIS_COUNT].placement);
    EXPECT_STREQ("Count", h->axes[AXIS_COUNT].title);
    EXPECT_STREQ("%6.1f", h->axes[AXIS_COUNT].format);
    EXPECT_EQ(3, h->axes[AXIS_DATA].placement);
    EXPECT_EQ(0, h->axes[AXIS_COLUMN].shown);
}

TEST_F(CreateTest, WarnsOnNonMonotonicScalesAndFitsTheAspect)
{
    Dataset *d = make("d", 3, 3);
    // The scale climbs by 100 and then drops by 96, so it has no single direction.
    d->col_scale[1] = 100;   // 0, 100, 4
    Sym_SetBool("user_interactive", true);
    Sym_SetBool("pref_aspectratio", true);
    Sym_SetInt("image_h", 100);
    Sym_SetInt("image_v", 100);
    Plan *p = create_plot_window(d->text_window, PK_IMAGE);
    ASSERT_NE(nullptr, p);   // made all the same
    ASSERT_EQ(1u, PlotWin_Boxes().size());
    EXPECT_EQ("Scales not continuously increasing or decreasing.", PlotWin_Boxes()[0]);
    d->col_scale[1] = 2;
    Dataset *e = make("e", 3, 3);   // x span 4, y span 2
    Plan *q = create_plot_window(e->text_window, PK_IMAGE);
    ASSERT_NE(nullptr, q);
    // The spans are 4 to 2, so the width keeps its 100 and the height becomes 100 x 2 / 4 = 50.
    EXPECT_EQ(100, q->image_w);
    EXPECT_EQ(50, q->image_h);
}

TEST_F(CreateTest, LineAndVectorRecords)
{
    Dataset *d = make("d", 6, 10);
    Dataset *v = make("v", 6, 10);
    Sym_SetBool("user_interactive", false);
    Sym_SetBool("lineplot_lock", true);
    Sym_SetBool("lineplot_vertical", false);
    // With lineplot_vertical off the index counts rows, so the limit comes from the 10 rows; the 6
    // columns would have given 5.
    Sym_SetInt("lineplot_number", 1000);
    Plan *l = create_plot_window(d->text_window, PK_LINE);
    ASSERT_NE(nullptr, l);
    ASSERT_NE(nullptr, l->line);
    EXPECT_EQ(9, l->line->index);   // past the last row: the last row
    EXPECT_EQ(0, l->axes[AXIS_DATA].shown);
    Sym_SetString("priv_vectortandem", "v");
    Sym_SetBool("priv_vectorvertical", true);
    Plan *w = create_plot_window(d->text_window, PK_VECT);
    ASSERT_NE(nullptr, w);
    ASSERT_NE(nullptr, w->vect);
    // The partner is looked up by dataset name but stored as that dataset's text window.
    EXPECT_EQ(v->text_window, w->partner);
    EXPECT_EQ(1, w->vect->primary_vertical);
    // The earlier name is still set and has to be replaced. When no dataset has the name, the
    // plot's own source becomes the partner.
    Sym_SetString("priv_vectortandem", "nosuch");
    Plan *z = create_plot_window(v->text_window, PK_VECT);
    ASSERT_NE(nullptr, z);
    EXPECT_EQ(v->text_window, z->partner);
    EXPECT_EQ(nullptr, create_plot_window(nullptr, PK_IMAGE));
}
