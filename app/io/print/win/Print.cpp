/*
 * Runs a print job from the printer dialog to the end of the document, with a progress dialog that
 * can cancel it. PRINT_Window obtains the device context, fills g_job and hands control to a page
 * routine, which is expected to bracket its pages with PRINT_StartPage and PRINT_EndPage. The
 * abort procedure, the progress dialog and the page functions share g_job, and its cancelled flag
 * is how a press of Cancel reaches them. The printer choices live in a separate PRINTDLG record
 * that outlasts the job, so the next dialog opens with them.
 */
#include "io/print/win/Print.h"

#include <commdlg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/base/AppExit.h"
#include "core/feedback/Inv.h"
#include "core/feedback/MSG.h"
#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "core/process/win/AppState.h"
#include "core/symbols/Sym.h"
#include "io/print/PrintHeader.h"
#include "io/print/PrintState.h"
#include "print.h"
#include "resource.h"

namespace {

enum { TITLE_MAX = 256, PAGE_TEXT_MAX = 64, TEXT_MAX = 64 };

// The one print job.
struct Job {
    // Owned by PRINT_Window, which deletes it; null outside a job.
    HDC printer;
    // Null again once Cancel has destroyed the window, so users of it test it first.
    HWND dialog;
    Plan *plan;
    // Counts the pages reached, including those skipped by the chosen page range.
    int pages_started;
    int page_total;
    int cancelled;
};
Job g_job;
// Each call of PRINT_ExpandHeader overwrites this buffer, so a result must be drawn or copied
// before the next call.
char g_expanded[PRINT_HEADER_MAX + 1];

void page_text(char *out, size_t size)
{
    if (g_job.pages_started > 0)
        std::snprintf(out, size, "Page %d of %d...", g_job.pages_started, g_job.page_total);
    else if (size)
        out[0] = '\0';
}

int icon_of(int kind)
{
    switch (kind) {
    case PK_TEXT: return IDC_PRINTING_TEXT;
    case PK_NOTE: return IDC_PRINTING_NOTE;
    case PK_IMAGE: return IDC_PRINTING_IMAGE;
    case PK_SURF: return IDC_PRINTING_SURF;
    case PK_LINE: return IDC_PRINTING_LINE;
    case PK_HIST: return IDC_PRINTING_HIST;
    case PK_VECT: return IDC_PRINTING_VECT;
    case PK_CONT: return IDC_PRINTING_CONT;
    case PK_INTERP: return IDC_PRINTING_INTERP;
    default: return 0;
    }
}

void window_title(const Plan *p, char *out, int size)
{
    // Terminated first, so a missing window or a failed read leaves an empty title.
    out[0] = '\0';
    if (p && p->window)
        GetWindowTextA(p->window, out, size);
}

void DlgPrinting_OnInit(HWND dlg)
{
    if (int icon = g_job.plan ? icon_of(g_job.plan->kind) : 0)
        ShowWindow(GetDlgItem(dlg, icon), SW_SHOW);
    if (HMENU menu = GetSystemMenu(dlg, FALSE))
        EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    char title[TITLE_MAX];
    window_title(g_job.plan, title, sizeof title);
    SetDlgItemTextA(dlg, IDC_PRINTING_TITLE, title);
    // The handle is passed in because g_job.dialog is not yet set: CreateDialogParamA has not
    // returned while this runs.
    PRINT_ShowPageText(dlg);
}

void DlgPrinting_OnCommand(HWND dlg, int id)
{
    if (id != IDCANCEL)
        return;
    // Set before anything else, so that the abort procedure and the page functions see the
    // cancellation from here on.
    g_job.cancelled = 1;
    if (g_job.printer)
        AbortDoc(g_job.printer);
    // The frame is enabled before the dialog goes; otherwise Windows could find no enabled window
    // of the program and activate another program's.
    EnableWindow(App_Frame(), TRUE);
    DestroyWindow(dlg);
    g_job.dialog = nullptr;
}

INT_PTR CALLBACK DlgPrinting_Proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: DlgPrinting_OnInit(dlg); return TRUE;
    case WM_COMMAND: DlgPrinting_OnCommand(dlg, LOWORD(wp)); return TRUE;
    }
    return FALSE;
}

// The run's PRINTDLG record.
PRINTDLGA *g_setup_made;   // the record this module allocated
bool g_cleanup_registered;

PRINTDLGA *setup_record(void) { return static_cast<PRINTDLGA *>(App_PrintSetup()); }

// Releases the printer record and its handles. It runs as an exit handler and also when a newly
// made record is dropped after a cancelled dialog.
void DlgPrnt_FreeSettings(void)
{
    PRINTDLGA *pd = setup_record();
    if (!pd)
        return;
    if (pd->hDevMode)
        GlobalFree(pd->hDevMode);
    if (pd->hDevNames)
        GlobalFree(pd->hDevNames);
    if (pd->hDC)
        DeleteDC(pd->hDC);
    // A record installed from elsewhere loses its handles and its registration, but its memory is
    // left to its owner.
    if (pd == g_setup_made) {
        std::free(pd);
        g_setup_made = nullptr;
    }
    App_SetPrintSetup(nullptr);
}

// Draws text with its bottom (or top) at y, from x (TA_LEFT) or to x (TA_RIGHT).
void draw_at(HDC dc, int x, int y, UINT align, const char *text)
{
    if (!text || !*text)
        return;
    UINT old = SetTextAlign(dc, align);
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
    SetTextAlign(dc, old);
}

}  // namespace

void PRINT_ShowPageText(HWND dialog)
{
    if (!dialog)
        return;
    char text[PAGE_TEXT_MAX];
    page_text(text, sizeof text);
    SetDlgItemTextA(dialog, IDC_PRINTING_PAGE, text);
    // Repaints at once, since the page routine may run for a while before messages are handled
    // again.
    if (HWND c = GetDlgItem(dialog, IDC_PRINTING_PAGE))
        UpdateWindow(c);
}

// Gathers the values for the codes from the window, the job and the clock. Without a dataset the
// counts are 0 and the names empty.
const char *PRINT_ExpandHeader(Plan *p, const char *text)
{
    PrintHeaderContext ctx = {};
    const Dataset *d = p ? p->dataset : nullptr;
    char title[TITLE_MAX];
    window_title(p, title, sizeof title);
    if (d) {
        ctx.ncols = d->ncols;
        ctx.nrows = d->nrows;
        ctx.name = d->name;
        ctx.xname = d->xname;
        ctx.yname = d->yname;
    }
    ctx.title = title;
    // The number counts the current page already, because PRINT_StartPage raises it before it
    // draws the headers.
    ctx.page = g_job.pages_started;
    ctx.page_total = g_job.page_total;
    std::time_t now = std::time(nullptr);
    // If the local time cannot be had the date stays zeroed, and &D then gives "00 Jan 1900".
    if (const std::tm *t = std::localtime(&now))
        ctx.date = *t;
    return PRINT_ExpandHeaderText(&ctx, text ? text : "", g_expanded);
}

void PRINT_SetPageTotal(int pages)
{
    g_job.page_total = pages;
    PRINT_ShowPageText(g_job.dialog);
}

// Returns 1 when the page is to be drawn, 0 when it lies outside the chosen range and is to be
// skipped, and -1 when the job was cancelled or the page could not be started.
int PRINT_StartPage(Plan *p, int top, int left, int bottom, int right, int page_height)
{
    if (g_job.cancelled)
        return -1;
    // Counted before the range test, so page numbers refer to the whole job. With pages 2 to 3
    // chosen, the first call counts 1 and returns 0, and the second starts a sheet numbered 2.
    ++g_job.pages_started;
    const PRINTDLGA *pd = setup_record();
    if (pd && (pd->Flags & PD_PAGENUMS)
        && (g_job.pages_started < pd->nFromPage || g_job.pages_started > pd->nToPage))
        return 0;
    HDC dc = g_job.printer;
    if (!dc)
        return 1;   // a page routine drawing outside a job: nothing to start
    if (StartPage(dc) <= 0)
        return -1;
    PRINT_ShowPageText(g_job.dialog);
    if (!p)
        return 1;
    // Selected before measuring, so the metrics below belong to the font the headers are drawn in.
    HGDIOBJ old_font = p->font.font ? SelectObject(dc, p->font.font) : nullptr;
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    SIZE blank = {0, 0};
    GetTextExtentPoint32A(dc, " ", 1, &blank);
    // The width of a blank; half of it insets the texts from the left and right edges.
    const int s = blank.cx;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    // Headers stand with their bottom on the top edge of the printable area and are left out
    // unless a line fits above it: a height of 40 fits a top of 75, but not one of 40.
    if (tm.tmHeight < top) {
        draw_at(dc, left + s / 2, top, TA_BOTTOM | TA_LEFT,
                PRINT_ExpandHeader(p, Sym_GetString("print_pageheaderleft")));
        draw_at(dc, right - s / 2, top, TA_BOTTOM | TA_RIGHT,
                PRINT_ExpandHeader(p, Sym_GetString("print_pageheaderright")));
    }
    // Footers likewise need room for a line between the printable area and the end of the page.
    if (bottom + tm.tmHeight < page_height) {
        const int y = bottom + tm.tmExternalLeading;
        draw_at(dc, left + s / 2, y, TA_TOP | TA_LEFT, PRINT_ExpandHeader(p, Sym_GetString("print_pagefooterleft")));
        draw_at(dc, right - s / 2, y, TA_TOP | TA_RIGHT,
                PRINT_ExpandHeader(p, Sym_GetString("print_pagefooterright")));
    }
    if (old_font)
        SelectObject(dc, old_font);
    return 1;
}

// Belongs after a PRINT_StartPage that returned 1, since it does not know whether a page was
// skipped. After a cancellation it returns 0 without EndPage, because AbortDoc has already ended
// the document.
int PRINT_EndPage(void)
{
    if (g_job.cancelled)
        return 0;
    if (g_job.printer)
        EndPage(g_job.printer);
    return 1;
}

// GDI calls this while the document is being printed. Handling waiting messages here keeps the
// Cancel button working, and returning FALSE stops the job.
BOOL CALLBACK PRINT_AbortProc(HDC, int)
{
    MSG msg;
    // The flag is tested before each message, so the loop ends as soon as a dispatched Cancel has
    // set it.
    while (!g_job.cancelled && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The progress dialog is modeless and needs this call for its keyboard handling; a message
        // it takes must not be dispatched again.
        if (g_job.dialog && IsDialogMessageA(g_job.dialog, &msg))
            continue;
        HACCEL accelerators = App_Accelerators();
        if (!(accelerators && TranslateAcceleratorA(App_Frame(), accelerators, &msg))) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return !g_job.cancelled;
}

void PRINT_Window(Plan *p, int (*page_routine)(HDC, Plan *))
{
    if (!p || !page_routine)
        return;
    // Null covers a dialog the user cancelled as well as a failure. Nothing has been changed yet,
    // so there is nothing to undo.
    HDC dc = PRINT_GetPrinterDC(p->window);
    if (!dc)
        return;
    const int level = INV_Begin();
    PRINT_SetPrinting(1);
    // Must be filled before the dialog is created, because its WM_INITDIALOG reads the plan for
    // the icon and title.
    g_job = Job{};
    g_job.printer = dc;
    g_job.plan = p;
    g_job.dialog = CreateDialogParamA(App_Instance(), MAKEINTRESOURCEA(IDD_PRINTING), p->window, DlgPrinting_Proc, 0);
    EnableWindow(App_Frame(), FALSE);
    // The procedure has to be installed before StartDocA to apply to the document.
    SetAbortProc(dc, PRINT_AbortProc);
    char title[TITLE_MAX];
    window_title(p, title, sizeof title);
    DOCINFOA doc = {};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = title;
    if (StartDocA(dc, &doc) <= 0) {
        // A job cancelled while it starts is no failure to report.
        if (!g_job.cancelled)
            MSG_SystemError(MSG_LastError(), MSG_LITERAL2, "%s", "PRINT_Window could not StartDoc.");
    } else {
        page_routine(dc, p);
        EndDoc(dc);
    }
    DeleteDC(dc);
    // The record still holds the deleted context; clearing it keeps DlgPrnt_FreeSettings from
    // deleting it a second time.
    if (PRINTDLGA *pd = setup_record())
        pd->hDC = nullptr;
    // Cancel has already enabled the frame and destroyed the dialog, so this is done here just for
    // jobs that ran to their end or failed to start.
    if (!g_job.cancelled) {
        EnableWindow(App_Frame(), TRUE);
        if (g_job.dialog)
            DestroyWindow(g_job.dialog);
    }
    g_job = Job{};
    PRINT_SetPrinting(0);
    INV_End(level);
}

// Shows the printer dialog on the run's record, making that record on first use. Nonzero means the
// user confirmed; with want_dc the record then holds a device context.
int DlgPrnt_RunDialog(HWND owner, int want_dc)
{
    // Registered once per run, however often the dialog is opened.
    if (!g_cleanup_registered) {
        App_AddExitHandler(DlgPrnt_FreeSettings);
        g_cleanup_registered = true;
    }
    PRINTDLGA *pd = setup_record();
    bool made = false;
    if (!pd) {
        pd = static_cast<PRINTDLGA *>(std::calloc(1, sizeof(PRINTDLGA)));
        if (!pd) {
            MSG_SystemError(0, IDS_NOMEMORY);
            return 0;
        }
        pd->lStructSize = sizeof(PRINTDLGA);
        pd->Flags = PD_USEDEVMODECOPIES;
        pd->nFromPage = 1;
        pd->nToPage = 1;
        pd->nMinPage = 1;
        // The largest value the 16-bit field can hold.
        pd->nMaxPage = 65535;
        pd->nCopies = 1;
        g_setup_made = pd;
        App_SetPrintSetup(pd);
        made = true;
    }
    pd->hwndOwner = owner;
    if (want_dc)
        pd->Flags |= PD_RETURNDC;
    else
        pd->Flags &= ~static_cast<DWORD>(PD_RETURNDC);
    if (pd->hDevNames) {
        if (auto *names = static_cast<DEVNAMES *>(GlobalLock(pd->hDevNames))) {
            // The bit marks the names as those of the default printer; cleared, they stand for a
            // particular printer.
            names->wDefault &= static_cast<WORD>(~DN_DEFAULTPRN);
            GlobalUnlock(pd->hDevNames);
        }
    }
    // Drops the value of an earlier call, so a context found here afterwards comes from this
    // dialog.
    pd->hDC = nullptr;
    int result = PrintDlgA(pd);
    if (result)
        return result;
    // PrintDlgA returns 0 both for Cancel and for failure; an extended error of 0 means Cancel.
    DWORD error = CommDlgExtendedError();
    // After Cancel a record made by this call is discarded, while an older one stays with its
    // settings.
    if (error == 0 && made)
        DlgPrnt_FreeSettings();
    else if (error != 0)
        MSG_SystemError(0, MSG_LITERAL2, "DlgPrnt_RunDialog: PrintDlg error %x", static_cast<unsigned>(error));
    return 0;
}

// The caller must delete the context and clear hDC in the record, as PRINT_Window does.
HDC PRINT_GetPrinterDC(HWND owner)
{
    if (!DlgPrnt_RunDialog(owner, 1))
        return nullptr;
    const PRINTDLGA *pd = setup_record();
    return pd ? pd->hDC : nullptr;
}
