// Builtin: the built-in table, the dispatcher and the workers of the
// language core.
#include "macro/builtins/Builtin.h"

#include "core/base/Num.h"
#include "core/symbols/Sym.h"
#include "macro/builtins/ArraySort.h"
#include "macro/lang/Macro.h"
#include "macro/host/MacroHost.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// Row order is search order: the first row of a name whose count and
// argument kinds fit is taken (sin of a number takes the F row, sin of an
// array the D row). Two rows carry extra blanks; the reading copes.
const char *const BuiltinTable[] = {
    "plus, 16001, 2, F, F, F",
    "plus, 16002, 2, D, D, D",
    "minus, 16003, 2, F, F, F",
    "minus, 16004, 2, D, D, D",
    "times, 16005, 2, F, F, F",
    "times, 16006, 2, D, D, D",
    "divide, 16007, 2, F, F, F",
    "divide, 16008, 2, D, D, D",
    "uminus, 16009, 1, F, F",
    "uminus, 16010, 1, D, D",
    "atan2, 15, 2, F, F, F",
    "atan2, 16, 2, D, D, D",
    "pow, 19, 2, F, F, F",
    "pow, 20, 2, D, D, D",
    "mod, 21, 2, F, F, F",
    "mod, 22, 2, D, D, D",
    "cat, 16050, 2, S, S, S",
    "rowflip, 51, 1, D, D",
    "colflip, 52, 1, D, D",
    "r, 53, 1, D, D",
    "c, 54, 1, D, D",
    "x, 55, 1, D, D",
    "y, 56, 1, D, D",
    "colsum, 57, 1, D, D",
    "colavg, 58, 1, D, D",
    "rowsum, 59, 1, D, D",
    "rowavg, 60, 1, D, D",
    "shl, 61, 1, D, D",
    "shr, 62, 1, D, D",
    "shu, 63, 1, D, D",
    "shd, 64, 1, D, D",
    "rotcols, 65, 2, D, D, F",
    "rotrows, 66, 2, D, D, F",
    "coldup, 67, 2, D, D, F",
    "rowdup, 68, 2, D, D, F",
    "transpose, 69, 1, A, D",
    "resamplerows, 319, 2, A, D, F",
    "resamplecols, 320, 2, A, D, F",
    "rowscales, 323, 3, D, D, F, F",
    "colscales, 324, 3, D, D, F, F",
    "ddy, 151, 1, D, D",
    "d2dx, 152, 1, D, D",
    "d2dy, 153, 1, D, D",
    "lap, 154, 1, D, D",
    "lap5, 155, 1, D, D",
    "lap9, 156, 1, D, D",
    "kernel, 157, 2, D, D, A",
    "streamfunction, 158, 2, D, D, D",
    "cols, 305, 1, F, D",
    "rows, 306, 1, F, D",
    "colrange, 308, 1, F, D",
    "rowrange, 309, 1, F, D",
    "colmean, 311, 1, F, D",
    "rowmean, 312, 1, F, D",
    "colsdev, 314, 1, F, D",
    "rowsdev, 315, 1, F, D",
    "zeros, 402, 2, A, F, F",
    "ones, 403, 2, A, F, F",
    "rand, 407, 2, A, F, F",
    "var, 409, 1, A, S",
    "transfer, 506, 2, A, A, A",
    "interleave, 508, 2, D, D, D",
    "fftcols, 510, 2, D, D, F",
    "fftrows, 511, 2, D, D, F",
    "image, 800, 1, S, S",
    "simple, 800, 1, S, S",
    "interpolated, 801, 1, S, S",
    "line, 802, 1, S, S",
    "contour, 803, 1, S, S",
    "surface, 804, 1, S, S",
    "vector, 805, 3, S, S, S, F",
    "histogram, 807, 1, S, S",
    "makeavi, 1000, 2, X, S, S",
    "getvalidname, 1002, 1, S, S",
    "loadhdfpalette, 1007, 3, X, S, F, S",
    "ddx, 150, 1, D, D",
    "frequency, 318, 2, A, D, F",
    "fillmissing, 321, 1, D, D",
    "closeall, 1004, 0, X",
    "real, 500, 1, A, D",
    "imag, 501, 1, A, D",
    "ampl, 502, 1, A, D",
    "phase, 503, 1, A, D",
    "complex, 504, 2, A, D, D",
    "complexap, 505, 2, A, D, D",
    "fft, 509, 2, D, D, F",
    "smooth, 322, 2, D, D, F",
    "printwindow, 16104, 1, X, S",
    "sin, 100, 1, F, F",
    "sin, 101, 1, D, D",
    "cos, 102, 1, F, F",
    "cos, 103, 1, D, D",
    "tan, 104, 1, F, F",
    "tan, 105, 1, D, D",
    "exp, 106, 1, F, F",
    "exp, 107, 1, D, D",
    "log, 108, 1, F, F",
    "log, 109, 1, D, D",
    "log10, 110, 1, F, F",
    "log10, 111, 1, D, D",
    "asin, 112, 1, F, F",
    "asin, 113, 1, D, D",
    "acos, 114, 1, F, F",
    "acos, 115, 1, D, D",
    "atan, 116, 1, F, F",
    "atan, 117, 1, D, D",
    "sinh, 118, 1, F, F",
    "sinh, 119, 1, D, D",
    "cosh, 120, 1, F, F",
    "cosh, 121, 1, D, D",
    "tanh, 122, 1, F, F",
    "tanh, 123, 1, D, D",
    "sqrt, 124, 1, F, F",
    "sqrt, 125, 1, D, D",
    "abs, 126, 1, F, F",
    "abs, 127, 1, D, D",
    "dtor, 146, 1, F, F",
    "dtor, 147, 1, D, D",
    "rtod, 148, 1, F, F",
    "rtod, 149, 1, D, D",
    "int, 160, 1, F, F",
    "int, 161, 1, D, D",
    "floor, 162, 1, F, F",
    "floor, 163, 1, D, D",
    "ceiling, 164, 1, F, F",
    "ceiling, 165, 1, D, D",
    "GTmask, 200, 2, D, D, F",
    "GEmask, 201, 2, D, D, F",
    "LTmask, 202, 2, D, D, F",
    "LEmask, 203, 2, D, D, F",
    "NEmask, 204, 2, D, D, F",
    "EQmask, 205, 2, D, D, F",
    "zapnan, 206, 2, D, D, F",
    "recode, 207, 2, D, D, F",
    "sort, 208, 1, D, D",
    "sort, 209, 2, D, D, D",
    "max, 300, 1, F, D",
    "min, 301, 1, F, D",
    "mean, 302, 1, F, D",
    "sdev, 303, 1, F, D",
    "pts, 304, 1, F, D",
    "sum, 317, 1, F, D",
    "open, 808, 1, X, S",
    "setfolder, 809, 1, X, S",
    "setdirectory, 810, 1, X, S",
    "getnthfilename, 811, 1, S, F",
    "getfilecount, 812, 0, F",
    "setsavefolder, 813, 1, X, S",
    "setsavedirectory, 814, 1, X, S",
    "save, 815, 2, X, S, S",
    "close, 817, 1, X, S",
    "savemacro, 819, 2, X, S, S",
    "deletemacro, 822, 1, X, S",
    "saveas, 823, 3, X, S, S, F",
    "printit, 16110, 1, X, X",
    "printit, 16110, 2, X, X, X",
    "printit, 16110, 3, X, X, X, X",
    "printit, 16110, 4, X, X, X, X, X",
    "print, 16200, 1, X, X",
    "print, 16200, 2, X, X, X",
    "print, 16200, 3, X, X, X, X",
    "print, 16200, 4, X, X, X, X, X",
    "prompt, 825, 2, S, S, S",
    "getdatasetname, 826, 1, S, S",
    "exechdfmacro, 828, 2, X, S, S",
    "loadhdfdataset, 831, 2, X, S, F",
    "loadhdfnotes, 837, 3, X, S, S, F",
    "addaxis, 850, 2, X, S, F",
    "copy, 853, 1, X, S",
    "paste, 854, 1, X, S",
    "setselection, 855, 5, X, S, F, F, F, F",
    "createcolortable, 820, 2, X, D, S",
    "addscalelabel, 821, 3, X, S, F, F",
    "clearoverlay, 859, 1, X, S",
    "setoverlayrect, 860, 5, X, S, F, F, F, F",
    "extractselection, 856, 1, X, S",
    "loadhdfoverlay, 829, 3, X, S, S, F",
    "setnames, 861, 4, X, S, S, S, S",
    "setformats, 1005, 3, X, S, S, S",
    "loop,  1001, 4, X, F, F, F, S",
    "execmacrofile,    1006, 1, X, S",
    "beep, 1011, 0, X",
    "",
};

// Returns 0 for a match, as strcmp does, so callers test against 0. The name part of a row ends at
// its first comma, and the case must agree.
int Builtin_CompareName(const char *row, const char *name)
{
    const char *comma = std::strchr(row, ',');
    const size_t n = comma ? static_cast<size_t>(comma - row) : std::strlen(row);
    // The lengths are compared as well as the letters, or a prefix would match: "log" has 3
    // letters and the name part of the "log10" row has 5, so they differ.
    return (std::strlen(name) == n && std::strncmp(row, name, n) == 0) ? 0 : 1;
}

namespace {

// MAX_ROWS and MAX_WORKERS size the static arrays below. MAX_ROW_ARGS bounds both the letters
// read_row stores and the arguments do_function counts, so it has to cover the longest row.
enum { MAX_ROWS = 256, MAX_ROW_ARGS = 10, MAX_WORKERS = 256 };

// A row as read from its text.
struct Row {
    // Points into BuiltinTable and is not a copy. The name is never split off; Builtin_CompareName
    // reads it from here.
    const char *text;
    // Not unique: image and simple share 800, and the four print rows share 16200.
    int code;
    int nargs;
    char result;               // F, S, D, A or X (anything else: the row is refused)
    char args[MAX_ROW_ARGS];   // one letter per argument
    bool valid;                // the text read as a whole row
};

// Workers hang on codes, not on rows, so rows that share a code share a worker. Builtin_SetWorker
// keeps at most one entry per code.
struct WorkerEntry {
    int code;
    BuiltinWorker worker;
};

Row g_rows[MAX_ROWS];
int g_nrows = 0;
WorkerEntry g_workers[MAX_WORKERS];
int g_nworkers = 0;
// Set once the building of g_rows and g_workers has begun, not when it is complete; ensure_ready
// relies on that.
bool g_ready = false;

// Skips blanks, then a comma and blanks; returns the position after them,
// or null when no comma follows.
const char *next_field(const char *p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    // Without a comma the field before it had trailing text or the row ended, and the null makes
    // read_row give the row up.
    if (*p != ',')
        return nullptr;
    ++p;
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

// Fills a row from text such as "sin, 100, 1, F, F": code 100, nargs 1, result F, args[0] F. Each
// early return leaves valid false, though code and nargs may already be set, so valid has to be
// checked before the other fields are relied on.
void read_row(const char *text, Row *row)
{
    *row = Row{};
    row->text = text;
    const char *p = std::strchr(text, ',');
    if (!p)
        return;
    p = next_field(p);
    char *end;
    if (!p)
        return;
    row->code = static_cast<int>(std::strtol(p, &end, 10));
    // end == p means that strtol found no digits, which would otherwise pass as the number 0.
    if (end == p || !(p = next_field(end)))
        return;
    row->nargs = static_cast<int>(std::strtol(p, &end, 10));
    // The count is checked before the loop below writes to args, which has MAX_ROW_ARGS places.
    if (end == p || row->nargs < 0 || row->nargs > MAX_ROW_ARGS || !(p = next_field(end)))
        return;
    row->result = *p++;
    for (int i = 0; i < row->nargs; ++i) {
        // The check of *p stops at the end of the text, so a row with fewer letters than its count
        // is refused and the step below never passes the terminator.
        if (!(p = next_field(p)) || !*p)
            return;
        row->args[i] = *p++;
    }
    while (*p == ' ')
        ++p;
    // Anything left but spaces makes the row invalid, for example more argument letters than the
    // count announces.
    row->valid = *p == '\0';
}

void register_core_workers();

// Builds the rows and the core workers on first use. The public functions that need them call this
// first, so no start-up call is required.
void ensure_ready()
{
    if (g_ready)
        return;
    // Must come before the work: register_core_workers calls Builtin_SetWorker, which calls
    // ensure_ready again, and with the flag still false that would recurse without end.
    g_ready = true;
    // Stops at the empty string that ends the table, or when g_rows is full; Builtin_TableErrors
    // reports the second case.
    for (g_nrows = 0; BuiltinTable[g_nrows][0] && g_nrows < MAX_ROWS; ++g_nrows)
        read_row(BuiltinTable[g_nrows], &g_rows[g_nrows]);
    // Must follow the reading of the rows, since Builtin_SetWorker refuses a code that no row has.
    register_core_workers();
}

bool table_has_code(int code)
{
    for (int i = 0; i < g_nrows; ++i)
        if (g_rows[i].code == code)
            return true;
    return false;
}

// --- argument kinds and conversions ---------------------------------------

bool fits(char letter, const MacroNode *arg)
{
    // Tells whether convert may try the argument, without changing it. Numbers and strings fit F,
    // S, D and A alike because convert turns one into the other; an array fits D, A and X. This is
    // why row order matters: a number fits both rows of sin, and the F row stands first.
    switch (letter) {
    case 'F':
    case 'S':
        return MacroNode_IsNumber(arg) || MacroNode_IsString(arg);
    case 'D':
    case 'A':
        return MacroNode_IsNumber(arg) || MacroNode_IsString(arg) || MacroNode_IsArray(arg);
    case 'X':
        return true;
    default:
        return false;
    }
}

// A double result stored as a float; beyond the float range it is an
// infinity (the conversion itself would be undefined).
float to_float(double v)
{
    // A NaN fails both comparisons and passes through the cast as a NaN. 1e39 is above FLT_MAX
    // (about 3.4e38) and becomes infinity.
    if (v > FLT_MAX)
        return INFINITY;
    if (v < -FLT_MAX)
        return -INFINITY;
    return static_cast<float>(v);
}

// Spreads a number over the result's shape: a new owned array with every
// element the number, the result's source dataset and no scales.
int spread(MacroNode *arg, const MacroNode *result)
{
    const int64_t count = MacroNode_Count(result);
    // Read out now because the node's number is reset below, before the node becomes an array.
    const float value = arg->number;
    float *data = nullptr;
    // The limit keeps the multiplication by sizeof(float) from overflowing. A negative or too
    // large count leaves data null and ends as MS_NO_MEMORY; a count of 0 still asks for one
    // element, since malloc(0) may return null.
    if (count >= 0 && static_cast<uint64_t>(count) <= SIZE_MAX / sizeof(float) / 2)
        data = static_cast<float *>(std::malloc(static_cast<size_t>(count ? count : 1) * sizeof(float)));
    if (!data)
        return MS_NO_MEMORY;
    for (int64_t i = 0; i < count; ++i)
        data[i] = value;
    // Nothing in the node changes until the allocation has succeeded, so on failure the argument
    // is still the number it was.
    MacroNode_SetNumber(arg, 0.0f);
    arg->kind = MK_ARRAY;
    arg->owns = 1;
    arg->data = data;
    arg->cols = result->cols;
    arg->rows = result->rows;
    arg->layers = result->layers;
    arg->source = result->source;
    return 0;
}

// Changes the argument in place to the kind its letter asks for. The result must have been through
// prepare_result already, because a number given for an array takes the result's shape. The string
// "3" beside a 2 x 2 array goes through both steps: first the number 3, then four elements of 3.
int convert(char letter, MacroNode *arg, const MacroNode *result)
{
    switch (letter) {
    case 'D':
    case 'A':
        if (MacroNode_IsString(arg))
            MacroNode_SetNumber(arg, parse_float_or_zero(arg->text));
        if (MacroNode_IsNumber(arg) && MacroNode_IsArray(result)) {
            // An empty result, or one whose shape is left to the worker, offers no shape to spread
            // the number over.
            if (MacroNode_Count(result) == 0 || result->kind == MK_ARRAY_ANY)
                return MS_NEEDS_ARRAY;
            int s = spread(arg, result);
            if (s)
                return s;
        }
        // A number is still a number here when the result is no array, as in max(3), whose row
        // returns F; that is refused.
        return MacroNode_IsArray(arg) ? 0 : MS_BAD_PARAMETERS;
    case 'F':
        if (MacroNode_IsString(arg))
            MacroNode_SetNumber(arg, parse_float_or_zero(arg->text));
        return MacroNode_IsNumber(arg) ? 0 : MS_BAD_PARAMETERS;
    case 'S':
        if (MacroNode_IsNumber(arg)) {
            char text[256];
            // The %g format gives six significant digits, so a longer number loses its last digits
            // on the way to text.
            format_number(text, sizeof text, "%g", arg->number);
            if (MacroNode_SetString(arg, text) != 0)
                return MS_NO_MEMORY;
        }
        return MacroNode_IsString(arg) ? 0 : MS_BAD_PARAMETERS;
    // X arguments stay as they came, so a worker of such a row has to look at the kind itself, as
    // w_print does.
    default:
        return 0;
    }
}

// Prepares the result node by the row's result letter; 0 or a status.
int prepare_result(const Row &row, MacroNode *result, MacroNode **args, int nargs)
{
    // Gives the result its kind before the arguments are converted. For A the shape stays 0 x 0 x
    // 0 and the worker sets it; for D it is that of the first array among the arguments, so
    // minus(5, a) takes the shape of a.
    switch (row.result) {
    case 'A':
        MacroNode_SetNumber(result, 0.0f);
        result->kind = MK_ARRAY_ANY;
        result->owns = 1;
        result->cols = result->rows = result->layers = 0;
        return 0;
    case 'D':
        for (int i = 0; i < nargs; ++i)
            if (MacroNode_IsArray(args[i]))
                return MacroNode_CopyShape(result, args[i]);
        // Reached when a D row was chosen with no array among its arguments, as in smooth(3, 1),
        // which has no F row to catch it.
        return MS_NEEDS_ARRAY;
    case 'S':
        return MacroNode_SetString(result, "");
    default:  // F and X
        MacroNode_SetNumber(result, 0.0f);
        return 0;
    }
}

} // namespace

// Counts the rows that do_function could not use properly: text not read whole, an unknown letter,
// or a code that is not positive. 0 means that the whole table was read and is well formed.
int Builtin_TableErrors(void)
{
    ensure_ready();
    int errors = 0;
    for (int i = 0; i < g_nrows; ++i) {
        const Row &r = g_rows[i];
        bool ok = r.valid && std::strchr("FSDAX", r.result) && r.code > 0;
        for (int a = 0; ok && a < r.nargs; ++a)
            ok = std::strchr("FSDAX", r.args[a]) != nullptr;
        if (!ok)
            ++errors;
    }
    // If the reading stopped at MAX_ROWS before the empty row, the rows left over count as one
    // error together, however many they are.
    return errors + (BuiltinTable[g_nrows][0] ? 1 : 0);
}

// Sets or replaces the worker of a code; 0 on success, -1 if no row has the code or the list is
// full. Replacing works even with a full list, and setting null makes do_function treat the code
// as having no worker.
int Builtin_SetWorker(int code, BuiltinWorker worker)
{
    ensure_ready();
    if (!table_has_code(code))
        return -1;
    for (int i = 0; i < g_nworkers; ++i)
        if (g_workers[i].code == code) {
            g_workers[i].worker = worker;
            return 0;
        }
    if (g_nworkers >= MAX_WORKERS)
        return -1;
    g_workers[g_nworkers++] = WorkerEntry{code, worker};
    return 0;
}

// Null when no worker was set for the code, whether or not the table has it.
BuiltinWorker Builtin_GetWorker(int code)
{
    ensure_ready();
    for (int i = 0; i < g_nworkers; ++i)
        if (g_workers[i].code == code)
            return g_workers[i].worker;
    return nullptr;
}

// Runs a stored macro under a function's name. The macro's status goes into the result, while the
// return value says whether such a macro was found at all.
int Macro_RunAsFunction(const char *name, MacroNode *result)
{
    int found = 0;
    result->status = MacroHost_RunStoredMacro(name, &found);
    return found ? DOFN_DONE : DOFN_ABSENT;
}

// Calls a built-in by name: picks a row, prepares the result, converts the arguments in place,
// checks the shapes and runs the worker. DOFN_DONE means that the name was handled, not that it
// succeeded; errors are in result->status. DOFN_ABSENT comes back when neither the table nor the
// stored macros know the name. The args list ends with a null pointer, and a null list means no
// arguments.
int do_function(const char *name, MacroNode *result, MacroNode **args)
{
    ensure_ready();
    int nargs = 0;
    if (args)
        while (nargs < MAX_ROW_ARGS && args[nargs])
            ++nargs;

    const Row *chosen = nullptr;
    // The reason the latest row of this name was passed over. It stays 0 when no row has the name,
    // which is what the fallback below tests.
    int recorded = 0;
    for (int i = 0; i < g_nrows && !chosen; ++i) {
        const Row &row = g_rows[i];
        if (Builtin_CompareName(row.text, name) != 0)
            continue;
        if (row.nargs != nargs) {
            recorded = MS_WRONG_ARG_COUNT;
            continue;
        }
        if (!row.valid || !std::strchr("FSDAX", row.result)) {
            recorded = MS_INTERNAL;
            continue;
        }
        bool ok = true;
        // For atan2(a, 1) with an array a, the row of code 15 fails on the array and is passed
        // over; the row of code 16 fits, and convert later spreads the 1 over the shape of a.
        for (int a = 0; a < nargs && ok; ++a)
            ok = fits(row.args[a], args[a]);
        if (!ok) {
            recorded = MS_BAD_PARAMETERS;
            continue;
        }
        chosen = &row;
    }
    if (!chosen) {
        // Stored macros are tried for names the table lacks. A stored macro called sin is not
        // reached from here, even if sin was called with the wrong arguments.
        if (recorded == 0)
            return Macro_RunAsFunction(name, result);
        result->status = recorded;
        return DOFN_DONE;
    }

    // The result comes first because convert reads its shape. The first failure stops the
    // remaining conversions, so some arguments may already be changed by then.
    int status = prepare_result(*chosen, result, args, nargs);
    for (int a = 0; a < nargs && status == 0; ++a)
        status = convert(chosen->args[a], args[a], result);
    // Every D argument has one shape.
    const MacroNode *shape = nullptr;
    for (int a = 0; a < nargs && status == 0; ++a) {
        // Arguments of kind A are left out and may differ in shape. Spread numbers already have
        // the result's shape, so in practice this catches pairs of real arrays, such as plus of a
        // 2 x 3 and a 3 x 2.
        if (chosen->args[a] != 'D')
            continue;
        const MacroNode *arg = args[a];
        if (!shape)
            shape = arg;
        else if (arg->cols != shape->cols || arg->rows != shape->rows || arg->layers != shape->layers)
            status = MS_DIMENSIONS;
    }
    if (status != 0) {
        result->status = status;
        return DOFN_DONE;
    }

    BuiltinWorker worker = Builtin_GetWorker(chosen->code);
    // A row may stand in the table without a worker. Sin of an array, code 101, ends here unless
    // Builtin_SetWorker has been called for it.
    if (!worker) {
        MacroHost_NotImplemented("do_function", chosen->code);
        result->status = MS_UNIMPLEMENTED;
        return DOFN_DONE;
    }
    // The call lives on this stack frame, so a worker must not keep its address after returning.
    BuiltinCall call{name, chosen->code, result, args, nargs};
    try {
        worker(&call);
    } catch (const std::bad_alloc &) {
        // Workers may build texts with standard containers; running out of
        // memory there is the node's -102, never an exception past here.
        MacroNode_SetNumber(result, 0.0f);
        result->status = MS_NO_MEMORY;
    }
    return DOFN_DONE;
}

// --- the workers of the language core --------------------------------------

namespace {

// Reads the argument as a number without checking its kind; this suits F arguments, which convert
// has made numbers.
double num(const BuiltinCall *c, int i) { return static_cast<double>(c->args[i]->number); }
void set_num(BuiltinCall *c, double v) { MacroNode_SetNumber(c->result, to_float(v)); }
// pi as the program takes it for dtor and rtod.
double pi() { return 6.0 * std::asin(0.5); }

// One worker for the number forms of the operators and functions. It computes in double and
// narrows once at the end, so exp(100), about 2.7e43, is finite here and becomes infinity in
// set_num. Domain errors are not turned into a status: sqrt(-1) gives a NaN and 1 / 0 an infinity.
void w_scalar(BuiltinCall *c)
{
    const double a = num(c, 0);
    const double b = c->nargs > 1 ? num(c, 1) : 0.0;
    double r;
    switch (c->code) {
    case 16001: r = a + b; break;
    case 16003: r = a - b; break;
    case 16005: r = a * b; break;
    case 16007: r = a / b; break;
    case 16009: r = -a; break;
    case 15: r = std::atan2(a, b); break;
    case 19: r = std::pow(a, b); break;
    // fmod takes the sign of the first operand: mod(-7, 3) is -1, not 2.
    case 21: r = std::fmod(a, b); break;
    case 100: r = std::sin(a); break;
    case 102: r = std::cos(a); break;
    case 104: r = std::tan(a); break;
    case 106: r = std::exp(a); break;
    case 108: r = std::log(a); break;
    case 110: r = std::log10(a); break;
    case 112: r = std::asin(a); break;
    case 114: r = std::acos(a); break;
    case 116: r = std::atan(a); break;
    case 118: r = std::sinh(a); break;
    case 120: r = std::cosh(a); break;
    case 122: r = std::tanh(a); break;
    case 124: r = std::sqrt(a); break;
    case 126: r = std::fabs(a); break;
    case 146: r = a * pi() / 180.0; break;
    case 148: r = a * 180.0 / pi(); break;
    // Cuts toward zero, unlike the two below for one sign or the other: -2.5 gives -2 here, -3
    // with floor and -2 with ceil; 2.5 gives 2, 2 and 3.
    case 160: r = std::trunc(a); break;
    case 162: r = std::floor(a); break;
    case 164: r = std::ceil(a); break;
    // Reached if a code is added to scalar_codes without a case here.
    default: c->result->status = MS_INTERNAL; return;
    }
    set_num(c, r);
}

// cols, rows, pts and the scale measures of an array.
void w_measure(BuiltinCall *c)
{
    const MacroNode *a = c->args[0];
    switch (c->code) {
    case 305: set_num(c, a->cols); return;
    case 306: set_num(c, a->rows); return;
    case 304: set_num(c, static_cast<double>(MacroNode_Count(a))); return;
    default: break;
    }
    // The codes left at this point are 308 and 311 for the columns, 309 and 312 for the rows.
    const bool cols = c->code == 308 || c->code == 311;
    const float *scale = cols ? a->colscale : a->rowscale;
    const int n = cols ? a->cols : a->rows;
    // The sizes above need no scale, but these measures do; an array without one gets a status
    // instead of a number.
    if (!scale || n < 1) {
        c->result->status = MS_DIMENSIONS;
        return;
    }
    // Last value minus first, so a falling scale gives a negative range. For 0, 0.5, 1, 1.5 the
    // range is 1.5, and the mean step below is 1.5 / 3 = 0.5.
    const double range = static_cast<double>(scale[n - 1]) - scale[0];
    if (c->code == 308 || c->code == 309)
        set_num(c, range);
    else
        set_num(c, range / (n - 1));  // the mean step; one value gives 0 / 0
}

void w_cat(BuiltinCall *c)
{
    // Both arguments are strings by now, so cat("run", 3) joins "run" and "3". If the string runs
    // out of memory, the bad_alloc is caught in do_function.
    std::string s = c->args[0]->text;
    s += c->args[1]->text;
    MacroNode_SetString(c->result, s.data(), static_cast<long>(s.size()));
}

void w_print(BuiltinCall *c)
{
    const MacroNode *a = c->args[0];
    std::string line = "* Result: ";
    // The row's letter is X, so the argument arrives unconverted and its kind is sorted out here;
    // an array is refused.
    if (MacroNode_IsString(a)) {
        line += a->text;
    } else if (MacroNode_IsNumber(a)) {
        char text[64];
        line += format_number(text, sizeof text, "%g", a->number);
    } else {
        c->result->status = MS_BAD_PARAMETERS;
        return;
    }
    MacroHost_Print(line.c_str());
}

// A valid dataset name not yet in use: the text made an identifier, then
// 2, 3, ... appended until no dataset has it.
void w_getvalidname(BuiltinCall *c)
{
    std::string base = c->args[0]->text;
    // The name is edited in place in a zero-filled buffer two bytes longer than the text, which
    // leaves some room to grow. Taking c_str() afterwards drops the unused zeros.
    std::string buf(base.size() + 2, '\0');
    std::memcpy(&buf[0], base.data(), base.size());
    Sym_MakeValidName(&buf[0]);
    base = buf.c_str();
    std::string name = base;
    // The number is added to base, not to the last try: with flow and flow2 in use the next name
    // is flow3, not flow23.
    for (int n = 2; Macro_IsDatasetName(name.c_str()) && n > 0; ++n)
        name = base + std::to_string(n);
    MacroNode_SetString(c->result, name.data(), static_cast<long>(name.size()));
}

void w_beep(BuiltinCall *) { MacroHost_Beep(1); }

// Macro_Loop is handed the result node itself, whereas w_execmacrofile below stores a returned
// status.
void w_loop(BuiltinCall *c)
{
    Macro_Loop(c->result, c->args[0]->number, c->args[1]->number, c->args[2]->number,
               c->args[3]->text);
}

void w_execmacrofile(BuiltinCall *c) { c->result->status = Macro_ExecFile(c->args[0]->text); }

// Serves 208 and 209 and tells them apart by the argument count. With two arguments both are D, so
// do_function has already made sure that their shapes agree.
void w_sort(BuiltinCall *c)
{
    if (c->nargs == 1)
        Array_Sort(c->result, c->args[0]);
    else
        Array_SortBy(c->result, c->args[0], c->args[1]);
}

// Sets the workers of the language core through the same call that other code uses, so a later
// Builtin_SetWorker for one of these codes replaces the worker set here. The return values are not
// looked at, so each code listed must be in the table.
void register_core_workers()
{
    // Has to match the cases of w_scalar. These are the codes of the F rows; the array forms, such
    // as 101 beside 100, are not among them.
    static const int scalar_codes[] = {16001, 16003, 16005, 16007, 16009, 15,  19,  21,  100,
                                       102,   104,   106,   108,   110,   112, 114, 116, 118,
                                       120,   122,   124,   126,   146,   148, 160, 162, 164};
    for (int code : scalar_codes)
        Builtin_SetWorker(code, w_scalar);
    for (int code : {304, 305, 306, 308, 309, 311, 312})
        Builtin_SetWorker(code, w_measure);
    Builtin_SetWorker(16050, w_cat);
    Builtin_SetWorker(16110, w_print);
    Builtin_SetWorker(16200, w_print);
    Builtin_SetWorker(1002, w_getvalidname);
    Builtin_SetWorker(1011, w_beep);
    Builtin_SetWorker(1001, w_loop);
    Builtin_SetWorker(1006, w_execmacrofile);
    Builtin_SetWorker(208, w_sort);
    Builtin_SetWorker(209, w_sort);
}

} // namespace
