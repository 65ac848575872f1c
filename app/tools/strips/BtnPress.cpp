/*
 * Turns press events on bitmap buttons into BtnActions records and touches no window itself. Down
 * sets pressing and asks for the capture; Move, Up and Cancel change nothing unless it is set, and
 * the last two clear it and release the capture. The structs remember what is shown or hovered
 * during a press, while the caller passes in the committed toggle state or matrix selection. Only
 * Up returns a command.
 */
#include "tools/strips/BtnPress.h"

static BtnActions none(void) { return BtnActions{0, 0, -1, BTN_HINT_KEEP, -1, 0}; }

bool BtnPress_HitSingle(int x, int y) { return x >= 1 && x <= 17 && y >= 1 && y <= 17; }

int BtnPress_HitMatrix(int x, int y, int count)
{
    // With count 3, x = 20 gives button 1 and x = 56 button 2, while 0, 19, 38 and 57 are the
    // dividing lines and give -1.
    if (y < 0 || y >= 19 || x < 0 || x >= 19 * count + 1 || x % 19 == 0)
        return -1;
    return x / 19;
}

// ---- push ----

BtnActions PushPress_Down(PushPress *p, bool inside)
{
    BtnActions a = none();
    p->pressing = 1;
    p->inside = inside;
    a.capture = 1;
    a.redraw = 1;
    a.hint = BTN_HINT_SHOW;
    return a;
}

BtnActions PushPress_Move(PushPress *p, bool inside)
{
    BtnActions a = none();
    // Only crossing the button's edge matters; moves that stay on one side cause no redraw.
    if (!p->pressing || p->inside == static_cast<int>(inside))
        return a;
    p->inside = inside;
    a.redraw = 1;
    a.hint = BTN_HINT_SHOW;
    return a;
}

BtnActions PushPress_Up(PushPress *p, bool inside, int command)
{
    BtnActions a = none();
    if (!p->pressing)
        return a;
    // The redraw follows the stored inside, which is what the screen shows, but the command
    // follows the release point passed in.
    a.capture = -1;
    a.redraw = p->inside;   // drawn pressed: back to normal
    p->pressing = 0;
    p->inside = 0;
    a.hint = BTN_HINT_CLEAR;
    a.send = inside ? command : 0;
    return a;
}

BtnActions PushPress_Cancel(PushPress *p)
{
    BtnActions a = none();
    if (!p->pressing)
        return a;
    a.capture = -1;
    a.redraw = p->inside;
    p->pressing = 0;
    p->inside = 0;
    a.hint = BTN_HINT_CLEAR;
    return a;
}

int PushPress_Look(const PushPress *p, bool enabled)
{
    if (!enabled)
        return BTN_LOOK_DISABLED;
    return (p->pressing && p->inside) ? BTN_LOOK_PRESSED : BTN_LOOK_NORMAL;
}

// ---- toggle ----

static BtnActions toggle_show(TogglePress *t, int shown)
{
    BtnActions a = none();
    a.redraw = t->shown != shown;
    t->shown = shown;
    return a;
}

BtnActions TogglePress_Down(TogglePress *t, int state, bool inside)
{
    t->pressing = 1;
    // Starts from the committed picture, so that toggle_show below sees a difference and asks for
    // the redraw.
    t->shown = state;
    BtnActions a = none();
    if (inside) {
        a = toggle_show(t, !state);
        a.hint = BTN_HINT_SHOW;
    }
    a.capture = 1;
    return a;
}

BtnActions TogglePress_Move(TogglePress *t, int state, bool inside)
{
    if (!t->pressing)
        return none();
    // The result is compared with shown, so state must be exactly 0 or 1.
    int want = inside ? !state : state;
    if (want == t->shown)
        return none();
    BtnActions a = toggle_show(t, want);
    a.hint = BTN_HINT_SHOW;
    return a;
}

BtnActions TogglePress_Up(TogglePress *t, int state, bool inside, int command)
{
    if (!t->pressing)
        return none();
    t->pressing = 0;
    // After a press inside with state 0, shown is already 1, so a release inside sends the command
    // without a redraw.
    BtnActions a = toggle_show(t, inside ? !state : state);
    a.capture = -1;
    a.hint = BTN_HINT_CLEAR;
    a.send = inside ? command : 0;
    return a;
}

BtnActions TogglePress_Cancel(TogglePress *t, int state)
{
    if (!t->pressing)
        return none();
    t->pressing = 0;
    BtnActions a = toggle_show(t, state);
    a.capture = -1;
    a.hint = BTN_HINT_CLEAR;
    return a;
}

int TogglePress_Look(int state, bool enabled)
{
    if (!enabled)
        return BTN_LOOK_DISABLED;
    return state ? BTN_LOOK_PRESSED : BTN_LOOK_NORMAL;
}

// ---- matrix ----

BtnActions MatrixPress_Down(MatrixPress *m, int selected, int hit)
{
    BtnActions a = none();
    // A press that hits no button still captures, so sliding onto one later lights it.
    a.capture = 1;
    m->pressing = 1;
    m->hot = hit;
    if (hit < 0)
        return a;
    if (hit != selected)
        a.redraw = hit;
    else
        a.redraw = -1;
    a.hint = BTN_HINT_SHOW;
    a.hint_index = hit;
    return a;
}

BtnActions MatrixPress_Move(MatrixPress *m, int selected, int hit)
{
    BtnActions a = none();
    // In a matrix, redraw 0 names the first button, so -1 has to replace the default before the
    // early return.
    a.redraw = -1;
    if (!m->pressing || hit == m->hot)
        return a;
    // With button 0 selected, moving from 1 to 2 gives redraw 1 and redraw2 2; the hint set here
    // is then overridden by the one for button 2.
    if (m->hot >= 0 && m->hot != selected) {
        a.redraw = m->hot;   // lit by the press: normal again
        a.hint = BTN_HINT_CLEAR;
    }
    m->hot = hit;
    if (hit < 0)
        return a;
    if (hit != selected)
        a.redraw2 = hit;
    a.hint = BTN_HINT_SHOW;
    a.hint_index = hit;
    return a;
}

BtnActions MatrixPress_Up(MatrixPress *m, int *selected, const int *commands)
{
    BtnActions a = none();
    a.redraw = -1;
    if (!m->pressing)
        return a;
    a.capture = -1;
    m->pressing = 0;
    int hot = m->hot;
    m->hot = -1;
    a.hint = BTN_HINT_CLEAR;
    if (hot < 0 || hot == *selected)
        return a;   // the selected button stays down; nothing is sent
    // The old selection must be read before it is overwritten; if it was -1, redraw stays at none.
    a.redraw = *selected;
    a.redraw2 = hot;
    *selected = hot;
    a.send = commands ? commands[hot] : 0;
    return a;
}

BtnActions MatrixPress_Cancel(MatrixPress *m, int selected)
{
    BtnActions a = none();
    a.redraw = -1;
    if (!m->pressing)
        return a;
    a.capture = -1;
    m->pressing = 0;
    int hot = m->hot;
    m->hot = -1;
    if (hot >= 0) {
        a.hint = BTN_HINT_CLEAR;
        if (hot != selected)
            a.redraw = hot;
    }
    return a;
}

// During a press the selected button and the hot one can both be lit, which is why Move never
// redraws the selected one.
bool MatrixPress_Lit(const MatrixPress *m, int selected, int i)
{
    return i == selected || (m->pressing && i == m->hot);
}
