#include "tools/strips/win/StripRows.h"

#include "tools/strips/win/Pending.h"
#include "tools/strips/win/BitBtn.h"
#include "tools/strips/win/Gwc.h"
#include "tools/strips/win/StripContour.h"
#include "tools/strips/win/StripImage.h"
#include "tools/strips/win/StripPlots.h"
#include "tools/strips/win/StripText.h"
#include "tools/strips/win/StripVector.h"

// The rowcol strip's creator gives its window; the table's creators answer
// 1 or 0.
static int make_rowcol(HWND host) { return gwc_rowcol_create(host) ? 1 : 0; }

const StripRow gwc_StripRows[STRIP_SLOTS] = {
    {0, nullptr, false},                    // 0 none
    {0x7f78, make_rowcol, true},            // 1 rowcol
    {0x7f7b, gwc_value_create, false},      // 2 value
    {0x7f7a, gwc_note_create, true},        // 3 note
    {0x7f79, gwc_sel_create, false},        // 4 sel
    {0x7f77, gwc_iscale_create, false},     // 5 iscale
    {0x7f76, gwc_trange_create, false},     // 6 trange
    {0x7f75, gwc_sparm_create, false},      // 7 sparm
    {0x7f74, gwc_sscale_create, false},     // 8 sscale
    {0x7f73, gwc_isize_create, false},      // 9 isize
    {0x7f72, gwc_axes_create, false},       // 10 axes
    {0x7f71, gwc_saxes_create, false},      // 11 saxes
    {0x7f70, gwc_ssize_create, false},      // 12 ssize
    {0x7f6e, gwc_overlay_create, false},    // 13 overlay
    {0x7f6d, gwc_lsel_create, false},       // 14 lsel
    {0x7f6c, gwc_laxes_create, false},      // 15 laxes
    {0x7f6a, gwc_hist_create, false},       // 16 hist
    {0x7f6b, gwc_hscale_create, false},     // 17 hscale
    {0x7f69, gwc_haxes_create, false},      // 18 haxes
    {0x7f68, gwc_ctab_create, false},       // 19 ctab
    {0x7f67, gwc_sctab_create, false},      // 20 sctab
    {0x7f66, gwc_vsel_create, true},        // 21 vsel
    {0x7f65, gwc_vscale_create, false},     // 22 vscale
    {0x7f64, gwc_vaxes_create, false},      // 23 vaxes
    {0x7f63, gwc_arrow_create, false},      // 24 arrow
    {0x7f62, gwc_contour_create, false},    // 25 contour
    {0x7f61, gwc_labels_create, true},      // 26 labels
    {0x7f60, gwc_range_create, false},      // 27 range
    {0x7f5f, gwc_psize_create, false},      // 28 psize
};
