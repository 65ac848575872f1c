// unit1: the main window and its commands.
#include "unit1.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cmath>
#include <cstdio>

#include "DataFile.h"
#include "FormsText.h"
#include "MirelApp.h"
#include "MirelText.h"
#include "PictureFiles.h"
#include "PngFile.h"
#include "RenderTargets.h"
#include "BmpFile.h"
#include "WinUtil.h"
#include "dlgunit.h"
#include "logabout.h"
#include "res/resource.h"
#include "unitAVI.h"

namespace mirel {

namespace {

// Runs the main window: it builds the toolbars, size controls, status bar and scrolled picture
// area, turns menu and toolbar commands into loading, drawing, saving and settings work, and
// starts the program. A load sets the file name in the shared data, reads the data, then draws it
// into one picture, either a bitmap or a metafile, which painting, saving and copying reuse.
// Nearly all state sits in the object that App() returns, so menus and controls follow that model
// through hooks. Those hooks and the form pointers must be set before the window is created, since
// its creation handler already changes the model.
const WCHAR kForm1Class[] = {'T', 'F', 'o', 'r', 'm', '1', 0};
const WCHAR kScrollBoxClass[] = {'T', 'S', 'c', 'r', 'o', 'l', 'l', 'B', 'o', 'x', 0};
const WCHAR kPanelClass[] = {'T', 'T', 'o', 'o', 'l', 'P', 'a', 'n', 'e', 'l', 0};
const WCHAR kEdit[] = {'E', 'D', 'I', 'T', 0};
const WCHAR kStatic[] = {'S', 'T', 'A', 'T', 'I', 'C', 0};
const WCHAR kCombo[] = {'C', 'O', 'M', 'B', 'O', 'B', 'O', 'X', 0};

// Height in pixels of one toolbar row; Layout puts the picture area below two of them, at 60.
constexpr int kBarRow = 30;  // rows of the control bar
// Side in pixels reported while there is no picture. It is above zero, so the scroll ranges still
// get a valid nMax of 9.
constexpr int kImageEmpty = 10;

// The View menu items, their commands, tool buttons and model entries.
struct ViewItem {
    int command;
    Ctl menu;
};
// Both the dispatch in Command and the check marks in SyncMenus walk this table, so a new view
// item needs one entry here to get both. The legend and label items have no toolbar button; they
// live in the menu alone.
const ViewItem kViewItems[] = {
    {CM_ENFLAT, Ctl::menenflat},     {CM_ENLAND, Ctl::menenland},       {CM_CARTESIAN, Ctl::mencartesian},
    {CM_CYLINDRICAL, Ctl::mencylindrical}, {CM_ENGRAPH, Ctl::menengraph}, {CM_ENSCATTER, Ctl::menenscatter},
    {CM_ENPANEL, Ctl::menenpanel},   {CM_ENVECTOR, Ctl::menenvector},   {CM_ENTOKO, Ctl::menentoko},
    {CM_ENAXIS, Ctl::menenaxis},     {CM_ENGRID, Ctl::menengrid},       {CM_ENPOINT, Ctl::menenpoint},
    {CM_ENLEGEND, Ctl::menenlegend}, {CM_ENLABEL, Ctl::menenlabel},
};

}  // namespace

// Kept outside the unnamed namespace because TForm1::MakeToolBar takes a pointer to it. A command
// of 0 makes the entry a separator, and its other fields are then ignored.
struct ToolButton {
    int command;
    int image;          // index in the standard image list, -1 none
    const char *text;   // caption (ToolBar3) or nullptr
    const char *hint;
};

namespace {

const ToolButton kBar1[] = {
    {CM_LOAD1, STD_FILEOPEN, nullptr, text::kHintLoad},
    {CM_SAVE, STD_FILESAVE, nullptr, text::kHintSave},
    {0, 0, nullptr, nullptr},
    {CM_CLIPBRD, STD_COPY, nullptr, text::kHintClip},
};
// These buttons show captions and no images, so this bar is built with captions set to true. The &
// marks the letter to be underlined.
const ToolButton kBar3[] = {
    {CM_ENGRAPH, -1, "分布図(&D)", "分布図(&D)"},
    {CM_ENSCATTER, -1, "散布図(&S)", "散布図(&S)"},
    {CM_ENPANEL, -1, "パネル状(&P)", "パネル状(&P)"},
    {0, 0, nullptr, nullptr},
    {CM_ENVECTOR, -1, "ベクトル(&V)", "ベクトル(&V)"},
    {CM_ENTOKO, -1, "等高線(&C)", "等高線(&C)"},
    {CM_ENAXIS, -1, "座標軸(&A)", "座標軸(&A)"},
    {CM_ENGRID, -1, "グリッド(&G)", "グリッド(&G)"},
    {CM_ENPOINT, -1, "ポイント(&T)", "ポイント(&T)"},
};
const ToolButton kBar4[] = {
    {CM_ENFLAT, STD_FIND, nullptr, text::kHintFlat},
    {CM_ENLAND, STD_PRINTPRE, nullptr, text::kHintLand},
    {0, 0, nullptr, nullptr},
    {CM_CARTESIAN, STD_PROPERTIES, nullptr, text::kHintCartesian},
    {CM_CYLINDRICAL, STD_REPLACE, nullptr, text::kHintCylindrical},
};
const ToolButton kBar5[] = {
    {CM_REDRAW, STD_REDOW, nullptr, text::kHintRedraw},
    {CM_RELOAD, STD_UNDO, nullptr, text::kHintReload},
    {CM_CONFIG, STD_PROPERTIES, nullptr, text::kHintConfig},
    {CM_HELP, STD_HELP, nullptr, text::kHintHelp},
};

// Finds the tooltip text for a toolbar command by searching the four button tables in turn; the
// first entry with that command and a hint wins. Gives nullptr when no table has one, and the
// tooltip handler then leaves its buffer untouched.
const char *HintOf(int command)
{
    for (const ToolButton *set : {kBar1, kBar3, kBar4, kBar5}) {
        // The loop variable is a plain pointer, so the array length is recovered by comparing
        // addresses. A further table has to be added to the loop list and to this chain, as the
        // last branch takes whatever is left for kBar5.
        size_t n = set == kBar1 ? std::size(kBar1) : set == kBar3 ? std::size(kBar3)
                                   : set == kBar4 ? std::size(kBar4) : std::size(kBar5);
        for (size_t i = 0; i < n; ++i)
            if (set[i].command == command && set[i].hint)
                return set[i].hint;
    }
    return nullptr;
}

// A key filter on an edit (KeyFilter of the control table).
LRESULT CALLBACK FilterProc(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref)
{
    // The filter kind travels in the subclass reference data, so no per-edit object is needed.
    // Codes 8 and 13 are Backspace and Enter, which stay usable in the digit filters; NoTyping
    // blocks them too.
    if (msg == WM_CHAR) {
        KeyFilter f = KeyFilter(ref);
        WCHAR c = WCHAR(wp);
        bool pass = true;
        if (f == KeyFilter::NoTyping)
            pass = false;
        else if (f == KeyFilter::Digits)
            pass = (c >= '0' && c <= '9') || c == 8 || c == 13;
        else if (f == KeyFilter::DigitsPoint)
            pass = (c >= '0' && c <= '9') || c == 8 || c == 13 || c == '.';
        // Returning without DefSubclassProc keeps the character from reaching the edit, so its
        // text never changes and no EN_CHANGE follows.
        if (!pass)
            return 0;
    }
    return DefSubclassProc(w, msg, wp, lp);
}

}  // namespace

// Attaches FilterProc under the fixed id 1, so a second call for the same edit replaces the filter
// instead of stacking another. KeyFilter::None does nothing and does not remove a filter set
// earlier.
void InstallKeyFilter(HWND edit, KeyFilter filter)
{
    if (filter != KeyFilter::None)
        SetWindowSubclass(edit, FilterProc, 1, DWORD_PTR(filter));
}

// Picks the owner for message boxes at the moment one is shown. The thread's active window comes
// first, so a box raised from a dialog belongs to that dialog; otherwise the main window is used,
// or no owner if the form is not registered yet.
HWND BoxOwner()
{
    HWND active = GetActiveWindow();
    if (active)
        return active;
    return App().form1 ? App().form1->Handle() : nullptr;
}

// ------------------------------------------------------------ Picture

void Picture::Clear()
{
    // Frees whichever form of the picture is held. The handle is nulled afterwards, so a repeated
    // call, as from WM_DESTROY and later the destructor, does not delete the metafile twice.
    dib.reset();
    if (emf)
        DeleteEnhMetaFile(emf);
    emf = nullptr;
}

// A bitmap knows its own size, but for a metafile the size comes from the shared layout. The
// layout must therefore still be the one the metafile was drawn with, or scrolling and playback
// will use the wrong extent.
int32_t Picture::Width() const
{
    if (dib)
        return dib->Width();
    if (emf)
        return int32_t(App().layout.PictureWidth());
    return kImageEmpty;
}

// Follows the same order as Width: bitmap, then layout, then the empty size.
int32_t Picture::Height() const
{
    if (dib)
        return dib->Height();
    if (emf)
        return int32_t(App().layout.PictureHeight());
    return kImageEmpty;
}

// ------------------------------------------------------------ TForm1

TForm1::TForm1() = default;
TForm1::~TForm1() { image1_.Clear(); }

// Registers the three window classes and creates the main window. CreateWindowExW delivers
// WM_CREATE before it returns, so OnCreate has already built the child windows when this gives its
// result. Returns false if the window could not be created.
bool TForm1::Create(HINSTANCE instance)
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    // The form's own cursor is the hourglass; its children show the arrow.
    wc.hCursor = LoadCursorW(nullptr, IDC_WAIT);
    wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    wc.lpszClassName = kForm1Class;
    RegisterClassExW(&wc);

    // The other two classes start as copies of the form's class, so instance and background brush
    // carry over and just the procedure, name, cursor and icon are replaced.
    WNDCLASSEXW sc = wc;
    sc.lpfnWndProc = ScrollProc;
    sc.lpszClassName = kScrollBoxClass;
    sc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    sc.hIcon = nullptr;
    RegisterClassExW(&sc);

    WNDCLASSEXW pc = wc;
    pc.lpfnWndProc = PanelProc;
    pc.lpszClassName = kPanelClass;
    pc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    pc.hIcon = nullptr;
    RegisterClassExW(&pc);

    // The table is only loaded here; the message loop in RunMirel applies it.
    accel_ = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_ACCEL));
    HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(IDR_MAINMENU));
    std::string caption = std::string(text::kCaptionPrefix) + App().data.fileName;
    hwnd_ = CreateWindowExW(WS_EX_ACCEPTFILES, kForm1Class, W(caption).data(),
                            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 560, 402,
                            nullptr, menu, instance, this);
    return hwnd_ != nullptr;
}

// Routes messages to the TForm1 whose pointer was passed to CreateWindowExW. WM_NCCREATE stores
// that pointer in the window; messages that come sooner, such as WM_GETMINMAXINFO, find none and
// get default handling.
LRESULT CALLBACK TForm1::WndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    TForm1 *self = reinterpret_cast<TForm1 *>(GetWindowLongPtrW(w, GWLP_USERDATA));
    if (msg == WM_NCCREATE) {
        self = static_cast<TForm1 *>(reinterpret_cast<CREATESTRUCTW *>(lp)->lpCreateParams);
        SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        // Set here and not from the result of CreateWindowExW, because OnCreate runs inside that
        // call and already needs hwnd_ as the parent of its children.
        self->hwnd_ = w;
    }
    if (!self)
        return DefWindowProcW(w, msg, wp, lp);
    return self->Handle(msg, wp, lp);
}

// Passes the notices of the panel's children up to the form, where Command and the WM_NOTIFY case
// deal with them.
LRESULT CALLBACK TForm1::PanelProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // ToolBar2 holds ordinary controls: their notices go to the form.
    if (msg == WM_COMMAND || msg == WM_NOTIFY)
        return SendMessageW(GetParent(w), msg, wp, lp);
    return DefWindowProcW(w, msg, wp, lp);
}

// Builds a toolbar from a button table, either with captions and no images or with the standard
// small images. The control neither sizes nor positions itself, because Layout does that from the
// bar's measured width.
HWND TForm1::MakeToolBar(int id, bool captions, const ToolButton *buttons, int count)
{
    DWORD style = WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER | TBSTYLE_FLAT |
                  TBSTYLE_TOOLTIPS | (captions ? TBSTYLE_LIST : 0);
    HWND tb = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, style, 0, 0, 100, kBarRow, hwnd_, HMENU(INT_PTR(id)),
                              App().instance, nullptr);
    // Has to come before any button is added: it tells the control which TBBUTTON version it is
    // being given.
    SendMessageW(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    if (captions) {
        // A zero image size keeps the caption bar from reserving room for pictures it does not
        // have.
        SendMessageW(tb, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
    } else {
        SendMessageW(tb, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 16));
        TBADDBITMAP ab = {HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
        SendMessageW(tb, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&ab));
    }
    for (int i = 0; i < count; ++i) {
        TBBUTTON b = {};
        if (!buttons[i].command) {
            b.fsStyle = BTNS_SEP;
            // For a separator this field is its width in pixels, not an image index.
            b.iBitmap = 6;
        } else {
            b.idCommand = buttons[i].command;
            b.fsState = TBSTATE_ENABLED;
            b.fsStyle = BTNS_BUTTON | (captions ? BTNS_AUTOSIZE | BTNS_SHOWTEXT : 0);
            b.iBitmap = captions ? I_IMAGENONE : buttons[i].image;
            if (buttons[i].text) {
                WText t = W(buttons[i].text);
                // TB_ADDSTRINGW reads a list of strings that ends with an empty one, so a second
                // terminator is needed. The message returns the index of the new string, which
                // becomes the button's iString.
                t.push_back(0);
                b.iString = SendMessageW(tb, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(t.data()));
            } else {
                b.iString = -1;
            }
        }
        SendMessageW(tb, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&b));
    }
    SendMessageW(tb, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    SendMessageW(tb, TB_AUTOSIZE, 0, 0);
    return tb;
}

// Creates the child windows, binds the size controls to the model and hooks file dropping. The
// order matters: the bars and the status bar must exist before SetRedrawEnabled and Layout use
// them, and the up-down needs its edit first.
void TForm1::OnCreate()
{
    MirelApp &app = App();
    bars_[0] = MakeToolBar(IDC_TOOLBAR1, false, kBar1, int(std::size(kBar1)));
    // ToolBar2: the size settings.
    bars_[1] = CreateWindowExW(0, kPanelClass, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 420, kBarRow, hwnd_,
                               HMENU(INT_PTR(IDC_TOOLBAR2)), app.instance, nullptr);
    HFONT gui = HFONT(GetStockObject(DEFAULT_GUI_FONT));
    // Creates one control on the ToolBar2 panel, 4 pixels from its top. The class is compared by
    // address, which works because callers pass the kEdit array itself; only edits get the sunken
    // border.
    auto child = [&](const WCHAR *cls, const char *txt, DWORD style, int x, int wdt, int h, int id) {
        HWND c = CreateWindowExW(cls == kEdit ? WS_EX_CLIENTEDGE : 0, cls, W(txt ? txt : "").data(),
                                 WS_CHILD | WS_VISIBLE | style, x, 4, wdt, h, bars_[1], HMENU(INT_PTR(id)),
                                 app.instance, nullptr);
        SendMessageW(c, WM_SETFONT, WPARAM(gui), FALSE);
        return c;
    };
    // The height of 120 covers the opened list, not just the closed box.
    HWND mode = child(kCombo, nullptr, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, 2, 70, 120, IDC_CBMODE);
    for (const std::string &item : ControlModel::ComboItems(Ctl::CBmode))
        SendMessageW(mode, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(item).data()));
    HWND size = child(kEdit, "300", ES_NUMBER | WS_TABSTOP, 76, 60, 22, IDC_SESIZE);
    // Created with no size, since UDM_SETBUDDY places it at the right edge of the size edit.
    // UDS_NOTHOUSANDS keeps separators out, so a value such as 50000 stays plain digits.
    HWND ud = CreateWindowExW(0, UPDOWN_CLASSW, nullptr,
                              WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                              0, 0, 0, 0, bars_[1], HMENU(INT_PTR(IDC_SESIZE_UD)), app.instance, nullptr);
    SendMessageW(ud, UDM_SETBUDDY, WPARAM(size), 0);
    SendMessageW(ud, UDM_SETRANGE32, 1, 50000);
    child(kStatic, text::kLabelV, SS_CENTERIMAGE, 150, 56, 22, -1);
    HWND edv = child(kEdit, "1", WS_TABSTOP, 206, 50, 22, IDC_EDV);
    child(kStatic, text::kLabelH, SS_CENTERIMAGE, 262, 56, 22, -1);
    HWND edh = child(kEdit, "1", WS_TABSTOP, 318, 50, 22, IDC_EDH);
    InstallKeyFilter(edv, ControlModel::Info(Ctl::EDv).filter);
    bars_[2] = MakeToolBar(IDC_TOOLBAR3, true, kBar3, int(std::size(kBar3)));
    bars_[3] = MakeToolBar(IDC_TOOLBAR4, false, kBar4, int(std::size(kBar4)));
    bars_[4] = MakeToolBar(IDC_TOOLBAR5, false, kBar5, int(std::size(kBar5)));

    // Hints of ToolBar2's controls.
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, hwnd_,
                               nullptr, app.instance, nullptr);
    // Registers a control by window handle, and TTF_SUBCLASS lets the tooltip watch the mouse
    // itself, so no messages need relaying. The toolbars get their hints another way, through
    // TBN_GETINFOTIPW.
    auto hint = [&](HWND c, const char *h) {
        WText t = W(h);
        TOOLINFOW ti = {};
        ti.cbSize = sizeof ti;
        ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        ti.hwnd = bars_[1];
        ti.uId = UINT_PTR(c);
        ti.lpszText = t.data();
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    };
    hint(mode, text::kHintMode);
    hint(size, text::kHintSize);
    hint(edv, text::kHintScale);
    hint(edh, text::kHintScale);

    status_ = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, hwnd_,
                              HMENU(INT_PTR(IDC_STATUSBAR1)), app.instance, nullptr);
    SendMessageW(status_, WM_SETFONT, WPARAM(gui), FALSE);
    // These are the right edges of the three panels, not their widths, so each panel is 100 pixels
    // wide.
    int parts[3] = {100, 200, 300};
    SendMessageW(status_, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
    scroll_ = CreateWindowExW(WS_EX_CLIENTEDGE, kScrollBoxClass, nullptr, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL,
                              0, 0, 10, 10, hwnd_, HMENU(INT_PTR(IDC_SCROLLBOX1)), app.instance, this);
    // ScrollProc finds the form through this value; messages sent while the box is being created
    // get default handling.
    SetWindowLongPtrW(scroll_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    app.binding.Bind(Ctl::CBmode, mode);
    // The size edit is bound together with its up-down, so both belong to the same model entry.
    app.binding.Bind(Ctl::SEsize, size, ud);
    app.binding.Bind(Ctl::EDv, edv);
    app.binding.Bind(Ctl::EDh, edh);

    fileDrop1_.SetOwner(hwnd_);
    fileDrop1_.OnFileDrop = [this](TFileDrop *, int32_t, const std::vector<std::string> &files, int32_t, int32_t) {
        OpenFileList(files);
    };
    fileDrop1_.SetControl(nullptr);  // hooks the form itself
    SetRedrawEnabled(false);
    Layout();
}

// Places the bars from left to right in two rows, lets the status bar place itself and gives the
// rest to the picture area. It runs on every WM_SIZE and once at the end of OnCreate.
void TForm1::Layout()
{
    RECT rc;
    GetClientRect(hwnd_, &rc);
    // ControlBar1: two rows of 30 pixels.
    int x = 0;
    // Puts one bar at the running x, records its rectangle in the model and moves x on. A toolbar
    // measuring 90 wide gets 94, and the next bar starts 98 further right.
    auto place = [&](HWND b, int row, Ctl id) {
        SIZE s = {0, 0};
        if (b == bars_[1]) {
            // The panel has no size of its own to ask for: its last control ends at 318 + 50 =
            // 368, and 4 pixels of margin are added.
            s.cx = 372;
        } else {
            SendMessageW(b, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&s));
            s.cx += 4;
        }
        MoveWindow(b, x, row * kBarRow, s.cx, kBarRow, TRUE);
        Geometry g;
        g.left = x;
        g.top = row * kBarRow;
        g.width = s.cx;
        g.height = kBarRow;
        App().controls.SetGeometry(id, g);
        x += s.cx + 4;
    };
    place(bars_[0], 0, Ctl::ToolBar1);
    place(bars_[1], 0, Ctl::ToolBar2);
    place(bars_[4], 0, Ctl::ToolBar5);
    // The second row starts again at the left edge.
    x = 0;
    place(bars_[2], 1, Ctl::ToolBar3);
    place(bars_[3], 1, Ctl::ToolBar4);
    // A status bar moves itself to the bottom of its parent when it gets WM_SIZE, so its height is
    // read only after this.
    SendMessageW(status_, WM_SIZE, 0, 0);
    RECT sr;
    GetWindowRect(status_, &sr);
    int sh = sr.bottom - sr.top;
    int top = 2 * kBarRow;
    // With a client height of 340 and a status bar of 20, the picture area gets 340 - 60 - 20 =
    // 260. The max stops a very small or minimised window from giving a negative height.
    MoveWindow(scroll_, 0, top, rc.right, std::max(0, int(rc.bottom - top - sh)), TRUE);
    UpdateScrollBars();
}

// Copies the window's position to the model after the user moves or sizes it. Minimised and
// maximised states are skipped, so the model keeps the last normal rectangle.
void TForm1::KeepGeometry()
{
    if (applyingGeometry_ || IsIconic(hwnd_) || IsZoomed(hwnd_))
        return;
    RECT r;
    GetWindowRect(hwnd_, &r);
    Geometry g;
    g.left = r.left;
    g.top = r.top;
    g.width = r.right - r.left;
    g.height = r.bottom - r.top;
    // Storing the geometry can fire the changed hook, which calls ApplyGeometry; the flag makes
    // that call return at once.
    applyingGeometry_ = true;
    App().controls.SetGeometry(Ctl::Form1, g);
    applyingGeometry_ = false;
}

// The opposite direction of KeepGeometry: moves the window to the rectangle in the model. A width
// or height of zero or less leaves the window where it is.
void TForm1::ApplyGeometry()
{
    if (applyingGeometry_ || !hwnd_)
        return;
    Geometry g = App().controls.GetGeometry(Ctl::Form1);
    if (g.width <= 0 || g.height <= 0)
        return;
    // MoveWindow sends WM_MOVE and WM_SIZE before it returns. The flag keeps KeepGeometry from
    // writing half-applied values back, while Layout still runs.
    applyingGeometry_ = true;
    MoveWindow(hwnd_, g.left, g.top, g.width, g.height, TRUE);
    applyingGeometry_ = false;
}

LRESULT TForm1::Handle(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        OnCreate();
        return 0;
    case WM_SIZE:
        Layout();
        KeepGeometry();
        return 0;
    case WM_MOVE:
        KeepGeometry();
        return 0;
    case WM_COMMAND:
        Command(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
        return 0;
    case WM_NOTIFY: {
        NMHDR *nh = reinterpret_cast<NMHDR *>(lp);
        if (nh->code == TBN_GETINFOTIPW) {
            NMTBGETINFOTIPW *tip = reinterpret_cast<NMTBGETINFOTIPW *>(lp);
            if (const char *h = HintOf(tip->iItem)) {
                WText t = W(h);
                // Copies at most cchTextMax characters including the terminator, so a long hint is
                // cut to fit the control's buffer.
                lstrcpynW(tip->pszText, t.data(), tip->cchTextMax);
            }
            return 0;
        }
        // Returning 0 lets the up-down make its change.
        if (nh->code == UDN_DELTAPOS)
            return 0;
        break;
    }
    case WM_MOUSEWHEEL: {
        // One notch of 120 scrolls 120 pixels.
        int delta = GET_WHEEL_DELTA_WPARAM(wp);
        // Turning the wheel away from the user gives a positive delta and moves the view up.
        // ScrollTo limits the result at both ends.
        ScrollTo(scrollX_, scrollY_ - delta);
        return 0;
    }
    case WM_SETCURSOR:
        // Child windows offer this message to their parent first, so returning TRUE here keeps the
        // hourglass over the children as well.
        if (WaitCursorShown()) {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        break;
    case WM_CLOSE:
        // FormCloseQuery: with CBautosave both forms save; closing is always allowed.
        Guard([] { App().settings.SaveOnExit(); });
        DestroyWindow(hwnd_);
        return 0;
    case WM_DESTROY:
        // Picture and level grid are released while the window goes away; the quit message then
        // ends the loop in RunMirel.
        image1_.Clear();
        App().data.levelGrid.Clear();
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

// Sorts WM_COMMAND by its sender. Menu items and accelerators have no window and the four toolbars
// are listed by handle, so these go on to the command part; any other window is a ToolBar2
// control, whose notice goes to the binding.
void TForm1::Command(int id, int code, HWND from)
{
    MirelApp &app = App();
    if (from && from != bars_[0] && from != bars_[2] && from != bars_[3] && from != bars_[4]) {
        // A control of ToolBar2.
        if (code == EN_CHANGE)
            app.binding.EditChanged(from);
        else if (code == CBN_SELCHANGE) {
            app.binding.SelectionChanged(from);
            if (id == IDC_CBMODE)  // CBmodeChange: the focus goes to SEsize
                SetFocus(app.binding.Window(Ctl::SEsize));
        }
        return;
    }
    for (const ViewItem &v : kViewItems)
        if (v.command == id) {
            // View commands change the model alone, and the marks are then read back from it,
            // since one command may affect other items too.
            Guard([&] { app.controls.ViewCommand(v.menu); });
            SyncMenus();
            return;
        }
    switch (id) {
    case CM_LOAD1: Guard([&] { menload1Click(1); }); break;
    case CM_RELOAD: Guard([&] { menload1Click(0); }); break;
    case CM_LOAD2: break;  // the item does nothing
    case CM_SAVE: Guard([&] { mensaveClick(); }); break;
    case CM_CLOSE: Guard([&] { mencloseClick(); }); break;
    case CM_CLIPBRD: Guard([&] { menClipbrdClick(); }); break;
    case CM_CONFIG: Guard([&] { menconfigClick(); }); break;
    case CM_CONFIGSAVE: Guard([&] { menconfigsaveClick(); }); break;
    case CM_CONFIGLOADAS: Guard([&] { menconfigloadasClick(); }); break;
    case CM_CONFIGSAVEAS: Guard([&] { menconfigsaveasClick(); }); break;
    case CM_REDRAW:
        // Tested here as well as in the greyed menu item, so the command does nothing while redraw
        // is disabled, however it was sent.
        if (app.controls.RedrawEnabled())
            Guard([&] { menredrawClick(); });
        break;
    case CM_HELP: Guard([&] { menhelpClick(); }); break;
    case CM_VERSION: Guard([&] { menversionClick(); }); break;
    }
}

// ------------------------------------------------------------ state shown

std::string TForm1::FileName() const { return App().data.fileName; }

void TForm1::SetFileName(const std::string &name) { App().data.fileName = name; }

// Sets the text of one of the three panels, numbered from 0. Long work blocks the message loop, so
// repaintNow paints at once where the text must be seen before that work begins.
void TForm1::SetStatus(int panel, const std::string &t, bool repaintNow)
{
    SendMessageW(status_, SB_SETTEXTW, WPARAM(panel), reinterpret_cast<LPARAM>(W(t).data()));
    if (repaintNow)
        UpdateWindow(status_);
}

// Changes the model's redraw state and then brings the menu item and toolbar button into line.
// LoadFile turns it on after success; mencloseClick turns it off.
void TForm1::SetRedrawEnabled(bool on)
{
    if (on)
        App().controls.EnableRedraw();
    else
        App().controls.DisableRedraw();
    SyncMenus();
}

// Copies the model's view and redraw states to the menu and toolbars; nothing flows back. The
// hooks can call it before the window exists, hence the early return.
void TForm1::SyncMenus()
{
    if (!hwnd_)
        return;
    const ControlModel &m = App().controls;
    HMENU menu = GetMenu(hwnd_);
    for (const ViewItem &v : kViewItems) {
        bool on = m.Checked(v.menu);
        CheckMenuItem(menu, UINT(v.command), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
        // The command goes to both view bars, and the one without such a button ignores it, so the
        // table need not say which bar holds it.
        for (HWND b : {bars_[2], bars_[3]}) {
            // Marked as the menu item is checked, never held down.
            SendMessageW(b, TB_MARKBUTTON, WPARAM(v.command), on);
            SendMessageW(b, TB_CHECKBUTTON, WPARAM(v.command), FALSE);
        }
    }
    bool redraw = m.RedrawEnabled();
    EnableMenuItem(menu, CM_REDRAW, MF_BYCOMMAND | (redraw ? MF_ENABLED : MF_GRAYED));
    SendMessageW(bars_[4], TB_ENABLEBUTTON, CM_REDRAW, redraw);
    DrawMenuBar(hwnd_);
}

// ------------------------------------------------------------ picture area

void TForm1::RemovePicture()
{
    image1_.Clear();
    PictureChanged();
}

// To be called after each change of image1_: it refits the scroll bars to the new size and
// repaints the area with its background.
void TForm1::PictureChanged()
{
    scrollX_ = std::min(scrollX_, std::max(0, image1_.Width()));
    UpdateScrollBars();
    InvalidateRect(scroll_, nullptr, TRUE);
}

// Limits the scroll position to the picture and shows it in both bars. This is the one place that
// enforces the range, so other code may set any position and then call it.
void TForm1::UpdateScrollBars()
{
    if (!scroll_)
        return;
    RECT rc;
    GetClientRect(scroll_, &rc);
    int w = image1_.Width(), h = image1_.Height();
    // For a picture 500 wide in an area of 300, a position of 250 becomes min(250, 200) = 200. If
    // the picture is narrower than the area, the difference is negative and the position becomes
    // 0.
    scrollX_ = std::max(0, std::min(scrollX_, w - int(rc.right)));
    scrollY_ = std::max(0, std::min(scrollY_, h - int(rc.bottom)));
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The range includes its last value. With nMax 499 and a page of 300 the thumb stops at 499 -
    // 300 + 1 = 200, the same limit as above.
    si.nMax = w - 1;
    si.nPage = UINT(rc.right);
    si.nPos = scrollX_;
    SetScrollInfo(scroll_, SB_HORZ, &si, TRUE);
    si.nMax = h - 1;
    si.nPage = UINT(rc.bottom);
    si.nPos = scrollY_;
    SetScrollInfo(scroll_, SB_VERT, &si, TRUE);
}

// Accepts any position, negative or too large; UpdateScrollBars corrects it before the repaint.
void TForm1::ScrollTo(int x, int y)
{
    scrollX_ = x;
    scrollY_ = y;
    UpdateScrollBars();
    InvalidateRect(scroll_, nullptr, TRUE);
}

LRESULT CALLBACK TForm1::ScrollProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    TForm1 *self = reinterpret_cast<TForm1 *>(GetWindowLongPtrW(w, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(w, msg, wp, lp);
    return self->HandleScroll(w, msg, wp, lp);
}

// Handles painting, scrolling and mouse tracking for the picture area, using the scroll offsets
// that UpdateScrollBars keeps in range.
LRESULT TForm1::HandleScroll(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_ERASEBKGND: {
        // The button face, or in metafile mode the picture's background colour.
        RECT rc;
        GetClientRect(w, &rc);
        // The solid brush is created for this call and must be deleted below; the system colour
        // brush is shared and must not be, which is why the deletion repeats the test.
        HBRUSH br = image1_.emf ? CreateSolidBrush(COLORREF(App().controls.Color(Ctl::SPBGcolor)))
                                : GetSysColorBrush(COLOR_BTNFACE);
        FillRect(HDC(wp), &rc, br);
        if (image1_.emf)
            DeleteObject(br);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        if (image1_.dib) {
            // The whole picture is drawn shifted by the scroll offset, and Windows clips it to the
            // area being repainted.
            BitBlt(dc, -scrollX_, -scrollY_, image1_.dib->Width(), image1_.dib->Height(), image1_.dib->Canvas(), 0, 0,
                   SRCCOPY);
        } else if (image1_.emf) {
            // The metafile is scaled to this rectangle, so its size must be the picture's size and
            // not that of the visible area.
            RECT r = {-scrollX_, -scrollY_, -scrollX_ + image1_.Width(), -scrollY_ + image1_.Height()};
            PlayEnhMetaFile(dc, image1_.emf, &r);
        }
        EndPaint(w, &ps);
        return 0;
    }
    case WM_SIZE:
        UpdateScrollBars();
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        int bar = msg == WM_HSCROLL ? SB_HORZ : SB_VERT;
        SCROLLINFO si = {};
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        GetScrollInfo(w, bar, &si);
        int pos = si.nPos;
        // The vertical names serve both bars, because the horizontal codes have the same values.
        // Codes without a case leave the position as it was.
        switch (LOWORD(wp)) {
        case SB_LINEUP: pos -= 16; break;
        case SB_LINEDOWN: pos += 16; break;
        case SB_PAGEUP: pos -= int(si.nPage); break;
        case SB_PAGEDOWN: pos += int(si.nPage); break;
        case SB_THUMBTRACK:
        // Taken from nTrackPos, which holds 32 bits; the position in the message itself has only
        // 16 and would wrap on large pictures.
        case SB_THUMBPOSITION: pos = si.nTrackPos; break;
        }
        if (bar == SB_HORZ)
            ScrollTo(pos, scrollY_);
        else
            ScrollTo(scrollX_, pos);
        return 0;
    }
    case WM_MOUSEMOVE: {
        // Cast to short because mouse coordinates are signed. Adding the offsets gives picture
        // coordinates: the point (10, 5) with scrollX_ at 200 is pixel (210, 5).
        int x = short(LOWORD(lp)) + scrollX_, y = short(HIWORD(lp)) + scrollY_;
        if (x < image1_.Width() && y < image1_.Height())
            Image1MouseMove(x, y);
        return 0;
    }
    case WM_MOUSEWHEEL:
        return SendMessageW(hwnd_, msg, wp, lp);
    }
    return DefWindowProcW(w, msg, wp, lp);
}

// Shows the data position and value under the mouse in the three status panels. It needs a filled
// level grid and does nothing in land view. The layout and the view flags must be those of the
// drawn picture, which menredrawClick takes care of.
void TForm1::Image1MouseMove(int x, int y)
{
    MirelApp &app = App();
    PlotData &d = app.data;
    const ImageLayout &L = app.layout;
    if (!d.levelGrid.HasCells() || d.landView)
        return;
    uint16_t level;
    auto fmt = [](long double v) { return FormatGeneral(double(float(v)), 3); };
    if (d.cylindrical) {
        // Both offsets are zero at the centre pixel, margin + radius. The ring and angle in
        // lastRho and lastTheta are read after this lookup, so the order must stay.
        level = d.levelGrid.GetPolarLevel(L.radius + L.margin - x, y - L.margin - L.radius);
        long double gh = d.levelGrid.height() - 1;
        // Scales the ring index to the data range: with 51 rows, ring 25, yMin 0 and yMax 10, r is
        // 0 + 25 / 50 * 10 = 5. A grid of one row would divide by zero and shows yMin instead.
        long double r = gh > 0 ? (long double)d.yMin + (long double)d.levelGrid.lastRho / gh * ((long double)d.yMax - d.yMin)
                               : (long double)d.yMin;
        SetStatus(0, "R=" + fmt(r));
        char buf[64];
        // The angle is held in radians and shown in degrees with one decimal.
        std::snprintf(buf, sizeof buf, "θ=%6.1f°", double(float(d.levelGrid.lastTheta * 180.0L / M_PI)));
        SetStatus(1, buf);
    } else {
        level = d.levelGrid.GetLevel(x - L.margin, y - L.margin - L.titleHeight);
        // The first and last pixels stand for the ends of the range, so the divisor is one less
        // than the pixel count. A plot one pixel wide or high has no scale and is left out.
        long double pw = L.plotWidth - 1, ph = L.plotHeight - 1;
        if (pw <= 0 || ph <= 0)
            return;
        long double vx = (long double)d.xMin + (long double)(x - L.margin) / pw * ((long double)d.xMax - d.xMin);
        // Pixel rows grow downwards but values upwards. With plotHeight 101, margin 20 and
        // titleHeight 10, the bottom row y = 130 gives 0 / 100 and so yMin, and the top row y = 30
        // gives 100 / 100 and so yMax.
        long double vy = (long double)d.yMin +
                         (long double)(L.plotHeight + L.margin + L.titleHeight - y - 1) / ph * ((long double)d.yMax - d.yMin);
        SetStatus(0, "X=" + fmt(vx));
        SetStatus(1, "Y=" + fmt(vy));
    }
    // Levels 0 to 65533 are spread evenly from spanMin to spanMax, both ends included. The two
    // values above them carry no amount and are shown as out of range.
    if (level < 65534)
        SetStatus(2, "Z=" + fmt((long double)d.spanMin + ((long double)d.spanMax - d.spanMin) * level / 65533.0L));
    else
        SetStatus(2, text::kOutOfRange);
}

// ------------------------------------------------------------ commands

std::vector<std::string> TForm1::RunOpenDialog()
{
    return OpenFileDialog(hwnd_, text::kOpenFilter, true, "");
}

// Loads by tag: 0 takes the current file name and asks only if there is none, 1 always asks. A
// missing view selection throws before any dialog opens, and a cancelled dialog leaves name and
// picture as they were.
void TForm1::menload1Click(int tag)
{
    MirelApp &app = App();
    if (!AnyLoadableViewChecked(app.controls))
        throw Exception(text::kNoViewSelected);
    if (tag == 0) {
        if (FileName() == text::kNoDataName) {
            std::vector<std::string> files = RunOpenDialog();
            if (files.empty())
                return;
            SetFileName(files[0]);
        }
        LoadFile();
    } else if (tag == 1) {
        std::vector<std::string> files = RunOpenDialog();
        if (files.empty())
            return;
        SetFileName(files[0]);
        // A single file is loaded here directly; several go to the batch dialog through
        // OpenFileList.
        if (files.size() == 1)
            LoadFile();
        else
            OpenFileList(files);
    }
}

// Reads the file named in the shared data and draws it. The old picture goes first, so a failure
// leaves an empty window. Redraw is enabled only after both reading and drawing have succeeded.
void TForm1::LoadFile()
{
    MirelApp &app = App();
    RemovePicture();
    SetStatus(0, "");
    SetStatus(1, "");
    WaitCursor wait;
    SetStatus(2, text::kLoading, true);
    SetWindowTextU8(hwnd_, text::kCaptionPrefix + FileName());
    try {
        AllocateDataArrays(app.data, 0);
        ReaderEnv env;
        env.controls = &app.controls;
        env.ui = &app.ui;
        // Lets the reader load a settings file in the middle of a load. It goes through the form's
        // own method so that the menus follow the new settings.
        env.loadSettingsFile = [this](const std::string &path) { LoadSettingsFile(path); };
        LoadPlotData(app.data, env);
        SetStatus(2, text::kDrawing, true);
        menredrawClick();
    } catch (...) {
        // The name is reset before closing, so the caption no longer shows the failed file and a
        // later reload asks for a name. The exception goes on to the caller for reporting.
        SetFileName(text::kNoDataName);
        SetWindowTextU8(hwnd_, text::kCaptionPrefix + FileName());
        mencloseClick();
        SetStatus(2, "");
        throw;
    }
    SetStatus(2, "");
    SetRedrawEnabled(true);
}

// Draws the loaded data with the current settings and replaces the picture. LoadFile uses it for
// the first drawing too, so both paths give the same result.
void TForm1::menredrawClick()
{
    MirelApp &app = App();
    ControlModel &m = app.controls;
    PlotData &d = app.data;
    bool zView = m.Checked(Ctl::menengraph) || m.Checked(Ctl::menenscatter) || m.Checked(Ctl::menentoko) ||
                 m.Checked(Ctl::menenpanel);
    // Refuses when nothing would be drawn. One of these is enough to go on: a Z view with Z data,
    // contours outside panel mode without the scatter view, axes, the grid, or vectors with UV
    // data. With only vectors checked and no UV data it throws, and the old picture stays.
    if ((!zView || !d.hasZ) && (!m.Checked(Ctl::menentoko) || d.panelMode || m.Checked(Ctl::menenscatter)) &&
        !m.Checked(Ctl::menenaxis) && !m.Checked(Ctl::menengrid) && (!m.Checked(Ctl::menenvector) || !d.hasUV))
        throw Exception(text::kNoViewSelected);
    RemovePicture();
    ScrollTo(0, 0);
    WaitCursor wait;
    // Copied into the data because Image1MouseMove reads them there to turn mouse positions into
    // values.
    d.landView = m.Checked(Ctl::menenland);
    d.cylindrical = m.Checked(Ctl::RBcylindrical);
    RenderEnv env = app.Env();
    try {
        // Must come before either renderer; both work from the same environment.
        PreparePicture(env);
        if (m.Checked(Ctl::RBusewmf))
            image1_.emf = RenderToMetafile(env);
        else
            image1_.dib = RenderToDib(env);
    } catch (...) {
        // A failed drawing closes the data as well, which also disables redraw until the next
        // successful load.
        image1_.Clear();
        mencloseClick();
        throw;
    }
    PictureChanged();
    SetStatus(0, "");
    SetStatus(1, "");
    SetStatus(2, "");
}

// Brings the window back to its state without data: empty panels, no picture, data closed, redraw
// disabled. LoadFile and menredrawClick also use it to clean up after an error, so it can run
// twice for one failed load.
void TForm1::mencloseClick()
{
    MirelApp &app = App();
    SetStatus(0, "");
    SetStatus(1, "");
    SetStatus(2, "");
    RemovePicture();
    ClosePlotData(app.data);
    SetRedrawEnabled(false);
}

// Saves the current picture in the format chosen in the dialog, rendering again when that format
// needs the other kind of picture. It throws if there is no picture and returns quietly if the
// dialog is cancelled.
void TForm1::mensaveClick()
{
    MirelApp &app = App();
    if (image1_.Empty())
        throw Exception(text::kNoImage);
    // Preselects the format closest to what is held: enhanced metafile or plain bitmap.
    int filter = image1_.emf ? 4 : 1;
    std::string path;
    if (!SaveFileDialog(hwnd_, text::kSaveFilter, nullptr, ChangeFileExt(ExtractFileName(FileName()), ""), &filter,
                        &path))
        return;
    WaitCursor wait;
    SetStatus(2, text::kSaving, true);
    // Its destructor empties the panel on every way out, including an exception from encoding or
    // writing.
    struct ClearStatus {
        TForm1 *f;
        ~ClearStatus() { f->SetStatus(2, ""); }
    } clear{this};
    // Indexed by the dialog's filter number, which starts at 1, so entry 0 is a filler. With
    // filter 5, a path ending in plot.dat becomes plot.png.
    static const char *const kExt[] = {".bmp", ".bmp", ".bmp", ".wmf", ".emf", ".png"};
    if (filter < 1 || filter > 5)
        filter = 1;
    path = ChangeFileExt(path, kExt[filter]);
    RenderEnv env = app.Env();
    // A bitmap format from a metafile picture renders a fresh bitmap; a
    // metafile format from a bitmap picture a fresh metafile.
    std::unique_ptr<PaletteDib> fresh;
    auto raster = [&]() -> Raster8 {
        if (image1_.dib)
            return image1_.dib->ToRaster();
        fresh = RenderToDib(env);
        return fresh->ToRaster();
    };
    switch (filter) {
    case 1:
        WriteFileSafely(path, EncodeBmp8(raster()));
        break;
    case 2:
        WriteFileSafely(path, EncodeBmp8(raster(), true));
        break;
    case 3:
    case 4: {
        HENHMETAFILE emf = image1_.emf;
        // Tells whether the metafile was made just for this save. The picture's own handle still
        // belongs to image1_ and must not be deleted here.
        bool own = false;
        if (!emf) {
            emf = RenderToMetafile(env);
            own = true;
        }
        try {
            if (filter == 4) {
                SaveMetafile(emf, path);
            } else {
                std::vector<uint8_t> bytes = PlaceableWmfBytes(emf);
                // An empty result means the conversion failed; throwing at this point means no
                // file has been written yet.
                if (bytes.empty())
                    throw FileError(FormatText(text::kFileWrite, path));
                WriteFileSafely(path, bytes);
            }
        } catch (...) {
            if (own)
                DeleteEnhMetaFile(emf);
            throw;
        }
        if (own)
            DeleteEnhMetaFile(emf);
        break;
    }
    case 5:
        WriteFileSafely(path, EncodePng8(raster()));
        break;
    }
}

// Passes exactly one of the two picture kinds to the clipboard function and nullptr for the other.
void TForm1::menClipbrdClick()
{
    if (image1_.Empty())
        throw Exception(text::kNoImage);
    if (image1_.dib) {
        Raster8 r = image1_.dib->ToRaster();
        CopyPictureToClipboard(hwnd_, &r, nullptr);
    } else {
        CopyPictureToClipboard(hwnd_, nullptr, image1_.emf);
    }
}

void TForm1::menconfigClick()
{
    App().settings.DialogOpened();
    App().dlgconfig->ShowModal();
}

void TForm1::menconfigsaveClick() { App().settings.SaveDefault(); }

void TForm1::menconfigsaveasClick()
{
    int filter = 1;
    std::string path;
    if (!SaveFileDialog(hwnd_, text::kIniFilter, "ini", ChangeFileExt(ExtractFileName(FileName()), ""), &filter, &path))
        return;
    App().settings.SaveAs(path);
}

void TForm1::menconfigloadasClick()
{
    std::vector<std::string> files = OpenFileDialog(hwnd_, text::kIniFilter, false, text::kIniDefaultName);
    if (files.empty())
        return;
    LoadSettingsFile(files[0]);
}

// Shared by the menu command and the data reader. The menus are refreshed because the loaded
// settings may change the checked views.
void TForm1::LoadSettingsFile(const std::string &path)
{
    App().settings.LoadSettingsFile(path);
    SyncMenus();
}

// Opens the page that lies beside the program and shares its name with the extension .htm, using
// whatever application is registered for it.
void TForm1::menhelpClick()
{
    std::string exe = ProgramPath();
    std::string page = ChangeFileExt(exe, ".htm");
    std::string dir = ExtractFilePath(exe);
    ShellExecuteW(hwnd_, nullptr, W(page).data(), nullptr, W(dir).data(), SW_SHOWNORMAL);
}

void TForm1::menversionClick() { ShowAboutBox(hwnd_); }

// Common entry for dropped files, the command line and a multiple selection. One name is loaded as
// a reload of that name, several go to the batch dialog, and an empty list does nothing.
void TForm1::OpenFileList(const std::vector<std::string> &names)
{
    if (names.empty())
        return;
    if (names.size() == 1) {
        SetFileName(names[0]);
        // Guarded here because file drops and the command line do not pass through Command, which
        // guards its own calls.
        Guard([&] { menload1Click(0); });
        return;
    }
    ShowBatchDialog(names);
}

// ------------------------------------------------------------ the program

int RunMirel(HINSTANCE instance, int show)
{
    MirelApp &app = App();
    app.instance = instance;
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES |
                                                ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS};
    // Has to run before the form is created, as OnCreate makes toolbars, an up-down, a tooltip and
    // a status bar.
    InitCommonControlsEx(&icc);
    InstallNativePath();
    app.settings.SetProgramPath(ProgramPath());
    // BoxOwner is called when a box is shown, not now, so the owner is the window active at that
    // time.
    app.ui.ask = [](const std::string &t, Buttons b) { return AskUser(BoxOwner(), t, b); };
    app.ui.notify = [](const std::string &t) { NotifyUser(BoxOwner(), t); };

    // Static, so both objects outlive this function and the pointers kept in App() stay valid
    // until the program ends.
    static TForm1 form1;
    static TDlgconfig dlgconfig;
    app.form1 = &form1;
    app.dlgconfig = &dlgconfig;
    ControlHooks hooks;
    hooks.buildLevelColours = [](int n) {
        BuildLevelColours(App().bands, n, App().controls.Checked(Ctl::CBfold));
    };
    hooks.formShow = [] { App().dlgconfig->FormShow(); };
    hooks.anglePreview = [] { App().dlgconfig->RepaintAngle(); };
    // Called for a changed model entry: the value is pushed to its bound control, and the main
    // form or the menus follow if the entry concerns them.
    hooks.changed = [](Ctl id) {
        App().binding.Push(id);
        if (id == Ctl::Form1)
            App().form1->ApplyGeometry();
        if (ControlModel::Info(id).kind == CtlKind::MenuItem)
            App().form1->SyncMenus();
    };
    hooks.viewSynced = [] { App().form1->SyncMenus(); };
    // Installed before Create, because OnCreate already stores geometry and changes the redraw
    // state in the model.
    app.controls.SetHooks(hooks);
    app.controls.AttachData(&app.data);

    if (!form1.Create(instance))
        return 1;
    if (!dlgconfig.Create(instance, form1.Handle()))
        return 1;
    // Dlgconfig's creation: both forms' settings from the INI file, the
    // snapshot, the View menu.
    form1.Guard([&] { app.settings.Startup(); });
    // The windows were created with default contents, so the loaded settings are now pushed to the
    // controls, the window position and the menus, all before the window is first shown.
    app.binding.PushAll();
    form1.ApplyGeometry();
    form1.SyncMenus();
    ShowWindow(form1.Handle(), show);
    UpdateWindow(form1.Handle());

    // The command line: one file loads, several open the batch dialog. It
    // runs once the window is shown.
    std::vector<std::string> args;
    int argc = 0;
    LPWSTR *argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    // Starts at 1 to skip the program's own name; the test of argv covers a failed split. The
    // array is a single block, so one LocalFree releases it.
    for (int i = 1; argv && i < argc; ++i)
        args.push_back(U8(argv[i]));
    if (argv)
        LocalFree(argv);
    if (!args.empty())
        form1.OpenFileList(args);

    MSG msg;
    // GetMessageW gives 0 for WM_QUIT and -1 on an error, and both end the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Accelerators are tried first and sent to the main form, then the settings dialog may
        // take the message. Each message is handled once, so whatever is taken here must skip the
        // dispatch below.
        if (form1.accel_ && TranslateAcceleratorW(form1.Handle(), form1.accel_, &msg))
            continue;
        if (app.dlgconfig->IsDialogMessageFor(&msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return int(msg.wParam);
}

}  // namespace mirel
