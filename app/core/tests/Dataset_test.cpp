// The dataset model: creation, names, copies and regions, the selection
// fill, min/max within the preference limits, and release by reference.
#include "PlanFixture.h"

#include "core/base/Num.h"
#include "core/sheet/Text.h"
#include "core/sheet/TextLayout.h"

#include <cmath>
#include <cstring>

namespace {

using DatasetTest = PlanTest;

TEST_F(DatasetTest, NewDatasetTakesItsSettingsFromTheSymbolTable)
{
    Sym_SetBool("user_interactive", false);
    Sym_SetString("text_formatdata", "E12.4");
    Sym_SetString("data_xname", "lon");
    // The name is made an identifier on the way in: the blank turns into "_" and the leading digit
    // gets "_" in front.
    Dataset *d = make("9 lives", 3, 2);
    ASSERT_TRUE(d);
    EXPECT_STREQ("_9_lives", d->name);
    EXPECT_STREQ("%12.4e", d->data_format) << "non-interactive: the working format";
    EXPECT_STREQ("lon", d->xname);
    EXPECT_STREQ("row", d->yname);
    EXPECT_STREQ("_9_lives", Sym_GetString("lastnewdataset"));
    // Data indices run from 1 to 254, leaving 0 and 255 for outliers; the low outlier takes 255
    // and the high one 0.
    EXPECT_EQ(1, d->first_index);
    EXPECT_EQ(254, d->last_index);
    EXPECT_EQ(255, d->low_outlier);
    EXPECT_EQ(0, d->high_outlier);
    EXPECT_EQ(1, d->modified);
    // The single reference is that of the text window; a dataset without a window has a count of
    // 0.
    EXPECT_EQ(1, d->refcount);
    EXPECT_EQ(nullptr, new_dataset("_9_LIVES", 1, 1)) << "names compare ignoring case";
    EXPECT_EQ(nullptr, new_dataset("x", 0, 5));

    // In interactive mode the E12.4 set above is not used: the dataset gets the preferred format,
    // and text_formatdata ends up as F8.2.
    Sym_SetBool("user_interactive", true);
    Dataset *e = make("e", 1, 1);
    ASSERT_TRUE(e);
    EXPECT_STREQ("%8.2f", e->data_format) << "interactive: the preferred format";
    EXPECT_STREQ("F8.2", Sym_GetString("text_formatdata"));
}

TEST_F(DatasetTest, HugeDimensionsAreRefusedWithTheMallocMessage)
{
    // The product is 4e18 cells, which no int can hold, so a size worked out in int could come out
    // small enough to be granted. The refusal must show exactly one message and leave no window
    // behind.
    EXPECT_EQ(nullptr, new_dataset("big", 2000000000, 2000000000));
    ASSERT_EQ(1u, g_fake.boxes.size());
    EXPECT_NE(std::string::npos, g_fake.boxes[0].find("0xff08"));
    EXPECT_EQ(nullptr, find_text_window("big"));
}

TEST_F(DatasetTest, FilledDatasetHasScalesValuesAndItsTextWindow)
{
    Dataset *d = new_dataset_filled("f", 3, 2, 0);
    ASSERT_TRUE(d);
    // The lookup ignores the leading blank as well as the case.
    EXPECT_EQ(d->text_window, find_text_window(" F"));
    EXPECT_EQ(1, d->project);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(1.0f, d->values[i]);
    EXPECT_EQ(2.0f, d->col_scale[2]);
    EXPECT_EQ(1.0f, d->row_scale[1]);
    EXPECT_EQ(1.0f, d->display_min);
    EXPECT_EQ(1.0f, d->display_max);
    // The extents reach half a step beyond the outer columns: scales 0 to 2 with step 1 give -0.5
    // and 2.5.
    EXPECT_EQ(-0.5f, d->x_left);
    EXPECT_EQ(2.5f, d->x_right);
    EXPECT_EQ("f", title(d->text_window));
}

TEST_F(DatasetTest, FailedWindowReleasesTheNewDataset)
{
    // Ownership differs between the two calls that follow. new_dataset_filled made the dataset
    // itself and must release it when the window fails, while open_text_window got it from the
    // caller and must leave it alone.
    g_fake.fail_create = true;
    EXPECT_EQ(nullptr, new_dataset_filled("f", 2, 2, 1));
    EXPECT_EQ(nullptr, Plan_ListHead());
    Dataset *d = new_dataset("g", 1, 1);
    ASSERT_TRUE(d);
    EXPECT_EQ(nullptr, open_text_window(d));
    EXPECT_EQ(0, d->refcount) << "the caller still owns the dataset";
    EXPECT_EQ(nullptr, d->text_window);
    EXPECT_EQ(0, Dataset_Release(d));
}

TEST_F(DatasetTest, ASecondSpreadsheetIsTheFirst)
{
    Dataset *d = make("d", 2, 2);
    ASSERT_TRUE(d && d->text_window);
    Plan *first = d->text_window;
    // The count is kept to show that asking for the window again returns the existing one without
    // taking another reference.
    const int16_t refs = d->refcount;
    EXPECT_EQ(first, open_text_window(d));
    EXPECT_EQ(refs, d->refcount);
    EXPECT_EQ(first, Plan_ListHead());
    EXPECT_EQ(nullptr, first->next);
}

TEST_F(DatasetTest, ExtentsOfScales)
{
    Dataset *d = make("d", 1, 1);
    ASSERT_TRUE(d);
    // With one column and one row there is no step to halve, so both edges fall on the scale value
    // itself.
    d->col_scale[0] = 5;
    d->row_scale[0] = -2;
    dataset_update_extents(d);
    EXPECT_EQ(5.0f, d->x_left);
    EXPECT_EQ(5.0f, d->x_right);
    EXPECT_EQ(-2.0f, d->y_first);
    EXPECT_EQ(-2.0f, d->y_last);
    // Rows step by 2, so half a step is 1 and the edges are 0 - 1 and 4 + 1.
    Dataset *e = make("e", 3, 3);   // cols 0 1 2, rows 0 2 4
    EXPECT_EQ(-1.0f, e->y_first);
    EXPECT_EQ(5.0f, e->y_last);
}

TEST_F(DatasetTest, RegionsAreClippedAndCarryTheirScales)
{
    Dataset *d = make("d", 4, 3);
    ASSERT_TRUE(d);
    // A path is set so that the check below proves the copy does not inherit it, unlike the data
    // format.
    d->path[0] = 'p';
    std::strcpy(d->data_format, "%9.3f");
    // The order is first column, first row, last column, last row, with the last ones included. In
    // a 4 by 3 dataset this is clipped to columns 2 to 3 and rows 1 to 2.
    CellRect r = {2, 1, 9, 9};
    Dataset *x = copy_dataset_region(d, &r, "part");
    ASSERT_TRUE(x);
    EXPECT_EQ(2, x->ncols);
    EXPECT_EQ(2, x->nrows);
    // The fixture's cells hold 10 * row + column, so each value tells where it was copied from.
    const float want[] = {12, 13, 22, 23};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(want[i], x->values[i]);
    EXPECT_EQ(2.0f, x->col_scale[0]);
    EXPECT_EQ(2.0f, x->row_scale[0]);
    EXPECT_EQ(4.0f, x->row_scale[1]);
    EXPECT_STREQ("%9.3f", x->data_format);
    EXPECT_STREQ("", x->path);
    // No window is opened for a region, so the count stays 0 and the test must release the copy
    // itself.
    EXPECT_EQ(0, x->refcount);
    EXPECT_EQ(nullptr, x->text_window);
    EXPECT_STREQ("part", Sym_GetString("lastnewdataset"));
    Dataset_Release(x);

    // Column 5 lies past the last column, 3, so clipping leaves nothing to copy.
    CellRect outside = {5, 0, 7, 2};
    EXPECT_EQ(nullptr, copy_dataset_region(d, &outside, "none"));
    // The rectangle is valid here, so only the name can cause the refusal; "D" clashes with "d"
    // because case is ignored.
    CellRect taken = {0, 0, 0, 0};
    EXPECT_EQ(nullptr, copy_dataset_region(d, &taken, "D")) << "a taken name";

    Dataset *c = copy_dataset(d, "whole");
    ASSERT_TRUE(c);
    EXPECT_EQ(0, std::memcmp(c->values, d->values, 12 * sizeof(float)));
    // The values are equal but the buffer is separate, so changing one dataset leaves the other as
    // it was.
    EXPECT_NE(c->values, d->values);
    Dataset_Release(c);
}

TEST_F(DatasetTest, ExtractSelectionMakesUniqueNames)
{
    Dataset *d = make("d", 3, 2);
    ASSERT_TRUE(d);
    d->sel_first_col = 0, d->sel_first_row = 0, d->sel_last_col = 1, d->sel_last_row = 1;
    Plan *x = DS_ExtractSelection(d->text_window);
    ASSERT_TRUE(x);
    EXPECT_STREQ("d_x", x->dataset->name);
    EXPECT_EQ(2, x->dataset->ncols);
    // Index 3 of the 2 by 2 extract is column 1 of row 1, hence 11.
    EXPECT_EQ(11.0f, x->dataset->values[3]);
    // "d_x" is taken by the first extract, so the number 2 is added after the suffix.
    Plan *x2 = DS_ExtractSelection(d->text_window);
    ASSERT_TRUE(x2);
    EXPECT_STREQ("d_x2", x2->dataset->name);
    // A last column of -1 stands for no selection, so nothing is extracted.
    d->sel_last_col = -1;
    EXPECT_EQ(nullptr, DS_ExtractSelection(d->text_window));
    d->sel_last_col = 0, d->sel_first_col = 2;
    EXPECT_EQ(nullptr, DS_ExtractSelection(d->text_window)) << "last before first";
}

TEST_F(DatasetTest, UniqueNames)
{
    char out[256];
    ASSERT_TRUE(make("data_sm", 1, 1));
    ASSERT_TRUE(make("data_sm2", 1, 1));
    // Numbering starts at 2 and goes up until a name is free: data_sm and data_sm2 exist, so 3 is
    // used.
    ASSERT_EQ(1, unique_dataset_name(out, "data", "_sm"));
    EXPECT_STREQ("data_sm3", out);
    ASSERT_TRUE(make("d", 1, 1));
    unique_dataset_name(out, "d", nullptr);
    EXPECT_STREQ("d2", out);
    ASSERT_TRUE(make("d2", 1, 1));
    // The search ignores case, so "d" and "d2" block "D" and "D2", yet the result keeps the
    // capital of the input.
    std::strcpy(out, "D");
    unique_dataset_name(out, out, nullptr);   // out may be the name itself
    EXPECT_STREQ("D3", out);
    unique_dataset_name(out, "9 x-y", "_s");
    EXPECT_STREQ("_9_x_y_s", out);
    // Too long for the 256-byte buffer, so the result must be cut to leave room for the
    // terminator.
    std::string longname(300, 'a');
    unique_dataset_name(out, longname.c_str(), "_x");
    EXPECT_LT(std::strlen(out), 256u);
    EXPECT_EQ(0, unique_dataset_name(nullptr, "a", nullptr));
}

TEST_F(DatasetTest, FillSelectionIsClippedAndWidensTheRange)
{
    Dataset *d = make("d", 3, 3);
    ASSERT_TRUE(d);
    // The maximum comes before the minimum in the argument list. The cells run from 0 to 22, which
    // is the range the fill must widen.
    RangeMinMax(d->values, 9, &d->data_max, &d->data_min);
    Plan *img = image_of(d);
    ASSERT_TRUE(img);
    // Both windows are marked as having valid selection limits, so that the fill can be seen to
    // cancel them in every window of the dataset used here.
    img->selminmax_valid = 1;
    d->text_window->selminmax_valid = 1;
    // Clipped to the 3 by 3 data, this selects columns 1 and 2 of row 2. The cell above, with
    // value 12, must stay unchanged.
    d->sel_first_col = 1, d->sel_first_row = 2, d->sel_last_col = 50, d->sel_last_row = 70;
    DS_FillSelection(d->text_window, 99.0f);
    EXPECT_EQ(99.0f, d->values[2 * 3 + 1]);
    EXPECT_EQ(99.0f, d->values[2 * 3 + 2]);
    EXPECT_EQ(12.0f, d->values[1 * 3 + 2]);
    EXPECT_EQ(99.0f, d->data_max);
    EXPECT_EQ(0.0f, d->data_min);
    EXPECT_EQ(0, img->selminmax_valid);
    EXPECT_EQ(0, d->text_window->selminmax_valid);
    // Negative starts are clipped to 0, which leaves only the first cell.
    d->sel_first_col = d->sel_first_row = -5;
    d->sel_last_col = d->sel_last_row = 0;
    DS_FillSelection(d->text_window, float_nan());
    EXPECT_TRUE(std::isnan(d->values[0]));
    EXPECT_EQ(99.0f, d->data_max) << "NaN does not widen";
}

TEST_F(DatasetTest, RangeMinMaxHonoursThePreferenceLimits)
{
    const float v[] = {-5, 3, float_nan(), 7};
    float max, min;
    // Without narrower limits the -5 and the 7 both count, and the NaN is skipped.
    RangeMinMax(v, 4, &max, &min);
    EXPECT_EQ(7.0f, max);
    EXPECT_EQ(-5.0f, min);
    // The lower limit drops -5 from the search, so the smallest value left is 3.
    Sym_SetString("pref_minnumber", "0");
    RangeMinMax(v, 4, &max, &min);
    EXPECT_EQ(7.0f, max);
    EXPECT_EQ(3.0f, min);
    // Only -5 is looked at and it is out of range. The search starts with max at the lower limit
    // and min at the upper one, so a max below min tells the caller that no value counted.
    RangeMinMax(v, 1, &max, &min);
    EXPECT_EQ(0.0f, max) << "no value in range: max is pref_minnumber";
    EXPECT_TRUE(std::isinf(min) && min > 0) << "and min is pref_maxnumber";
    // Now 7 is dropped too, and 3 is both ends of the range.
    Sym_SetString("pref_maxnumber", "5");
    RangeMinMax(v, 4, &max, &min);
    EXPECT_EQ(3.0f, max);
    EXPECT_EQ(3.0f, min);
    const float nans[] = {float_nan(), float_nan()};
    RangeMinMax(nans, 2, &max, &min);
    EXPECT_EQ(0.0f, max);
    EXPECT_EQ(5.0f, min);
}

TEST_F(DatasetTest, SelectionMinMaxOfTheShownSelection)
{
    Dataset *d = make("d", 3, 3);
    ASSERT_TRUE(d);
    Plan *t = d->text_window;
    d->values[4] = float_nan();
    // Selects the cells 10, NaN, 20 and 21, so NaN must be passed over to get 10 and 21. The
    // selection read is the one held by the window, not the dataset's.
    t->sel_first_col = 0, t->sel_first_row = 1, t->sel_last_col = 1, t->sel_last_row = 2;
    SelectionMinMax(t);
    EXPECT_EQ(1, t->selminmax_valid);
    EXPECT_EQ(10.0f, t->sel_min);
    EXPECT_EQ(21.0f, t->sel_max);
    // A selection holding nothing but NaN gives NaN for both limits, unlike RangeMinMax, which
    // leaves its starting values.
    t->sel_first_col = t->sel_last_col = 1;
    t->sel_first_row = t->sel_last_row = 1;
    SelectionMinMax(t);
    EXPECT_TRUE(std::isnan(t->sel_min));
    EXPECT_TRUE(std::isnan(t->sel_max));
    Sym_SetString("pref_minnumber", "100");
    // Column 1 now holds 1, NaN and 21, all unusable with a lower limit of 100.
    t->sel_first_row = 0, t->sel_last_row = 2;
    SelectionMinMax(t);   // only out-of-range values: the starting values stay
    EXPECT_TRUE(std::isinf(t->sel_min));
    EXPECT_EQ(100.0f, t->sel_max);
}

TEST_F(DatasetTest, ReleaseByReferenceCount)
{
    Dataset *d = new_dataset("r", 1, 1);
    ASSERT_TRUE(d);
    // Set by hand to stand for three holders; each release returns the number still left.
    d->refcount = 3;
    EXPECT_EQ(2, Dataset_Release(d));
    EXPECT_EQ(1, Dataset_Release(d));
    EXPECT_EQ(0, Dataset_Release(d));
    EXPECT_EQ(0, Dataset_Release(nullptr));
    Dataset *never = new_dataset("n", 1, 1);
    ASSERT_TRUE(never);
    never->notes = static_cast<char *>(std::malloc(8));
    // The count is already 0 here, and the result must be 0 rather than -1.
    EXPECT_EQ(0, Dataset_Release(never)) << "a dataset that never got a window is freed at once";
}

TEST_F(DatasetTest, RenameRetitlesWindowsThatBeginWithTheOldName)
{
    Dataset *d = make("a", 2, 2);
    ASSERT_TRUE(d);
    Plan *img = image_of(d);
    ASSERT_TRUE(img);
    EXPECT_EQ("a.image1", title(img));
    Plan *other = image_of(d);
    // This title does not begin with the old name "a", so the rename must leave it as it is.
    g_fake.titles[other->window] = "custom";
    d->modified = 0;
    VW_ChangeNames(img, "b", "cx", "cy");
    EXPECT_STREQ("b", d->name);
    EXPECT_STREQ("cx", d->xname);
    EXPECT_EQ("b.image1", title(img));
    EXPECT_EQ("b", title(d->text_window));
    EXPECT_EQ("custom", title(other));
    EXPECT_EQ(1, d->modified);
    // The old name is taken away before the new one is announced.
    EXPECT_EQ((std::vector<std::string>{"-a", "+b"}), g_fake.events);
    EXPECT_EQ(d->text_window, find_text_window("B"));
    EXPECT_EQ(nullptr, find_text_window("a"));
}

TEST_F(DatasetTest, TextCellMetricsFromTheMeasuredFont)
{
    Dataset *d = make("t", 100, 50);
    ASSERT_TRUE(d);
    Plan *p = d->text_window;
    // The wider format sets the cell width: 10 characters plus one spare make the 11 used below.
    std::strcpy(d->data_format, "%8.2f");
    std::strcpy(d->scale_format, "%10.1f");
    p->font.metrics.tmAveCharWidth = 6;
    p->font.metrics.tmMaxCharWidth = 12;   // proportional
    p->font.metrics.tmHeight = 15;
    p->font.metrics.tmExternalLeading = 2;
    for (int &w : p->font.widths)
        w = 3;
    // Wider than the digits on purpose: were "W" measured, the cell would be 11 * 12 and not 11 *
    // 7.
    p->font.widths['W'] = 12;               // not a number character
    p->font.widths['8'] = 7;
    Text_ComputeCellMetrics(p);
    EXPECT_EQ(11 * 7, p->text->cell_width) << "scale format is the wider";
    // Height 15 plus leading 2 gives 17. The horizontal offset is half the character width, 7 / 2
    // = 3 in whole numbers.
    EXPECT_EQ(17, p->text->cell_height);
    EXPECT_EQ(17, p->text->line_height);
    EXPECT_EQ(2, p->text->text_y_offset);
    EXPECT_EQ(3, p->text->text_x_offset);
    // An average width equal to the maximum marks the font as fixed pitch, so the single widths
    // are not used.
    p->font.metrics.tmAveCharWidth = 12;   // fixed pitch: the maximum width
    Text_ComputeCellMetrics(p);
    EXPECT_EQ(11 * 12, p->text->cell_width);
    p->font.metrics.tmAveCharWidth = 6;
    for (int &w : p->font.widths)
        w = 0;
    Text_ComputeCellMetrics(p);
    EXPECT_EQ(11 * 12, p->text->cell_width) << "zero widths fall back to the maximum";

    // The area is 300 by 100: 300 / 100 gives 3 columns, and 100 / 17 = 5.88 comes out as 6 rows.
    p->text->cell_area = {40, 20, 40 + 300, 20 + 100};
    p->text->cell_width = 100;
    p->text->cell_height = 17;
    p->scroll_x = 500;
    Text_ComputeVisibleCells(p);
    EXPECT_EQ(3, p->text->visible_columns);
    EXPECT_EQ(6, p->text->visible_rows);
    // The scroll position of 500 is pulled back to the dataset's 100 columns.
    EXPECT_EQ(100, p->scroll_x);
    // A zero cell width must not be divided by, and even an empty area counts as one column and
    // one row.
    p->text->cell_width = 0;
    p->text->cell_area = {0, 0, 0, 0};
    Text_ComputeVisibleCells(p);
    EXPECT_EQ(1, p->text->visible_columns);
    EXPECT_EQ(1, p->text->visible_rows);
}

TEST_F(DatasetTest, SetModifiedOnlyWithAWindow)
{
    EXPECT_EQ(nullptr, DS_SetModified(nullptr, 1));
    Dataset *d = make("m", 1, 1);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->text_window, DS_SetModified(d->text_window, 0));
    EXPECT_EQ(0, d->modified);
    // Any nonzero flag is stored as 1.
    DS_SetModified(d->text_window, 7);
    EXPECT_EQ(1, d->modified);
}

}  // namespace
