#include "tools/win/Pending.h"

// A 1 from these four does not mean a window class exists, since nothing here calls RegisterClass.
int BTN_RegisterMatrix(void) { return 1; }
int BTN_RegisterPush(void) { return 1; }
int BTN_RegisterToggle(void) { return 1; }
int gwc_register(void) { return 1; }
int gwc_rowcol_init(void) { return 1; }
int gwc_value_init(void) { return 1; }
int gwc_note_init(void) { return 1; }
int gwc_sel_init(void) { return 1; }
int gwc_iscale_init(void) { return 1; }
int gwc_trange_init(void) { return 1; }
int gwc_sparm_init(void) { return 1; }
int gwc_sscale_init(void) { return 1; }
int gwc_isize_init(void) { return 1; }
int gwc_axes_init(void) { return 1; }
int gwc_saxes_init(void) { return 1; }
int gwc_ssize_init(void) { return 1; }
int gwc_overlay_init(void) { return 1; }
int gwc_lsel_init(void) { return 1; }
int gwc_laxes_init(void) { return 1; }
int gwc_hist_init(void) { return 1; }
int gwc_hscale_init(void) { return 1; }
int gwc_haxes_init(void) { return 1; }
int gwc_ctab_init(void) { return 1; }
int gwc_sctab_init(void) { return 1; }
int gwc_vsel_init(void) { return 1; }
int gwc_vscale_init(void) { return 1; }
int gwc_vaxes_init(void) { return 1; }
int gwc_arrow_init(void) { return 1; }
int gwc_labels_init(void) { return 1; }
int gwc_contour_init(void) { return 1; }
int gwc_range_init(void) { return 1; }
int gwc_psize_init(void) { return 1; }
// The name is neither read nor kept, so a null or repeated one has no effect, and symbols
// announced here cannot be listed later.
void gwc_note_addscalar(const char *) {}
