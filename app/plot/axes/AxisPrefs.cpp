/*
 * Fills an axis record from macro variables read through the Sym_ getters. The format is settled
 * first, starting from a default that stays in place when a later check fails. The spacing comes
 * last, because with autospacing it is computed from the label range and interval count read
 * before it.
 */
#include "plot/axes/AxisPrefs.h"

#include <cstdio>
#include <cstring>

#include "core/base/Fmt.h"
#include "core/base/Num.h"
#include "core/model/AxisSettings.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"

static int16_t get_i16(const char *name)
{
    // Saturates instead of letting the cast wrap: 40000 becomes 32767, not -25536.
    int v = Sym_GetInt(name);
    return int16_t(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}

void Prefs_ApplyAxis(Plan *plan, AxisSettings *axis)
{
    if (!axis)
        return;
    axis->shown = 1;
    const char *fallback = "%g";
    if (plan && plan->dataset && format_is_float_conversion(plan->dataset->data_format))
        fallback = plan->dataset->data_format;
    std::snprintf(axis->format, sizeof axis->format, "%s", "%g");
    if (const char *spec = Sym_GetString("text_formatscales")) {
        char buf[FMT_TEXT_MAX];
        FMT_SpecToPrintf(spec, buf, sizeof buf, fallback);
        // A format that does not fit together with its terminator is dropped whole, since a cut
        // one could lose its conversion letter.
        if (format_is_float_conversion(buf) && std::strlen(buf) < sizeof axis->format)
            std::memcpy(axis->format, buf, std::strlen(buf) + 1);
    }
    if (const char *title = Sym_GetString("axis_title"))
        std::snprintf(axis->title, sizeof axis->title, "%s", title);
    axis->tickinout = uint8_t(Sym_GetInt("axis_tickinout"));
    axis->gridlines = Sym_GetBool("axis_gridlines");
    axis->mirror = Sym_GetBool("axis_mirror");
    axis->autorange = Sym_GetBool("axis_auto");
    axis->autospacing = Sym_GetBool("axis_autospacing");
    axis->labelinterval = axis->intervals = get_i16("axis_labelinterval");
    axis->labelspacing = Sym_GetFloat("axis_labelspacing");
    axis->min = Sym_GetFloat("axis_min");
    axis->max = Sym_GetFloat("axis_max");
    axis->labelmin = Sym_GetFloat("axis_labelmin");
    axis->labelmax = Sym_GetFloat("axis_labelmax");
    axis->majorticks = get_i16("axis_majorticks");
    axis->minorticks = get_i16("axis_minorticks");
    axis->majorlength = Sym_GetFloat("axis_majorlength");
    axis->minorlength = Sym_GetFloat("axis_minorlength");
    axis->majorwidth = Sym_GetFloat("axis_majorwidth");
    axis->minorwidth = Sym_GetFloat("axis_minorwidth");
    // Replaces the spacing read above: labels from 0 to 10 with 5 intervals give 2. A count of
    // zero or less divides by 1.
    if (axis->autospacing)
        axis->labelspacing = (axis->labelmax - axis->labelmin) / (axis->intervals >= 1 ? axis->intervals : 1);
}
