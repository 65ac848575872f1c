/*
 * Holds the rules for what can be copied and pasted, in which clipboard format and by which
 * action. CLIP_CopySources and CLIP_PasteTargets list the choices that suit a window's kind,
 * CLIP_CopyFormats lists the formats of a source, and the two action functions turn the chosen
 * pair into an action code. Names and codes are translated through the constant tables, so no
 * state changes between calls.
 */
#include "io/clip/ClipTables.h"

#include <cstring>

#include "core/model/Plan.h"

namespace {

struct Named {
    int code;
    const char *name;
};

// Formats, sources and targets need separate tables because names repeat across them: "Text" is
// both a format and a target, "Color Table" both a source and a target.
const Named kFormats[] = {
    {CLIP_CF_BITMAP, "Bitmap"},
    {CLIP_CF_METAFILEPICT, "Picture"},
    {CLIP_CF_PALETTE, "Palette"},
    {CLIP_CF_TEXT, "Text"},
};
const Named kSources[] = {
    {COPY_PLOT, "Plot"},
    {COPY_PLOT_OVERLAYS, "Plot w/overlays"},
    {COPY_TOP_OVERLAY, "Top Overlay"},
    {COPY_COLOR_TABLE, "Color Table"},
    {COPY_SELECTION, "Selection"},
    {COPY_SELECTION_SCALES, "Selection w/scales"},
    {COPY_NOTEBOOK, "Notebook"},
};
const Named kTargets[] = {
    {PASTE_MODIFY_DATASET, "Modify Dataset"},
    {PASTE_OVERLAY, "Overlay"},
    {PASTE_NEW_DATASET, "New Dataset"},
    {PASTE_TEXT, "Text"},
    {PASTE_COLOR_TABLE, "Color Table"},
};

// One row per pair: the first choice, the format, the action.
struct Pair {
    int choice, format, action;
};
// CLIP_CopyFormats returns formats in row order, so for COPY_PLOT the bitmap comes before the
// metafile picture. A source without a row here has no formats and no action.
const Pair kCopy[] = {
    {COPY_PLOT, CLIP_CF_BITMAP, CLIP_ACT_COPY_BITMAP},
    {COPY_PLOT, CLIP_CF_METAFILEPICT, CLIP_ACT_COPY_METAFILE},
    {COPY_PLOT_OVERLAYS, CLIP_CF_BITMAP, CLIP_ACT_COPY_BITMAP_OVERLAYS},
    {COPY_TOP_OVERLAY, CLIP_CF_METAFILEPICT, CLIP_ACT_COPY_TOP_OVERLAY},
    {COPY_COLOR_TABLE, CLIP_CF_PALETTE, CLIP_ACT_COPY_PALETTE},
    {COPY_SELECTION, CLIP_CF_TEXT, CLIP_ACT_COPY_TEXT},
    {COPY_SELECTION_SCALES, CLIP_CF_TEXT, CLIP_ACT_COPY_TEXT_SCALES},
    {COPY_NOTEBOOK, CLIP_CF_TEXT, CLIP_ACT_COPY_NOTEBOOK},
};
// Each target that CLIP_PasteTargets offers for a format needs its row here, or CLIP_PasteAction
// answers CLIP_ACT_NONE for it.
const Pair kPaste[] = {
    {PASTE_MODIFY_DATASET, CLIP_CF_TEXT, CLIP_ACT_PASTE_TEXT},
    {PASTE_OVERLAY, CLIP_CF_BITMAP, CLIP_ACT_PASTE_BITMAP_OVERLAY},
    {PASTE_OVERLAY, CLIP_CF_METAFILEPICT, CLIP_ACT_PASTE_METAFILE_OVERLAY},
    {PASTE_NEW_DATASET, CLIP_CF_TEXT, CLIP_ACT_PASTE_TEXT_DATASET},
    {PASTE_NEW_DATASET, CLIP_CF_BITMAP, CLIP_ACT_PASTE_BITMAP_DATASET},
    {PASTE_TEXT, CLIP_CF_TEXT, CLIP_ACT_PASTE_NOTEBOOK},
    {PASTE_COLOR_TABLE, CLIP_CF_PALETTE, CLIP_ACT_PASTE_PALETTE},
};

template <size_t N> const char *name_of(const Named (&table)[N], int code)
{
    for (const Named &n : table)
        if (n.code == code)
            return n.name;
    return "";
}
// The match is exact and case-sensitive; an unknown or null name gives 0.
template <size_t N> int code_of(const Named (&table)[N], const char *name)
{
    for (const Named &n : table)
        if (name && std::strcmp(n.name, name) == 0)
            return n.code;
    return 0;
}
// A pair must match in both fields: COPY_PLOT_OVERLAYS with CLIP_CF_METAFILEPICT has no row in
// kCopy and gives CLIP_ACT_NONE.
template <size_t N> int action_of(const Pair (&table)[N], int choice, int format)
{
    for (const Pair &p : table)
        if (p.choice == choice && p.format == format)
            return p.action;
    return CLIP_ACT_NONE;
}

// Kind 0 needs its own test, since it shares no bit with the mask and would otherwise count as a
// plot.
bool is_plot(int kind) { return kind != 0 && !(kind & PK_MASK_NO_PICTURE); }

}  // namespace

const char *CLIP_FormatName(int format) { return name_of(kFormats, format); }
int CLIP_FormatCode(const char *name) { return code_of(kFormats, name); }
const char *CLIP_SourceName(int source) { return name_of(kSources, source); }
int CLIP_SourceCode(const char *name) { return code_of(kSources, name); }
const char *CLIP_TargetName(int target) { return name_of(kTargets, target); }
int CLIP_TargetCode(const char *name) { return code_of(kTargets, name); }

// Fills out and returns the count, at most 4. Only PK_TEXT and PK_NOTE are told apart, by
// equality; any other kind takes the plot branch, and the two overlay sources are added only when
// there are overlays.
int CLIP_CopySources(int kind, int has_overlays, int out[CLIP_LIST_MAX])
{
    int n = 0;
    if (kind == PK_TEXT) {
        out[n++] = COPY_SELECTION;
        out[n++] = COPY_SELECTION_SCALES;
    } else if (kind == PK_NOTE) {
        out[n++] = COPY_NOTEBOOK;
    } else {
        out[n++] = COPY_PLOT;
        out[n++] = COPY_COLOR_TABLE;
        if (has_overlays) {
            out[n++] = COPY_TOP_OVERLAY;
            out[n++] = COPY_PLOT_OVERLAYS;
        }
    }
    return n;
}

int CLIP_CopyFormats(int source, int out[CLIP_LIST_MAX])
{
    int n = 0;
    for (const Pair &p : kCopy)
        if (p.choice == source)
            out[n++] = p.format;
    return n;
}

// Fills out in the order of the pushes and returns the count. Text over a PK_TEXT window gives
// PASTE_MODIFY_DATASET then PASTE_NEW_DATASET; a bitmap puts PASTE_NEW_DATASET first and adds the
// overlay only over a plot. A metafile or palette without a plot, or an unlisted format, gives 0.
int CLIP_PasteTargets(int format, int kind, int out[CLIP_LIST_MAX])
{
    int n = 0;
    switch (format) {
    case CLIP_CF_TEXT:
        if (kind == PK_TEXT)
            out[n++] = PASTE_MODIFY_DATASET;
        if (kind == PK_NOTE)
            out[n++] = PASTE_TEXT;
        out[n++] = PASTE_NEW_DATASET;
        break;
    case CLIP_CF_BITMAP:
        out[n++] = PASTE_NEW_DATASET;
        if (is_plot(kind))
            out[n++] = PASTE_OVERLAY;
        break;
    case CLIP_CF_METAFILEPICT:
        if (is_plot(kind))
            out[n++] = PASTE_OVERLAY;
        break;
    case CLIP_CF_PALETTE:
        if (is_plot(kind))
            out[n++] = PASTE_COLOR_TABLE;
        break;
    }
    return n;
}

int CLIP_CopyAction(int source, int format) { return action_of(kCopy, source, format); }
int CLIP_PasteAction(int target, int format) { return action_of(kPaste, target, format); }
