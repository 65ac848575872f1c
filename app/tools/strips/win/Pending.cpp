#include "tools/strips/win/Pending.h"
#include "tools/strips/win/Gwc.h"

#include "core/feedback/MSG.h"
#include "core/frame/UM.h"
#include "core/process/win/AppState.h"
#include "core/bars/win/TBar.h"
#include "resource.h"


// Placeholder strips: empty windows of the strip class that answer the
// host's show and hide messages.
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

static HWND make_strip(HWND host, int slot)
{
    ToolStripSlot *s = TBar_Slot(slot);
    RECT rc;
    GetClientRect(host, &rc);
    int h = s->height > 0 ? s->height : 0;
    // The Rows/Cols placeholder takes no width, so the strips beside it start at the bar's left.
    int width = slot == 1 ? 0 : rc.right;
    HWND w = CreateWindowA(gwc_class_name(), nullptr, WS_CHILD, 0, (rc.bottom - h) / 2, width, h, host,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(TBar_StripId(slot))), App_Instance(),
                           reinterpret_cast<void *>(placeholder_strip_proc));
    if (!w) {
        MSG_SystemError(MSG_LastError(), IDS_NOWINDOW, gwc_class_name());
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
VP_STRIP(trange, 6)
VP_STRIP(vsel, 21)
VP_STRIP(vscale, 22)
VP_STRIP(vaxes, 23)
VP_STRIP(arrow, 24)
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
int gwc_trange_init(void) { return 1; }
int gwc_vsel_init(void) { return 1; }
int gwc_vscale_init(void) { return 1; }
int gwc_vaxes_init(void) { return 1; }
int gwc_arrow_init(void) { return 1; }
void gwc_note_addscalar(const char *) {}
