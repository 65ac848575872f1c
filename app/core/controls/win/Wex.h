// Wex (Win32 half): the numeric edit controls "FloatEdit" and "IntegerEdit"
// and their spin arrows "ArrowBtn".
//
// Each edit control is a small composite window: an EDIT child that holds
// the text and, with CCS_UPDOWN, two ArrowBtn children stacked at its right
// edge. The control keeps its field record (core/Wex.h) in window word 0;
// owners talk to it through the messages CCM_* (normally through the CC_Flt*
// and CC_Int* wrappers) and hear of changes through WM_COMMAND with the
// notification code CCN_CHANGED. The classes are global, so dialog
// templates name them directly.
#pragma once
#include <windows.h>

#include "core/controls/Wex.h"

// Private messages of the edit controls (wParam 0; lParam as listed).
enum {
    CCM_GetEdit = 3026,       // HWND *: the EDIT child is written there
    CCM_SetRange = 3037,      // WexRangeArgs *
    CCM_GetRange = 3038,      // WexRangeArgs *
    CCM_SetValue = 3039,      // WexFloatValueArgs * / WexIntValueArgs *
    CCM_GetValue = 3040,      // WexReadArgs *; result 1, 0 or -1 (null value: the edited flag)
    CCM_SetFormat = 3041,     // const char *printf format
    CCM_SetName = 3042,       // const char *field name
    CCM_SetIncrement = 3043,  // const float * (FloatEdit only; 0 = automatic steps)
};

// Command ids and codes of the spin arrows (WM_COMMAND to the control).
enum {
    ARROW_UP_ID = 12289,
    ARROW_DOWN_ID = 12292,
    ARROW_RELEASE = 2,   // a click (on release), or the Up / Down key
    ARROW_REPEAT = 3,    // a held arrow repeating
    ARROW_WIDTH = 18,
};

enum : uint32_t {
    FLOATEDIT_MAGIC = 0x1234,
    INTEGEREDIT_MAGIC = 0xABCD,   // checked as 16 bits
};

struct WexRangeArgs {
    void *min;   // float * or int32_t *
    void *max;
};
struct WexFloatValueArgs {
    int unused;
    const float *value;
    int blank;
};
struct WexIntValueArgs {
    int unused;
    const int32_t *value;
};
struct WexReadArgs {
    int *status;
    void *value;   // float * or int32_t *; null asks for the edited flag
};

// Window word 0 of a FloatEdit.
struct FloatEditData {
    uint32_t magic;   // FLOATEDIT_MAGIC
    HWND edit;        // the EDIT child
    HWND up, down;    // the arrows (with CCS_UPDOWN)
    FloatField field;
};
// Window word 0 of an IntegerEdit.
struct IntegerEditData {
    uint32_t magic;   // INTEGEREDIT_MAGIC
    HWND edit;
    HWND up, down;
    IntField field;
};

// Start-up initialiser 1: keeps the instance and registers ArrowBtn,
// IntegerEdit and FloatEdit (in that order); 1 when all succeeded, 0 at the
// first failure (after message 65286).
int WEX_Initialize(HINSTANCE instance);
// Registers the classes of the library; 1 ok, 0 after its message.
int WEX_RegisterClasses(void);
int ARROW_RegisterClass(void);
int CC_IntRegisterClass(void);
int CC_FltRegisterClass(void);
// A shown ArrowBtn child of parent, 18 pixels wide from right - 18 to
// right and from top to bottom, with the command id (also the resource id
// of its normal bitmap); null when it cannot be made.
HWND ARROW_Create(HWND parent, int right, int top, int bottom, int command_id, int pressed_bitmap,
                  int disabled_bitmap);

// Wrappers; each returns the message's result. A window that is not a
// control of the right class gets the task-modal box "CC_Flt... routine
// called with non-FloatEdit field." (or the IntegerEdit text) over its parent
// and nothing happens (result 0).
LRESULT CC_FltSetRange(HWND control, float min, float max);
LRESULT CC_FltGetRange(HWND control, float *min, float *max);
LRESULT CC_FltSetValue(HWND control, float value, int blank);
// 1 an edited text was accepted, 0 unedited, -1 refused (status 1, 2, 3 or
// 5; without CCS_WARPONERROR the corrected value is in the field).
int CC_FltGetValue(HWND control, int *status, float *value);
// CC_FltGetValue with the minimum lowered to -1e35 for the one read.
int CC_FltGetValueAnyMin(HWND control, int *status, float *value);
LRESULT CC_FltSetFormat(HWND control, const char *format);
LRESULT CC_FltSetName(HWND control, const char *name);
LRESULT CC_FltSetIncrement(HWND control, float step);
LRESULT CC_IntSetRange(HWND control, int32_t min, int32_t max);
LRESULT CC_IntGetRange(HWND control, int32_t *min, int32_t *max);
LRESULT CC_IntSetValue(HWND control, int32_t value);
int CC_IntGetValue(HWND control, int *status, int32_t *value);
LRESULT CC_IntSetFormat(HWND control, const char *format);
LRESULT CC_IntSetName(HWND control, const char *name);
