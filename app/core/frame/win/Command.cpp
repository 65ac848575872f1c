/*
 * Turns a WM_COMMAND id that reaches the frame into an action. CC_OnCommand first looks the id up
 * in FrameCommandTable, whose row calls a static handler, passes the id to the current window
 * through CC_Forward, or reports itself as empty; an id outside the table is tried against the
 * colour-table and macro ranges and else ends in Frame_DefProc. Handlers that work on a document
 * ask for it when they run, mostly through current(), so they must cope with none being there.
 * CC_GreyEmptyCommands reads the same table, which keeps the greyed menu items in step with the
 * dispatch.
 */
#include "core/frame/win/Command.h"
#include "plot/select/win/Sel.h"

#include "core/model/Dataset.h"
#include "core/model/Display.h"
#include "core/base/Font.h"
#include "core/feedback/MSG.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "core/frame/UM.h"
#include "core/frame/win/App.h"
#include "core/bars/win/BHBar.h"
#include "core/bars/win/BTN.h"
#include "core/dialogs/win/DlgAbout.h"
#include "core/dialogs/win/DlgAttr.h"
#include "core/dialogs/win/DlgNew.h"
#include "core/frame/win/Frame.h"
#include "core/menus/win/Menu.h"
#include "core/frame/win/Pending.h"
#include "core/bars/win/TBar.h"
#include "io/import/win/Pending.h"
#include "io/print/win/Print.h"
#include "io/project/win/DlgSave.h"
#include "io/project/win/SaveProject.h"
#include "macro/library/win/MacMenu.h"
#include "macro/builtins/win/Pending.h"
#include "macro/numerics/win/FillWin.h"
#include "macro/numerics/win/NumMenus.h"
#include "plot/create/win/Create.h"
#include "plot/select/win/Pending.h"
#include "resource.h"

#include <cstdio>

// The flag belongs to the selection module, which reads it when a
// selection spreads; the command table toggles it.
bool CC_SynchronizeOn(void) { return SEL_SynchronizeOn(); }
void CC_SetSynchronize(bool on) { SEL_SetSynchronize(on); }

// ---- handlers (each takes the frame) ---------------------------------------------

static Plan *current(void) { return TBar_CurrentPlan(); }

int CC_SaveWindow(Plan *plan)
{
    // A null plan counts as not saved, so a caller that goes on only after 0 stops here.
    if (!plan)
        return 1;
    Dataset *d = plan->dataset;
    // All three tests are needed before saving without a question: with the project flag clear or
    // the path empty there is no project file to write back to, and the dialog has to supply one.
    // Both branches reduce the callee's result to 0 or 1.
    if (d && d->project && d->path[0])
        return HDF_SaveProject(plan, d->path) == 0 ? 0 : 1;
    return DlgSave_RunDialog(plan) == 0 ? 0 : 1;
}

static void cmd_new(HWND frame) { DlgNew_RunDialog(frame); }
static void cmd_open(HWND frame) { DlgOpen_RunDialog(frame); }
static void cmd_save(HWND)
{
    // The result is dropped because nothing here depends on it; the save question, which gets
    // CC_SaveWindow through the plan host, does need it.
    if (Plan *p = current())
        CC_SaveWindow(p);
}
static void cmd_saveas(HWND)
{
    if (Plan *p = current())
        DlgSave_RunDialog(p);
}
static void cmd_close(HWND)
{
    // Close works on the window the MDI client reports as active, not on current(), which is the
    // tool bar's choice and may be another window or none.
    HWND client = App_MdiClient();
    HWND active = client ? reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
    if (!active)
        return;
    Plan *p = WND_GetPlan(active);
    // The flag must be set before WM_CLOSE goes out. SendMessageA returns only after the window
    // has dealt with the close, and by then the plan may be gone, so p must not be touched after
    // it. Text windows are left as they are.
    if (p && p->kind != PK_TEXT)
        DS_SetModified(p, 1);
    SendMessageA(active, WM_CLOSE, 0, 0);
}
static void cmd_closeall(HWND) { close_all_plans(); }
static void cmd_displayprefs(HWND frame) { DlgDisp_RunDialog(frame); }
// Exit takes the same way as the close box, so Frame_OnClose can still refuse while a computation
// runs or when a window stays open. Destroying the frame here would skip both checks.
static void cmd_exit(HWND frame) { SendMessageA(frame, WM_CLOSE, 0, 0); }
static void cmd_pagesetup(HWND frame) { DlgPage_RunDialog(frame); }
static void cmd_printersetup(HWND frame) { DlgPrnt_RunDialog(frame, 0); }
// Cut, copy, paste and clear go to the current window only when there is one.
static void forward_if_current(HWND frame, int id)
{
    // The test keeps these commands silent when no window is current; calling CC_Forward directly
    // would show its error box instead.
    if (current())
        CC_Forward(frame, id);
}
static void cmd_cut(HWND frame) { forward_if_current(frame, IDM_CUT); }
static void cmd_copy(HWND frame) { forward_if_current(frame, IDM_COPY); }
static void cmd_paste(HWND frame) { forward_if_current(frame, IDM_PASTE); }
static void cmd_clear(HWND frame) { forward_if_current(frame, IDM_CLEAR); }
static void cmd_settings(HWND frame) { DlgPrefs_RunDialog(frame); }
static void cmd_synchronize(HWND) { SEL_SetSynchronize(!SEL_SynchronizeOn()); }
static void cmd_copyas(HWND frame) { DlgCopyAs_RunDialog(frame, current(), IDM_COPYAS); }
static void cmd_pasteas(HWND frame)
{
    // Without a current window the dialog is still run, with a null plan, where a plain forward
    // would only report an error.
    if (current())
        CC_Forward(frame, IDM_PASTEAS);
    else
        DlgCopyAs_RunDialog(frame, nullptr, IDM_PASTEAS);
}
static void open_kind(int kind)
{
    // Shared by the commands that open another kind of window on the current plan. With no current
    // plan they do nothing, and a kind that Plan_KindCanOpen turns down gets a message instead of
    // a call to open_plan_of_kind.
    Plan *p = current();
    if (!p)
        return;
    if (Plan_KindCanOpen(kind))
        open_plan_of_kind(p, kind);
    else
        MSG_SystemError(0, IDS_NOTIMPL_ID, "open_plan_of_kind", kind);   // the kind's windows are not built yet
}
static void open_image_kind(int kind)
{
    // The display is tested before the current window, so on a one-bit display the warning appears
    // even when no plan is current and open_kind would have done nothing.
    if (DisplayDepth == 1)
        CLR_WarnNeeds8Bit();
    else
        open_kind(kind);
}
static void cmd_newimage(HWND) { open_image_kind(PK_IMAGE); }
static void cmd_newinterp(HWND) { open_image_kind(PK_INTERP); }
static void cmd_newline(HWND) { open_kind(PK_LINE); }
static void cmd_newcontour(HWND) { open_kind(PK_CONT); }
static void cmd_newsurface(HWND) { open_kind(PK_SURF); }
static void cmd_newvector(HWND) { open_kind(PK_VECT); }
static void cmd_newhistogram(HWND) { open_kind(PK_HIST); }
static void cmd_seenotebook(HWND) { open_kind(PK_NOTE); }
static void cmd_toolbar(HWND) { TBar_Show(!TBar_IsShown()); }
static void cmd_imagesize(HWND frame) { DlgISize_RunDialog(frame, current(), 0); }
static void cmd_attributes(HWND)
{
    if (Plan *p = current())
        DlgAttr_RunDialog(p);
}
static void cmd_extract(HWND)
{
    if (Plan *p = current())
        DS_ExtractSelection(p);
}
// The preferred font: the dialog starts from pref_textw32font and the
// choice is written back as a spec (after Cancel the same font, respelled).
static void cmd_preffont(HWND frame)
{
    const char *spec = Sym_GetString("pref_textw32font");
    // A symbol without a string, or below a spec that gives no font, ends the command before the
    // dialog and leaves the preference unchanged.
    if (!spec)
        return;
    FontInfo info = {};
    if (!FONT_CreateFromSpec(spec, &info, App_LogPixelsY()))
        return;
    // The choice comes back through info.logfont, which is formatted below; the returned font
    // handle itself is not used and is deleted at once so that it does not leak.
    HFONT chosen = FONT_Choose(frame, &info.logfont);
    if (chosen)
        DeleteObject(chosen);
    char out[FONT_SPEC_MAX];
    FONT_FormatSpec(&info.logfont, out, sizeof out);
    Sym_SetString("pref_textw32font", out);
    // Releases the font made from the old spec. It has to come after the formatting, which still
    // reads info.
    FONT_Delete(&info);
}
static void cmd_genscales(HWND)
{
    if (Plan *p = current())
        DlgScale_RunDialog(p);
}
static void cmd_smooth(HWND)
{
    if (Plan *p = current())
        menu_data_smoothing(p->dataset);
}
static void cmd_resample(HWND)
{
    if (Plan *p = current())
        DlgResmp_RunDialog(p);
}
static void cmd_fillmissing(HWND)
{
    if (Plan *p = current())
        menu_fill_missing_data(p);
}
static void cmd_editmacros(HWND frame) { DlgMacro_RunDialog(frame, 0); }
static void mdi(UINT msg, WPARAM wp)
{
    // The MDI client is null until Frame_OnCreate has made it and again after the frame's
    // WM_DESTROY, so the window arrangement commands do nothing at those times.
    if (App_MdiClient())
        SendMessageA(App_MdiClient(), msg, wp, 0);
}
// MDITILE_SKIPDISABLED leaves disabled document windows where they are instead of giving them a
// place in the tiling.
static void cmd_tile(HWND) { mdi(WM_MDITILE, MDITILE_SKIPDISABLED); }
static void cmd_cascade(HWND) { mdi(WM_MDICASCADE, MDITILE_SKIPDISABLED); }
static void cmd_arrange(HWND) { mdi(WM_MDIICONARRANGE, 0); }
static void cmd_focusstrip(HWND)
{
    if (TBar_Window())
        SendMessageA(TBar_Window(), UM_StripFocusFirst, 0, 0);
}
static void cmd_mathlink(HWND frame) { DlgMLink_RunDialog(frame); }
static void cmd_macrohelp(HWND frame)
{
    // The extra 32 bytes hold what follows the directory: "\velplot3.hlp" is 13 characters and the
    // closing null makes 14. A longer path would be cut by snprintf, not written past the end.
    char help[MAX_PATH + 32];
    std::snprintf(help, sizeof help, "%s\\%s.hlp", App_ProgramDir(), "velplot3");
    WinHelpA(frame, help, HELP_CONTENTS, 0);
}
static void cmd_about(HWND frame) { DlgAbout_RunDialog(frame); }
static void cmd_customtables(HWND frame) { DlgCTab_RunDialog(frame, current(), 1); }
static void cmd_statusbar(HWND) { BHBar_Show(!BHBar_IsShown()); }
static void cmd_palette_off(HWND) { BTN_SetPlacementOff(); }
static void cmd_palette_horz(HWND) { BTN_SetPlacementHorizontal(); }
static void cmd_palette_vert(HWND) { BTN_SetPlacementVertical(); }
static void cmd_palette_float(HWND) { BTN_SetPlacementFloating(); }
static void cmd_moremacros(HWND frame) { DlgMacro_RunDialog(frame, 1); }
static void cmd_colortable_none(HWND)
{
    if (Plan *p = current())
        CLR_ApplyCustomTable(p);
}

// ---- the table ---------------------------------------------------------------------

#define H(id, fn) {id, #id, CMD_HANDLER, fn}
// The # operator takes the argument as it is spelled, before macro expansion, so F(IDM_PRINT)
// stores the number as id and the text "IDM_PRINT" as name. A forwarded row has no handler and
// must not be called through one.
#define F(id) {id, #id, CMD_FORWARD, nullptr}
// An empty row takes a bare number, as it has no IDM_ name to spell.
#define E(n) {n, nullptr, CMD_EMPTY, nullptr}

// Position is the key: row i must hold id i + 1, as with IDM_CLOSE, id 5, in row 4. Leaving out or
// inserting a row would shift every later command to a wrong action without a compile error, so an
// unused id needs its own E row. Surplus rows do not compile, but missing rows at the end would be
// zero-filled, which reads as CMD_EMPTY with id 0. The numbers on the right, one every five rows,
// help to check the count.
static const FrameCommand FrameCommandTable[CC_COMMAND_COUNT] = {
    H(IDM_NEW, cmd_new),                    // 1
    H(IDM_OPEN, cmd_open),
    H(IDM_SAVE, cmd_save),
    H(IDM_SAVEAS, cmd_saveas),
    H(IDM_CLOSE, cmd_close),                // 5
    H(IDM_CLOSEALL, cmd_closeall),
    H(IDM_DISPLAYPREFS, cmd_displayprefs),
    F(IDM_PRINT),
    H(IDM_EXIT, cmd_exit),
    H(IDM_PAGESETUP, cmd_pagesetup),        // 10
    H(IDM_PRINTERSETUP, cmd_printersetup),
    H(IDM_CUT, cmd_cut),
    H(IDM_COPY, cmd_copy),
    H(IDM_PASTE, cmd_paste),
    H(IDM_CLEAR, cmd_clear),                // 15
    F(IDM_FONT),
    H(IDM_SETTINGS, cmd_settings),
    H(IDM_SYNCHRONIZE, cmd_synchronize),
    H(IDM_COPYAS, cmd_copyas),
    H(IDM_PASTEAS, cmd_pasteas),            // 20
    H(IDM_NEWIMAGE, cmd_newimage),
    H(IDM_NEWINTERP, cmd_newinterp),
    H(IDM_NEWLINE, cmd_newline),
    H(IDM_NEWCONTOUR, cmd_newcontour),
    H(IDM_NEWSURFACE, cmd_newsurface),      // 25
    H(IDM_NEWVECTOR, cmd_newvector),
    H(IDM_TOOLBAR, cmd_toolbar),
    H(IDM_IMAGESIZE, cmd_imagesize),
    H(IDM_ATTRIBUTES, cmd_attributes),
    H(IDM_EXTRACT, cmd_extract),            // 30
    H(IDM_PREFFONT, cmd_preffont),
    H(IDM_GENSCALES, cmd_genscales),
    H(IDM_SEENOTEBOOK, cmd_seenotebook),
    F(IDM_CALCNOTES),
    H(IDM_SMOOTH, cmd_smooth),              // 35
    H(IDM_RESAMPLE, cmd_resample),
    H(IDM_FILLMISSING, cmd_fillmissing),
    F(IDM_CREATEMACRO),
    H(IDM_EDITMACROS, cmd_editmacros),
    H(IDM_TILE, cmd_tile),                  // 40
    H(IDM_CASCADE, cmd_cascade),
    H(IDM_ARRANGE, cmd_arrange),
    E(43),
    H(IDM_FOCUSSTRIP, cmd_focusstrip),
    F(IDM_MOVESURFACE),                     // 45
    H(IDM_MATHLINK, cmd_mathlink),
    F(IDM_RESIZESURFACE),
    H(IDM_MACROHELP, cmd_macrohelp),
    E(49),
    H(IDM_ABOUT, cmd_about),                // 50
    H(IDM_CUSTOMCOLORTABLES, cmd_customtables),
    E(52),
    H(IDM_STATUSBAR, cmd_statusbar),
    E(54),
    E(55),                                  // 55
    E(56),
    F(IDM_TOOL_SELECT),
    F(IDM_TOOL_MINMAX),
    F(IDM_TOOL_FIDDLE),
    F(IDM_TOOL_RESIZE),                     // 60
    F(IDM_TOOL_OVERLAY),
    F(IDM_TOOL_AXIS),
    F(IDM_TOOL_LABEL),
    F(IDM_TOOL_CONTOUR),
    F(IDM_TOOL_VECTOR),                     // 65
    H(IDM_PALETTE_OFF, cmd_palette_off),
    H(IDM_PALETTE_HORZ, cmd_palette_horz),
    H(IDM_PALETTE_VERT, cmd_palette_vert),
    H(IDM_PALETTE_FLOAT, cmd_palette_float),
    F(IDM_SHOWSELECTION),                   // 70
    F(IDM_LOCKSELECTION),
    F(IDM_PLOTROW),
    F(IDM_PLOTCOLUMN),
    F(IDM_REPLOT),
    F(IDM_DATASETMINMAX),                   // 75
    F(IDM_CONTOURDASHES),
    F(IDM_SURF_WIREFRAME),
    F(IDM_SURF_BW),
    F(IDM_SURF_HIRESBW),
    F(IDM_SURF_COLOR),                      // 80
    F(IDM_SURF_FRAMEDCOLOR),
    F(IDM_SURF_HIRESCOLOR),
    F(IDM_SURFACEPARAMS),
    F(IDM_FITTOWINDOW),
    F(IDM_IMAGESIZEDLG),                    // 85
    F(IDM_SHOWAXES),
    F(IDM_ROWAXIS),
    F(IDM_COLUMNAXIS),
    F(IDM_DATAAXIS),
    F(IDM_COLORBARAXIS),                    // 90
    F(IDM_IMAGETITLE),
    F(IDM_SURFAXIS_NONE),
    F(IDM_SURFAXIS_ORIGIN),
    F(IDM_SURFAXIS_LEFT),
    F(IDM_SURFAXIS_RIGHT),                  // 95
    F(IDM_SURFAXIS_DOUBLE),
    H(IDM_MOREMACROS, cmd_moremacros),
    F(IDM_COLORBAR),
    E(99),
    E(100),                                 // 100
    E(101),
    F(IDM_SURFACEDECOR),
    F(IDM_SURFACESCALING),
    F(IDM_FIXASPECT),
    E(105),                                 // 105
    E(106),
    F(IDM_FITOVERLAYS),
    E(108),
    H(IDM_NEWHISTOGRAM, cmd_newhistogram),
    F(IDM_RESETMINMAX),                     // 110
    F(IDM_UPDATEALL),
    F(IDM_OUTLIERCOLORS),
    F(IDM_COLORHISTOGRAM),
    E(114),
    H(IDM_COLORTABLE_NONE, cmd_colortable_none),   // 115
    F(IDM_RESTORECOLORTABLE),
    E(117),
    F(IDM_FIDDLE_STRETCH),
    F(IDM_FIDDLE_WHITE),
    F(IDM_FIDDLE_BLACK),                    // 120
    F(IDM_FIDDLE_DRAG),
    F(IDM_FIDDLE_ROTATE),
    F(IDM_COUNTAXIS),
    E(124),
    F(IDM_ARROW_BLACKHEAD),                 // 125
    F(IDM_ARROW_WHITEHEAD),
    F(IDM_ARROW_BLACKHEADSAME),
    F(IDM_ARROW_ROUNDHEAD),
    F(IDM_ARROW_WEDGE),
    F(IDM_ARROW_PLAIN),                     // 130
    F(IDM_VECT_HORIZONTAL),
    F(IDM_VECT_VERTICAL),
    E(133),
    F(IDM_CONTOURSMOOTH),
    F(IDM_CONTOURCOLOR),                    // 135
    F(IDM_CONTOURLEVELS),
    F(IDM_CONTOURLABELFONT),
};

#undef H
#undef F
#undef E

const FrameCommand *CC_CommandEntry(int id)
{
    // The range test comes before the indexing: id 137 gives index 136, the last row, while 0,
    // negative ids and 138 give null. CC_OnCommand relies on that null to go on to its other
    // ranges.
    if (id < 1 || id > CC_COMMAND_COUNT)
        return nullptr;
    return &FrameCommandTable[id - 1];
}

// ---- routing ---------------------------------------------------------------------------

void CC_Forward(HWND frame, int id)
{
    // A plan can exist without a window, so both are tested before sending.
    Plan *p = current();
    if (p && p->window) {
        // SendMessageA runs the window's own command code to the end before it returns. The
        // notification code and lParam are sent as 0, so the window cannot tell an accelerator
        // from a menu choice.
        SendMessageA(p->window, WM_COMMAND, static_cast<WPARAM>(id), 0);
        return;
    }
    MSG_SystemError(0, MSG_LITERAL, "CC_Forward: unable to forward message 0x%x.\n", id);
}

LRESULT CC_OnCommand(HWND frame, UINT id, LPARAM lp, UINT code)
{
    // Set before the dispatch, so that a handler, a forwarded command or a macro already sees it,
    // and for any id, even one that is then ignored.
    Sym_SetBool("user_interactive", true);   // every menu command runs interactively
    // A row found here settles the command: the result is 0 whatever the handler did, and the
    // ranges below are not tried.
    if (const FrameCommand *c = CC_CommandEntry(static_cast<int>(id))) {
        switch (c->kind) {
        case CMD_FORWARD:
            CC_Forward(frame, c->id);
            break;
        case CMD_HANDLER:
            c->handler(frame);
            break;
        case CMD_EMPTY:
            // Reports the id by number, since an empty row has no name to show.
            MSG_SystemError(0, IDS_NOTIMPL_ID, "CC_OnCommand", static_cast<unsigned>(id));
            break;
        }
        return 0;
    }
    if (id >= IDM_COLORTABLE_FIRST && id <= IDM_COLORTABLE_LAST) {
        // Ids past the built-in tables name no table and are ignored.
        Plan *p = current();
        // The window gets an index from 0, not the command id: with the range starting at 32560,
        // id 32563 sends 3. The subtraction cannot wrap, as the id was tested against the start of
        // the range first.
        if (p && p->window && id - IDM_COLORTABLE_FIRST < MENU_BUILTIN_TABLES)
            SendMessageA(p->window, UM_SetColorTable, id - IDM_COLORTABLE_FIRST, 1);
        return 0;
    }
    if (id >= IDM_MACRO_FIRST && id <= IDM_MACRO_LAST) {
        // Macros are also numbered from 0, so with the range starting at 32544 id 32546 runs index
        // 2. The plan passed may be null, and a failure brings a warning while the command still
        // counts as handled.
        if (MAC_RunByIndex(current(), static_cast<int>(id - IDM_MACRO_FIRST)) != 0)
            MSG_Warning("Error executing macro", frame);
        return 0;
    }
    // Puts id and notification code back into the one wParam that Frame_WndProc split.
    // DefFrameProc needs these messages to activate a document from the window list and to serve
    // the system menu of a maximised one.
    return Frame_DefProc(frame, WM_COMMAND, MAKEWPARAM(id, code), lp);
}

void CC_GreyEmptyCommands(HMENU menu)
{
    if (!menu)
        return;
    // MF_BYCOMMAND also finds items in submenus, and an id the menu does not hold is passed over,
    // so any menu can be given. Rows that are not empty keep the state they have.
    for (int id = 1; id <= CC_COMMAND_COUNT; ++id)
        if (FrameCommandTable[id - 1].kind == CMD_EMPTY)
            EnableMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | MF_GRAYED);
    // This item is set both ways, unlike the loop above, so a further call on the same menu brings
    // it back once the flag allows it.
    EnableMenuItem(menu, IDM_MATHLINK, MF_BYCOMMAND | (App_MathLinkEnabled() ? MF_ENABLED : MF_GRAYED));
}
