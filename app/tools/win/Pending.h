// Win32 entry points of the tools and control strips that are not built
// yet: stubs that succeed and do nothing. The module that builds one moves
// its declaration to its own header and deletes the stub.
#pragma once
#include <windows.h>

// Bitmap button classes and the strip class.
int BTN_RegisterMatrix(void);
int BTN_RegisterPush(void);
int BTN_RegisterToggle(void);
int gwc_register(void);

// Layouts of strip slots 1-28 (start-up chain order: labels 26 before contour 25).
int gwc_rowcol_init(void);
int gwc_value_init(void);
int gwc_note_init(void);
int gwc_sel_init(void);
int gwc_iscale_init(void);
int gwc_trange_init(void);
int gwc_sparm_init(void);
int gwc_sscale_init(void);
int gwc_isize_init(void);
int gwc_axes_init(void);
int gwc_saxes_init(void);
int gwc_ssize_init(void);
int gwc_overlay_init(void);
int gwc_lsel_init(void);
int gwc_laxes_init(void);
int gwc_hist_init(void);
int gwc_hscale_init(void);
int gwc_haxes_init(void);
int gwc_ctab_init(void);
int gwc_sctab_init(void);
int gwc_vsel_init(void);
int gwc_vscale_init(void);
int gwc_vaxes_init(void);
int gwc_arrow_init(void);
int gwc_labels_init(void);
int gwc_contour_init(void);
int gwc_range_init(void);
int gwc_psize_init(void);

// A new symbol joins the notebook strip's "Scalars:" list (not names beginning "_").
void gwc_note_addscalar(const char *name);
