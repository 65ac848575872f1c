/*
 * Brings the program up once per process and lets tests drive its modal dialogs and inspect its
 * drawing. A test stores a caption and an action in g_expect before opening the dialog; a thread
 * timer, served by the dialog's own message loop, finds the window and runs the action. Drawing is
 * played into an enhanced metafile whose records are turned into lists of texts and lines. The
 * fixtures at the end swap the message box hook around each test and close the windows left open.
 */
#include "TestProgram.h"

#include "core/frame/win/App.h"
#include "vp_boxes.h"
#include "core/symbols/Sym.h"
#include "core/model/Plan.h"

// The outcome is kept, failure included: a second attempt would register window classes that may
// exist already, which fails.
bool TestProgram_Start(void)
{
    static int state = 0;   // 0 not yet, 1 up, -1 failed
    if (state == 0) {
        App_ReadEnvironment(GetModuleHandleA(nullptr));
        App_InstallMacroSide();
        state = (App_RegisterClasses() && App_InitInstance(SW_HIDE)) ? 1 : -1;
    }
    return state == 1;
}

// Returns as soon as the queue is empty. A WM_QUIT is taken out like other messages and does not
// end the loop.
void TestProgram_Pump(void)
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// There is one slot, so one dialog can be awaited at a time. A timer of 0 means none is pending.
static struct {
    std::string caption;
    std::function<void(HWND)> act;
    UINT_PTR timer;
    bool handled;
} g_expect;

// #32770 is the system's window class for dialogs. FALSE ends the enumeration at the first match.
static BOOL CALLBACK find_dialog(HWND w, LPARAM lp)
{
    char cls[32] = "", title[256] = "";
    GetClassNameA(w, cls, sizeof cls);
    GetWindowTextA(w, title, sizeof title);
    if (std::string(cls) == "#32770" && IsWindowVisible(w) && g_expect.caption == title) {
        *reinterpret_cast<HWND *>(lp) = w;
        return FALSE;
    }
    return TRUE;
}

static void CALLBACK expect_timer(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dlg = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), find_dialog, reinterpret_cast<LPARAM>(&dlg));
    if (!dlg)
        return;
    // The timer stops before the action runs, since the action may enter another message loop
    // where it would fire again. Until the dialog appears, it keeps ticking.
    KillTimer(nullptr, g_expect.timer);
    g_expect.timer = 0;
    g_expect.handled = true;
    // The action may call TestDialog_Expect for a nested dialog, which overwrites g_expect.act;
    // the copy keeps the running function alive.
    auto act = g_expect.act;
    act(dlg);
}

void TestDialog_Expect(const char *caption, std::function<void(HWND)> act)
{
    if (g_expect.timer)
        KillTimer(nullptr, g_expect.timer);
    g_expect.caption = caption;
    g_expect.act = std::move(act);
    g_expect.handled = false;
    g_expect.timer = SetTimer(nullptr, 0, 30, expect_timer);
}

// Turns true just before the action starts; a further TestDialog_Expect, even from inside the
// action, resets it.
bool TestDialog_Handled(void) { return g_expect.handled; }

// Posted, so the timer callback can return before the dialog reacts, even if the button opens
// another modal dialog.
void TestDialog_Press(HWND dialog, int id)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

struct Recording {
    std::vector<RecordedText> *texts;
    std::vector<RecordedLine> *lines;
    POINT at;
};

static int CALLBACK record_proc(HDC, HANDLETABLE *, const ENHMETARECORD *rec, int, LPARAM lp)
{
    auto *r = reinterpret_cast<Recording *>(lp);
    if (rec->iType == EMR_EXTTEXTOUTW || rec->iType == EMR_EXTTEXTOUTA) {
        // The ANSI and wide records share one layout; offString counts bytes from the start of the
        // record. Wide characters are cut to their low byte, which suits ASCII text.
        const auto *t = reinterpret_cast<const EMREXTTEXTOUTW *>(rec);
        const BYTE *base = reinterpret_cast<const BYTE *>(rec);
        std::string s;
        for (DWORD i = 0; i < t->emrtext.nChars; ++i) {
            if (rec->iType == EMR_EXTTEXTOUTW) {
                const WCHAR *w = reinterpret_cast<const WCHAR *>(base + t->emrtext.offString);
                s += static_cast<char>(w[i]);
            } else {
                s += reinterpret_cast<const char *>(base + t->emrtext.offString)[i];
            }
        }
        if (r->texts)
            r->texts->push_back({t->emrtext.ptlReference.x, t->emrtext.ptlReference.y, s});
    } else if (rec->iType == EMR_MOVETOEX) {
        const auto *m = reinterpret_cast<const EMRMOVETOEX *>(rec);
        r->at = {m->ptl.x, m->ptl.y};
    } else if (rec->iType == EMR_LINETO) {
        const auto *l = reinterpret_cast<const EMRLINETO *>(rec);
        if (r->lines)
            r->lines->push_back({r->at.x, r->at.y, l->ptl.x, l->ptl.y});
        // A line starts where the last one ended: a move to (10,20) and lines to (50,20) and
        // (50,60) give two segments, the second from (50,20). The position is kept even when no
        // lines are wanted.
        r->at = {l->ptl.x, l->ptl.y};
    }
    return 1;
}

// Either list may be null; results are appended without clearing it. Enumeration finishes before
// the return, so the local Recording lives long enough.
void TestDraw_Record(const std::function<void(HDC)> &draw, std::vector<RecordedText> *texts,
                     std::vector<RecordedLine> *lines)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateEnhMetaFileA(screen, nullptr, nullptr, nullptr);
    ReleaseDC(nullptr, screen);
    draw(dc);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    Recording r = {texts, lines, {0, 0}};
    EnumEnhMetaFile(nullptr, emf, record_proc, &r, nullptr);
    DeleteEnhMetaFile(emf);
}

void ProgramTest::SetUp() { old_hook_ = BoxCapture_Start(); }
void ProgramTest::TearDown() { MSG_SetBoxHook(old_hook_); }

void ProgramWindowsTest::SetUp()
{
    ProgramTest::SetUp();
    Sym_SetBool("user_interactive", true);
}

void ProgramWindowsTest::TearDown()
{
    // Nothing is asked while the windows go.
    Sym_SetBool("user_interactive", false);
    close_all_plans();
    Sym_SetBool("user_interactive", true);
    // Messages left by the closing windows are handled while the box capture is still in place.
    TestProgram_Pump();
    ProgramTest::TearDown();
}
