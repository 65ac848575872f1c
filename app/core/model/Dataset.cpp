/*
 * Creates, copies, renames, measures and releases datasets, which are grids of floats stored row
 * by row with one scale value per column and per row. A new or copied record starts with reference
 * count 0; open_text_window gives it a spreadsheet Plan and takes a reference, and Dataset_Release
 * frees it once the count is 0. Names are made valid and compared with those of open spreadsheets,
 * so a dataset without one does not reserve its name. Windows sharing a dataset are found by
 * walking the Plan list, which is how new ranges, titles and stale selection results reach them.
 * Defaults and the names of the latest objects pass through the symbol table.
 */
#include "core/model/Dataset.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/Fmt.h"
#include "core/feedback/MSG.h"
#include "core/base/Num.h"
#include "core/model/Plan.h"
#include "core/base/Str.h"
#include "core/symbols/Sym.h"
#include "core/sheet/TextLayout.h"

// While no test is installed, DS_IsSelectionLocked answers false and DS_FillSelection treats all
// plans as unlocked.
static bool (*g_selection_locked)(const Plan *) = nullptr;

void DS_SetSelectionLockTest(bool (*locked)(const Plan *plan)) { g_selection_locked = locked; }
bool DS_IsSelectionLocked(const Plan *plan) { return plan && g_selection_locked && g_selection_locked(plan); }

// Copies text into a field of size bytes, cut to fit.
static void set_field(char *field, size_t size, const char *text)
{
    std::snprintf(field, size, "%s", text ? text : "");
}

// name made a valid identifier into out (256 bytes): cut to 254 characters
// first so that the leading "_" of a name beginning with a digit still fits.
static void valid_name(char *out, const char *name)
{
    std::snprintf(out, 255, "%s", name ? name : "");
    Sym_MakeValidName(out);
}

// The byte count of a dataset's arrays, or -1 when it cannot be allocated.
static int64_t array_bytes(int ncols, int nrows)
{
    // Needs a nonzero ncols, since the overflow test divides by it. The total covers the cells and
    // both scales: 3 columns and 2 rows give 6 + 3 + 2 = 11 floats, or 44 bytes.
    int64_t cells = static_cast<int64_t>(ncols) * nrows;
    int64_t floats = cells + ncols + nrows;
    if (cells / ncols != nrows || floats > (INT64_MAX / 8))
        return -1;
    return floats * static_cast<int64_t>(sizeof(float));
}

static void free_arrays(Dataset *d)
{
    std::free(d->values);
    std::free(d->col_scale);
    std::free(d->row_scale);
    d->values = d->col_scale = d->row_scale = nullptr;
}

// Allocates the three arrays; false (nothing left allocated) when out of
// memory or too large.
static bool alloc_arrays(Dataset *d, int ncols, int nrows)
{
    int64_t bytes = array_bytes(ncols, nrows);
    // The bound on the total also keeps the three separate size_t products below from wrapping
    // where size_t is 32 bits.
    if (bytes < 0 || static_cast<uint64_t>(bytes) > SIZE_MAX / 2)
        return false;
    d->values = static_cast<float *>(std::malloc(static_cast<size_t>(ncols) * static_cast<size_t>(nrows) * sizeof(float)));
    d->col_scale = static_cast<float *>(std::malloc(static_cast<size_t>(ncols) * sizeof(float)));
    d->row_scale = static_cast<float *>(std::malloc(static_cast<size_t>(nrows) * sizeof(float)));
    // Any one failure gives back whichever blocks were obtained; free ignores the null ones. The
    // dimensions are stored only after this point, so a failed call leaves them as they were.
    if (!d->values || !d->col_scale || !d->row_scale) {
        free_arrays(d);
        return false;
    }
    d->ncols = ncols;
    d->nrows = nrows;
    return true;
}

// The byte count for the out-of-memory message, saturated to 32 bits.
static unsigned report_size(int ncols, int nrows)
{
    int64_t bytes = array_bytes(ncols, nrows);
    // An uncountable size becomes INT64_MAX and is then cut to 4294967295, so the message shows a
    // huge number rather than a wrapped small one.
    int64_t total = (bytes < 0) ? INT64_MAX : bytes + 2 * static_cast<int64_t>(sizeof(float)) + static_cast<int64_t>(sizeof(Dataset));
    return total > UINT32_MAX ? UINT32_MAX : static_cast<unsigned>(total);
}

Dataset *new_dataset(const char *name, int ncols, int nrows)
{
    // Bad dimensions and a name already in use return null without a message; only running out of
    // memory is reported. Callers that must tell these cases apart have to check beforehand.
    if (ncols <= 0 || nrows <= 0)
        return nullptr;
    char valid[256];
    valid_name(valid, name);
    if (find_text_window(valid))
        return nullptr;
    // In interactive use the preferences replace the current format symbols first. Otherwise the
    // values already in text_formatdata and text_formatscales apply.
    if (Sym_GetBool("user_interactive")) {
        Sym_SetString("text_formatdata", Sym_GetString("pref_textformatdata"));
        Sym_SetString("text_formatscales", Sym_GetString("pref_textformatscales"));
    }
    // The zeroed record gives null owned pointers, no spreadsheet and reference count 0. The
    // arrays come from malloc and hold no defined values, so the caller must fill the cells and
    // both scales.
    Dataset *d = static_cast<Dataset *>(std::calloc(1, sizeof *d));
    if (!d || !alloc_arrays(d, ncols, nrows)) {
        std::free(d);
        MSG_SystemError(MSG_LastError(), IDS_NOMALLOC, report_size(ncols, nrows));
        return nullptr;
    }
    set_field(d->name, sizeof d->name, valid);
    FMT_SpecToPrintf(Sym_GetString("text_formatdata"), d->data_format, sizeof d->data_format, "%6.1f");
    FMT_SpecToPrintf(Sym_GetString("text_formatscales"), d->scale_format, sizeof d->scale_format, "%6.1f");
    set_field(d->xname, sizeof d->xname, Sym_GetString("data_xname"));
    set_field(d->yname, sizeof d->yname, Sym_GetString("data_yname"));
    d->modified = 1;
    d->first_index = Sym_GetInt("color_min");
    d->last_index = Sym_GetInt("color_max");
    d->low_outlier = Sym_GetInt("color_lowoutlier");
    d->high_outlier = Sym_GetInt("color_highoutlier");
    d->scale_method = 1;
    Sym_SetString("lastnewdataset", d->name);
    return d;
}

Dataset *new_dataset_filled(const char *name, int ncols, int nrows, int zero)
{
    Dataset *d = new_dataset(name, ncols, nrows);
    if (!d)
        return nullptr;
    for (int c = 0; c < ncols; ++c)
        d->col_scale[c] = static_cast<float>(c);
    for (int r = 0; r < nrows; ++r)
        d->row_scale[r] = static_cast<float>(r);
    float v = zero ? 0.0f : 1.0f;
    size_t count = static_cast<size_t>(ncols) * static_cast<size_t>(nrows);
    for (size_t i = 0; i < count; ++i)
        d->values[i] = v;
    // All cells are equal, so the four limits are known without a scan.
    d->data_max = d->data_min = d->display_max = d->display_min = v;
    if (!open_text_window(d)) {
        // After a failed open the reference count is back at 0, so this release frees the record
        // and its arrays.
        Dataset_Release(d);
        return nullptr;
    }
    d->project = 1;
    return d;
}

// Copies every field of from into to except the arrays and what a copy
// never takes over; to's arrays are left as they are.
static void copy_fields(Dataset *to, const Dataset *from, const char *valid)
{
    // The structure assignment below overwrites these members with the source's. Without saving
    // them the new arrays would be lost and both records would free the same ones. Keeping the
    // dimensions also lets a region copy stay smaller than its source.
    float *values = to->values, *cols = to->col_scale, *rows = to->row_scale;
    int ncols = to->ncols, nrows = to->nrows;
    *to = *from;
    to->values = values;
    to->col_scale = cols;
    to->row_scale = rows;
    to->ncols = ncols;
    to->nrows = nrows;
    set_field(to->name, sizeof to->name, valid);
    // The settings and notes are owned blocks that Dataset_Release frees, so sharing them would
    // free them twice. The spreadsheet pointer and reference count belong to the source's windows,
    // and the copy has none yet.
    to->import_settings = nullptr;
    to->column_settings = nullptr;
    to->fill_settings = nullptr;
    to->text_window = nullptr;
    to->notes = nullptr;
    to->notes_capacity = 0;
    to->path[0] = 0;
    to->refcount = 0;
    to->modified = 1;
    Sym_SetString("lastnewdataset", to->name);
}

Dataset *copy_dataset(const Dataset *dataset, const char *new_name)
{
    if (!dataset)
        return nullptr;
    char valid[256];
    valid_name(valid, new_name);
    // As in new_dataset, a name already open gives null. Here running out of memory is silent too,
    // while copy_dataset_region reports it.
    if (find_text_window(valid))
        return nullptr;
    Dataset *d = static_cast<Dataset *>(std::calloc(1, sizeof *d));
    if (!d || !alloc_arrays(d, dataset->ncols, dataset->nrows)) {
        std::free(d);
        return nullptr;
    }
    std::memcpy(d->values, dataset->values, static_cast<size_t>(d->ncols) * static_cast<size_t>(d->nrows) * sizeof(float));
    std::memcpy(d->col_scale, dataset->col_scale, static_cast<size_t>(d->ncols) * sizeof(float));
    std::memcpy(d->row_scale, dataset->row_scale, static_cast<size_t>(d->nrows) * sizeof(float));
    copy_fields(d, dataset, valid);
    return d;
}

Dataset *copy_dataset_region(const Dataset *dataset, const CellRect *rect, const char *new_name)
{
    if (!dataset || !rect)
        return nullptr;
    // The rectangle is cut to the grid: last_col 12 in a 10-column dataset becomes 9. Corners are
    // not swapped, so a reversed rectangle ends in null, unlike in clipped_rect.
    int c0 = rect->first_col < 0 ? 0 : rect->first_col;
    int r0 = rect->first_row < 0 ? 0 : rect->first_row;
    int c1 = rect->last_col >= dataset->ncols ? dataset->ncols - 1 : rect->last_col;
    int r1 = rect->last_row >= dataset->nrows ? dataset->nrows - 1 : rect->last_row;
    if (c1 < c0 || r1 < r0)
        return nullptr;
    char valid[256];
    valid_name(valid, new_name);
    if (find_text_window(valid))
        return nullptr;
    int ncols = c1 - c0 + 1, nrows = r1 - r0 + 1;
    Dataset *d = static_cast<Dataset *>(std::calloc(1, sizeof *d));
    if (!d || !alloc_arrays(d, ncols, nrows)) {
        std::free(d);
        MSG_SystemError(MSG_LastError(), IDS_NOMALLOC, report_size(ncols, nrows));
        return nullptr;
    }
    // Rows are copied one by one because the two grids have different row lengths. For columns 2
    // to 4 from row 1 of a 10-column source, copy row 0 starts at source index 12 and copy row 1,
    // at index 3, takes from 22.
    for (int r = 0; r < nrows; ++r)
        std::memcpy(d->values + static_cast<size_t>(r) * ncols,
                    dataset->values + static_cast<size_t>(r0 + r) * dataset->ncols + c0,
                    static_cast<size_t>(ncols) * sizeof(float));
    std::memcpy(d->col_scale, dataset->col_scale + c0, static_cast<size_t>(ncols) * sizeof(float));
    std::memcpy(d->row_scale, dataset->row_scale + r0, static_cast<size_t>(nrows) * sizeof(float));
    copy_fields(d, dataset, valid);
    return d;
}

void copy_dataset_attributes(Dataset *to, const Dataset *from)
{
    // Takes over names, formats, edges and display range. Cells, scales, dimensions and the data
    // range of the target stay, so the edges may differ from what its own scales would give.
    if (!to || !from)
        return;
    std::memcpy(to->yname, from->yname, sizeof to->yname);
    std::memcpy(to->xname, from->xname, sizeof to->xname);
    std::memcpy(to->data_format, from->data_format, sizeof to->data_format);
    std::memcpy(to->scale_format, from->scale_format, sizeof to->scale_format);
    to->x_left = from->x_left;
    to->x_right = from->x_right;
    to->y_first = from->y_first;
    to->y_last = from->y_last;
    to->display_max = from->display_max;
    to->display_min = from->display_min;
}

Plan *DS_ExtractSelection(Plan *plan)
{
    if (!plan || !plan->dataset || !plan->dataset->text_window)
        return nullptr;
    // The selection is read from the dataset, not from the Plan's own copy of it. The negative and
    // reversed cases are refused below; an end beyond the grid is left for copy_dataset_region to
    // cut.
    Dataset *src = plan->dataset;
    char name[256];
    unique_dataset_name(name, src->name, "_x");
    CellRect r = {src->sel_first_col, src->sel_first_row, src->sel_last_col, src->sel_last_row};
    if (r.first_col < 0 || r.first_row < 0 || r.last_col < 0 || r.last_row < 0 ||
        r.last_col < r.first_col || r.last_row < r.first_row)
        return nullptr;
    Dataset *copy = copy_dataset_region(src, &r, name);
    if (!copy)
        return nullptr;
    Plan *text = open_text_window(copy);
    // The copy still has no reference at this point, so the release frees it.
    if (!text)
        Dataset_Release(copy);
    return text;
}

Plan *find_text_window(const char *name)
{
    if (!name)
        return nullptr;
    // Only spreadsheet Plans count, and case is ignored, so "Run1" and "run1" are the same name to
    // all the functions here that check for duplicates.
    for (Plan *p = Plan_ListHead(); p; p = p->next)
        if (p->kind == PK_TEXT && p->dataset && Str_CompareNoCase(p->dataset->name, name) == 0)
            return p;
    return nullptr;
}

Plan *open_text_window(Dataset *d)
{
    if (!d)
        return nullptr;
    // A dataset has one spreadsheet: a second one would take over the
    // dataset's window pointer and the first would close into it.
    if (d->text_window)
        return d->text_window;
    Plan *plan = plan_new(nullptr);
    if (!plan)
        return nullptr;
    plan->text = static_cast<TextLayout *>(std::calloc(1, sizeof(TextLayout)));
    if (!plan->text) {
        MSG_SystemError(MSG_LastError(), IDS_NOMEMORY);
        std::free(plan);
        return nullptr;
    }
    // Kept so that a failed window creation can put the count back exactly, even when it was
    // already at its ceiling and the increment below was skipped.
    int16_t refcount_before = d->refcount;
    plan->kind = PK_TEXT;
    plan->dataset = d;
    if (d->refcount < INT16_MAX)
        ++d->refcount;
    Plan_LinkHead(plan);
    char name[PLAN_NAME_MAX];
    Sym_SetString("currentplot", Plan_FormatName(name, plan, 1));
    Sym_SetString("currentdataset", d->name);
    d->text_window = plan;
    plan->scroll_x = plan->scroll_y = 0;
    // Both the dataset and the Plan carry a selection, and both start at the single cell 0,0. A
    // copied dataset would otherwise keep its source's selection, which may lie outside a smaller
    // grid.
    d->whole_rows = d->whole_cols = 0;
    d->anchor_col = d->anchor_row = 0;
    d->sel_first_col = d->sel_first_row = d->sel_last_col = d->sel_last_row = 0;
    plan->sel_first_col = plan->sel_first_row = plan->sel_last_col = plan->sel_last_row = 0;
    if (Sym_GetBool("user_interactive"))
        Sym_SetString("text_w32font", Sym_GetString("pref_textw32font"));
    Plan_ApplyKindPrefs(plan);
    plan->display_min = d->display_min;
    plan->display_max = d->display_max;
    // Derives the outer edges from the scales before the window exists, so creators such as
    // new_dataset_filled need only fill the scales.
    dataset_update_extents(d);
    if (!Plan_CreateWindow(plan)) {
        // The caller still holds the dataset and releases it.
        d->refcount = refcount_before;
        // Undone before the Plan is discarded, so that the dataset does not keep a pointer to a
        // freed Plan.
        if (d->text_window == plan)
            d->text_window = nullptr;
        Plan_Discard(plan);
        return nullptr;
    }
    return plan;
}

void Plan_CloseDependents(Plan *text_plan)
{
    if (!text_plan)
        return;
    // Each close may change the list, so start again after every one.
    for (bool again = true; again;) {
        again = false;
        for (Plan *p = Plan_ListHead(); p; p = p->next) {
            if (p == text_plan)
                continue;
            // Matches both plots of the same dataset and windows tied to this spreadsheet as
            // partner, which may show other data.
            if (p->dataset == text_plan->dataset || p->partner == text_plan) {
                // Zero means the window was closed and p must not be used again, hence the restart
                // from the head. A close that returns anything else leaves its window, and the
                // scan moves on, so a refusal cannot make the loop endless.
                if (Plan_close(p) == 0) {
                    again = true;
                    break;
                }
            }
        }
    }
}

void Text_OnDatasetChanged(int bits, Plan *plan)
{
    if (bits == 0 || !plan || !plan->dataset)
        return;
    Dataset *d = plan->dataset;
    Plan *text = d->text_window;
    // Bits 1 and 2 record both formats in the format list; these and bit 4 also mark the dataset
    // as changed and refresh its spreadsheet. For example, 4 skips the formats but refreshes, and
    // 8 alone returns at the next test.
    if (bits & 3) {
        char spec[FMT_TEXT_MAX];
        FMT_Remember(FMT_PrintfToSpec(d->data_format, spec, sizeof spec, "F6.1"));
        FMT_Remember(FMT_PrintfToSpec(d->scale_format, spec, sizeof spec, "F6.1"));
    }
    if (!(bits & 7))
        return;
    d->modified = 1;
    if (!text)
        return;
    // Cleared before the repaint is requested, so the cached layout is not taken as current for
    // the changed formats or data.
    if (text->text)
        text->text->layout_valid = 0;
    const PlanHost *host = Plan_Host();
    if (text->window && host->invalidate)
        host->invalidate(text->window);
    if (host->tbar_refresh)
        host->tbar_refresh(text);
}

void DS_RefreshIfChanged(int flag, Plan *plan)
{
    const PlanHost *host = Plan_Host();
    if (flag && plan && host->tbar_refresh)
        host->tbar_refresh(plan);
}

void DS_PropagateDisplayRange(Plan *plan)
{
    if (!plan || !plan->dataset)
        return;
    const PlanHost *host = Plan_Host();
    for (Plan *p = Plan_ListHead(); p; p = p->next) {
        // The calling plan is not excepted: it receives the range too if it has a picture. Setting
        // recompute makes the next paint rebuild the picture instead of showing the one made with
        // the old range.
        if (p->dataset != plan->dataset || (p->kind & PK_MASK_NO_PICTURE))
            continue;
        p->display_min = plan->dataset->display_min;
        p->display_max = plan->dataset->display_max;
        p->recompute = 1;
        if (p->window && host->invalidate)
            host->invalidate(p->window);
    }
}

void VW_ChangeNames(Plan *plan, const char *new_name, const char *xname, const char *yname)
{
    if (!plan || !plan->dataset)
        return;
    DS_SetModified(plan, 1);
    Dataset *d = plan->dataset;
    char valid[256];
    valid_name(valid, new_name);
    char old_name[256];
    // The old name must be saved first, because the titles are matched against it and the list
    // callback needs it after the loop.
    set_field(old_name, sizeof old_name, d->name);
    size_t old_len = std::strlen(old_name);
    const PlanHost *host = Plan_Host();
    for (Plan *p = Plan_ListHead(); p; p = p->next) {
        if (p->dataset != d || !p->window || !host->get_title)
            continue;
        char title[257];
        if (host->get_title(p->window, title, sizeof title) < 0) {
            MSG_SystemError(MSG_LastError(), MSG_LITERAL, "VW_ChangeNames: cannot get window name.");
            continue;
        }
        // Only a title that begins with the old name is changed, and the rest of it is kept: with
        // "a" renamed to "b", "a_Image" becomes "b_Image". Other titles are left alone.
        if (std::strncmp(title, old_name, old_len) != 0)
            continue;
        char renamed[sizeof valid + sizeof title];
        std::snprintf(renamed, sizeof renamed, "%s%s", valid, title + old_len);
        if (host->set_title && !host->set_title(p->window, renamed))
            MSG_SystemError(MSG_LastError(), MSG_LITERAL, "VW_ChangeNames: cannot set window name.");
    }
    if (host->dataset_list_changed) {
        // The list hears of the old name with code 0 first, then of the new one with code 1.
        host->dataset_list_changed(0, old_name);
        host->dataset_list_changed(1, valid);
    }
    set_field(d->name, sizeof d->name, valid);
    // A null axis name keeps the present one, while an empty string clears it.
    if (xname)
        set_field(d->xname, sizeof d->xname, xname);
    if (yname)
        set_field(d->yname, sizeof d->yname, yname);
}

// Selection rectangle of d clipped to its cells; false when nothing is left.
static bool clipped_rect(const Dataset *d, int c0, int r0, int c1, int r1, CellRect *out)
{
    // Ends are ordered before they are cut, so a selection dragged backwards works: columns 5 to 2
    // in a 4-column grid become 2 to 5, then 2 to 3. Columns 6 to 8 there become 6 to 3, which is
    // empty and gives false.
    if (c0 > c1) { int t = c0; c0 = c1; c1 = t; }
    if (r0 > r1) { int t = r0; r0 = r1; r1 = t; }
    if (c0 < 0) c0 = 0;
    if (r0 < 0) r0 = 0;
    if (c1 >= d->ncols) c1 = d->ncols - 1;
    if (r1 >= d->nrows) r1 = d->nrows - 1;
    if (c1 < c0 || r1 < r0)
        return false;
    *out = {c0, r0, c1, r1};
    return true;
}

void DS_FillSelection(Plan *plan, float value)
{
    if (!plan || !plan->dataset)
        return;
    Dataset *d = plan->dataset;
    CellRect r;
    if (clipped_rect(d, d->sel_first_col, d->sel_first_row, d->sel_last_col, d->sel_last_row, &r)) {
        for (int row = r.first_row; row <= r.last_row; ++row)
            for (int col = r.first_col; col <= r.last_col; ++col)
                d->values[static_cast<size_t>(row) * d->ncols + col] = value;
        // The data range only grows: overwriting the old maximum with a smaller value does not
        // lower data_max. The negated comparisons also replace a limit that is NaN, and a NaN fill
        // leaves both limits alone.
        if (!std::isnan(value)) {
            if (!(d->data_max >= value))
                d->data_max = value;
            if (!(d->data_min <= value))
                d->data_min = value;
        }
    }
    // Cached selection limits are dropped for this plan and for the listed kinds of window on the
    // same dataset, even if no cell was filled. Plans with a locked selection keep theirs.
    plan->selminmax_valid = 0;
    const int kinds = PK_TEXT | PK_IMAGE | PK_INTERP | PK_VECT | PK_CONT | PK_LINE;
    for (Plan *p = Plan_ListHead(); p; p = p->next)
        if (p != plan && p->dataset == d && (p->kind & kinds) && !(g_selection_locked && g_selection_locked(p)))
            p->selminmax_valid = 0;
}

// Extents of a scale of n values into *first_edge and *last_edge.
static void scale_extents(const float *s, int n, float *first_edge, float *last_edge)
{
    // Edges lie half a step beyond the outer scale values, using the step at each end: 0, 1, 3
    // gives -0.5 and 4. A single value has no step, so both edges fall on it.
    if (n <= 1) {
        *first_edge = *last_edge = (n == 1) ? s[0] : 0.0f;
        return;
    }
    *first_edge = s[0] - (s[1] - s[0]) / 2;
    *last_edge = s[n - 1] + (s[n - 1] - s[n - 2]) / 2;
}

void dataset_update_extents(Dataset *d)
{
    if (!d)
        return;
    scale_extents(d->col_scale, d->ncols, &d->x_left, &d->x_right);
    scale_extents(d->row_scale, d->nrows, &d->y_first, &d->y_last);
}

int Dataset_Release(Dataset *d)
{
    if (!d)
        return 0;
    // A count of 0 is not lowered, so a dataset that never had a window is freed by its first
    // release. The result is the number of references left; after 0 the pointer must not be used.
    if (d->refcount > 0)
        --d->refcount;
    if (d->refcount != 0)
        return d->refcount;
    std::free(d->notes);
    free_arrays(d);
    std::free(d->import_settings);
    std::free(d->column_settings);
    std::free(d->fill_settings);
    std::free(d);
    return 0;
}

// Widens max/min by v within the limits; NaN never counts.
static void take_value(float v, float lo_limit, float hi_limit, float &max, float &min)
{
    // The two tests are independent because the first accepted value normally sets both ends.
    // Comparisons with NaN are false, so such a value falls through both.
    if (v > max && v <= hi_limit)
        max = v;
    if (v < min && v >= lo_limit)
        min = v;
}

void RangeMinMax(const float *values, size_t count, float *out_max, float *out_min)
{
    float lo_limit = Sym_GetFloat("pref_minnumber");
    float hi_limit = Sym_GetFloat("pref_maxnumber");
    // Starting each end at the opposite limit lets any value inside the limits replace it. If none
    // qualifies, the results stay crossed, with max at the lower limit and min at the upper, which
    // tells the caller that nothing was found.
    float max = lo_limit, min = hi_limit;
    for (size_t i = 0; values && i < count; ++i)
        take_value(values[i], lo_limit, hi_limit, max, min);
    if (out_max)
        *out_max = max;
    if (out_min)
        *out_min = min;
}

void SelectionMinMax(Plan *plan)
{
    if (!plan || !plan->dataset)
        return;
    const Dataset *d = plan->dataset;
    float lo_limit = Sym_GetFloat("pref_minnumber");
    float hi_limit = Sym_GetFloat("pref_maxnumber");
    float max = lo_limit, min = hi_limit;
    bool any_defined = false;
    CellRect r;
    // Uses the Plan's own selection, whereas DS_FillSelection works on the dataset's.
    if (clipped_rect(d, plan->sel_first_col, plan->sel_first_row, plan->sel_last_col, plan->sel_last_row, &r)) {
        for (int row = r.first_row; row <= r.last_row; ++row)
            for (int col = r.first_col; col <= r.last_col; ++col) {
                float v = d->values[static_cast<size_t>(row) * d->ncols + col];
                if (std::isnan(v))
                    continue;
                any_defined = true;
                take_value(v, lo_limit, hi_limit, max, min);
            }
    }
    // An empty or all-NaN selection yields NaN for both. Defined values that all lie outside the
    // limits leave the crossed starting values instead.
    if (!any_defined)
        max = min = float_nan();
    plan->sel_min = min;
    plan->sel_max = max;
    // Set for a NaN result as well, so an empty selection counts as computed until something such
    // as DS_FillSelection clears the flag.
    plan->selminmax_valid = 1;
}

int unique_dataset_name(char *out, const char *name, const char *suffix)
{
    if (!out || !name)
        return 0;
    // name may be out itself: build in base first, cut so that the "_" of a
    // leading digit and the appended digits still fit in 256 bytes.
    char base[256];
    std::snprintf(base, 240, "%s%s", name, suffix ? suffix : "");
    Sym_MakeValidName(base);
    char candidate[256 + 16];
    std::snprintf(candidate, sizeof candidate, "%s", base);
    // The plain name is tried first, then numbers from 2: with "run" and "run2" open the result is
    // "run3". The bound stops the counter before it could wrap.
    for (unsigned n = 2; find_text_window(candidate) && n < 4000000000u; ++n)
        std::snprintf(candidate, sizeof candidate, "%s%u", base, n);
    // Written only now because the search still needs the text built from name, which may share
    // this buffer. out must have room for 256 bytes.
    std::memcpy(out, candidate, std::strlen(candidate) + 1);
    return 1;
}
