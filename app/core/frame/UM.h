// UM: the private window messages of velplot3 (WM_USER + 300 .. + 327).
//
// Frame, tool-bar host, control strips, bitmap buttons and document windows
// talk through this block. Every message is sent with SendMessage on the
// user-interface thread, never posted; a receiver that does not handle one
// passes it to its default procedure, which returns 0. 1327 is unassigned.
#pragma once

enum PrivateMessage {
    UM_ResetFrame         = 1324, // frame: frame menu/accelerators back, no tool, no strip, default palette
    UM_CloseWindow        = 1325, // document window: WM_MDIDESTROY itself; returns that result
    UM_SetColorTable      = 1326, // current Plan's window: wParam built-in table index, lParam 1
    /* 1327 unassigned */
    UM_Relayout           = 1328, // frame: lay out bars and client again; strip: place itself again
    UM_StripHide          = 1329, // strip: hide, drop own items from wParam (Tools popup); lParam Plan
    UM_StripShow          = 1330, // strip: refresh from lParam Plan, show, append items to wParam popup
    UM_StripUpdate        = 1331, // strip: refresh from lParam Plan
    UM_StripTab           = 1332, // host (then current strip): wParam control; strip non-zero = handled
    UM_StripEscape        = 1333, // host: revert current strip (wParam 0), focus to frame
    UM_StripEnter         = 1334, // host, then current strip: non-zero = strip handled Enter itself
    UM_StripFocusIn       = 1335, // host: no effect
    UM_StripFocusOut      = 1336, // host: revert (wParam 1) unless focus stays in the slot's focus list
    UM_StripApply         = 1337, // current strip: store edited fields into the current Plan
    UM_StripRevert        = 1338, // current strip: reload fields; wParam 1 focus left, 0 Esc
    UM_DatasetListChanged = 1339, // strips 3 and 21: wParam 1 added / 0 removed, lParam dataset name
    UM_StripFocusFirst    = 1340, // host: focus to the first window of the current focus list
    UM_ButtonGetState     = 1341, // toggle: 0/1; matrix: selected value or -1
    UM_ButtonSetState     = 1342, // toggle: wParam state; matrix: wParam value to select
    UM_HScroll            = 1343, // document window: wParam SB_* code as for WM_HSCROLL
    UM_VScroll            = 1344, // document window: wParam SB_* code as for WM_VSCROLL
    UM_ScrollTo           = 1345, // document window: wParam horizontal, lParam vertical position
    UM_StripInitMenu      = 1346, // current strip: wParam menu being opened, lParam document window
    UM_SelectionChanged   = 1347, // document window: take the dataset's selection, refresh strip
    UM_MakeVisible        = 1348, // document window: wParam column, lParam row to bring into view
    UM_StripAddFormat     = 1349, // strip 26: lParam format text ("F6.1" form) joins its list
    ComputeIndex          = 1350, // image-like windows: wParam x, lParam y (window coordinates); colour index
    UM_SysColorChange     = 1351, // every listed window: system colours changed
};

// Timer ids shared by several windows.
enum TimerId {
    IDT_TextDrag      = 43968, // spreadsheet drag-selection autoscroll
    IDT_SelectDrag    = 43969, // select tool autoscroll
    IDT_ResizeDrag    = 43970, // resize tool autoscroll
    IDT_OverlayDrag   = 43971, // overlay tool autoscroll
    IDT_MathLinkPoll  = 43972, // frame polls an open MathLink link
    IDT_SpinRepeat    = 44031, // numeric edit arrow repeat
    IDT_Splash        = 1023,  // splash closes
};
