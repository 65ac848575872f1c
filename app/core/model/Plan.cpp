/*
 * Keeps the linked list of windows (Plans), creates, names, finds and closes them, and converts
 * data values to colour indexes. Work that differs by kind goes through the table filled by
 * Plan_RegisterKind, and work on the screen goes through the host's callbacks, so a kind must be
 * registered before Plan_CreateWindow can succeed for it. plan_new allocates the record,
 * Plan_CreateWindow adds window, instance number and title, and Plan_close takes it all down in a
 * fixed order and drops the dataset reference. Colour settings come from the dataset or from
 * variables and then feed the index conversions and the colour map.
 */
#include "core/model/Plan.h"

#include <cmath>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/model/Dataset.h"
#include "core/model/Display.h"
#include "core/feedback/MSG.h"
#include "core/base/Num.h"
#include "core/base/Str.h"
#include "core/symbols/Sym.h"
#include "core/sheet/TextLayout.h"

// First Plan of the list chained through Plan::next. Searches run in list order, so a Plan that is
// not linked is not found by them.
static Plan *g_head = nullptr;
static PlanHost g_host;
static PlanKindOps g_kinds[13];   // by bit position of the kind
static bool (*g_note_may_close)(Plan *) = nullptr;
static void (*g_note_append)(const char *) = nullptr;

// Bit position of a window kind, -1 for a value that is not one of the nine.
static int kind_slot(int kind)
{
    // kind & (kind - 1) clears the lowest set bit, so anything left means several kinds were
    // combined: 12 & 11 is 8 and is refused, while 8 & 7 is 0 and passes on to slot 3.
    if (kind <= 0 || (kind & (kind - 1)) != 0 || (kind & PK_MASK_WINDOWS) == 0)
        return -1;
    int slot = 0;
    while ((1 << slot) != kind)
        ++slot;
    return slot;
}

static const PlanKindOps *kind_ops(int kind)
{
    int slot = kind_slot(kind);
    return slot < 0 ? nullptr : &g_kinds[slot];
}

// The callbacks are copied, so the caller's record need not outlive the call. Null ops empties the
// slot again, and -1 reports a value that is not a single window kind.
int Plan_RegisterKind(int kind, const PlanKindOps *ops)
{
    int slot = kind_slot(kind);
    if (slot < 0)
        return -1;
    g_kinds[slot] = ops ? *ops : PlanKindOps{};
    return 0;
}

// Null empties the whole host record. Any callback may therefore be null, which is why the code
// here tests each one before calling it.
void Plan_SetHost(const PlanHost *host) { g_host = host ? *host : PlanHost{}; }
const PlanHost *Plan_Host(void) { return &g_host; }

// Either pointer may be null: without may_close nothing is refused on the notebook's account, and
// without append a refusal is silent.
void Plan_SetNotebookGuard(bool (*may_close)(Plan *plan), void (*append)(const char *line))
{
    g_note_may_close = may_close;
    g_note_append = append;
}

// ---------------------------------------------------------------- list

Plan *Plan_ListHead(void) { return g_head; }

// Does not check whether the plan is already in the list; linking it a second time would corrupt
// the chain.
void Plan_LinkHead(Plan *plan)
{
    if (!plan)
        return;
    plan->next = g_head;
    g_head = plan;
}

void Plan_Unlink(Plan *plan)
{
    // Walks the links rather than the Plans, so removing the head needs no special case. A plan
    // that is not in the list leaves everything unchanged.
    for (Plan **link = &g_head; *link; link = &(*link)->next) {
        if (*link == plan) {
            *link = plan->next;
            plan->next = nullptr;
            return;
        }
    }
}

// With a predecessor the new Plan is linked right behind it and shares its dataset, counted as one
// more reference. Without one it comes back unlinked and without a dataset, and the caller has to
// supply both. All other fields start at zero.
Plan *plan_new(Plan *predecessor)
{
    Plan *plan = static_cast<Plan *>(std::calloc(1, sizeof *plan));
    if (!plan) {
        MSG_SystemError(MSG_LastError(), IDS_NOMEMORY);
        return nullptr;
    }
    plan->magic = PLAN_MAGIC;
    if (predecessor) {
        plan->next = predecessor->next;
        predecessor->next = plan;
        plan->dataset = predecessor->dataset;
        // The count is an int16_t; stopping at INT16_MAX keeps it from wrapping to a negative
        // number.
        if (plan->dataset && plan->dataset->refcount < INT16_MAX)
            ++plan->dataset->refcount;
    }
    return plan;
}

// Returns the first match in list order, which can be the plan passed in when it is of that kind
// itself.
Plan *find_plan_of_kind(Plan *plan, int kind)
{
    if (!plan)
        return nullptr;
    for (Plan *p = g_head; p; p = p->next)
        if (p->kind == kind && p->dataset == plan->dataset)
            return p;
    return nullptr;
}

bool Plan_KindCanOpen(int kind)
{
    const PlanKindOps *ops = kind_ops(kind);
    // Text windows are left out because a dataset has exactly one, made by open_text_window.
    return ops && ops->open && kind != PK_TEXT;
}

Plan *open_plan_of_kind(Plan *source, int kind)
{
    const PlanKindOps *ops = kind_ops(kind);
    if (!source || !ops || !ops->open || kind == PK_TEXT)
        return nullptr;
    return ops->open(source);
}

// ---------------------------------------------------------------- names

static const char *kind_word(int kind)
{
    switch (kind) {
    case PK_IMAGE: return "image";
    case PK_INTERP: return "interpolated";
    case PK_LINE: return "line";
    case PK_VECT: return "vector";
    case PK_CONT: return "contour";
    case PK_SURF: return "surface";
    case PK_HIST: return "histogram";
    case PK_NOTE: return "notebook";
    case PK_COLORBAR: return "colorbar";
    default: return "unknown";
    }
}

// out must have room for PLAN_NAME_MAX bytes. For a dataset "abc" a text window gives "abc" and
// the second line plot "abc.line2"; notebooks and colorbars get no number even when one is asked
// for.
char *Plan_FormatName(char *out, const Plan *plan, int with_number)
{
    if (!out)
        return out;
    const char *name = (plan && plan->dataset) ? plan->dataset->name : "Unknown";
    char full[PLAN_NAME_MAX + 32];
    if (!plan || plan->kind == PK_TEXT)
        std::snprintf(full, sizeof full, "%s", name);
    else if (with_number && plan->kind != PK_NOTE && plan->kind != PK_COLORBAR)
        std::snprintf(full, sizeof full, "%s.%s%d", name, kind_word(plan->kind), plan->instance);
    else
        std::snprintf(full, sizeof full, "%s.%s", name, kind_word(plan->kind));
    full[PLAN_NAME_MAX - 1] = 0;   // the window name buffer holds 255 characters
    std::memcpy(out, full, std::strlen(full) + 1);
    return out;
}

// The kind a name's kind part gives (ignoring case), 0 for none.
static int kind_of_word(const char *word)
{
    // The words are in lower case because the comparison below folds only the caller's letters, by
    // setting bit 0x20. The empty word makes "abc." name the text window.
    static const struct { const char *word; int kind; } words[] = {
        {"image", PK_IMAGE}, {"simple", PK_IMAGE}, {"interpolated", PK_INTERP}, {"line", PK_LINE},
        {"histogram", PK_HIST}, {"contour", PK_CONT}, {"surface", PK_SURF}, {"vector", PK_VECT},
        {"colorbar", PK_COLORBAR}, {"text", PK_TEXT}, {"", PK_TEXT}, {"notebook", PK_NOTE},
    };
    for (const auto &w : words) {
        const char *a = word, *b = w.word;
        while (*a && *b && ((*a | 0x20) == *b))
            ++a, ++b;
        if (!*a && !*b)
            return w.kind;
    }
    return 0;
}

// Splits "abc.line2" into dataset "abc", kind "line" and number 2. A kind without a number, or
// with a number no window has, gives the window with the highest instance. When nothing matches
// that way, the whole name is tried as a dataset name.
Plan *Plan_FindByName(const char *name)
{
    if (!name)
        return nullptr;
    char copy[PLAN_NAME_MAX];
    std::snprintf(copy, sizeof copy, "%s", name);   // names are cut at 255 characters
    char *dataset_part = copy;
    char *kind_part = copy;
    // The last point separates the parts. Without a point both parts are the whole name, which is
    // usually no kind word, so the search ends at find_text_window.
    char *point = std::strrchr(copy, '.');
    if (point) {
        *point = 0;
        kind_part = point + 1;
    }
    int number = 0;
    char kind_text[PLAN_NAME_MAX];
    std::snprintf(kind_text, sizeof kind_text, "%s", kind_part);
    for (char *p = kind_text; *p; ++p) {
        if (*p >= '0' && *p <= '9') {
            // Saturate: a number too long for an int names no window.
            for (const char *d = p; *d >= '0' && *d <= '9'; ++d)
                number = number > (INT_MAX - 9) / 10 ? INT_MAX : number * 10 + (*d - '0');
            *p = 0;
            break;
        }
    }
    int kind = kind_of_word(kind_text);
    Plan *found = nullptr;
    if (kind) {
        Plan *best = nullptr;
        for (Plan *p = g_head; p; p = p->next) {
            if (p->kind != kind || !p->dataset || Str_CompareNoCase(p->dataset->name, dataset_part) != 0)
                continue;
            // Number 0 means none was given, so only a non-zero number can end the search early;
            // otherwise the loop runs through the list to find the highest instance.
            if (number != 0 && p->instance == number) {
                found = p;
                break;
            }
            if (!best || p->instance > best->instance)
                best = p;
        }
        if (!found)
            found = best;
    }
    if (!found)
        found = find_text_window(name);
    return found;
}

// ---------------------------------------------------------------- windows

int Plan_CreateWindow(Plan *plan)
{
    if (!plan)
        return 0;
    const PlanKindOps *ops = kind_ops(plan->kind);
    if (!ops) {
        MSG_SystemError(0, MSG_LITERAL, "create_window type [%x]", plan->kind);
        return 0;
    }
    if (!ops->create_window) {
        MSG_SystemError(0, IDS_NOTIMPL, "Plan_CreateWindow");
        return 0;
    }
    if (!ops->create_window(plan))
        return 0;
    if (plan->kind != PK_TEXT && plan->kind != PK_NOTE) {
        // Numbers count per kind and dataset and continue from the highest one open: with windows
        // 1 and 3 open the next is 4, so the gap is not filled and no open window shares a number.
        int highest = 0;
        for (Plan *p = g_head; p; p = p->next)
            if (p != plan && p->kind == plan->kind && p->dataset == plan->dataset && p->instance > highest)
                highest = p->instance;
        plan->instance = highest + 1;
    }
    char title[PLAN_NAME_MAX];
    // The title contains the instance number, so it can be made only after the numbering above.
    Plan_FormatName(title, plan, 1);
    if (plan->window && g_host.set_title)
        g_host.set_title(plan->window, title);
    return 1;
}

// The save question of a text window's dataset; 0 go on, 1 stop (cancelled
// or the save failed: the dataset stays modified and in memory).
static int ask_and_save(Plan *text_plan, int allow_no_to_all, int *answer_out)
{
    // Without a host to put the question the answer counts as Cancel, so changed data is not
    // dropped unasked.
    int answer = g_host.query_save ? g_host.query_save(text_plan, allow_no_to_all) : PLAN_ANSWER_CANCEL;
    if (answer_out)
        *answer_out = answer;
    if (answer == PLAN_ANSWER_CANCEL)
        return 1;
    if (answer == PLAN_ANSWER_YES) {
        if (!g_host.save_dataset || g_host.save_dataset(text_plan) != 0) {
            // The failed save counts as Cancel: the window stays, and says why.
            char text[sizeof(Dataset::name) + 64];
            const Dataset *d = text_plan->dataset;
            std::snprintf(text, sizeof text, "The dataset '%s' could not be saved.", d ? d->name : "");
            MSG_Warning(text, nullptr);
            return 1;
        }
    }
    return 0;
}

static void free_kind_record(Plan *plan)
{
    const PlanKindOps *ops = kind_ops(plan->kind);
    if (!ops) {
        MSG_SystemError(0, IDS_NOTIMPL_ID, "Plan_close", plan->kind);
        return;
    }
    // A registered free_record replaces the default freeing below entirely, so it has to release
    // the text or pixels itself if the kind owns them.
    if (ops->free_record) {
        ops->free_record(plan);
    } else if (plan->kind == PK_TEXT) {
        std::free(plan->text);
        plan->text = nullptr;
    } else if (plan->kind & PK_MASK_IMAGES) {
        std::free(plan->pixels);
        plan->pixels = nullptr;
    }
}

void Plan_ApplyKindPrefs(Plan *plan)
{
    const PlanKindOps *ops = plan ? kind_ops(plan->kind) : nullptr;
    if (ops && ops->apply_prefs)
        ops->apply_prefs(plan);
}

// Takes down a plan that was not completed: no save question, no closing hook and no closing of
// dependents. The dataset's reference count and text_window are not touched, so the caller has to
// settle them.
void Plan_Discard(Plan *plan)
{
    if (!plan || plan->magic != PLAN_MAGIC)
        return;
    if (plan->window) {
        if (g_host.close_window)
            g_host.close_window(plan);
        plan->window = nullptr;
    } else if (g_host.free_colors) {
        g_host.free_colors(plan);
    }
    free_kind_record(plan);
    Plan_Unlink(plan);
    plan->magic = PLAN_MAGIC_CLOSED;
    std::free(plan);
}

// Returns 0 when the plan is closed and freed, 1 when it is refused or not a live Plan. The points
// of refusal all come before the first step that changes anything, so after a 1 the window is
// still whole.
int Plan_close(Plan *plan)
{
    if (!plan || plan->magic != PLAN_MAGIC)
        return 1;
    if (plan->kind == PK_NOTE && g_note_may_close && !g_note_may_close(plan)) {
        if (g_note_append)
            g_note_append("* A notebook cannot be closed from within itself.");
        return 1;
    }
    Dataset *dataset = plan->dataset;
    if (plan->kind == PK_TEXT) {
        if (plan->window && dataset && dataset->modified && Sym_GetBool("user_interactive")) {
            if (ask_and_save(plan, 0, nullptr))
                return 1;
        }
        // The dependents go while the text window still exists, because they are found through it
        // and its dataset. This can remove several Plans from the list, so a caller must not hold
        // on to a next pointer across Plan_close.
        Plan_CloseDependents(plan);
        if (dataset && dataset->text_window == plan)
            dataset->text_window = nullptr;
    }
    if (plan->window && g_host.activate_next)
        g_host.activate_next(plan);
    // The closing hook runs while the window, the kind record and the dataset are all still there
    // to be used.
    const PlanKindOps *ops = kind_ops(plan->kind);
    if (ops && ops->closing)
        ops->closing(plan);
    if (plan->overlays && g_host.remove_overlays)
        g_host.remove_overlays(plan);
    if (plan->window) {
        if (g_host.close_window)
            g_host.close_window(plan);
        plan->window = nullptr;
    } else if (g_host.free_colors) {
        g_host.free_colors(plan);
    }
    // The window is gone: nothing can reach the kind record any more.
    free_kind_record(plan);
    Plan_Unlink(plan);
    // Comes after the hooks and the kind record, since the release frees the dataset when this was
    // its last reference.
    Dataset_Release(dataset);
    plan->magic = PLAN_MAGIC_CLOSED;
    std::free(plan);
    return 0;
}

// Asks about every changed dataset first and closes windows only afterwards, so a Cancel at any
// question leaves all of them open. Returns 1 when cancelled or when a window refuses to close.
int close_all_plans(void)
{
    if (g_note_may_close && !g_note_may_close(nullptr)) {
        if (g_note_append)
            g_note_append("* call closeall is not allowed from within a notebook.");
        return 1;
    }
    if (Sym_GetBool("user_interactive")) {
        for (Plan *p = g_head; p; p = p->next) {
            if (p->kind != PK_TEXT || !p->dataset || !p->dataset->modified)
                continue;
            int answer = 0;
            if (ask_and_save(p, 1, &answer))
                return 1;
            if (answer == PLAN_ANSWER_NO)
                p->dataset->modified = 0;
            else if (answer == PLAN_ANSWER_NO_TO_ALL)
                break;
        }
    }
    // Everything has been answered by now; clearing the flags keeps Plan_close from asking again,
    // also for datasets skipped by "no to all".
    for (Plan *p = g_head; p; p = p->next)
        if (p->dataset)
            p->dataset->modified = 0;
    if (g_host.show_client)
        g_host.show_client(0);
    int result = 0;
    // Starts again from the head each time because closing a text window takes its dependents out
    // of the list too.
    while (g_head) {
        Plan *head = g_head;
        if (Plan_close(head) != 0 && g_head == head) {
            result = 1;   // a window refused to close: stop rather than loop
            break;
        }
    }
    if (g_host.show_client)
        g_host.show_client(1);
    return result;
}

// Replaces any earlier buffer, whose contents are lost. Returns 1, or 0 with pixels null after a
// message.
int Plan_AllocPixels(Plan *plan)
{
    if (!plan)
        return 0;
    std::free(plan->pixels);
    plan->pixels = nullptr;
    int64_t w = plan->image_w > 0 ? plan->image_w : 0;
    int64_t h = plan->image_h > 0 ? plan->image_h : 0;
    // Each row is padded to a multiple of 4 bytes: an image 5 wide and 3 high takes 3 * 8 = 24
    // bytes. The 64-bit arithmetic keeps large sizes from overflowing before the limit is tested.
    int64_t size = h * ((w + 3) & ~int64_t(3));
    // An empty image still gets one byte, so that a null pointer can only mean failure.
    if (size <= 0)
        size = 1;
    if (size <= INT32_MAX)
        plan->pixels = static_cast<uint8_t *>(std::malloc(static_cast<size_t>(size)));
    if (!plan->pixels) {
        MSG_SystemError(MSG_LastError(), IDS_NOMALLOC, static_cast<unsigned>(size > UINT32_MAX ? UINT32_MAX : size));
        return 0;
    }
    return 1;
}

void Plan_UpdateScrollRange(Plan *plan) { Plan_UpdateCanvas(plan, 1); }

// Does nothing unless new_scroll_ranges is set, and clears it when done. The canvas starts from
// the image_canvash and image_canvasv variables and only grows: with 800 set, an image to 1000 and
// overlays to 1200, the width is 1200. Overlays count even when raise_to_image is 0.
void Plan_UpdateCanvas(Plan *plan, int raise_to_image)
{
    if (!plan || !plan->new_scroll_ranges)
        return;
    int w = Sym_GetInt("image_canvash");
    int h = Sym_GetInt("image_canvasv");
    if (raise_to_image && w < plan->image_rect.right)
        w = plan->image_rect.right;
    if (raise_to_image && h < plan->image_rect.bottom)
        h = plan->image_rect.bottom;
    if (plan->overlays) {
        if (w < plan->overlay_rect.right)
            w = plan->overlay_rect.right;
        if (h < plan->overlay_rect.bottom)
            h = plan->overlay_rect.bottom;
    }
    plan->canvas_w = w;
    plan->canvas_h = h;
    if (plan->window && g_host.set_scroll_ranges)
        g_host.set_scroll_ranges(plan->window, w, h);
    plan->new_scroll_ranges = 0;
}

// ---------------------------------------------------------------- colour scaling

static int clamp_int(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Colour-index bounds within 0..255 with first <= last.
static void clamp_index_range(int &first, int &last)
{
    first = clamp_int(first, 0, 255);
    last = clamp_int(last, 0, 255);
    // A reversed pair collapses onto first instead of being swapped: 200 and 50 become 200 and
    // 200. This guarantees last - first + 1 is at least 1, which the divisions by the colour count
    // depend on.
    if (last < first)
        last = first;
}

void Plan_CheckDisplayRange(Plan *plan)
{
    if (!plan || !plan->dataset)
        return;
    // Written as a negated comparison so that NaN limits, as well as equal or reversed ones, fall
    // back to the dataset's range.
    if (!(plan->display_max > plan->display_min)) {
        plan->display_min = plan->dataset->display_min;
        plan->display_max = plan->dataset->display_max;
    }
}

void Plan_InitColorScaling(Plan *plan, int from_dataset)
{
    if (!plan || !plan->dataset)
        return;
    const Dataset *d = plan->dataset;
    // The choice sticks: once called with from_dataset, the plan keeps taking range, indexes and
    // outliers from the dataset, even if a later call passes 0.
    if (plan->range_from_dataset || from_dataset) {
        plan->range_from_dataset = 1;
        plan->display_min = d->display_min;
        plan->display_max = d->display_max;
        plan->first_index = d->first_index;
        plan->last_index = d->last_index;
        plan->low_outlier = d->low_outlier;
        plan->high_outlier = d->high_outlier;
    } else {
        plan->display_min = Sym_GetFloat("data_min");
        plan->display_max = Sym_GetFloat("data_max");
        plan->first_index = Sym_GetInt("color_min");
        plan->last_index = Sym_GetInt("color_max");
        plan->low_outlier = Sym_GetInt("color_lowoutlier");
        plan->high_outlier = Sym_GetInt("color_highoutlier");
    }
    clamp_index_range(plan->first_index, plan->last_index);
    int method = Sym_GetInt("color_scaling");
    // The color_scaling variable overrides the dataset's method only when it is non-zero and this
    // call did not ask for the dataset's settings.
    plan->iScaleMethod = (method != 0 && from_dataset == 0) ? method : d->scale_method;
    // Uses the data range, not the display range: data from 0 to 512 over indexes 0 to 255 gives 2
    // per index.
    plan->span_per_index = (d->data_max - d->data_min) / static_cast<float>(plan->last_index - plan->first_index + 1);
    Plan_CheckDisplayRange(plan);
}

// Takes everything from the dataset without consulting the variables, unlike
// Plan_InitColorScaling, and leaves range_from_dataset as it was.
void Plan_CopyColorScaling(Plan *plan)
{
    if (!plan || !plan->dataset)
        return;
    const Dataset *d = plan->dataset;
    plan->iScaleMethod = d->scale_method;
    plan->display_min = d->display_min;
    plan->display_max = d->display_max;
    plan->first_index = d->first_index;
    plan->last_index = d->last_index;
    clamp_index_range(plan->first_index, plan->last_index);
    plan->low_outlier = d->low_outlier;
    plan->high_outlier = d->high_outlier;
}

void DS_PropagateColorScaling(Plan *plan)
{
    if (!plan || !plan->dataset)
        return;
    // Includes the plan passed in. Settings, recompute flag and colours are updated before the
    // window is invalidated, so that the repaint finds them in place.
    for (Plan *p = g_head; p; p = p->next) {
        if (p->dataset != plan->dataset || (p->kind & PK_MASK_NO_PICTURE))
            continue;
        Plan_CopyColorScaling(p);
        p->recompute = 1;
        if (g_host.rebuild_colors)
            g_host.rebuild_colors(p);
        if (p->window && g_host.invalidate)
            g_host.invalidate(p->window);
    }
}

// An outlier colour setting as an index: 255 gives 0, 0 gives 255.
static int outlier_index(int setting)
{
    if (setting == 255)
        return 0;
    if (setting == 0)
        return 255;
    return clamp_int(setting, 0, 255);
}

int value_to_colour_index(const Plan *plan, float value)
{
    if (!plan)
        return 0;
    // Has to come first: NaN fails every comparison below and would otherwise reach the conversion
    // to int, which is undefined for it.
    if (std::isnan(value))
        return outlier_index(plan->low_outlier);
    if (plan->iScaleMethod == 2)
        return clamp_int(float_to_int_sat(value), 0, 255);
    if (plan->iScaleMethod != 1) {
        MSG_SystemError(0, MSG_LITERAL, "Bad value for vw->iScaleMethod");
        return 0;
    }
    // Works on copies because the plan is const; its stored bounds stay as they are.
    int first = plan->first_index, last = plan->last_index;
    clamp_index_range(first, last);
    double lo = plan->display_min, hi = plan->display_max;
    // A range of zero width (or an unusable one) has nothing to divide by.
    if (!(hi > lo) || !std::isfinite(hi - lo))
        return first;
    if (value < lo)
        return outlier_index(plan->low_outlier);
    if (value > hi)
        return outlier_index(plan->high_outlier);
    // value lies within lo..hi here, so the index is finite and small.
    double index = first + (last - first + 1) * (value - lo) / (hi - lo);
    // With display range 0 to 100 and indexes 0 to 255, 50 gives 256 * 50 / 100 = 128. The top
    // value 100 gives 256, one too many, and the clamp brings it back to 255.
    return clamp_int(static_cast<int>(index), first, last);
}

float colour_index_to_value(const Plan *plan, int index)
{
    if (!plan)
        return 0.0f;
    if (plan->iScaleMethod == 2)
        return static_cast<float>(index);
    if (plan->iScaleMethod != 1) {
        MSG_SystemError(0, MSG_LITERAL, "Bad value for vw->iScaleMethod");
        return 0.0f;
    }
    int first = plan->first_index, last = plan->last_index;
    clamp_index_range(first, last);
    float lo = plan->display_min, hi = plan->display_max;
    if (last == first)
        return lo;
    // Divides by last - first, not by the number of colours, so that first gives exactly lo and
    // last exactly hi. It is thus not an exact inverse of value_to_colour_index: over 0 to 100
    // with indexes 0 to 255, 50 becomes index 128, which gives about 50.2.
    double v = lo + static_cast<double>(index - first) * (static_cast<double>(hi) - lo) / (last - first);
    if (v < lo)
        v = lo;
    if (v > hi)
        v = hi;
    return static_cast<float>(v);
}

bool Plan_IsScaledColor(const Plan *plan) { return plan && plan->iScaleMethod != 2; }

// Not a plain query: with method 2 it first resets the plan's index bounds from its display range,
// so a range of 3 to 20 gives 18 colours. The result lies in 1..256.
int Plan_ColorCount(Plan *plan)
{
    if (!plan)
        return 0;
    if (plan->iScaleMethod == 2) {
        plan->first_index = float_to_int_sat(plan->display_min);
        plan->last_index = float_to_int_sat(plan->display_max);
    }
    clamp_index_range(plan->first_index, plan->last_index);
    return plan->last_index - plan->first_index + 1;
}

void Plan_BuildColorMap(Plan *plan)
{
    if (!plan)
        return;
    bool palette = DISP_IsPaletteMode();
    int lo = palette ? 10 : 0;
    int hi = palette ? 245 : 255;
    int d = palette ? 236 : 256;
    int n = Plan_ColorCount(plan);
    uint8_t *map = plan->colors.map;
    // More colours than slots happens only in palette mode, as the count never exceeds 256. All
    // 256 indexes are then squeezed into 236 slots: offset 128 becomes 128 * 236 / 256 = 118, plus
    // 10 gives slot 128.
    if (d < n) {
        map[0] = 0;
        map[255] = 255;
        double ratio = static_cast<double>(d) / n;
        for (int i = plan->first_index; i <= plan->last_index; ++i)
            map[i] = static_cast<uint8_t>(clamp_int(lo + static_cast<int>((i - plan->first_index) * ratio), lo, hi));
    } else {
        std::memset(map, 0, sizeof plan->colors.map);
        map[0] = 0;
        map[255] = 255;
        // Enough slots for one each: in palette mode with first_index 50, index 50 maps to 10 and
        // 51 to 11. Entries 0 and 255 set above are overwritten when the range includes them.
        for (int i = plan->first_index; i <= plan->last_index; ++i)
            map[i] = static_cast<uint8_t>(clamp_int(i - plan->first_index + lo, lo, hi));
    }
}

// Limits are checked on the display range, and wholeness on every value, stopping at the first
// fraction or NaN. The negated comparisons also reject NaN limits.
bool DS_IsByteValued(const Dataset *d)
{
    if (!d || !(d->display_min >= 0) || !(d->display_max <= 255))
        return false;
    size_t count = static_cast<size_t>(d->ncols) * static_cast<size_t>(d->nrows);
    for (size_t i = 0; i < count; ++i) {
        float v = d->values[i];
        if (!(v == std::trunc(v)))   // NaN is not a whole number
            return false;
    }
    return true;
}

// Any non-zero flag is stored as 1. The plan is handed back unchanged, also when it is null or has
// no dataset.
Plan *DS_SetModified(Plan *plan, int flag)
{
    if (plan && plan->dataset && (plan->dataset->modified != 0) != (flag != 0))
        plan->dataset->modified = flag ? 1 : 0;
    return plan;
}
