// SaveProject: gathering a dataset's windows into a project file.
#include "io/project/win/SaveProject.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/File.h"
#include "core/base/Font.h"
#include "core/feedback/MSG.h"
#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "core/notebook/win/Note.h"
#include "io/export/ExpOverlay.h"
#include "io/export/ExpRaster.h"
#include "io/export/win/ExpRender.h"
#include "io/project/ProjectFile.h"
#include "macro/gen/MacroGen.h"
#include "macro/text/MacroText.h"
#include "core/process/win/AppState.h"
#include "plot/color/ClrLib.h"
#include "plot/color/ClrWindow.h"
#include "plot/windows/win/Overlay.h"

namespace {

enum { NATIVE_MAX = 4096 };

// The settings macro stored for a window under macro_name: the one place
// that builds it. It is the window's Create Macro text (every setting, the
// call that makes a window of its kind on the dataset just loaded - prompt
// answers its default while the startup record runs - and its axes), with
// CR LF line ends as the macro library stores it.
std::string settings_macro(Plan *q, const std::string &macro_name)
{
    // The resolution is set before MacroGen_Window, which generates the text.
    MacroGen_SetScreenDpi(App_LogPixelsY());
    // A failure gives an empty string, which gather_window stores without an error: the window is
    // then saved without settings text.
    if (MacroGen_Window(q, macro_name.c_str()) != 0)
        return "";
    int length = 0;
    const char *text = MacroText_Get(&length);
    std::string out;
    // The text is copied before MacroText_Free. Each line feed gains a carriage return, so "a\nb"
    // grows from three characters to four.
    for (int i = 0; text && i < length; ++i) {
        if (text[i] == '\n')
            out += '\r';
        out += text[i];
    }
    MacroText_Free();
    return out;
}

// Colour bar windows are excluded too, and HDF_SaveProject has no other branch for them, so they
// add nothing to the project file.
bool is_plot(const Plan *q) { return q->kind != PK_TEXT && q->kind != PK_NOTE && q->kind != PK_COLORBAR; }

// Collects what the project file keeps of one plot window: pixels, colour table, settings macro,
// overlays and partner. A nonzero result makes HDF_SaveProject give up the whole save.
int gather_window(Plan *q, const Dataset *ds, ProjectWindow *w)
{
    char name[PLAN_NAME_MAX];
    w->name = Plan_FormatName(name, q, 1);
    // The flag is cleared only for the rendering and put back before the result is tested, so a
    // failed rendering leaves the window's setting as it was.
    int saved_range = q->range_from_dataset;
    q->range_from_dataset = 0;
    int rendered = RenderWindowPixels(q, &w->pixels, &w->rgb, &w->width, &w->height);
    q->range_from_dataset = saved_range;
    if (rendered != 0)
        return -1;
    char table[256];
    CLR_GetWindowTableName(q, table);
    int flags = 0;
    const uint8_t *rgb = CLR_TableRGB(table);
    // The table is stored with the window only when it is found and bit 0 of its flags is clear.
    // The copy takes 768 bytes, three for each of 256 entries.
    if (rgb && CLR_TableFlags(table, &flags) == 0 && !(flags & 1)) {
        w->user_table = table;
        w->user_rgb.assign(rgb, rgb + 768);
    }
    w->macro = settings_macro(q, w->name + ".macro");
    for (const Overlay *o = q->overlays; o; o = o->next) {
        std::vector<uint8_t> rec = Overlay_Record(o);
        // A record no longer than its head carries no picture data, and that fails the window.
        // Otherwise only the bytes after the head are kept as the metafile.
        if (rec.size() <= OVL_HEAD)
            return -1;
        ProjectOverlay po{};
        po.mapping = o->mapping;
        po.xext = o->xext;
        po.yext = o->yext;
        po.wmf.assign(rec.begin() + OVL_HEAD, rec.end());
        w->overlays.push_back(po);
    }
    w->overlay_rect[0] = q->overlay_rect.left;
    w->overlay_rect[1] = q->overlay_rect.top;
    w->overlay_rect[2] = q->overlay_rect.right;
    w->overlay_rect[3] = q->overlay_rect.bottom;
    // A partner is recorded only when it is another window showing another dataset. What is stored
    // is that dataset, not the window; in all other cases it is null.
    w->partner = (q->partner && q->partner != q && q->partner->dataset != ds) ? q->partner->dataset : nullptr;
    return 0;
}

std::string font_spec(const Plan *q)
{
    char spec[FONT_SPEC_MAX];
    return FONT_FormatSpec(&q->font.logfont, spec, sizeof spec);
}

}  // namespace

void HDF_StoreNotebookText(const Dataset *ds)
{
    for (Plan *q = Plan_ListHead(); q; q = q->next)
        if (q->dataset == ds && q->kind == PK_NOTE)
            Note_StoreText(q);
}

int HDF_SaveProject(Plan *plan, const char *path)
{
    if (!plan || !plan->dataset || !path)
        return -1;
    Dataset *ds = plan->dataset;
    // Edits still held in notebook windows must reach the dataset before it is written.
    HDF_StoreNotebookText(ds);
    ProjectContent c;
    c.dataset = ds;
    c.selection[0] = plan->sel_first_col;
    c.selection[1] = plan->sel_first_row;
    c.selection[2] = plan->sel_last_col;
    c.selection[3] = plan->sel_last_row;
    // Runs parallel to c.windows: both grow together, so plots[i] is the window described by
    // c.windows[i]. The loop after the write relies on this.
    std::vector<Plan *> plots;
    std::string error;
    for (Plan *q = Plan_ListHead(); q; q = q->next) {
        if (q->dataset != ds)
            continue;
        if (q->kind == PK_TEXT)
            c.sheet_fonts.push_back(font_spec(q));
        else if (q->kind == PK_NOTE)
            c.note_fonts.push_back(font_spec(q));
        else if (is_plot(q)) {
            ProjectWindow w{};
            if (gather_window(q, ds, &w) != 0) {
                // The first failing window ends the gathering. A non-empty error then skips the
                // path conversion and the write, so no file is touched.
                error = "Veltrix HDF image append failed";
                break;
            }
            c.windows.push_back(w);
            plots.push_back(q);
        }
    }
    char native[NATIVE_MAX];
    if (error.empty() && !FILE_NativePath(path, native, sizeof native))
        error = "The filename specified is invalid";
    // The content is passed by address because the references read from it below are carried back
    // to the windows and overlays.
    if (error.empty() && PROJ_Write(&c, native, path, &error) == 0) {
        for (size_t i = 0; i < plots.size(); ++i) {
            plots[i]->palette_ref = c.windows[i].palette_reference;
            size_t k = 0;
            // gather_window pushed the overlays in list order, so the same walk pairs each overlay
            // with its entry k.
            for (Overlay *o = plots[i]->overlays; o && k < c.windows[i].overlays.size(); o = o->next, ++k)
                o->reference = c.windows[i].overlays[k].reference;
        }
        // The dataset takes the new path and loses its modified mark only after a successful
        // write; a failed save leaves both as they were.
        std::snprintf(ds->path, sizeof ds->path, "%s", path);
        ds->project = 1;
        DS_SetModified(plan, 0);
        return 0;
    }
    std::string text = "Save Failed\n" + error;
    MSG_Warning(text.c_str(), plan->window);
    return -1;
}
