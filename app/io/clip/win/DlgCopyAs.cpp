/*
 * Offers two dependent lists in a modal dialog and then carries out the copy or paste that the
 * chosen pair stands for. A CopyAsRun on the stack of DlgCopyAs_RunDialog travels as the creation
 * parameter into DWLP_USER, where the command handler finds it again. The lists hold display names
 * only, so a choice is turned back into a code by looking its text up, and names and codes have to
 * map both ways. A new selection in the source list rebuilds the target list. The chosen action
 * runs only after the dialog has closed with OK.
 */
#include "io/clip/win/DlgCopyAs.h"

#include "copyas.h"
#include "core/feedback/MSG.h"
#include "core/model/Plan.h"
#include "core/process/win/AppState.h"
#include "io/clip/ClipTables.h"
#include "io/clip/win/ClipPicture.h"
#include "io/clip/win/ClipTextWin.h"
#include "resource.h"

namespace {

// The dialog's run: what it was started for and, on OK, the two choices.
struct CopyAsRun {
    Plan *plan;
    int command;   // IDM_COPYAS, IDM_PASTEAS or anything else (an error)
    // Both start at 0, and 0 also means "no selection", so no valid code may be 0.
    int first;     // Copy: the source; Paste: the format
    int second;    // Copy: the format; Paste: the target
};

const char kNoClipboard[] = "ERROR: Cannot access clipboard";

// DWLP_USER is zero until DlgCopyAs_OnInit stores the pointer, so this is usable only after
// WM_INITDIALOG.
CopyAsRun *run_of(HWND dialog) { return reinterpret_cast<CopyAsRun *>(GetWindowLongPtrA(dialog, DWLP_USER)); }

int kind_of(const CopyAsRun *run) { return run->plan ? run->plan->kind : 0; }

HWND list(HWND dialog, int id) { return GetDlgItem(dialog, id); }

// Skips empty names and names already listed, so codes that share a name show up as one entry.
// Starting the search at -1 covers the whole list.
void add(HWND box, const char *text)
{
    if (*text && SendMessageA(box, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)) ==
                     LB_ERR)
        SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

void select_first(HWND box) { SendMessageA(box, LB_SETCURSEL, 0, 0); }

// The text of the list's selected entry into out; false with none.
bool selected_text(HWND box, char *out, size_t size)
{
    LRESULT i = SendMessageA(box, LB_GETCURSEL, 0, 0);
    // LB_GETTEXTLEN does not count the terminating null, so a 64-byte buffer takes at most 63
    // characters. An LB_ERR length (-1) becomes a huge size_t and is refused by the same test.
    if (i == LB_ERR || static_cast<size_t>(SendMessageA(box, LB_GETTEXTLEN, i, 0)) >= size)
        return false;
    return SendMessageA(box, LB_GETTEXT, i, reinterpret_cast<LPARAM>(out)) != LB_ERR;
}

// The Paste As sources: the clipboard's formats that the format table
// names, in the clipboard's order (a PNG counts as a bitmap).
void fill_paste_sources(HWND dialog, HWND box)
{
    // Enumeration works only while the clipboard is open. When it cannot be opened, the message
    // itself becomes the list's entry, and there is nothing to close.
    if (!OpenClipboard(dialog)) {
        SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kNoClipboard));
        return;
    }
    // Registering a name that is already registered returns the existing id, so this matches a PNG
    // put there by another program.
    UINT png = RegisterClipboardFormatA("PNG");
    // Enumeration starts from 0 and ends when 0 comes back. With both PNG and CF_BITMAP present,
    // add drops the second, identical name.
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f))
        add(box, CLIP_FormatName(f == png ? static_cast<UINT>(CF_BITMAP) : f));
    CloseClipboard();
}

}  // namespace

// The code of the source list's selection: the Copy As source, or the
// Paste As format; 0 without a selection.
static int DlgCopyAs_SourceCode(HWND dialog, const CopyAsRun *run)
{
    char text[64];
    if (!selected_text(list(dialog, IDC_COPYAS_SOURCE), text, sizeof text))
        return 0;
    return run->command == IDM_COPYAS ? CLIP_SourceCode(text) : CLIP_FormatCode(text);
}

// The code of the target list's selection: the Copy As format, or the
// Paste As target; 0 without a selection.
static int DlgCopyAs_TargetCode(HWND dialog, const CopyAsRun *run)
{
    char text[64];
    if (!selected_text(list(dialog, IDC_COPYAS_TARGET), text, sizeof text))
        return 0;
    return run->command == IDM_COPYAS ? CLIP_FormatCode(text) : CLIP_TargetCode(text);
}

static void DlgCopyAs_FillCopyTargets(HWND dialog, const CopyAsRun *run)
{
    HWND box = list(dialog, IDC_COPYAS_TARGET);
    SendMessageA(box, LB_RESETCONTENT, 0, 0);
    // The table call is given no array size, so its results must fit CLIP_LIST_MAX.
    int formats[CLIP_LIST_MAX];
    int n = CLIP_CopyFormats(DlgCopyAs_SourceCode(dialog, run), formats);
    for (int i = 0; i < n; ++i)
        add(box, CLIP_FormatName(formats[i]));
    select_first(box);
}

static void DlgCopyAs_FillPasteTargets(HWND dialog, const CopyAsRun *run)
{
    HWND box = list(dialog, IDC_COPYAS_TARGET);
    SendMessageA(box, LB_RESETCONTENT, 0, 0);
    int targets[CLIP_LIST_MAX];
    int n = CLIP_PasteTargets(DlgCopyAs_SourceCode(dialog, run), kind_of(run), targets);
    for (int i = 0; i < n; ++i)
        add(box, CLIP_TargetName(targets[i]));
    select_first(box);
}

// Any other command leaves the target list empty.
static void fill_targets(HWND dialog, const CopyAsRun *run)
{
    if (run->command == IDM_COPYAS)
        DlgCopyAs_FillCopyTargets(dialog, run);
    else if (run->command == IDM_PASTEAS)
        DlgCopyAs_FillPasteTargets(dialog, run);
}

static BOOL DlgCopyAs_OnInit(HWND dialog, CopyAsRun *run)
{
    // Stored first, because later messages reach the run only through this pointer.
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(run));
    HWND sources = list(dialog, IDC_COPYAS_SOURCE);
    if (run->command == IDM_COPYAS) {
        SetWindowTextA(dialog, "Copy As");
        SetDlgItemTextA(dialog, IDC_COPYAS_LABEL, "Copy:");
        int codes[CLIP_LIST_MAX];
        // Without a plan the list stays empty, the source code is then 0, and OK ends like Cancel.
        int n = run->plan ? CLIP_CopySources(kind_of(run), run->plan->overlays != nullptr, codes) : 0;
        for (int i = 0; i < n; ++i)
            add(sources, CLIP_SourceName(codes[i]));
    } else if (run->command == IDM_PASTEAS) {
        SetWindowTextA(dialog, "Paste As");
        SetDlgItemTextA(dialog, IDC_COPYAS_LABEL, "Paste:");
        fill_paste_sources(dialog, sources);
    } else {
        SetWindowTextA(dialog, "ERROR");
        SetDlgItemTextA(dialog, IDC_COPYAS_LABEL, "ERROR:");
    }
    select_first(sources);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the targets of the preselected source must be filled
    // in explicitly, after the selection is made.
    fill_targets(dialog, run);
    return TRUE;
}

static void DlgCopyAs_OnCommand(HWND dialog, int id, int code)
{
    CopyAsRun *run = run_of(dialog);
    switch (id) {
    case IDC_COPYAS_SOURCE:
        if (code == LBN_SELCHANGE)
            fill_targets(dialog, run);
        break;
    case IDOK:
        if (run->command != IDM_COPYAS && run->command != IDM_PASTEAS) {
            MSG_SystemError(0, MSG_LITERAL, "Invalid menu cmd in Copy/Paste As dialog");
            EndDialog(dialog, IDCANCEL);
            break;
        }
        // The codes are read while the list boxes still exist; the run belongs to the caller and
        // outlives the dialog.
        run->first = DlgCopyAs_SourceCode(dialog, run);
        run->second = DlgCopyAs_TargetCode(dialog, run);
        EndDialog(dialog, run->first && run->second ? IDOK : IDCANCEL);
        break;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
    }
}

INT_PTR CALLBACK DlgCopyAs_Proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG: return DlgCopyAs_OnInit(dialog, reinterpret_cast<CopyAsRun *>(lparam));
    case WM_COMMAND:
        DlgCopyAs_OnCommand(dialog, LOWORD(wparam), HIWORD(wparam));
        return TRUE;
    }
    return FALSE;
}

// Notebook copy and paste go to the window as its ordinary menu command. SendMessageA returns only
// when the window has handled it.
static void send_command(Plan *plan, int command)
{
    if (plan && plan->window)
        SendMessageA(plan->window, WM_COMMAND, static_cast<WPARAM>(command), 0);
}

static void do_action(Plan *plan, int action)
{
    switch (action) {
    case CLIP_ACT_COPY_BITMAP: CLIP_CopyBitmap(plan, 0); break;
    case CLIP_ACT_COPY_BITMAP_OVERLAYS: CLIP_CopyBitmap(plan, 1); break;
    case CLIP_ACT_COPY_METAFILE: CLIP_CopyMetafile(plan); break;
    case CLIP_ACT_COPY_TOP_OVERLAY: CLIP_CopyTopOverlay(plan); break;
    case CLIP_ACT_COPY_PALETTE: CLIP_CopyPalette(plan); break;
    case CLIP_ACT_COPY_TEXT: VW_CopyFloat(plan, 0); break;
    case CLIP_ACT_COPY_TEXT_SCALES: VW_CopyFloat(plan, 1); break;
    case CLIP_ACT_COPY_NOTEBOOK: send_command(plan, IDM_COPY); break;
    case CLIP_ACT_PASTE_TEXT: CLIP_PasteText(plan); break;
    case CLIP_ACT_PASTE_BITMAP_OVERLAY: CLIP_PasteBitmapOverlay(plan); break;
    case CLIP_ACT_PASTE_METAFILE_OVERLAY: CLIP_PasteMetafileOverlay(plan); break;
    // Null is passed even when a window exists, since that is how CLIP_PasteText is asked for a
    // new dataset.
    case CLIP_ACT_PASTE_TEXT_DATASET: CLIP_PasteText(nullptr); break;
    case CLIP_ACT_PASTE_BITMAP_DATASET: CLIP_PasteBitmapDataset(); break;
    case CLIP_ACT_PASTE_NOTEBOOK: send_command(plan, IDM_PASTE); break;
    case CLIP_ACT_PASTE_PALETTE: CLIP_PastePalette(plan); break;
    }
}

void DlgCopyAs_RunDialog(HWND owner, Plan *plan, int command)
{
    CopyAsRun run = {plan, command, 0, 0};
    INT_PTR result = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_COPYAS), owner, DlgCopyAs_Proc,
                                     reinterpret_cast<LPARAM>(&run));
    // DialogBoxParamA gives -1 on failure and 0 for an invalid owner. IDOK is 1 and IDCANCEL 2, so
    // neither collides with an answer.
    if (result == -1 || result == 0) {
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Copy As");
        return;
    }
    if (result != IDOK)
        return;
    // A paste keeps the format in first and the target in second, hence the swapped arguments. An
    // unknown command cannot get here, because its OK ends the dialog with IDCANCEL.
    if (command == IDM_COPYAS)
        do_action(plan, CLIP_CopyAction(run.first, run.second));
    else
        do_action(plan, CLIP_PasteAction(run.second, run.first));
}
