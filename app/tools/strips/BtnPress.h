// BtnPress: the press state machines of the strips' bitmap buttons (push,
// toggle, matrix), apart from the windows: each event gives the actions the
// window carries out in order (take or release the mouse, redraw, the
// status-bar hint, the command sent to the frame last).
//
// Push: held inside it shows its pressed picture; the command goes only
// when the release point is inside. Toggle: held inside it shows the
// picture of the opposite of its state; the release sends the command and
// leaves the state alone (the owner sets it). Matrix: a row of buttons of
// which at most one is selected; a release on another button selects it
// and sends its command, a release on the selected one sends nothing.
#pragma once

enum {
    BTN_HINT_KEEP = 0,    // status text left as it is
    BTN_HINT_SHOW = 1,    // status text := the command's text
    BTN_HINT_CLEAR = 2,   // status text emptied
};

struct BtnActions {
    int capture;      // 1 take the mouse, -1 release it, 0 leave it
    int redraw;       // push/toggle: redraw the button; matrix: first index to redraw, -1 none
    int redraw2;      // matrix: second index to redraw, -1 none
    int hint;         // BTN_HINT_*
    int hint_index;   // matrix: the button whose command text to show
    int send;         // the command to send to the frame, 0 none
};

// Hit tests in client coordinates. Push and toggle: inside when 1 <= x <= 17
// and 1 <= y <= 17. Matrix of count buttons: the index x / 19 when
// 0 <= y < 19, 0 <= x < 19 * count + 1 and x is not a multiple of 19; else -1.
bool BtnPress_HitSingle(int x, int y);
int BtnPress_HitMatrix(int x, int y, int count);

enum BtnLook {
    BTN_LOOK_NORMAL = 0,
    BTN_LOOK_PRESSED = 1,   // pressed or "on" picture
    BTN_LOOK_DISABLED = 2,
};

struct PushPress {
    int pressing;
    int inside;
};
BtnActions PushPress_Down(PushPress *p, bool inside);
BtnActions PushPress_Move(PushPress *p, bool inside);
BtnActions PushPress_Up(PushPress *p, bool inside, int command);
BtnActions PushPress_Cancel(PushPress *p);
// The picture shown now.
int PushPress_Look(const PushPress *p, bool enabled);

struct TogglePress {
    int pressing;
    int shown;   // the state whose picture is shown (0 or 1)
};
BtnActions TogglePress_Down(TogglePress *t, int state, bool inside);
BtnActions TogglePress_Move(TogglePress *t, int state, bool inside);
BtnActions TogglePress_Up(TogglePress *t, int state, bool inside, int command);
BtnActions TogglePress_Cancel(TogglePress *t, int state);
// The picture a repaint shows: the committed state's.
int TogglePress_Look(int state, bool enabled);

struct MatrixPress {
    int pressing;
    int hot;   // button under the pointer, -1 none
};
// selected: the matrix's selected index (-1 none); Up may change it.
BtnActions MatrixPress_Down(MatrixPress *m, int selected, int hit);
BtnActions MatrixPress_Move(MatrixPress *m, int selected, int hit);
BtnActions MatrixPress_Up(MatrixPress *m, int *selected, const int *commands);
BtnActions MatrixPress_Cancel(MatrixPress *m, int selected);
// True when button i shows its selected picture.
bool MatrixPress_Lit(const MatrixPress *m, int selected, int i);
