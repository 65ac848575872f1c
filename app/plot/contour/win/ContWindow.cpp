/*
 * Draws contour windows and connects them to the shared plot-window code. Cont_RegisterClass fills
 * g_cont with callbacks and installs the hooks through which set-up, label placement and the
 * levels dialog reach the window side; entry points such as Cont_WndProc then pass g_cont on.
 * Cont_DoPaint has the surface painted first, with Cont_DrawContours as the routine for the lines,
 * and then puts labels and decorations onto the target. Label boxes are kept relative to the
 * image, so drawing and invalidating both add the image corner and subtract the scroll position.
 */
#include "plot/contour/win/ContWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/Font.h"
#include "core/bars/win/TBar.h"
#include "core/feedback/MSG.h"
#include "core/feedback/PROG.h"
#include "core/frame/win/App.h"
#include "core/model/Dataset.h"
#include "core/model/Display.h"
#include "core/model/Plan.h"
#include "core/model/win/Plan.h"
#include "io/print/PrintState.h"
#include "macro/lang/Builtin.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"
#include "plot/axes/AxisTicks.h"
#include "plot/color/win/ClrPalette.h"
#include "plot/color/win/ClrPen.h"
#include "plot/contour/ContDialog.h"
#include "plot/contour/ContLabels.h"
#include "plot/contour/ContPath.h"
#include "plot/contour/ContSetup.h"
#include "plot/contour/ContState.h"
#include "plot/contour/win/DlgCont.h"
#include "plot/create/win/Create.h"
#include "plot/windows/win/PlotWindow.h"

// The bit of PlotClass::greyed that is set while the lines are not coloured by level.
enum { FIDDLE_BIT = 1u << 2 };

// The sink callback that Cont_DrawLine feeds with runs of pixels; ctx is the HDC stored in the
// ContSink. A run longer than the stack buffer is cut to CONT_PIECE_MAX points.
static void polyline(void *ctx, const ContPixel *pts, int n)
{
    POINT buf[CONT_PIECE_MAX];
    if (n > CONT_PIECE_MAX)
        n = CONT_PIECE_MAX;
    for (int i = 0; i < n; ++i)
        buf[i] = {pts[i].x, pts[i].y};
    Polyline(static_cast<HDC>(ctx), buf, n);
}

static bool in_range(const Plan *p, float level) { return level >= p->display_min && level <= p->display_max; }

void Cont_DrawContours(Plan *p, HDC hdc)
{
    ContourState *cs = p ? p->contour : nullptr;
    if (!cs)
        return;
    // The lines are counted beforehand because the progress range needs its total before the first
    // tick; lines outside the display range tick too, so the count covers the whole list.
    int count = 0;
    for (const ContourLine *l = cs->lines; l; l = l->next)
        ++count;
    ProgressRecord rec{};
    ProgressRecord *prev = PROG_Push(&rec, 1, "Drawing contour plot");
    PROG_SetRange(0, 100, count);
    ContSink sink{hdc, polyline};
    int width = Plan_LineWidthPx(p);
    for (const ContourLine *l = cs->lines; l; l = l->next) {
        if (in_range(p, l->level) && l->length > 0) {
            // The pen is made anew for each line since its colour may depend on the level. With
            // colour by level the pen gets no width from here; otherwise it takes the plan's line
            // width.
            HPEN pen = cs->color_by_level ? CLR_CreateIndexPen(p, value_to_colour_index(p, l->level))
                                          : CLR_CreateLinePen(p, width);
            HGDIOBJ old = SelectObject(hdc, pen);
            Cont_DrawLine(p, l, &sink);
            // The old pen goes back first, because GDI does not delete a pen that is still
            // selected into a device context.
            SelectObject(hdc, old);
            DeleteObject(pen);
        }
        // A nonzero tick ends the drawing early: the lines drawn so far stay, and the progress
        // record is still popped below.
        if (PROG_Tick(1))
            break;
    }
    PROG_Pop(prev);
    DS_SetModified(p, 1);
}

// Measures the text in the label font, stores the label's box for later invalidation and draws the
// text centred on its anchor. Every DC setting changed here is put back, as the caller goes on
// using the same DC.
void Cont_DrawLabel(Plan *p, ContourLabel *label, HDC hdc)
{
    ContourState *cs = p->contour;
    char text[128];
    Cont_LabelText(p, label->level, text, sizeof text);
    // Without a usable label font the text is measured and drawn in whatever font the DC already
    // holds.
    HGDIOBJ old_font = cs->label_font && cs->label_font->font ? SelectObject(hdc, cs->label_font->font) : nullptr;
    SIZE ext{0, 0};
    int len = int(std::strlen(text));
    GetTextExtentPoint32A(hdc, text, len, &ext);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    int w = ext.cx + tm.tmOverhang, h = tm.tmHeight;
    ContPixel c = Cont_DataToPixel(p, label->row, label->col);
    // The box is set from pixels relative to the image, without margin or scroll, so it stays
    // valid when the window is scrolled.
    Cont_SetLabelBox(label, c.x, c.y, w, h);
    UINT align = SetTextAlign(hdc, TA_CENTER);
    COLORREF color = SetTextColor(hdc, RGB(0, 0, 0));
    int mode = SetBkMode(hdc, TRANSPARENT);
    // TA_CENTER centres horizontally only, so half the height is taken off y. With c.x 100, an
    // image left of 40 and a scroll of 10, the text is centred on window x 130.
    TextOutA(hdc, c.x + p->image_rect.left - p->scroll_x, c.y - h / 2 + p->image_rect.top - p->scroll_y, text, len);
    SetBkMode(hdc, mode);
    SetTextColor(hdc, color);
    SetTextAlign(hdc, align);
    if (old_font)
        SelectObject(hdc, old_font);
}

void Cont_DrawLabels(Plan *p, HDC hdc)
{
    for (ContourLabel *l = p->contour ? p->contour->labels : nullptr; l; l = l->next)
        if (in_range(p, l->level))
            Cont_DrawLabel(p, l, hdc);
}

// Label hooks: a new label drawn at once on the window, a removed one's box
// invalidated.
static void draw_new_label(Plan *p, ContourLabel *label)
{
    // GetDC with a null window would return the DC of the whole screen, so a plan without a window
    // draws nothing.
    if (!p->window)
        return;
    HDC dc = GetDC(p->window);
    Cont_DrawLabel(p, label, dc);
    ReleaseDC(p->window, dc);
}

static void label_removed(Plan *p, const ContourLabel *label)
{
    // InvalidateRect with a null window would repaint every window on the screen.
    if (!p->window)
        return;
    RECT r = {label->box_left, label->box_top, label->box_right, label->box_bottom};
    // Moves the stored box to window coordinates with the same shift that Cont_DrawLabel gives the
    // text.
    OffsetRect(&r, p->image_rect.left - p->scroll_x, p->image_rect.top - p->scroll_y);
    InvalidateRect(p->window, &r, TRUE);
}

static void make_font(Plan *p)
{
    // Runs at set-up through the font hook, when the plan may have no window yet; the size
    // therefore comes from the application's vertical resolution, and measuring waits for
    // cont_on_create. If memory runs out, label_font is left as it was. A spec that cannot be used
    // falls back to Courier New.
    ContourState *cs = p->contour;
    auto *info = static_cast<FontInfo *>(std::calloc(1, sizeof(FontInfo)));
    if (!info)
        return;
    if (!FONT_CreateFromSpec(cs->label_font_spec, info, App_LogPixelsY()))
        FONT_CreateFromSpec("Courier New,NoBold,10", info, App_LogPixelsY());
    cs->label_font = info;
}

static void drop_font(ContourState *cs)
{
    // FONT_Delete gets the font before the record holding it is freed; the pointer is then cleared
    // so that a second call does nothing.
    if (cs->label_font) {
        FONT_Delete(cs->label_font);
        std::free(cs->label_font);
        cs->label_font = nullptr;
    }
}

static void run_levels_dialog(void *owner, Plan *p) { DlgCont_RunDialog(static_cast<HWND>(owner), p); }

// Called from both Cont_RegisterClass and Cont_Create; a repeat installs the same functions again.
static void install_hooks()
{
    Cont_SetLevelsDialog(run_levels_dialog);
    Cont_RegisterSetup();
    Cont_SetFontHooks(make_font, drop_font);
    ContLabelHooks hooks{draw_new_label, label_removed};
    Cont_SetLabelHooks(&hooks);
}

Plan *Cont_Create(Plan *source)
{
    if (!source || !source->dataset)
        return nullptr;
    if (source->dataset->ncols < 2 || source->dataset->nrows < 2) {
        MSG_Warning("Contour plots require a minimum dataset size of 2x2", source->window);
        return nullptr;
    }
    // The hooks have to be in place before create_plot_window, since the record's set-up makes the
    // label font through them.
    install_hooks();
    ProgressRecord rec{};
    ProgressRecord *prev = PROG_Push(&rec, 1, "Creating contour plot");
    Plan *plan = create_plot_window(source, PK_CONT);
    if (plan) {
        plan->need_new_bitmap = 1;
        // If the window cannot be created, the plan made just before is closed and null returned;
        // the progress scope is popped either way.
        if (!Plan_CreateWindow(plan)) {
            Plan_close(plan);
            plan = nullptr;
        }
    }
    PROG_Pop(prev);
    return plan;
}

static PlotClass g_cont;

// Handles the colour-by-level toggle and returns false for any other command, leaving that to the
// caller.
static bool cont_command(PlotClass *cls, HWND w, Plan *p, int, PlotCommand cmd)
{
    if (cmd != PCMD_CONTOURCOLOR)
        return false;
    // On a one-bit display the setting stays as it is: the user is warned and the toolbar
    // refreshed, and the command still counts as handled.
    if (DisplayDepth == 1) {
        CLR_WarnNeeds8Bit();
        TBar_Refresh(p);
        return true;
    }
    if (p->contour) {
        p->contour->color_by_level = !p->contour->color_by_level;
        if (p->contour->color_by_level)
            cls->greyed &= ~uint32_t(FIDDLE_BIT);
        else
            cls->greyed |= FIDDLE_BIT;
    }
    // The current tool is selected again after the greyed bits have changed.
    PlotWin_SelectTool(cls, p->tool);
    // The colours are part of the painted lines, so a repaint without recompute could show the old
    // ones.
    p->recompute = 1;
    (void)w;
    PlotWin_Repaint(p);
    return true;
}

// Brings the greyed bit in line with the new plan's setting and measures the label font, which
// needs a DC and so has to wait for the window.
static void cont_on_create(PlotClass *cls, Plan *p)
{
    if (p->contour && p->contour->color_by_level)
        cls->greyed &= ~uint32_t(FIDDLE_BIT);
    else
        cls->greyed |= FIDDLE_BIT;
    if (p->contour && p->contour->label_font && p->contour->label_font->font) {
        HDC dc = GetDC(p->window);
        HGDIOBJ old = SelectObject(dc, p->contour->label_font->font);
        FONT_Measure(dc, p->contour->label_font);
        SelectObject(dc, old);
        ReleaseDC(p->window, dc);
    }
}

static int cont_index(Plan *p, int x, int y) { return value_to_colour_index(p, Cont_ValueAtPixel(p, x, y)); }

void Cont_DoPaint(HWND w, HDC target, uint16_t flags)
{
    Plan *p = WND_GetPlan(w);
    if (!p || !p->contour ||
        !PlotWin_PaintSurface(p, target, flags, "Cont_DoPaint: Cannot create offscreen bitmap", Cont_DrawContours))
        return;
    // Labels flagged for remapping are moved before they are drawn; clearing the flag keeps later
    // paints from repeating the work.
    if (p->contour->relabel) {
        Cont_RemapLabels(p);
        p->contour->relabel = 0;
    }
    // Printing clips the labels (only they) to the image's part of the
    // printable area of the tile.
    int saved = 0;
    HRGN clip = nullptr;
    if (flags & 0x10) {
        const PrintPlacement *pl = PRINT_Placement();
        int w = p->image_rect.right - p->image_rect.left, h = p->image_rect.bottom - p->image_rect.top;
        saved = SaveDC(target);
        // The clip is the overlap of image and tile. An image from x 100 with width 500 and a
        // printable area from 150 with width 300 give 150 to 450.
        clip = CreateRectRgn(std::max(pl->image_x, pl->left), std::max(pl->image_y, pl->top),
                             std::min(pl->image_x + w, pl->left + pl->width),
                             std::min(pl->image_y + h, pl->top + pl->height));
        SelectClipRgn(target, clip);
    }
    Cont_DrawLabels(p, target);
    if (flags & 0x10) {
        // Restoring the DC removes the clip before the decorations are drawn. SelectClipRgn works
        // on a copy, so the region is still ours to delete.
        RestoreDC(target, saved);
        DeleteObject(clip);
    }
    if (PlotWin_Decorate(p, target, flags, true))
        PlotWin_ToolFeedback(p, target);
}

void MAC_AddScaleLabel(MacroNode *result, const char *window, float x, float y)
{
    Plan *p = window ? Plan_FindByName(window) : nullptr;
    // A missing name, an unknown window and a window of another kind all give the same status.
    if (!p || p->kind != PK_CONT || !p->contour) {
        result->status = MS_WINDOW_NOT_FOUND;
        return;
    }
    // The macro passes x before y, while Cont_DataToPixel takes the row first, hence the swapped
    // order.
    ContPixel px = Cont_DataToPixel(p, y, x);
    Cont_PlaceLabel(p, px.x + p->image_rect.left, px.y + p->image_rect.top);
}

// Unpacks the built-in's arguments in the order window name, x, y.
static void w_addscalelabel(BuiltinCall *c)
{
    MAC_AddScaleLabel(c->result, c->args[0]->text, c->args[1]->number, c->args[2]->number);
}

LRESULT CALLBACK Cont_WndProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return PlotWin_Proc(&g_cont, w, m, wp, lp); }
int Cont_CreateMdiChild(Plan *p) { return PlotWin_CreateMdiChild(&g_cont, p); }
void Cont_OnCommand(HWND w, int id) { PlotWin_OnCommand(&g_cont, w, id); }
void Cont_SetTool(Plan *p, int tool) { PlotWin_SetTool(&g_cont, p, tool); }
void Cont_UpdateTools(Plan *p) { PlotWin_UpdateTools(&g_cont, p); }
void Cont_SetFont(Plan *p, const FontInfo *info) { PlotWin_SetFont(p, info); }

int Cont_RegisterClass(void)
{
    // The callbacks are filled in before PlotWin_Register receives the class.
    g_cont.kind_command = cont_command;
    g_cont.on_create = cont_on_create;
    g_cont.compute_index = cont_index;
    install_hooks();
    Builtin_SetWorker(821, w_addscalelabel);
    return PlotWin_Register(&g_cont, PK_CONT, Cont_WndProc, Cont_DoPaint, Cont_Create, Cont_CreateMdiChild);
}
