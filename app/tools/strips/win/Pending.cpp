#include "tools/strips/win/Pending.h"
#include "core/feedback/win/WinClass.h"

#include "core/feedback/MSG.h"
#include "core/frame/UM.h"
#include "core/process/win/AppState.h"
#include "core/bars/win/TBar.h"
#include "resource.h"

#include <cstdio>

int BTN_RegisterMatrix(void) { return 1; }
int BTN_RegisterPush(void) { return 1; }
int BTN_RegisterToggle(void) { return 1; }
// Placeholder strips: empty windows of the strip class that answer the
// host's show and hide messages.
static char g_strip_class[64];

static LRESULT CALLBACK placeholder_strip_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case UM_StripShow:
        ShowWindow(w, SW_SHOW);
        return 0;
    case UM_StripHide:
        ShowWindow(w, SW_HIDE);
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

int gwc_register(void)
{
    std::snprintf(g_strip_class, sizeof g_strip_class, "%s_GWC", "Veltrix");
    const WindowClassSpec spec = {g_strip_class, placeholder_strip_proc, 0,
                                  0, App_Instance(), nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)};
    if (!WinClass_Register(&spec))
        return 0;
    return 1;
}

static HWND make_strip(HWND host, int slot)
{
    ToolStripSlot *s = TBar_Slot(slot);
    RECT rc;
    GetClientRect(host, &rc);
    int h = s->height > 0 ? s->height : 0;
    HWND w = CreateWindowA(g_strip_class, nullptr, WS_CHILD, 0, (rc.bottom - h) / 2, rc.right, h, host,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(TBar_StripId(slot))), App_Instance(), nullptr);
    if (!w) {
        MSG_SystemError(MSG_LastError(), IDS_NOWINDOW, g_strip_class);
        return nullptr;
    }
    s->window = w;
    s->focus[0] = nullptr;
    return w;
}

HWND gwc_rowcol_create(HWND host) { return make_strip(host, 1); }
#define VP_STRIP(name, slot) \
    int gwc_##name##_create(HWND host) { return make_strip(host, slot) ? 1 : 0; }
VP_STRIP(value, 2)
VP_STRIP(note, 3)
VP_STRIP(sel, 4)
VP_STRIP(iscale, 5)
VP_STRIP(trange, 6)
VP_STRIP(sparm, 7)
VP_STRIP(sscale, 8)
VP_STRIP(isize, 9)
VP_STRIP(axes, 10)
VP_STRIP(saxes, 11)
VP_STRIP(ssize, 12)
VP_STRIP(overlay, 13)
VP_STRIP(lsel, 14)
VP_STRIP(laxes, 15)
VP_STRIP(hist, 16)
VP_STRIP(hscale, 17)
VP_STRIP(haxes, 18)
VP_STRIP(ctab, 19)
VP_STRIP(sctab, 20)
VP_STRIP(vsel, 21)
VP_STRIP(vscale, 22)
VP_STRIP(vaxes, 23)
VP_STRIP(arrow, 24)
VP_STRIP(contour, 25)
VP_STRIP(labels, 26)
VP_STRIP(range, 27)
VP_STRIP(psize, 28)
#undef VP_STRIP

void Tool_UpdateMenu(HMENU menu, int tool, int greyed_mask)
{
    if (!menu)
        return;
    for (int t = 0; t < 9; ++t) {
        UINT id = static_cast<UINT>(IDM_TOOL_SELECT + t);
        bool greyed = (static_cast<unsigned>(greyed_mask) >> t) & 1u;
        EnableMenuItem(menu, id, MF_BYCOMMAND | (greyed ? MF_GRAYED : MF_ENABLED));
        CheckMenuItem(menu, id, MF_BYCOMMAND | (t == tool ? MF_CHECKED : MF_UNCHECKED));
    }
}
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
void gwc_note_addscalar(const char *) {}
