/*
 * Turns a changed show state into a window change and a UM_Relayout to the frame, recording the
 * flag first because the layout reads it to size the bar.
 */
#include "core/bars/win/BarShow.h"

#include "core/frame/UM.h"
#include "core/process/win/AppState.h"

void BAR_Show(HWND bar, bool *shown, int show, void (*after_hide)(void))
{
    bool on = show != 0;
    if (on == *shown)
        return;
    *shown = on;
    HWND frame = App_Frame();
    if (on) {
        if (frame)
            SendMessageA(frame, UM_Relayout, 0, 0);
        if (bar)
            ShowWindow(bar, SW_SHOW);
    } else {
        if (bar)
            ShowWindow(bar, SW_HIDE);
        if (after_hide)
            after_hide();
        if (frame)
            SendMessageA(frame, UM_Relayout, 0, 0);
    }
}
