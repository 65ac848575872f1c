/*
 * Turns a window's stored settings into macro text, appended line by line to the one text buffer.
 * MacroGen_Window begins that buffer and picks a generator by the plan's kind; a plot generator
 * then writes the header, the shared settings, its own settings, the currentplot assignment, the
 * axis records and the closing user_interactive line. The order matters when the macro runs:
 * settings must be assigned before the call that uses them, and addaxis needs currentplot to be
 * set already.
 */
#include "macro/gen/MacroGen.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/Fmt.h"
#include "core/base/Font.h"
#include "core/base/Str.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "macro/gen/MacroGenLines.h"
#include "macro/text/MacroQuote.h"
#include "macro/text/MacroText.h"
#include "plot/color/ClrWindow.h"
#include "plot/contour/ContState.h"
#include "plot/hist/Hist.h"
#include "plot/line/Line.h"
#include "plot/surface/SurfState.h"
#include "plot/vector/Vect.h"

namespace {

// Shared by all later font specs. MacroGen_SetScreenDpi keeps it positive: zero or a negative
// value puts 96 back.
int g_dpi = 96;

const char *dataset_name(const Plan *plan) { return plan && plan->dataset ? plan->dataset->name : ""; }

// The axes of the list (1-based numbers) that are shown, each as a record.
void axes(Plan *plan, std::initializer_list<int> numbers)
{
    // Numbers are 1-based and the array 0-based: 4 reads axes[3] but is still written as 4 in the
    // addaxis call. The list order is the order of the records.
    for (int n : numbers)
        MacroGen_Axis(plan, &plan->axes[n - 1], n);
}

// Ends the stretch that MG_Header opened with user_interactive = false, so it has to be the last
// line a plot generator writes.
void end_macro() { MG_Bool("user_interactive", 1); }

}  // namespace

void MacroGen_SetScreenDpi(int dpi) { g_dpi = dpi > 0 ? dpi : 96; }

int MacroGen_Window(Plan *plan, const char *name)
{
    if (!plan || MacroText_Begin() != 0)
        return -1;
    // From here the name is never null, so MacroGen_Fill takes its whole-macro path and begins the
    // buffer again itself; nothing has been appended by then.
    if (!name)
        name = "";
    switch (plan->kind) {
    case PK_TEXT:
        if (plan->dataset && plan->dataset->import_settings)
            MacroGen_Import(plan, name);
        else
            MacroGen_Fill(plan, name);
        break;
    case PK_IMAGE:
    case PK_INTERP: MacroGen_Image(plan, name); break;
    case PK_NOTE: MacroGen_Notebook(plan, name); break;
    case PK_LINE: MacroGen_Line(plan, name); break;
    case PK_VECT: MacroGen_Vector(plan, name); break;
    case PK_CONT: MacroGen_Contour(plan, name); break;
    case PK_SURF: MacroGen_Surface(plan, name); break;
    case PK_HIST: MacroGen_Histogram(plan, name); break;
    // An unknown kind still returns 0: the buffer then holds comment lines and no assignment or
    // call.
    default:
        MG_Line("*");
        MG_Line("* ERROR Macro saved from bad window type");
        MG_Line("*");
        break;
    }
    return 0;
}

void MacroGen_Common(Plan *plan)
{
    // A line break in the dataset name becomes a blank here, so the rest of the name cannot end up
    // as a macro line of its own.
    MG_Comment("* Created on dataset: ", dataset_name(plan));
    MG_Bool("image_axes", !plan->axes_hidden);
    // The names cross: the variable image_v takes the field image_h, and the variable image_h
    // takes image_w.
    MG_Int("image_v", plan->image_h);
    MG_Int("image_h", plan->image_w);
    MG_Int("image_margintop", plan->image_rect.top);
    MG_Int("image_marginleft", plan->image_rect.left);
    // Four ints of at most 11 characters, three commas and the terminator need 48 bytes, so 64
    // cannot truncate.
    char rect[64];
    std::snprintf(rect, sizeof rect, "%d,%d,%d,%d", int(plan->overlay_rect.left), int(plan->overlay_rect.top),
                  int(plan->overlay_rect.right), int(plan->overlay_rect.bottom));
    MG_Text("image_overlayrect", rect);
    MG_Float("line_width", plan->line_width);
    MG_Int("_line_color", plan->line_color);
    char font[FONT_SPEC_MAX];
    MG_Text("text_w32font", FONT_FormatSpecAt(&plan->font.logfont, font, sizeof font, g_dpi));
    char table[256];
    CLR_GetWindowTableName(plan, table);
    // Bounds the string for MG_Text, which measures it with strlen.
    table[sizeof table - 1] = 0;
    MG_Text("color_table", table);
    MG_Int("color_min", plan->first_index);
    MG_Int("color_max", plan->last_index);
    MG_Int("color_lowoutlier", plan->low_outlier);
    MG_Int("color_highoutlier", plan->high_outlier);
    MG_Int("color_scaling", plan->iScaleMethod);
    MG_Float("data_min", plan->display_min);
    MG_Float("data_max", plan->display_max);
    MG_Bool("data_autominmax", plan->range_from_dataset);
    MG_Bool("image_frame", plan->image_frame);
    MG_Text("image_title", plan->title);
}

void MacroGen_Axis(Plan *plan, const AxisSettings *a, int n)
{
    (void)plan;
    // A hidden axis writes nothing at all, so the generators can list every axis of their kind
    // without testing it first.
    if (!a || !a->shown)
        return;
    // The variables have the same names for each axis, so a record assigns its full set before its
    // own addaxis call. A setting left out here would keep the value of the axis written before
    // it.
    MG_Line("* Axis record ");
    char spec[FMT_TEXT_MAX];
    // The field may fill its whole array without a terminator, so the copy has one byte more and
    // ends there.
    char format[sizeof a->format + 1];
    std::memcpy(format, a->format, sizeof a->format);
    format[sizeof a->format] = 0;
    MG_Text("text_formatscales", FMT_PrintfToSpec(format, spec, sizeof spec, "F7.1"));
    MG_Text("axis_title", a->title);
    MG_Int("axis_tickinout", a->tickinout);
    MG_Int("axis_labelinterval", a->intervals);
    MG_Int("axis_majorticks", a->majorticks);
    MG_Int("axis_minorticks", a->minorticks);
    MG_Float("axis_labelspacing", a->labelspacing);
    MG_Float("axis_min", a->min);
    MG_Float("axis_max", a->max);
    MG_Float("axis_labelmin", a->labelmin);
    MG_Float("axis_labelmax", a->labelmax);
    MG_Float("axis_majorlength", a->majorlength);
    MG_Float("axis_minorlength", a->minorlength);
    MG_Float("axis_majorwidth", a->majorwidth);
    MG_Float("axis_minorwidth", a->minorwidth);
    MG_Bool("axis_gridlines", a->gridlines);
    MG_Bool("axis_mirror", a->mirror);
    MG_Bool("axis_auto", a->autorange);
    MG_Bool("axis_autospacing", a->autospacing);
    MG_Line(("call addaxis(currentplot, " + std::to_string(n) + ")").c_str());
}

void MacroGen_Image(Plan *plan, const char *name)
{
    MG_Header("* Image macro - created by ", name);
    MacroGen_Common(plan);
    // The two kinds differ only in the function that opens the window.
    if (plan->kind == PK_INTERP)
        MG_Line("currentplot=interpolated(prompt(\"Generate interpolated image for which dataset?\",currentdataset))");
    else
        MG_Line("currentplot=image(prompt(\"Generate raster image for which dataset?\",currentdataset))");
    axes(plan, {1, 2, 4});
    end_macro();
}

void MacroGen_Line(Plan *plan, const char *name)
{
    MG_Header("* Line plot macro - created by ", name);
    MacroGen_Common(plan);
    // Without line settings the variables are left out, and the macro runs with the values they
    // have at that time.
    if (const LineSettings *l = plan->line) {
        MG_Bool("lineplot_lock", l->lock);
        MG_Bool("lineplot_vertical", l->vertical);
        MG_Int("lineplot_number", l->index);
    }
    MG_Line("currentplot=line(prompt(\"Generate line plot for which dataset?\",currentdataset))");
    axes(plan, {1, 2, 3});
    end_macro();
}

void MacroGen_Histogram(Plan *plan, const char *name)
{
    MG_Header("* Histogram Plot macro - created by ", name);
    MacroGen_Common(plan);
    // Colour is the default: false is written only when a histogram record exists and its
    // HIST_BLACK entry is non-zero.
    MG_Bool("histogram_color", !(plan->hist && plan->hist->v[HIST_BLACK]));
    MG_Line("currentplot=histogram(prompt(\"Generate histogram plot for which dataset?\",currentdataset))");
    axes(plan, {5, 3});
    end_macro();
}

void MacroGen_Contour(Plan *plan, const char *name)
{
    MG_Header("* Contour plot macro - created by ", name);
    MacroGen_Common(plan);
    ContourState *c = plan->contour;
    if (c) {
        MG_Bool("contour_smoothline", c->smoothed);
        MG_Bool("contour_dashlines", c->dashed);
        MG_Bool("contour_color", c->color_by_level);
        MG_Int("contour_autolevels", c->auto_levels);
        MG_Float("contour_dashsplit", c->dash_split);
        MG_Int("line_dashlength", c->dash_length);
        // The terminator goes into the live contour state, not a copy, which is why c is not
        // const. The format and level texts below are bounded the same way before they are read as
        // strings.
        c->label_font_spec[sizeof c->label_font_spec - 1] = 0;
        MG_Text("contour_textw32font", c->label_font_spec);
        char spec[FMT_TEXT_MAX];
        c->label_format[sizeof c->label_format - 1] = 0;
        MG_Text("contour_textformat", FMT_PrintfToSpec(c->label_format, spec, sizeof spec, "F7.1"));
        c->levels_text[sizeof c->levels_text - 1] = 0;
        MG_Text("contour_list", STR_NewlinesToBlanks(c->levels_text));
    }
    MG_Line("currentplot=contour(prompt(\"Generate contour plot for which dataset?\",currentdataset))");
    // Labels are added to the open plot, so these calls must follow the currentplot assignment.
    // Without contour state the loop does not run.
    for (const ContourLabel *l = c ? c->labels : nullptr; l; l = l->next) {
        // Two buffers are needed because MG_FloatText returns the buffer it was given; with one,
        // the second number could overwrite the first before both are joined.
        char col[32], row[32];
        MG_Line((std::string("call addscalelabel(currentplot,") + MG_FloatText(col, l->col) + "," +
                 MG_FloatText(row, l->row) + ")").c_str());
    }
    axes(plan, {1, 2, 4});
    end_macro();
}

void MacroGen_Vector(Plan *plan, const char *name)
{
    MG_Header("* Vector plot macro - created by ", name);
    MacroGen_Common(plan);
    const VectorSettings *v = plan->vect;
    // Settles both the question and the last argument of the vector call: if the window's own
    // dataset is the vertical component, the macro asks for the horizontal one and passes 1,
    // otherwise it asks for the vertical one and passes 0. Missing settings count as 0.
    int vertical = v && v->primary_vertical;
    if (v) {
        MG_Int("vector_number", v->arrows_across);
        MG_Float("vector_min", v->min_magnitude);
        MG_Float("vector_max", v->max_magnitude);
        MG_Float("vector_scale", v->scale);
        MG_Int("vector_arrowtype", v->style);
    }
    const char *partner = plan->partner && plan->partner->dataset ? plan->partner->dataset->name : "";
    // The partner's name is the default answer inside a nested prompt call, so it is escaped by
    // hand instead of through MG_Text. The string has room for each character doubled; c_str()
    // below drops the unused tail.
    std::string quoted(2 * std::strlen(partner) + 1, '\0');
    Macro_QuoteString(&quoted[0], partner);
    MG_Line((std::string("currentplot=vector(prompt(\"Generate vector plot for which dataset?\",currentdataset),"
                         "prompt(\"") +
             (vertical ? "Horizontal component?" : "Vertical component?") + "\",\"" + quoted.c_str() + "\")," +
             (vertical ? "1" : "0") + ")").c_str());
    axes(plan, {1, 2, 4});
    end_macro();
}

void MacroGen_Surface(Plan *plan, const char *name)
{
    MG_Header("* Surface plot macro - created by ", name);
    MacroGen_Common(plan);
    if (const SurfaceState *s = plan->surf) {
        const float deg = 57.29577951f;
        // Angles are kept in radians and written in degrees: about 0.5236 comes out near 30.
        MG_Float("surface_anglez", s->angle_z * deg);
        MG_Float("surface_angley", s->angle_y * deg);
        MG_Float("surface_anglex", s->angle_x * deg);
        MG_Bool("surface_averagecolors", !s->no_average);
        MG_Int("surface_axistype", s->axis_type + 1);
        // An index is written only while the backstop is on; -1 stands for off. The skirt below
        // follows the same rule.
        MG_Int("surface_backstop", s->backstop_on ? s->backstop_index : -1);
        MG_Bool("surface_backstopline", s->backstop_lines);
        // Converts the step into the number of lines drawn. With 10 columns and a step of 2, every
        // third line is drawn: 9 / 3 + 1 = 4, columns 1, 4, 7 and 10. A step of 0 gives all
        // columns.
        MG_Int("surface_linemaxcol", (s->cols - 1) / (s->col_step + 1) + 1);
        MG_Int("surface_linemaxrow", (s->rows - 1) / (s->row_step + 1) + 1);
        MG_Bool("surface_linescol", s->col_lines);
        MG_Bool("surface_linesrow", s->row_lines);
        MG_Int("surface_offseth", s->offset_x);
        MG_Int("surface_offsetv", s->offset_y);
        MG_Float("surface_parallax", s->parallax);
        MG_Int("surface_sizey", s->side_first);
        MG_Int("surface_sizex", s->side_second);
        MG_Int("surface_sizez", s->height);
        MG_Int("surface_skirt", s->skirt_on ? s->skirt_index : -1);
        MG_Int("surface_type", s->type);
    }
    // Without a partner dataset the line is left out, whereas the vector macro writes an empty
    // name.
    if (plan->partner && plan->partner->dataset)
        MG_Text("color_variable", plan->partner->dataset->name);
    MG_Line("currentplot=surface(prompt(\"Generate surface plot for which dataset?\",currentdataset))");
    axes(plan, {1, 2, 3, 4});
    end_macro();
}

void MacroGen_Notebook(Plan *plan, const char *name)
{
    MG_Line("* Notebook macro");
    MG_Comment("* Name of macro: ", name);
    // The notes are appended as they are, neither quoted nor given a final line feed. As MG_Header
    // is not used, no user_interactive lines surround them.
    if (plan->dataset && plan->dataset->notes)
        MacroText_Append(plan->dataset->notes);
}
