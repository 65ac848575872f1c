/*
 * Shows the current window's dataset or notebook in four tool-bar strips and writes typed values
 * back. A refresh hook copies from the Plan into the strip's controls, and an apply hook reads the
 * controls and changes the dataset or the note. install_hooks ties these functions to the
 * StripDefs that VP_STRIP_DEF names, and the strip code is started through the init and create
 * functions. The notebook strip alone keeps state here between calls: a list of names that must
 * match its combo item for item, and a pointer to its StripDef, which the gwc_note functions need
 * and do nothing without.
 */
#include "tools/strips/win/StripText.h"

#include <cstdio>
#include <cstring>

#include "core/base/NameList.h"
#include "core/base/Num.h"
#include "core/bars/win/TBar.h"
#include "core/controls/win/Wex.h"
#include "core/feedback/MSG.h"
#include "core/frame/UM.h"
#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "core/notebook/Note.h"
#include "resource.h"
#include "tools/strips/win/BitBtn.h"
#include "tools/strips/win/Strip.h"
#include "tools/strips/win/StripCommon.h"

// ---- strip 1: Rows/Cols ---------------------------------------------------------------

// First and last scale value of the shown selection's rows (row 0 of the
// strip) and columns (row 1); the second box stays empty for one row or
// column.
static void rowcol_refresh(StripDef *def, HDC dc, Plan *p)
{
    const Dataset *d = p->dataset;
    // Without both scales the readouts stay as they were.
    if (!d || !d->row_scale || !d->col_scale)
        return;
    // The selection may reach outside the data, and these values become array indexes. With 10
    // rows, -1 gives 0 and 12 gives 9.
    auto clamp = [](int v, int n) { return v < 0 ? 0 : v >= n ? n - 1 : v; };
    int r0 = clamp(p->sel_first_row, d->nrows), r1 = clamp(p->sel_last_row, d->nrows);
    int c0 = clamp(p->sel_first_col, d->ncols), c1 = clamp(p->sel_last_col, d->ncols);
    Strip_SetReadoutValue(def, dc, 0, 0, d->row_scale[r0], d->scale_format);
    // The clamped ends are compared, so rows 9 to 12 of a 10-row dataset count as one row and
    // leave the second box empty.
    if (r1 != r0)
        Strip_SetReadoutValue(def, dc, 1, 0, d->row_scale[r1], d->scale_format);
    else
        Strip_SetReadoutText(def, dc, 1, 0, "");
    Strip_SetReadoutValue(def, dc, 0, 1, d->col_scale[c0], d->scale_format);
    if (c1 != c0)
        Strip_SetReadoutValue(def, dc, 1, 1, d->col_scale[c1], d->scale_format);
    else
        Strip_SetReadoutText(def, dc, 1, 1, "");
}

// ---- strip 2: Data Value ---------------------------------------------------------------

static bool single_cell(const Dataset *d)
{
    // This reads the dataset's own selection, not the sel_ fields of the Plan that rowcol_refresh
    // uses.
    return d->sel_first_col == d->sel_last_col && d->sel_first_row == d->sel_last_row;
}

static void value_refresh(StripDef *def, HDC, Plan *p)
{
    const Dataset *d = p->dataset;
    if (!d)
        return;
    HWND f = def->cell[0][0];
    // One cell is not enough: a selection of -1 to -1 also passes single_cell and would index
    // outside the values.
    bool one = single_cell(d) && d->sel_first_col >= 0 && d->sel_first_col < d->ncols && d->sel_first_row >= 0 &&
               d->sel_first_row < d->nrows;
    // Values lie row after row: row 2, column 3 of 10 columns is values[23]. The cast comes before
    // the multiplication so that a large dataset does not overflow an int.
    float v = one ? d->values[static_cast<size_t>(d->sel_first_row) * d->ncols + d->sel_first_col] : float_nan();
    CC_FltSetFormat(f, d->data_format);
    CC_FltSetValue(f, v, one ? 0 : 1);
}

// Enter fills the whole selection with the value; an empty field changes
// nothing; a text that is no number puts back the single cell's value.
static void value_apply(StripDef *def, Plan *p)
{
    Dataset *d = p->dataset;
    if (!d)
        return;
    int status = 0;
    float v = 0;
    int r = CC_FltGetValue(def->cell[0][0], &status, &v);
    // A result of 0 means nothing to apply. A negative one goes on only for a single cell whose
    // field is not blank; with several cells the fill would spread one old value over all of them.
    if (r == 0 || (r < 0 && (status == EFS_BLANK || !single_cell(d))))
        return;
    DS_FillSelection(p, v);
    Text_OnDatasetChanged(4, p);
}

// ---- strip 3: notebook names -----------------------------------------------------------

static NameList *g_names;   // mirrors the Datasets combo item for item, newest first
// Set from note_created to note_destroyed. The two gwc_note functions get no StripDef from their
// callers and find the strip through it.
static StripDef *g_note_def;

static int note_created(StripDef *def)
{
    g_note_def = def;
    return 1;
}

// The names go together with the combo they mirror, so a strip made again starts with both empty.
// Clearing g_note_def makes later gwc_note calls return at once.
static void note_destroyed(StripDef *)
{
    NameList_FreeAll(g_names);
    g_names = nullptr;
    g_note_def = nullptr;
}

// Added names go on top; a removed one is found by its exact name.
static void note_list_changed(StripDef *def, int added, const char *name)
{
    if (!name)
        return;
    HWND combo = def->cell[0][0];
    if (added) {
        // The list grows first: if that fails, the combo is left alone and the two stay in step.
        NameList *n = NameList_Push(name, g_names);
        if (!n)
            return;
        g_names = n;
        // CB_INSERTSTRING puts the name at index 0 whatever the combo's sort style; CB_ADDSTRING
        // could sort it elsewhere and break the match with g_names.
        SendMessageA(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(name));
        return;
    }
    int at = NameList_IndexOf(name, g_names);
    if (at < 0)
        return;
    // Walking the links rather than the nodes lets the head be removed like any other. With c, b,
    // a in the list, removing b gives index 1: one step reaches c's next link, which then points
    // to a, and combo item 1 is deleted.
    NameList **link = &g_names;
    for (int i = 0; i < at; ++i)
        link = &(*link)->next;
    *link = NameList_PopFree(*link);
    SendMessageA(combo, CB_DELETESTRING, static_cast<WPARAM>(at), 0);
}

// The flag and the name pointer travel in wParam and lParam, the form that note_message unpacks.
void gwc_note_list_changed(int added, const char *name)
{
    if (g_note_def && g_note_def->window)
        SendMessageA(g_note_def->window, UM_DatasetListChanged, added ? 1 : 0, reinterpret_cast<LPARAM>(name));
}

void gwc_note_addscalar(const char *name)
{
    if (!name || !name[0] || name[0] == '_' || !g_note_def || !g_note_def->cell[0][1])
        return;
    HWND combo = g_note_def->cell[0][1];
    // CB_FINDSTRINGEXACT ignores case, so "Mean" is not added when "mean" is already there.
    if (SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name)) != CB_ERR)
        return;
    // Kept sorted as a sorted list box would (without regard to case).
    int n = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0)), at = 0;
    char item[256];
    // Stops at the first item that sorts after the name: b goes to index 1 between a and c. If
    // none does, the index ends at the count and the name goes last.
    for (; at < n; ++at) {
        // Such an item would not fit the buffer with its terminating zero, so it is passed over
        // without being compared.
        if (SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0) >= static_cast<LRESULT>(sizeof item))
            continue;
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(item));
        if (lstrcmpiA(name, item) < 0)
            break;
    }
    SendMessageA(combo, CB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name));
}

// Enter in either combo inserts its chosen name at the notebook's caret.
static void note_apply(StripDef *def, Plan *p)
{
    if (p->kind != PK_NOTE || !p->note || !p->note->edit)
        return;
    // Without a control recorded for this Enter, the Datasets combo is used.
    HWND combo = def->apply_control ? def->apply_control : def->cell[0][0];
    LRESULT at = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    LRESULT len = at == CB_ERR ? CB_ERR : SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0);
    char text[256];
    // No chosen item, a failed length query or a name of 256 characters or more is reported, and
    // the note stays unchanged.
    if (at == CB_ERR || len == CB_ERR || len >= static_cast<LRESULT>(sizeof text)) {
        MSG_SystemError(0, MSG_LITERAL, "gwc_note: process_return.\n");
        return;
    }
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    size_t n = std::strlen(text);
    // Trailing blanks are cut off; a name of blanks alone shrinks to nothing and inserts nothing.
    while (n > 0 && text[n - 1] == ' ')
        text[--n] = 0;
    if (n == 0)
        return;
    // Selected text in the note is replaced; with none selected the name goes in at the caret.
    // TRUE lets the user undo it.
    SendMessageA(p->note->edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
}

// For other messages handled keeps the caller's value, so they are not claimed here.
static LRESULT note_message(StripDef *def, UINT msg, WPARAM wp, LPARAM lp, bool *handled)
{
    if (msg != UM_DatasetListChanged)
        return 0;
    *handled = true;
    note_list_changed(def, wp != 0, reinterpret_cast<const char *>(lp));
    return 0;
}

// ---- strip 6: text display range -----------------------------------------------------------

static void trange_refresh(StripDef *def, HDC dc, Plan *p)
{
    const Dataset *d = p->dataset;
    if (!d)
        return;
    // The selection's extremes are worked out on demand. Reading sel_min and sel_max without this
    // step could show those of an earlier selection.
    if (!p->selminmax_valid)
        SelectionMinMax(p);
    Strip_SetReadoutValue(def, dc, 0, 0, p->sel_min, d->data_format);
    Strip_SetReadoutValue(def, dc, 0, 1, p->sel_max, d->data_format);
    // Column 0 holds the selection's extremes as readouts and column 1 the display range as
    // fields, the minimum in row 0 and the maximum in row 1.
    const float shown[2] = {d->display_min, d->display_max};
    for (int row = 0; row < 2; ++row) {
        HWND f = def->cell[1][row];
        CC_FltSetFormat(f, d->data_format);
        CC_FltSetValue(f, shown[row], 0);
        EnableWindow(f, Plan_IsScaledColor(p));
    }
}

// The dataset's own display range; the plots follow with Replot.
static void trange_apply(StripDef *def, Plan *p)
{
    Dataset *d = p->dataset;
    if (!d)
        return;
    int status = 0;
    float lo = d->display_min, hi = d->display_max;
    int r_lo = CC_FltGetValue(def->cell[1][0], &status, &lo);
    int r_hi = CC_FltGetValue(def->cell[1][1], &status, &hi);
    // Each end is stored only if its own field gave a result, so typing one leaves the other
    // alone. With neither, the dataset is not marked modified.
    if (!r_lo && !r_hi)
        return;
    if (r_lo)
        d->display_min = lo;
    if (r_hi)
        d->display_max = hi;
    DS_SetModified(p, 1);
    TBar_Refresh(p);
}

static const StripMenuItem kTrangeMenu[] = {{IDM_DATASETMINMAX, "Dataset Min/Max..."},
                                            {IDM_RESETMINMAX, "Reset Data Min/Max"},
                                            {IDM_REPLOT, "Replot Dependent Graphs"}};

// ---- the strips ---------------------------------------------------------------------------

VP_STRIP_DEF(rowcol, 1, 0x7f78, kNoMenu, STRIP_NO_POPUP)
VP_STRIP_DEF(value, 2, 0x7f7b, kNoMenu, STRIP_NO_POPUP)
VP_STRIP_DEF(note, 3, 0x7f7a, kNoMenu, STRIP_NO_POPUP)
VP_STRIP_DEF(trange, 6, 0x7f76, kTrangeMenu, STRIP_NO_POPUP)

static void install_hooks(void)
{
    // The hooks go by position: created, refresh, apply, menu, message, destroyed, label. A null
    // means that the strip has none, and a function in the wrong place would be called for another
    // event.
    g_rowcol.hooks = StripHooks{nullptr, rowcol_refresh, nullptr, nullptr, nullptr, nullptr, nullptr};
    g_value.hooks = StripHooks{nullptr, value_refresh, value_apply, nullptr, nullptr, nullptr, nullptr};
    g_note.hooks = StripHooks{note_created, nullptr, note_apply, nullptr, note_message, note_destroyed, nullptr};
    g_trange.hooks = StripHooks{nullptr, trange_refresh, trange_apply, nullptr, nullptr, nullptr, nullptr};
}


int gwc_rowcol_init(void)
{
    install_hooks();
    return Strip_Init(&g_rowcol);
}
// Written out because this creator returns the window rather than 1. The slot number must be the
// one given in VP_STRIP_DEF(rowcol, 1, ...).
HWND gwc_rowcol_create(HWND host) { return Strip_Create(&g_rowcol, host) ? TBar_Slot(1)->window : nullptr; }
VP_STRIP_ENTRY(value)
VP_STRIP_ENTRY(note)
VP_STRIP_ENTRY(trange)
