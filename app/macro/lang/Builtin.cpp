// Builtin: the built-in table, the dispatcher and the workers of the
// language core.
#include "macro/lang/Builtin.h"

#include "core/base/Num.h"
#include "core/symbols/Sym.h"
#include "macro/lang/ArraySort.h"
#include "macro/lang/Macro.h"
#include "macro/lang/MacroHost.h"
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
// --- the workers of the language core --------------------------------------

float Builtin_ToFloat(double v)
{
    // Converting a double beyond float range is undefined in C++, so such values become infinities
    // first: 1e39 gives INFINITY. NaN fails both comparisons and passes through the cast as NaN.
    if (v > FLT_MAX)
        return INFINITY;
    if (v < -FLT_MAX)
        return -INFINITY;
    return static_cast<float>(v);
}

namespace {

// Reads the number without checking the kind. That holds for arguments with the row letter F,
// which do_function has converted to numbers before the worker runs.
double num(const BuiltinCall *c, int i) { return static_cast<double>(c->args[i]->number); }
// Workers compute in double; the narrowing to the node's float happens here, once, at the end.
void set_num(BuiltinCall *c, double v) { MacroNode_SetNumber(c->result, Builtin_ToFloat(v)); }
// pi as the program takes it for dtor and rtod.
double pi() { return 6.0 * std::asin(0.5); }

// The scalar operators and functions: one worker per row, the operation
// as its template argument.
template <double (*F)(double)> void unary(BuiltinCall *c) { set_num(c, F(num(c, 0))); }
// F is fixed at compile time, so each operation gets its own plain function that fits the table's
// worker pointer.
template <double (*F)(double, double)> void binary(BuiltinCall *c) { set_num(c, F(num(c, 0), num(c, 1))); }

double op_plus(double a, double b) { return a + b; }
double op_minus(double a, double b) { return a - b; }
double op_times(double a, double b) { return a * b; }
// Division by zero sets no status: in IEEE arithmetic 1 / 0 gives infinity and 0 / 0 gives NaN.
double op_divide(double a, double b) { return a / b; }
double op_uminus(double a) { return -a; }
double op_atan2(double a, double b) { return std::atan2(a, b); }
double op_pow(double a, double b) { return std::pow(a, b); }
// The result takes the sign of the dividend: mod(-7, 3) is -1, not 2.
double op_mod(double a, double b) { return std::fmod(a, b); }
double op_sin(double a) { return std::sin(a); }
double op_cos(double a) { return std::cos(a); }
double op_tan(double a) { return std::tan(a); }
double op_exp(double a) { return std::exp(a); }
// Arguments outside the domain are not reported as errors; the log of a negative number is simply
// NaN, and so is its square root.
double op_log(double a) { return std::log(a); }
double op_log10(double a) { return std::log10(a); }
double op_asin(double a) { return std::asin(a); }
double op_acos(double a) { return std::acos(a); }
double op_atan(double a) { return std::atan(a); }
double op_sinh(double a) { return std::sinh(a); }
double op_cosh(double a) { return std::cosh(a); }
double op_tanh(double a) { return std::tanh(a); }
double op_sqrt(double a) { return std::sqrt(a); }
double op_abs(double a) { return std::fabs(a); }
// asin(0.5) is pi / 6, so pi() yields pi and 180 degrees become about 3.14159.
double op_dtor(double a) { return a * pi() / 180.0; }
double op_rtod(double a) { return a * 180.0 / pi(); }
// Cuts towards zero, which differs from floor for negative numbers: -2.7 gives -2 here, -3 from
// floor and -2 from ceiling.
double op_int(double a) { return std::trunc(a); }
double op_floor(double a) { return std::floor(a); }
double op_ceiling(double a) { return std::ceil(a); }

// cols, rows and pts of an array.
void w_cols(BuiltinCall *c) { set_num(c, c->args[0]->cols); }
void w_rows(BuiltinCall *c) { set_num(c, c->args[0]->rows); }
// The count travels as a float, so above 16,777,216 it may be rounded to a neighbouring value.
void w_pts(BuiltinCall *c) { set_num(c, static_cast<double>(MacroNode_Count(c->args[0]))); }

// The range (last minus first value) or the mean step of a scale.
void scale_measure(BuiltinCall *c, bool cols, bool mean)
{
    const MacroNode *a = c->args[0];
    const float *scale = cols ? a->colscale : a->rowscale;
    const int n = cols ? a->cols : a->rows;
    // An array need not have scales: a number spread over a shape by spread has none, for example.
    if (!scale || n < 1) {
        c->result->status = MS_DIMENSIONS;
        return;
    }
    // The scale 0, 0.5, 1, 1.5 has the range 1.5 and, over its three steps, the mean step 0.5. A
    // descending scale gives negative results.
    const double range = static_cast<double>(scale[n - 1]) - scale[0];
    set_num(c, mean ? range / (n - 1) : range);  // the mean step of one value gives 0 / 0
}
void w_colrange(BuiltinCall *c) { scale_measure(c, true, false); }
void w_rowrange(BuiltinCall *c) { scale_measure(c, false, false); }
void w_colmean(BuiltinCall *c) { scale_measure(c, true, true); }
void w_rowmean(BuiltinCall *c) { scale_measure(c, false, true); }

// Both arguments have the row letter S, so numbers arrive here already turned into text.
void w_cat(BuiltinCall *c)
{
    std::string s = c->args[0]->text;
    s += c->args[1]->text;
    MacroNode_SetString(c->result, s.data(), static_cast<long>(s.size()));
}

void w_print(BuiltinCall *c)
{
    // The print rows use the letter X, which lets every kind through unconverted; so the worker
    // tells strings from numbers itself and refuses the rest.
    const MacroNode *a = c->args[0];
    std::string line = "* Result: ";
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
    // Sym_MakeValidName edits in place and may need more room than the text has, hence the zero
    // bytes at the end.
    std::string buf(base.size() + 2, '\0');
    std::memcpy(&buf[0], base.data(), base.size());
    Sym_MakeValidName(&buf[0]);
    // Assigning through c_str() drops the zero padding, which would otherwise end up between the
    // name and its number.
    base = buf.c_str();
    std::string name = base;
    // With "data" and "data2" in use the loop tries "data", "data2" and stops at "data3". The
    // number is appended to the base each time, not to the previous try.
    for (int n = 2; Macro_IsDatasetName(name.c_str()) && n > 0; ++n)
        name = base + std::to_string(n);
    MacroNode_SetString(c->result, name.data(), static_cast<long>(name.size()));
}

void w_beep(BuiltinCall *) { MacroHost_Beep(1); }

// The result node goes along because Macro_Loop reports through it; the worker sets nothing
// itself.
void w_loop(BuiltinCall *c)
{
    Macro_Loop(c->result, c->args[0]->number, c->args[1]->number, c->args[2]->number,
               c->args[3]->text);
}

// The status with which the file's run ended becomes the status of this call.
void w_execmacrofile(BuiltinCall *c) { c->result->status = Macro_ExecFile(c->args[0]->text); }

// Serves both sort rows, told apart by the argument count. In the two-argument form do_function
// has already checked that keys and values have one shape.
void w_sort(BuiltinCall *c)
{
    if (c->nargs == 1)
        Array_Sort(c->result, c->args[0]);
    else
        Array_SortBy(c->result, c->args[0], c->args[1]);
}

} // namespace

// Row order is search order: the first row of a name whose count and
// argument kinds fit is taken (sin of a number takes the F row, sin of an
// array the D row). Two rows carry extra blanks; the reading copes. A row
// without a worker gets one from the family that builds it, through
// Builtin_SetWorker at start-up (array maths, windows, files, colours).
const BuiltinRow BuiltinTable[] = {
    {"plus, 16001, 2, F, F, F", binary<op_plus>},
    {"plus, 16002, 2, D, D, D", nullptr},
    {"minus, 16003, 2, F, F, F", binary<op_minus>},
    {"minus, 16004, 2, D, D, D", nullptr},
    {"times, 16005, 2, F, F, F", binary<op_times>},
    {"times, 16006, 2, D, D, D", nullptr},
    {"divide, 16007, 2, F, F, F", binary<op_divide>},
    {"divide, 16008, 2, D, D, D", nullptr},
    {"uminus, 16009, 1, F, F", unary<op_uminus>},
    {"uminus, 16010, 1, D, D", nullptr},
    {"atan2, 15, 2, F, F, F", binary<op_atan2>},
    {"atan2, 16, 2, D, D, D", nullptr},
    {"pow, 19, 2, F, F, F", binary<op_pow>},
    {"pow, 20, 2, D, D, D", nullptr},
    {"mod, 21, 2, F, F, F", binary<op_mod>},
    {"mod, 22, 2, D, D, D", nullptr},
    {"cat, 16050, 2, S, S, S", w_cat},
    {"rowflip, 51, 1, D, D", nullptr},
    {"colflip, 52, 1, D, D", nullptr},
    {"r, 53, 1, D, D", nullptr},
    {"c, 54, 1, D, D", nullptr},
    {"x, 55, 1, D, D", nullptr},
    {"y, 56, 1, D, D", nullptr},
    {"colsum, 57, 1, D, D", nullptr},
    {"colavg, 58, 1, D, D", nullptr},
    {"rowsum, 59, 1, D, D", nullptr},
    {"rowavg, 60, 1, D, D", nullptr},
    {"shl, 61, 1, D, D", nullptr},
    {"shr, 62, 1, D, D", nullptr},
    {"shu, 63, 1, D, D", nullptr},
    {"shd, 64, 1, D, D", nullptr},
    {"rotcols, 65, 2, D, D, F", nullptr},
    {"rotrows, 66, 2, D, D, F", nullptr},
    {"coldup, 67, 2, D, D, F", nullptr},
    {"rowdup, 68, 2, D, D, F", nullptr},
    {"transpose, 69, 1, A, D", nullptr},
    {"resamplerows, 319, 2, A, D, F", nullptr},
    {"resamplecols, 320, 2, A, D, F", nullptr},
    {"rowscales, 323, 3, D, D, F, F", nullptr},
    {"colscales, 324, 3, D, D, F, F", nullptr},
    {"ddy, 151, 1, D, D", nullptr},
    {"d2dx, 152, 1, D, D", nullptr},
    {"d2dy, 153, 1, D, D", nullptr},
    {"lap, 154, 1, D, D", nullptr},
    {"lap5, 155, 1, D, D", nullptr},
    {"lap9, 156, 1, D, D", nullptr},
    {"kernel, 157, 2, D, D, A", nullptr},
    {"streamfunction, 158, 2, D, D, D", nullptr},
    {"cols, 305, 1, F, D", w_cols},
    {"rows, 306, 1, F, D", w_rows},
    {"colrange, 308, 1, F, D", w_colrange},
    {"rowrange, 309, 1, F, D", w_rowrange},
    {"colmean, 311, 1, F, D", w_colmean},
    {"rowmean, 312, 1, F, D", w_rowmean},
    {"colsdev, 314, 1, F, D", nullptr},
    {"rowsdev, 315, 1, F, D", nullptr},
    {"zeros, 402, 2, A, F, F", nullptr},
    {"ones, 403, 2, A, F, F", nullptr},
    {"rand, 407, 2, A, F, F", nullptr},
    {"var, 409, 1, A, S", nullptr},
    {"transfer, 506, 2, A, A, A", nullptr},
    {"interleave, 508, 2, D, D, D", nullptr},
    {"fftcols, 510, 2, D, D, F", nullptr},
    {"fftrows, 511, 2, D, D, F", nullptr},
    {"image, 800, 1, S, S", nullptr},
    {"simple, 800, 1, S, S", nullptr},
    {"interpolated, 801, 1, S, S", nullptr},
    {"line, 802, 1, S, S", nullptr},
    {"contour, 803, 1, S, S", nullptr},
    {"surface, 804, 1, S, S", nullptr},
    {"vector, 805, 3, S, S, S, F", nullptr},
    {"histogram, 807, 1, S, S", nullptr},
    {"makeavi, 1000, 2, X, S, S", nullptr},
    {"getvalidname, 1002, 1, S, S", w_getvalidname},
    {"loadhdfpalette, 1007, 3, X, S, F, S", nullptr},
    {"ddx, 150, 1, D, D", nullptr},
    {"frequency, 318, 2, A, D, F", nullptr},
    {"fillmissing, 321, 1, D, D", nullptr},
    {"closeall, 1004, 0, X", nullptr},
    {"real, 500, 1, A, D", nullptr},
    {"imag, 501, 1, A, D", nullptr},
    {"ampl, 502, 1, A, D", nullptr},
    {"phase, 503, 1, A, D", nullptr},
    {"complex, 504, 2, A, D, D", nullptr},
    {"complexap, 505, 2, A, D, D", nullptr},
    {"fft, 509, 2, D, D, F", nullptr},
    {"smooth, 322, 2, D, D, F", nullptr},
    {"printwindow, 16104, 1, X, S", nullptr},
    {"sin, 100, 1, F, F", unary<op_sin>},
    {"sin, 101, 1, D, D", nullptr},
    {"cos, 102, 1, F, F", unary<op_cos>},
    {"cos, 103, 1, D, D", nullptr},
    {"tan, 104, 1, F, F", unary<op_tan>},
    {"tan, 105, 1, D, D", nullptr},
    {"exp, 106, 1, F, F", unary<op_exp>},
    {"exp, 107, 1, D, D", nullptr},
    {"log, 108, 1, F, F", unary<op_log>},
    {"log, 109, 1, D, D", nullptr},
    {"log10, 110, 1, F, F", unary<op_log10>},
    {"log10, 111, 1, D, D", nullptr},
    {"asin, 112, 1, F, F", unary<op_asin>},
    {"asin, 113, 1, D, D", nullptr},
    {"acos, 114, 1, F, F", unary<op_acos>},
    {"acos, 115, 1, D, D", nullptr},
    {"atan, 116, 1, F, F", unary<op_atan>},
    {"atan, 117, 1, D, D", nullptr},
    {"sinh, 118, 1, F, F", unary<op_sinh>},
    {"sinh, 119, 1, D, D", nullptr},
    {"cosh, 120, 1, F, F", unary<op_cosh>},
    {"cosh, 121, 1, D, D", nullptr},
    {"tanh, 122, 1, F, F", unary<op_tanh>},
    {"tanh, 123, 1, D, D", nullptr},
    {"sqrt, 124, 1, F, F", unary<op_sqrt>},
    {"sqrt, 125, 1, D, D", nullptr},
    {"abs, 126, 1, F, F", unary<op_abs>},
    {"abs, 127, 1, D, D", nullptr},
    {"dtor, 146, 1, F, F", unary<op_dtor>},
    {"dtor, 147, 1, D, D", nullptr},
    {"rtod, 148, 1, F, F", unary<op_rtod>},
    {"rtod, 149, 1, D, D", nullptr},
    {"int, 160, 1, F, F", unary<op_int>},
    {"int, 161, 1, D, D", nullptr},
    {"floor, 162, 1, F, F", unary<op_floor>},
    {"floor, 163, 1, D, D", nullptr},
    {"ceiling, 164, 1, F, F", unary<op_ceiling>},
    {"ceiling, 165, 1, D, D", nullptr},
    {"GTmask, 200, 2, D, D, F", nullptr},
    {"GEmask, 201, 2, D, D, F", nullptr},
    {"LTmask, 202, 2, D, D, F", nullptr},
    {"LEmask, 203, 2, D, D, F", nullptr},
    {"NEmask, 204, 2, D, D, F", nullptr},
    {"EQmask, 205, 2, D, D, F", nullptr},
    {"zapnan, 206, 2, D, D, F", nullptr},
    {"recode, 207, 2, D, D, F", nullptr},
    {"sort, 208, 1, D, D", w_sort},
    {"sort, 209, 2, D, D, D", w_sort},
    {"max, 300, 1, F, D", nullptr},
    {"min, 301, 1, F, D", nullptr},
    {"mean, 302, 1, F, D", nullptr},
    {"sdev, 303, 1, F, D", nullptr},
    {"pts, 304, 1, F, D", w_pts},
    {"sum, 317, 1, F, D", nullptr},
    {"open, 808, 1, X, S", nullptr},
    {"setfolder, 809, 1, X, S", nullptr},
    {"setdirectory, 810, 1, X, S", nullptr},
    {"getnthfilename, 811, 1, S, F", nullptr},
    {"getfilecount, 812, 0, F", nullptr},
    {"setsavefolder, 813, 1, X, S", nullptr},
    {"setsavedirectory, 814, 1, X, S", nullptr},
    {"save, 815, 2, X, S, S", nullptr},
    {"close, 817, 1, X, S", nullptr},
    {"savemacro, 819, 2, X, S, S", nullptr},
    {"deletemacro, 822, 1, X, S", nullptr},
    {"saveas, 823, 3, X, S, S, F", nullptr},
    {"printit, 16110, 1, X, X", w_print},
    {"printit, 16110, 2, X, X, X", w_print},
    {"printit, 16110, 3, X, X, X, X", w_print},
    {"printit, 16110, 4, X, X, X, X, X", w_print},
    {"print, 16200, 1, X, X", w_print},
    {"print, 16200, 2, X, X, X", w_print},
    {"print, 16200, 3, X, X, X, X", w_print},
    {"print, 16200, 4, X, X, X, X, X", w_print},
    {"prompt, 825, 2, S, S, S", nullptr},
    {"getdatasetname, 826, 1, S, S", nullptr},
    {"exechdfmacro, 828, 2, X, S, S", nullptr},
    {"loadhdfdataset, 831, 2, X, S, F", nullptr},
    {"loadhdfnotes, 837, 3, X, S, S, F", nullptr},
    {"addaxis, 850, 2, X, S, F", nullptr},
    {"copy, 853, 1, X, S", nullptr},
    {"paste, 854, 1, X, S", nullptr},
    {"setselection, 855, 5, X, S, F, F, F, F", nullptr},
    {"createcolortable, 820, 2, X, D, S", nullptr},
    {"addscalelabel, 821, 3, X, S, F, F", nullptr},
    {"clearoverlay, 859, 1, X, S", nullptr},
    {"setoverlayrect, 860, 5, X, S, F, F, F, F", nullptr},
    {"extractselection, 856, 1, X, S", nullptr},
    {"loadhdfoverlay, 829, 3, X, S, S, F", nullptr},
    {"setnames, 861, 4, X, S, S, S, S", nullptr},
    {"setformats, 1005, 3, X, S, S, S", nullptr},
    {"loop,  1001, 4, X, F, F, F, S", w_loop},
    {"execmacrofile,    1006, 1, X, S", w_execmacrofile},
    {"beep, 1011, 0, X", w_beep},
    {"", nullptr},
};

// Returns 0 for a match, like strcmp, and is case-sensitive. Comparing the lengths as well keeps a
// prefix from matching: "log" does not find the row of "log10".
int Builtin_CompareName(const char *row, const char *name)
{
    const char *comma = std::strchr(row, ',');
    const size_t n = comma ? static_cast<size_t>(comma - row) : std::strlen(row);
    return (std::strlen(name) == n && std::strncmp(row, name, n) == 0) ? 0 : 1;
}

namespace {

// MAX_ROW_ARGS bounds the row's letters and also how far do_function counts the arguments. A table
// with more than MAX_ROWS rows is read only in part, which Builtin_TableErrors counts as an error.
enum { MAX_ROWS = 256, MAX_ROW_ARGS = 10, MAX_WORKERS = 256 };

// A row as read from its text.
struct Row {
    // Points into BuiltinTable's literal, which lives as long as the program; the name is compared
    // from there.
    const char *text;
    int code;
    int nargs;
    char result;               // F, S, D, A or X (anything else: the row is refused)
    char args[MAX_ROW_ARGS];   // one letter per argument
    bool valid;                // the text read as a whole row
};

// Workers hang on the code, not on the row, so rows with one code share a worker: image and simple
// both use 800.
struct WorkerEntry {
    int code;
    BuiltinWorker worker;
};

// Runs parallel to BuiltinTable: entry i is the reading of row i.
Row g_rows[MAX_ROWS];
int g_nrows = 0;
WorkerEntry g_workers[MAX_WORKERS];
int g_nworkers = 0;
bool g_ready = false;

// Skips blanks, then a comma and blanks; returns the position after them,
// or null when no comma follows.
const char *next_field(const char *p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p != ',')
        return nullptr;
    ++p;
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

// Reads name, code, argument count, result letter and argument letters: "sort, 209, 2, D, D, D"
// gives code 209, two arguments, result D. Each early return leaves valid false, while the fields
// read so far keep their values.
void read_row(const char *text, Row *row)
{
    *row = Row{};
    row->text = text;
    const char *p = std::strchr(text, ',');
    if (!p)
        return;
    // Starts on the comma after the name, so next_field steps over it to the code.
    p = next_field(p);
    char *end;
    if (!p)
        return;
    row->code = static_cast<int>(std::strtol(p, &end, 10));
    // strtol leaves end at p when there are no digits, which marks the row as unreadable.
    if (end == p || !(p = next_field(end)))
        return;
    row->nargs = static_cast<int>(std::strtol(p, &end, 10));
    // The count is checked before the loop below writes into args, which has room for MAX_ROW_ARGS
    // letters.
    if (end == p || row->nargs < 0 || row->nargs > MAX_ROW_ARGS || !(p = next_field(end)))
        return;
    row->result = *p++;
    for (int i = 0; i < row->nargs; ++i) {
        if (!(p = next_field(p)) || !*p)
            return;
        row->args[i] = *p++;
    }
    while (*p == ' ')
        ++p;
    // Anything but blanks after the last letter, such as one letter more than the count says,
    // makes the row invalid.
    row->valid = *p == '\0';
}

// Sets the worker of a code the table has; -1 when the registry is full.
int register_worker(int code, BuiltinWorker worker)
{
    // A code that is already registered gets the new worker in its old entry, so the last
    // registration wins and repeating one takes no extra room.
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

// Reads the table on first use, so a family may register its workers before any built-in has been
// called. The table's own workers go in first; whatever Builtin_SetWorker brings later replaces
// them.
void ensure_ready()
{
    if (g_ready)
        return;
    g_ready = true;
    // Stops at the row with the empty text or at MAX_ROWS. g_nrows then indexes the first row not
    // read, which Builtin_TableErrors relies on.
    for (g_nrows = 0; BuiltinTable[g_nrows].text[0] && g_nrows < MAX_ROWS; ++g_nrows)
        read_row(BuiltinTable[g_nrows].text, &g_rows[g_nrows]);
    // The one registration loop: every row's own worker under its code.
    for (int i = 0; i < g_nrows; ++i)
        if (BuiltinTable[i].worker && g_rows[i].code > 0)
            register_worker(g_rows[i].code, BuiltinTable[i].worker);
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
    // Checks kinds only and changes nothing, so a refused row leaves the arguments intact for the
    // next one. Arrays do not fit F or S, which sends sin of an array on to its D row; numbers and
    // strings fit D and A because convert may turn them into arrays.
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

// Spreads a number over the result's shape: a new owned array with every
// element the number, the result's source dataset and no scales.
int spread(MacroNode *arg, const MacroNode *result)
{
    const int64_t count = MacroNode_Count(result);
    // Saved now, because the node is reset below before it becomes an array.
    const float value = arg->number;
    float *data = nullptr;
    // The bound keeps the byte count within size_t, and at least one element is requested, so null
    // can only mean a failure.
    if (count >= 0 && static_cast<uint64_t>(count) <= SIZE_MAX / sizeof(float) / 2)
        data = static_cast<float *>(std::malloc(static_cast<size_t>(count ? count : 1) * sizeof(float)));
    if (!data)
        return MS_NO_MEMORY;
    for (int64_t i = 0; i < count; ++i)
        data[i] = value;
    // Reached only with the new buffer in hand, so when memory runs out the argument is still the
    // number it was.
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

// Changes the argument in place to the kind the row asks for. With a 3 x 2 array a, the 2 in
// plus(a, 2) becomes a 3 x 2 array of twos, so array workers never have to deal with a lone
// number.
int convert(char letter, MacroNode *arg, const MacroNode *result)
{
    switch (letter) {
    case 'D':
    case 'A':
        // A string becomes a number first and may then be spread like any other number; text that
        // is no number counts as 0.
        if (MacroNode_IsString(arg))
            MacroNode_SetNumber(arg, parse_float_or_zero(arg->text));
        if (MacroNode_IsNumber(arg) && MacroNode_IsArray(result)) {
            // Without a settled shape in the result there is nothing to spread the number over.
            if (MacroNode_Count(result) == 0 || result->kind == MK_ARRAY_ANY)
                return MS_NEEDS_ARRAY;
            int s = spread(arg, result);
            if (s)
                return s;
        }
        // A number is still a number here when the result is no array: cols(5) ends with
        // MS_BAD_PARAMETERS.
        return MacroNode_IsArray(arg) ? 0 : MS_BAD_PARAMETERS;
    case 'F':
        if (MacroNode_IsString(arg))
            MacroNode_SetNumber(arg, parse_float_or_zero(arg->text));
        return MacroNode_IsNumber(arg) ? 0 : MS_BAD_PARAMETERS;
    case 'S':
        if (MacroNode_IsNumber(arg)) {
            char text[256];
            format_number(text, sizeof text, "%g", arg->number);
            if (MacroNode_SetString(arg, text) != 0)
                return MS_NO_MEMORY;
        }
        return MacroNode_IsString(arg) ? 0 : MS_BAD_PARAMETERS;
    // An X argument stays as it came, and its worker has to look at the kind.
    default:
        return 0;
    }
}

// Prepares the result node by the row's result letter; 0 or a status.
int prepare_result(const Row &row, MacroNode *result, MacroNode **args, int nargs)
{
    switch (row.result) {
    // The shape is left open at zero size; it is up to the worker to settle it.
    case 'A':
        MacroNode_SetNumber(result, 0.0f);
        result->kind = MK_ARRAY_ANY;
        result->owns = 1;
        result->cols = result->rows = result->layers = 0;
        return 0;
    case 'D':
        // The first array among the arguments lends its shape, whichever position it has: in
        // plus(2, a) that is a.
        for (int i = 0; i < nargs; ++i)
            if (MacroNode_IsArray(args[i]))
                return MacroNode_CopyShape(result, args[i]);
        return MS_NEEDS_ARRAY;
    case 'S':
        return MacroNode_SetString(result, "");
    default:  // F and X
        MacroNode_SetNumber(result, 0.0f);
        return 0;
    }
}

} // namespace

// Counts the rows that cannot be used, so 0 means the whole table was read and understood.
int Builtin_TableErrors(void)
{
    ensure_ready();
    int errors = 0;
    for (int i = 0; i < g_nrows; ++i) {
        const Row &r = g_rows[i];
        // valid is tested first, because the letters of a row that broke off early were never
        // filled in.
        bool ok = r.valid && std::strchr("FSDAX", r.result) && r.code > 0;
        for (int a = 0; ok && a < r.nargs; ++a)
            ok = std::strchr("FSDAX", r.args[a]) != nullptr;
        if (!ok)
            ++errors;
    }
    // If the reading stopped at MAX_ROWS, the next row still has text, and that adds one error.
    return errors + (BuiltinTable[g_nrows].text[0] ? 1 : 0);
}

// Accepts only codes found in the table; -1 means an unknown code or a full registry. The worker
// replaces an earlier one for that code and serves every row that carries it.
int Builtin_SetWorker(int code, BuiltinWorker worker)
{
    ensure_ready();
    if (!table_has_code(code))
        return -1;
    return register_worker(code, worker);
}

// Null when nothing is registered for the code, which do_function reports as not implemented.
BuiltinWorker Builtin_GetWorker(int code)
{
    ensure_ready();
    for (int i = 0; i < g_nworkers; ++i)
        if (g_workers[i].code == code)
            return g_workers[i].worker;
    return nullptr;
}

int Macro_RunAsFunction(const char *name, MacroNode *result)
{
    int found = 0;
    result->status = MacroHost_RunStoredMacro(name, &found);
    // found, not the status, decides: a macro that ran and failed is still DOFN_DONE, with its
    // error in the result.
    return found ? DOFN_DONE : DOFN_ABSENT;
}

// Picks a row by name, count and kinds, prepares the result, converts the arguments in place and
// runs the worker. DOFN_DONE means only that the name was dealt with; success or failure is in
// result->status.
int do_function(const char *name, MacroNode *result, MacroNode **args)
{
    ensure_ready();
    int nargs = 0;
    // The list ends at the first null pointer, and a null list means no arguments.
    if (args)
        while (nargs < MAX_ROW_ARGS && args[nargs])
            ++nargs;

    const Row *chosen = nullptr;
    // The reason the latest row of this name was refused. It stays 0 only when no row has the
    // name.
    int recorded = 0;
    for (int i = 0; i < g_nrows && !chosen; ++i) {
        const Row &row = g_rows[i];
        if (Builtin_CompareName(row.text, name) != 0)
            continue;
        // Not final yet, since a later row may fit: sort with two arguments passes over row 208
        // and takes 209.
        if (row.nargs != nargs) {
            recorded = MS_WRONG_ARG_COUNT;
            continue;
        }
        if (!row.valid || !std::strchr("FSDAX", row.result)) {
            recorded = MS_INTERNAL;
            continue;
        }
        bool ok = true;
        for (int a = 0; a < nargs && ok; ++a)
            ok = fits(row.args[a], args[a]);
        if (!ok) {
            recorded = MS_BAD_PARAMETERS;
            continue;
        }
        chosen = &row;
    }
    if (!chosen) {
        // Stored macros are tried only for names the table lacks, so a macro called sin is not
        // reached by giving sin the wrong arguments.
        if (recorded == 0)
            return Macro_RunAsFunction(name, result);
        result->status = recorded;
        return DOFN_DONE;
    }

    // Comes before the conversion, because convert spreads numbers over the shape the result gets
    // here.
    int status = prepare_result(*chosen, result, args, nargs);
    for (int a = 0; a < nargs && status == 0; ++a)
        status = convert(chosen->args[a], args[a], result);
    // Every D argument has one shape.
    const MacroNode *shape = nullptr;
    // Checked after the conversion, when spread numbers already have the result's shape. Adding a
    // 3 x 2 and a 2 x 3 array ends with MS_DIMENSIONS although both hold six values; A arguments
    // are not compared.
    for (int a = 0; a < nargs && status == 0; ++a) {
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

    // Looked up only now, so wrong arguments are reported as such even for a built-in that has no
    // worker.
    BuiltinWorker worker = Builtin_GetWorker(chosen->code);
    if (!worker) {
        MacroHost_NotImplemented("do_function", chosen->code);
        result->status = MS_UNIMPLEMENTED;
        return DOFN_DONE;
    }
    // Lives on the stack for this one call, so a worker must not keep the pointer. Workers return
    // nothing and report through call.result.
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

