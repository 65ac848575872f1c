// MacroWin: formatting and resolving window names.
#include "macro/MacroWin.h"

#include "core/Str.h"
#include "macro/MacroHost.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// One word and the kind it stands for; several words may share a kind, as "image" and "simple"
// both give 2.
struct KindWord {
    int kind;
    const char *word;
};

// Words of the names, in the order of the resolution.
const KindWord kWords[] = {
    {2, "image"},     {2, "simple"},   {4, "interpolated"}, {32, "line"},
    {4096, "histogram"}, {256, "contour"}, {512, "surface"}, {128, "vector"},
    {64, "colorbar"}, {1, "text"},      {1, ""},            {16, "notebook"},
};

// a equals the lower-case word b, letters of a in either case.
bool equal_nocase(const char *a, const char *b)
{
    for (; *a && *b; ++a, ++b) {
        // Only a is folded to lower case, so a capital letter in b could never match.
        const char c = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + ('a' - 'A')) : *a;
        if (c != *b)
            return false;
    }
    // Both must have ended here: "imag" against "image" stops at the NUL of a and is unequal.
    return *a == *b;
}

} // namespace

const char *MacroWin_KindWord(int kind)
{
    switch (kind) {
    case 1: return "";
    case 2: return "image";
    case 4: return "interpolated";
    case 32: return "line";
    case 128: return "vector";
    case 256: return "contour";
    case 512: return "surface";
    case 4096: return "histogram";
    case 16: return "notebook";
    case 64: return "colorbar";
    default: return "unknown";
    }
}

int MacroWin_KindFromWord(const char *word)
{
    // The word must not be null; an empty one matches the "" row and gives 1, not 0.
    for (const KindWord &w : kWords)
        if (equal_nocase(word, w.word))
            return w.kind;
    return 0;
}

char *MacroWin_FormatName(char *out, const char *dataset_name, int kind, int instance,
                          int with_number)
{
    const char *name = dataset_name ? dataset_name : "Unknown";
    if (kind == 1)
        std::snprintf(out, MACRO_WINDOW_NAME_MAX, "%s", name);
    else if (with_number && kind != 16 && kind != 64)
        std::snprintf(out, MACRO_WINDOW_NAME_MAX, "%s.%s%d", name, MacroWin_KindWord(kind), instance);
    else
        std::snprintf(out, MACRO_WINDOW_NAME_MAX, "%s.%s", name, MacroWin_KindWord(kind));
    return out;
}

// Splits the name, then scans the window list once. "d.contour2" gives dataset "d", kind 256 and
// number 2; if "d" has only contours 1 and 3, the result is contour 3.
Plan *MacroWin_FindByName(const char *name)
{
    if (!name)
        return nullptr;
    // Dataset part and kind part; without a point the whole name is both.
    char dataset[MACRO_WINDOW_NAME_MAX], kindpart[MACRO_WINDOW_NAME_MAX];
    std::snprintf(dataset, sizeof dataset, "%s", name);
    // Cutting at the last point lets dataset names contain points: "a.b.line3" gives "a.b" and
    // "line3".
    if (char *dot = std::strrchr(dataset, '.')) {
        std::snprintf(kindpart, sizeof kindpart, "%s", dot + 1);
        *dot = '\0';
    } else {
        std::snprintf(kindpart, sizeof kindpart, "%s", dataset);
    }
    // The instance number starts at the kind part's first digit.
    int number = 0;
    for (char *p = kindpart; *p; ++p) {
        if (*p >= '0' && *p <= '9') {
            const long v = std::strtol(p, nullptr, 10);
            // Where long is wider than int, a huge number is held at INT_MAX instead of wrapping.
            number = v > INT_MAX ? INT_MAX : static_cast<int>(v);
            *p = '\0';
            break;
        }
    }
    const int kind = MacroWin_KindFromWord(kindpart);

    Plan *best = nullptr;
    int best_instance = 0;
    if (kind != 0) {
        for (Plan *w = MacroHost_WindowFirst(); w; w = MacroHost_WindowNext(w)) {
            MacroWindowInfo info;
            MacroHost_WindowInfo(w, &info);
            if (info.kind != kind || !info.dataset_name ||
                Str_CompareNoCase(info.dataset_name, dataset) != 0)
                continue;
            // 0 stands for no number given, so "d.line0" acts like "d.line" and takes the highest
            // instance.
            if (number != 0 && info.instance == number)
                return w;
            // The strict comparison keeps the earlier window on a tie; the test of best accepts
            // the first match whatever its number.
            if (!best || info.instance > best_instance) {
                best = w;
                best_instance = info.instance;
            }
        }
    }
    if (best)
        return best;
    // Takes the uncut name, because a dataset called "a.b" was split above into "a" and the
    // unknown word "b".
    return MacroHost_FindTextWindow(name);
}
