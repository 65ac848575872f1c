/*
 * Runs the notebook window: an MDI child whose client area is filled by one EDIT control, with
 * commands to edit, evaluate and print its text. Note_RegisterClass must come first, as it loads
 * the menu, registers the window class and installs the kind operations, close guard and print
 * hook. Note_Open then makes the Plan and its NoteState, and WM_CREATE ties them to the window.
 * While a notebook is open its text lives in the EDIT control; Note_StoreText copies it back to
 * the dataset. Evaluation hands copied code to the interpreter, whose printed lines return through
 * print_line and Note_Append.
 */
#include "core/notebook/win/Note.h"
#include "core/feedback/win/WinClass.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/AppExit.h"
#include "core/model/Dataset.h"
#include "core/base/Font.h"
#include "core/feedback/MSG.h"
#include "core/notebook/Note.h"
#include "core/feedback/PROG.h"
#include "core/model/win/Plan.h"
#include "core/base/Str.h"
#include "core/symbols/Sym.h"
#include "core/frame/UM.h"
#include "core/process/win/AppState.h"
#include "core/bars/win/BTN.h"
#include "core/menus/win/Menu.h"
#include "core/bars/win/TBar.h"
#include "core/model/win/PlanClass.h"
#include "macro/lang/Macro.h"
#include "macro/host/MacroBind.h"
#include "macro/library/win/MacMenu.h"
#include "io/clip/win/ClipTextWin.h"
#include "io/import/win/Pending.h"
#include "macro/gen/win/MacGen.h"
#include "io/print/win/Print.h"
#include "plot/select/win/Pending.h"
#include "res/resource.h"

static PlanClass g_class = {nullptr, nullptr, -1, Note_WndProc};
static char g_class_name[32];
static Plan *g_creating;          // its activation is ignored until creation is done
static size_t g_output_start;     // where the running evaluation's output begins

PlanClass *Note_Class(void) { return &g_class; }

static Plan *plan_of(HWND window) { return WND_GetPlan(window); }

static HWND edit_of(Plan *plan) { return plan && plan->note ? plan->note->edit : nullptr; }

// Two flags are kept: the note's own says the EDIT text is ahead of the dataset's notes, and
// Note_StoreText clears it, while the one set through DS_SetModified is left alone there.
static void mark_modified(Plan *plan)
{
    if (plan && plan->note)
        plan->note->modified = 1;
    DS_SetModified(plan, 1);
}

// The whole text of an EDIT control in a buffer of length + extra bytes;
// null (after message 65288) when out of memory.
static char *edit_text(HWND edit, size_t extra, size_t *length)
{
    // The reported length only sizes the buffer, as Windows may report more than the text holds;
    // the count GetWindowTextA returns is the one handed back. extra must be at least 1 for the
    // terminating NUL. The caller owns the buffer.
    size_t len = static_cast<size_t>(GetWindowTextLengthA(edit));
    char *buf = static_cast<char *>(std::calloc(len + extra, 1));
    if (!buf) {
        MSG_SystemError(0, IDS_NOMALLOC, static_cast<unsigned>(len + 1));
        return nullptr;
    }
    len = static_cast<size_t>(GetWindowTextA(edit, buf, static_cast<int>(len + 1)));
    if (length)
        *length = len;
    return buf;
}

// ------------------------------------------------------------- kind ops

static void note_closing(Plan *plan) { Note_StoreText(plan); }

// Pairs with the calloc in Note_Open. The record owns nothing else: the EDIT child is destroyed
// along with its parent window.
static void note_free_record(Plan *plan)
{
    std::free(plan->note);
    plan->note = nullptr;
}

static bool may_close(Plan *plan) { return Note_MayClose(plan) != 0; }

// The print built-ins write only while a notebook evaluates.
static void print_line(const char *line)
{
    if (Note_IsEvaluating())
        Note_Append(line);
}

static void destroy_menu(void)
{
    // A menu attached to a window is destroyed with that window, so at exit the handle may already
    // be invalid; IsMenu guards the second destroy.
    if (g_class.menu && IsMenu(g_class.menu))
        DestroyMenu(g_class.menu);
    g_class.menu = nullptr;
}

int Note_RegisterClass(void)
{
    HINSTANCE inst = App_Instance();
    std::snprintf(g_class_name, sizeof g_class_name, "%s_Note", "Veltrix");
    g_class.menu = LoadMenuA(inst, MAKEINTRESOURCEA(IDR_MENU_NOTE));
    if (!g_class.menu) {
        MSG_SystemError(MSG_LastError(), IDS_NOLOADMENU, IDR_MENU_NOTE);
        return 0;
    }
    MENU_GreyEmptyCommands(g_class.menu);
    g_class.accelerators = LoadAcceleratorsA(inst, MAKEINTRESOURCEA(IDR_ACCEL_NOTE));
    // The freshly loaded menu has no Macros menu built into it yet, so the version goes back to -1
    // for MAC_UpdateMenu.
    g_class.macros_version = -1;
    App_AddExitHandler(destroy_menu);

    // The LONG_PTR of window bytes is where Note_OnCreate stores the Plan and WND_GetPlan finds
    // it. CS_OWNDC gives each notebook a device context that keeps its selected objects, which
    // Note_OnDestroy has to allow for.
    const WindowClassSpec spec = {g_class_name, Note_WndProc, CS_OWNDC | CS_HREDRAW | CS_VREDRAW,
                                  static_cast<int>(sizeof(LONG_PTR)), inst, LoadIconA(inst, MAKEINTRESOURCEA(IDI_NOTE)),
                                  reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), true};
    if (!WinClass_Register(&spec))
        return 0;

    PlanKindOps ops = {};
    ops.open = Note_Open;
    ops.create_window = Note_CreateWindow;
    ops.apply_prefs = Prefs_ApplyNote;
    ops.closing = note_closing;
    ops.free_record = note_free_record;
    Plan_RegisterKind(PK_NOTE, &ops);
    Plan_SetNotebookGuard(may_close, Note_Append);
    // Starts from the hooks already installed and replaces only print, so the others stay as they
    // were.
    MacroBindHooks hooks = *MacroBind_Hooks();
    hooks.print = print_line;
    MacroBind_SetHooks(&hooks);
    return 1;
}

// ------------------------------------------------------------- creation

Plan *Note_Open(Plan *source)
{
    if (!source || !source->dataset)
        return nullptr;
    // A source has one open notebook at a time: when a notebook Plan with a window is found, it is
    // activated and returned instead of a second one being made.
    Plan *existing = find_plan_of_kind(source, PK_NOTE);
    if (existing && existing->window) {
        SendMessageA(App_MdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(existing->window), 0);
        return existing;
    }
    Plan *plan = plan_new(source);
    if (!plan)
        return nullptr;
    plan->kind = PK_NOTE;
    plan->tool = 255;
    plan->note = static_cast<NoteState *>(std::calloc(1, sizeof(NoteState)));
    if (!plan->note) {
        MSG_SystemError(0, IDS_NOMALLOC, static_cast<unsigned>(sizeof(NoteState)));
        // Both failure paths give back one dataset reference before the Plan is discarded; without
        // this the dataset would keep counting a notebook that does not exist.
        --plan->dataset->refcount;
        Plan_Discard(plan);
        return nullptr;
    }
    // Preferences come before the window, because Note_CreateWindow reads the initial size from
    // the record and Note_OnCreate applies the font.
    Plan_ApplyKindPrefs(plan);
    if (!Plan_CreateWindow(plan)) {
        --plan->dataset->refcount;
        Plan_Discard(plan);
        return nullptr;
    }
    return plan;
}

int Note_CreateWindow(Plan *plan)
{
    if (!plan || !plan->note)
        return 0;
    HWND client = App_MdiClient();
    BOOL maximized = FALSE;
    // A new child opens maximized when the active one is, so the MDI area keeps its state.
    if (client)
        SendMessageA(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized));
    MDICREATESTRUCTA mc = {};
    mc.szClass = g_class_name;
    mc.szTitle = "";
    mc.hOwner = App_Instance();
    mc.x = mc.y = CW_USEDEFAULT;
    // A size preference of 0 or less leaves that dimension to Windows.
    mc.cx = plan->note->initial_w > 0 ? plan->note->initial_w : CW_USEDEFAULT;
    mc.cy = plan->note->initial_h > 0 ? plan->note->initial_h : CW_USEDEFAULT;
    mc.style = maximized ? WS_MAXIMIZE : 0;
    mc.lParam = reinterpret_cast<LPARAM>(plan);
    // Creating the child also activates it, before this function has finished. Note_OnActivate
    // skips the Plan named here, and the message sent below runs the activation once, after the
    // window exists and the output notebook is set.
    g_creating = plan;
    HWND window = client ? reinterpret_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mc)))
                         : nullptr;
    g_creating = nullptr;
    if (!window) {
        MSG_SystemError(MSG_LastError(), IDS_NOMDIWINDOW, g_class_name);
        return 0;
    }
    Note_SetOutputNotebook(plan);
    SendMessageA(window, WM_MDIACTIVATE, 0, reinterpret_cast<LPARAM>(window));
    return 1;
}

// For an MDI child the creation parameter is the MDICREATESTRUCT given to WM_MDICREATE, and the
// Plan travels in its lParam. Returning -1 makes Windows destroy the window, so Note_CreateWindow
// gets a null handle and reports the failure.
static int Note_OnCreate(HWND window, LPARAM lp)
{
    const CREATESTRUCTA *cs = reinterpret_cast<const CREATESTRUCTA *>(lp);
    const MDICREATESTRUCTA *mc = static_cast<const MDICREATESTRUCTA *>(cs->lpCreateParams);
    Plan *plan = mc ? reinterpret_cast<Plan *>(mc->lParam) : nullptr;
    if (!plan || !plan->note)
        return -1;
    // Has to precede the creation of the EDIT child, whose notifications reach Note_WndProc and
    // are matched to the Plan through this long.
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(plan));
    plan->window = window;
    plan->class_record = &g_class;
    plan->tool = 255;
    plan->surface = &plan->bitmap;
    RECT rc;
    GetClientRect(window, &rc);
    HWND edit = CreateWindowExA(0, "edit", "",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_NOHIDESEL, 0,
                                0, rc.right, rc.bottom, window, reinterpret_cast<HMENU>(NOTE_EDIT_ID),
                                App_Instance(), nullptr);
    if (!edit)
        return -1;
    plan->note->edit = edit;
    // Keeps wrapped lines free of soft breaks when text is read, so stored notes hold only real
    // line ends. Note_PrintPages turns them on for a moment.
    SendMessageA(edit, EM_FMTLINES, FALSE, 0);
    // Zero lifts the default limit of 32,767 characters to the control's maximum.
    SendMessageA(edit, EM_SETLIMITTEXT, 0, 0);
    if (plan->dataset && plan->dataset->notes) {
        // Lone LF or CR line ends show (and print) as line breaks.
        char *crlf = STR_ToCrLf(plan->dataset->notes);
        // If the converted copy cannot be made, the notes are shown with the line ends they have.
        SetWindowTextA(edit, crlf ? crlf : plan->dataset->notes);
        std::free(crlf);
    }
    // Text just loaded from the dataset counts as already stored.
    plan->note->modified = 0;
    Note_ApplyFont(window);
    return 0;
}

// ------------------------------------------------------------- text

void Note_StoreText(Plan *plan)
{
    HWND edit = edit_of(plan);
    if (!edit || !plan->dataset)
        return;
    size_t len = 0;
    char *text = edit_text(edit, 1, &len);
    if (!text)
        return;
    // The old notes are freed only once the new buffer exists, so running out of memory leaves
    // them in place. The dataset then owns the buffer, with a capacity of length plus the NUL.
    std::free(plan->dataset->notes);
    plan->dataset->notes = text;
    plan->dataset->notes_capacity = static_cast<int>(len + 1);
    plan->note->modified = 0;
}

void Note_Append(const char *text)
{
    Plan *out = Note_OutputNotebook();
    HWND edit = edit_of(out);
    if (!edit || !text)
        return;
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Collapsing the selection to its end makes EM_REPLACESEL insert rather than overwrite, so
    // selected code survives its own output. The caret ends up behind the inserted text, and the
    // next line follows it in order.
    SendMessageA(edit, EM_SETSEL, end, end);
    size_t len = std::strlen(text);
    // Three extra bytes: CR and LF in front and the NUL behind. The break comes first, so output
    // starts on a line of its own below the code.
    char *line = static_cast<char *>(std::malloc(len + 3));
    if (!line) {
        MSG_SystemError(0, IDS_NOMALLOC, static_cast<unsigned>(len + 3));
        return;
    }
    std::memcpy(line, "\r\n", 2);
    std::memcpy(line + 2, text, len + 1);
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line));
    std::free(line);
    mark_modified(out);
}

// Runs the caret's line or the selection and leaves the output selected. With "1+2" and the caret
// at 1, the code is 0 to 3 and output starts at 3; if the run prints "3", CR LF "3" is inserted
// and 3 to 6 is selected afterwards.
void Note_Evaluate(Plan *plan)
{
    HWND edit = edit_of(plan);
    if (!edit)
        return;
    DWORD sel_start = 0, sel_end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&sel_start), reinterpret_cast<LPARAM>(&sel_end));
    size_t length = 0;
    char *text = edit_text(edit, 16, &length);
    if (!text)
        return;
    size_t code_start, code_end, output_start;
    Note_FindCode(text, length, sel_start, sel_end, &code_start, &code_end, &output_start);
    // Only a caret is moved here, to the end of its line, so output does not split the line. A
    // selection stays, and Note_Append collapses it to its end when something is printed.
    if (sel_start == sel_end)
        SendMessageA(edit, EM_SETSEL, output_start, output_start);
    // The code is a copy: the notebook text stays as it is.
    size_t code_len = code_end - code_start;
    char *code = static_cast<char *>(std::malloc(code_len + 1));
    if (!code) {
        MSG_SystemError(0, IDS_NOMALLOC, static_cast<unsigned>(code_len + 1));
        std::free(text);
        return;
    }
    std::memcpy(code, text + code_start, code_len);
    code[code_len] = 0;
    Note_FixColorTableArg(code);

    Dataset *d = plan->dataset;
    if (d)
        Sym_SetString("currentdataset", d->name);
    // The output notebook is null after a notebook window was destroyed; the evaluating one then
    // takes its place, or Note_Append would drop the lines.
    if (!Note_OutputNotebook())
        Note_SetOutputNotebook(plan);
    g_output_start = output_start;

    ProgressRecord scope = {};
    ProgressRecord *previous = PROG_Push(&scope, 1, "Evaluating notebook expression");
    // The flag must enclose exactly the interpreter call: print_line writes only while it is set,
    // and Note_MayClose uses it to refuse closing the output notebook. Left set, it would go on
    // blocking that close.
    Note_SetEvaluating(true);
    Macro_ExecBuffer(code, code_len);   // the interpreter shows its own errors
    Note_SetEvaluating(false);
    // The record is a local, so it has to be popped before this function returns.
    PROG_Pop(previous);
    std::free(code);

    // Names changed by the code go back into the dataset (the window may
    // have been closed by the code: look it up again).
    if (WND_GetPlan(plan->window) == plan && plan->dataset) {
        d = plan->dataset;
        const char *x = Sym_GetString("data_xname");
        const char *y = Sym_GetString("data_yname");
        bool changed = false;
        char xname[256], yname[256];
        std::snprintf(xname, sizeof xname, "%s", d->xname);
        std::snprintf(yname, sizeof yname, "%s", d->yname);
        // A symbol that is missing or equal leaves the name alone, and one changed name is enough
        // to pass both on.
        if (x && std::strcmp(x, d->xname) != 0) {
            std::snprintf(xname, sizeof xname, "%s", x);
            changed = true;
        }
        if (y && std::strcmp(y, d->yname) != 0) {
            std::snprintf(yname, sizeof yname, "%s", y);
            changed = true;
        }
        if (changed) {
            // VW_ChangeNames gets local copies of the three names, not pointers into the dataset's
            // own fields.
            char name[256];
            std::snprintf(name, sizeof name, "%s", d->name);
            std::snprintf(d->xname, sizeof d->xname, "%s", xname);
            std::snprintf(d->yname, sizeof d->yname, "%s", yname);
            VW_ChangeNames(plan, name, xname, yname);
        }
        DWORD now_start = 0, now_end = 0;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&now_start), reinterpret_cast<LPARAM>(&now_end));
        // Without output the caret is still where output would have begun, and the selection is
        // left as it is.
        if (now_end != g_output_start)
            SendMessageA(edit, EM_SETSEL, g_output_start, now_end);
    }
    std::free(text);
}

// ------------------------------------------------------------- fonts

void Note_SetFont(Plan *plan, const FontInfo *info)
{
    if (!plan || !info)
        return;
    if (plan->font.font)
        FONT_Delete(&plan->font);
    plan->font = *info;
}

void Note_ApplyFont(HWND window)
{
    Plan *plan = plan_of(window);
    HWND edit = edit_of(plan);
    if (edit && plan->font.font)
        SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(plan->font.font), TRUE);
}

static void Note_ChooseFont(HWND window, Plan *plan)
{
    FontInfo info;
    if (!FONT_ChooseInto(window, &plan->font.logfont, &info))
        return;
    Note_SetFont(plan, &info);
    Note_ApplyFont(window);
}

void Prefs_ApplyNote(Plan *plan)
{
    if (!plan || !plan->note)
        return;
    plan->note->initial_w = Sym_GetInt("pref_windowh");
    plan->note->initial_h = Sym_GetInt("pref_windowv");
    const char *spec = Sym_GetString("text_w32font");
    FontInfo info = {};
    // A missing or unusable font setting keeps the font the Plan has.
    if (spec && FONT_CreateFromSpec(spec, &info, App_LogPixelsY()))
        Note_SetFont(plan, &info);
}

// ------------------------------------------------------------- printing

// Whether the print dialog's choice was the selection.
static bool print_selection_chosen(void)
{
    const PRINTDLGA *pd = static_cast<const PRINTDLGA *>(App_PrintSetup());
    return pd && (pd->Flags & PD_SELECTION);
}

// Turns a setting in inches into device units: 0.5 at 600 dpi gives 300. Zero, negative,
// not-a-number and values from a million up give 0, which also keeps the cast to int in range.
static int inches(const char *setting, int dpi)
{
    float v = Sym_GetFloat(setting) * static_cast<float>(dpi);
    return v > 0 && v < 1e6f ? static_cast<int>(v) : 0;
}

// Returns the number of pages printed, or -1 when printing could not begin. The text is read with
// the window's own wrapping, expanded by Note_PrintText and drawn line by line in a
// printer-resolution copy of the Plan's font.
int Note_PrintPages(HDC printer, Plan *plan, int selection_only)
{
    HWND edit = edit_of(plan);
    if (!printer || !edit)
        return -1;
    // Soft breaks are on just for this read, so the paper wraps where the window does. They go off
    // again before the null check, so a failed read does not leave them on.
    SendMessageA(edit, EM_FMTLINES, TRUE, 0);
    size_t length = 0;
    char *text = edit_text(edit, 1, &length);
    SendMessageA(edit, EM_FMTLINES, FALSE, 0);
    if (!text)
        return -1;
    DWORD sel_start = 0, sel_end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&sel_start), reinterpret_cast<LPARAM>(&sel_end));
    size_t start = 0;
    if (selection_only && sel_end > sel_start && sel_end <= length) {
        length = sel_end;   // the text is cut at the end of what is printed
        start = sel_start;
    }
    size_t out_len = 0;
    char *out = Note_PrintText(text, length, selection_only ? &start : nullptr, &out_len);
    std::free(text);
    if (!out) {
        MSG_SystemError(0, IDS_NOMALLOC, static_cast<unsigned>(length * 8 + 1));
        return -1;
    }
    // A selection prints from its first line's start, its first line keeping
    // its columns.
    size_t line_start = start;
    // With "ab" LF "cdef" and start at 5, the line begins at 3; "c" and "d" become blanks and "ef"
    // prints in its own columns.
    while (line_start > 0 && out[line_start - 1] != '\n')
        --line_start;
    for (size_t i = line_start; i < start; ++i)
        out[i] = ' ';
    const char *print = out + line_start;
    size_t print_len = out_len - line_start;

    int dpi_x = GetDeviceCaps(printer, LOGPIXELSX), dpi_y = GetDeviceCaps(printer, LOGPIXELSY);
    int page_w = GetDeviceCaps(printer, HORZRES), page_h = GetDeviceCaps(printer, VERTRES);
    int L = inches("print_marginleft", dpi_x), R = page_w - inches("print_marginright", dpi_x);
    // When the left and right margins cross, both are dropped and the full printable width is
    // used; the vertical margins below work the same way.
    if (R - L < 0)
        L = 0, R = page_w;
    int T = inches("print_margintop", dpi_y), B = page_h - inches("print_marginbottom", dpi_y);
    if (B - T < 0)
        T = 0, B = page_h;

    FontInfo saved = plan->font;
    FontInfo pf = {};
    if (!FONT_CreateForResolution(&saved, dpi_y, &pf) || !FONT_Measure(printer, &pf)) {
        if (pf.font)
            FONT_Delete(&pf);
        std::free(out);
        return -1;
    }
    // The Plan carries the printer font during the run, so PRINT_StartPage sees it in the record
    // passed to it. The saved font must go back at the end, as pf is deleted there.
    plan->font = pf;
    HGDIOBJ old_font = SelectObject(printer, pf.font);
    int line_h = pf.metrics.tmHeight > 0 ? pf.metrics.tmHeight : 1;
    int lines = Note_CountLines(print, print_len);
    int per_page = (B - T) / line_h;
    // At least one line per page, even if the font is taller than the area; otherwise the division
    // below would fail and the page loop would never advance.
    if (per_page < 1)
        per_page = 1;
    // Rounds up: 101 lines at 50 per page make 3 pages.
    PRINT_SetPageTotal((lines + per_page - 1) / per_page);

    int pages = 0;
    size_t at = 0;
    bool stop = false;
    while (at < print_len && !stop) {
        // A negative result ends the run. Zero passes over a page: its lines are consumed so that
        // later pages start at the right place, but nothing is drawn, ended or counted.
        int take = PRINT_StartPage(plan, T, L, B, R, page_h);
        if (take < 0)
            break;
        bool any = false;
        for (int k = 0; k < per_page && at < print_len; ++k) {
            size_t end = at;
            while (end < print_len && print[end] != '\n')
                ++end;
            if (take && end > at) {
                TextOutA(printer, L, T + pf.metrics.tmExternalLeading + k * line_h, print + at,
                         static_cast<int>(end - at));
                any = true;
            }
            // Steps over the LF. An empty line draws nothing yet still uses up its row, because k
            // advances.
            at = end < print_len ? end + 1 : end;
        }
        if (take) {
            ++pages;
            (void)any;
            if (PRINT_EndPage() == 0)
                stop = true;
        }
    }
    // A font cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(printer, old_font);
    FONT_Delete(&pf);
    plan->font = saved;
    std::free(out);
    return pages;
}

// Only -1 counts as failure, so an empty notebook, which prints 0 pages, still returns 1.
int Note_Print(HDC printer, Plan *plan) { return Note_PrintPages(printer, plan, print_selection_chosen()) < 0 ? 0 : 1; }

// ------------------------------------------------------------- commands and menu

static void Note_OnCommand(HWND window, Plan *plan, UINT id, UINT code)
{
    HWND edit = edit_of(plan);
    switch (id) {
    case IDM_CUT: SendMessageA(edit, WM_CUT, 0, 0); mark_modified(plan); break;
    case IDM_COPY: SendMessageA(edit, WM_COPY, 0, 0); break;
    case IDM_PASTE: SendMessageA(edit, WM_PASTE, 0, 0); mark_modified(plan); break;
    case IDM_CLEAR: SendMessageA(edit, WM_CLEAR, 0, 0); mark_modified(plan); break;
    case IDM_FONT: Note_ChooseFont(window, plan); break;
    case IDM_PRINT: PRINT_Window(plan, Note_Print); break;
    case IDM_PASTEAS: DlgCopyAs_RunDialog(window, plan, IDM_PASTEAS); break;
    case IDM_CREATEMACRO:
        // Stored first, so the dataset's notes match the window when the macro is made from this
        // Plan.
        Note_StoreText(plan);
        MAC_CreateMacro(plan);
        break;
    case IDM_CALCNOTES: Note_Evaluate(plan); break;
    case NOTE_EDIT_ID:
        if (code == EN_CHANGE)
            mark_modified(plan);
        break;   // other notifications of the EDIT child are ignored
    default:
        MSG_SystemError(0, IDS_NOTIMPL_ID, "Note_OnCommand", id);
        break;
    }
}

static void Note_InitMenu(HWND window, Plan *plan, HMENU menu)
{
    MENU_CheckBars(window, menu);
    MAC_UpdateMenu(menu, &g_class.macros_version);
    HWND edit = edit_of(plan);
    DWORD start = 0, end = 0;
    if (edit)
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Equal ends mean nothing is selected; without an EDIT control both stay 0 and the three
    // commands are greyed as well.
    UINT sel = start == end ? MF_GRAYED : MF_ENABLED;
    EnableMenuItem(menu, IDM_CUT, MF_BYCOMMAND | sel);
    EnableMenuItem(menu, IDM_COPY, MF_BYCOMMAND | sel);
    EnableMenuItem(menu, IDM_CLEAR, MF_BYCOMMAND | sel);
    EnableMenuItem(menu, IDM_PASTE, MF_BYCOMMAND | (CLIP_HasText() ? MF_ENABLED : MF_GRAYED));
}

static void Note_OnActivate(HWND window, Plan *plan, LPARAM lp)
{
    // Windows sends WM_MDIACTIVATE to the child losing activation too. lp names the one gaining
    // it, so only that window sets up palette, tool and strip.
    if (reinterpret_cast<HWND>(lp) != window || plan == g_creating)
        return;
    CLR_ApplyPalette(plan);
    BTN_SelectTool(255, -1, -1);
    TBar_SelectStrip(3, plan, 1);
}

static void Note_OnDestroy(HWND window, Plan *plan)
{
    HDC dc = GetDC(window);
    if (dc) {
        // The window's own device context keeps its selected font, so a stock font is put in
        // before the Plan's font is deleted.
        SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
        ReleaseDC(window, dc);
    }
    if (plan->font.font)
        FONT_Delete(&plan->font);
    Note_SetOutputNotebook(nullptr);
    // When the frame still shows this class's menu, it is told to reset, as the window that menu
    // served is going away.
    if (g_class.menu && App_Frame() && GetMenu(App_Frame()) == g_class.menu)
        SendMessageA(App_Frame(), UM_ResetFrame, 0, 0);
}

LRESULT CALLBACK Note_WndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_CREATE)
        return Note_OnCreate(window, lp);
    // Messages that arrive before WM_CREATE has stored the Plan get the default handling.
    Plan *plan = plan_of(window);
    if (!plan)
        return DefMDIChildProcA(window, msg, wp, lp);
    switch (msg) {
    case WM_DESTROY:
        Note_OnDestroy(window, plan);
        return 0;
    case WM_SIZE:
        // Minimizing is left out, so the EDIT control keeps its last size instead of shrinking to
        // the icon's.
        if ((wp == SIZE_RESTORED || wp == SIZE_MAXIMIZED) && plan->note && plan->note->edit)
            MoveWindow(plan->note->edit, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        break;   // DefMDIChildProc keeps the MDI state
    case WM_SETFOCUS:
        if (plan->note && plan->note->edit)
            SetFocus(plan->note->edit);
        return 0;
    // Closing takes two steps: WM_CLOSE only asks Plan_close, and the window is destroyed when
    // UM_CloseWindow arrives, by way of the MDI client, which has to drop the child from its own
    // list.
    case WM_CLOSE:
        Plan_close(plan);
        return 0;
    case WM_COMMAND:
        Note_OnCommand(window, plan, LOWORD(wp), HIWORD(wp));
        return 0;
    case WM_INITMENU:
        Note_InitMenu(window, plan, reinterpret_cast<HMENU>(wp));
        return 0;
    case WM_MDIACTIVATE:
        Note_OnActivate(window, plan, lp);
        break;
    case UM_CloseWindow:
        return SendMessageA(App_MdiClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
    case UM_SysColorChange:
        return 0;   // the EDIT child follows the system colours itself
    }
    return DefMDIChildProcA(window, msg, wp, lp);
}
