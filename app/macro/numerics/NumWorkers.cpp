/*
 * Connects numeric built-in codes to the array routines that carry them out. Numerics_Register
 * walks kRegistrations and gives each code its worker; when called, the worker takes its arguments
 * from the BuiltinCall and leaves value and status in c->result. Where one worker serves a family
 * of codes, it picks the routine by c->code, so a code has to be known in two places: the
 * registration list and the worker's own table or switch. In several workers the default branch
 * serves a valid code.
 */
#include "macro/numerics/NumWorkers.h"

#include <cmath>

#include "macro/lang/Builtin.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"
#include "macro/numerics/ArrayMath.h"
#include "macro/numerics/ArrayStats.h"
#include "macro/numerics/FFT.h"
#include "macro/numerics/Resample.h"
#include "macro/numerics/Smooth.h"
#include "macro/numerics/Stencil.h"

namespace {

const MacroNode *arg(const BuiltinCall *c, int i) { return c->args[i]; }
// Reads the number field without looking at the node's kind, so the argument must already be known
// to be a number.
float num(const BuiltinCall *c, int i) { return c->args[i]->number; }

double identity(double x) { return x; }
double negate(double x) { return -x; }
double fabs_fn(double x) { return std::fabs(x); }
double floor_fn(double x) { return std::floor(x); }
double ceil_fn(double x) { return std::ceil(x); }

// The element-wise functions of one array, by code (the D rows of sin ...).
struct MapRow {
    int code;
    double (*fn)(double);
};
const MapRow kMaps[] = {
    {101, [](double x) { return std::sin(x); }},   {103, [](double x) { return std::cos(x); }},
    {105, [](double x) { return std::tan(x); }},   {107, [](double x) { return std::exp(x); }},
    {109, [](double x) { return std::log(x); }},   {111, [](double x) { return std::log10(x); }},
    {113, [](double x) { return std::asin(x); }},  {115, [](double x) { return std::acos(x); }},
    {117, [](double x) { return std::atan(x); }},  {119, [](double x) { return std::sinh(x); }},
    {121, [](double x) { return std::cosh(x); }},  {123, [](double x) { return std::tanh(x); }},
    {125, [](double x) { return std::sqrt(x); }},  {127, fabs_fn},
    {161, Math_Truncate},                           {163, floor_fn},
    {165, ceil_fn},                                 {16010, negate},
};

void w_map(BuiltinCall *c)
{
    // The output goes straight to c->result->data, so the result must have room for n values
    // before the call; w_transpose and w_transfer, by contrast, allocate theirs.
    const MacroNode *a = arg(c, 0);
    const int64_t n = MacroNode_Count(a);
    // These two need a factor, which a MapRow cannot hold. asin(0.5) is pi / 6, so 147 passes
    // 0.5235988 / 30 = 0.0174533 and 149 the inverse, 57.29578.
    if (c->code == 147 || c->code == 149) {
        // dtor and rtod: pi as asin(0.5) / 30 * 180.
        const double factor = c->code == 147 ? std::asin(0.5) / 30.0 : 30.0 / std::asin(0.5);
        Array_MapScaled(a->data, c->result->data, n, identity, factor);
        return;
    }
    for (const MapRow &row : kMaps)
        if (row.code == c->code) {
            Array_Map(a->data, c->result->data, n, row.fn);
            return;
        }
    // Reached when a code is registered for w_map but has no row in kMaps.
    c->result->status = MS_INTERNAL;
}

void w_binary(BuiltinCall *c)
{
    ArrayOp op;
    switch (c->code) {
    case 16002: op = AOP_PLUS; break;
    case 16004: op = AOP_MINUS; break;
    case 16006: op = AOP_TIMES; break;
    case 16008: op = AOP_DIVIDE; break;
    case 16: op = AOP_ATAN2; break;
    case 20: op = AOP_POW; break;
    // Of the registered codes only 22 arrives here; a code added to the registration without a
    // case of its own would run as AOP_MOD.
    default: op = AOP_MOD; break;
    }
    Array_Binary(arg(c, 0), arg(c, 1), c->result, op);
}

void w_mask(BuiltinCall *c)
{
    const MacroNode *a = arg(c, 0);
    const float v = num(c, 1);
    MacroNode *r = c->result;
    switch (c->code) {
    case 200: Array_MaskGT(a, r, v); break;
    case 201: Array_MaskGE(a, r, v); break;
    case 202: Array_MaskLT(a, r, v); break;
    case 203: Array_MaskLE(a, r, v); break;
    case 204: Array_MaskNE(a, r, v); break;
    case 205: Array_MaskEQ(a, r, v); break;
    case 206: Array_ZapNaN(a, r, v); break;
    default: Array_Recode(a, r, v); break;
    }
}

void w_move(BuiltinCall *c)
{
    const MacroNode *a = arg(c, 0);
    MacroNode *r = c->result;
    switch (c->code) {
    case 51: Array_Flip(a, r, false); break;
    case 52: Array_Flip(a, r, true); break;
    // 53 and 56 make the same call, as do 54 and 55 below, so a change here affects both codes of
    // a pair.
    case 53: case 56: Array_ScaleValues(a, r, true); break;
    case 54: case 55: Array_ScaleValues(a, r, false); break;
    case 57: Array_ColumnSums(a, r, false); break;
    case 58: Array_ColumnSums(a, r, true); break;
    case 59: Array_RowSums(a, r, false); break;
    case 60: Array_RowSums(a, r, true); break;
    case 61: Array_ShiftLeft(a, r); break;
    case 62: Array_ShiftRight(a, r); break;
    case 63: Array_ShiftUp(a, r); break;
    case 64: Array_ShiftDown(a, r); break;
    case 65: Array_RotateCols(a, r, num(c, 1)); break;
    case 66: Array_RotateRows(a, r, num(c, 1)); break;
    case 67: Array_Duplicate(a, r, num(c, 1), true); break;
    case 68: Array_Duplicate(a, r, num(c, 1), false); break;
    case 323: MacroNode_SetScales(r, a, num(c, 1), num(c, 2), 0); break;
    case 324: MacroNode_SetScales(r, a, num(c, 1), num(c, 2), 1); break;
    case 508: Array_Interleave(a, arg(c, 1), r); break;
    default: r->status = MS_INTERNAL; break;
    }
}

void w_transpose(BuiltinCall *c)
{
    const MacroNode *a = arg(c, 0);
    // MacroNode_AllocArray takes columns before rows, so a source of 3 columns and 2 rows gets a
    // result of 2 columns and 3 rows. After a failed allocation the transpose is skipped.
    if (MacroNode_AllocArray(c->result, a->rows, a->cols, 1) == 0)
        MacroNode_Transpose(a, c->result);
}

void w_transfer(BuiltinCall *c)
{
    const MacroNode *a = arg(c, 0);
    if (MacroNode_AllocArray(c->result, a->cols, a->rows, 1) == 0)
        Array_TransferInto(a, arg(c, 1), c->result);
}

void w_stat(BuiltinCall *c)
{
    const MacroNode *a = arg(c, 0);
    float v = 0.0f;
    int status = 0;
    switch (c->code) {
    case 300: v = Array_Max(a); break;
    case 301: v = Array_Min(a); break;
    case 302: v = Array_Mean(a); break;
    case 303: v = Array_Sdev(a); break;
    case 317: v = Array_Sum(a); break;
    // The step statistics work on a scale rather than on the values, and report through status as
    // well.
    case 314: v = Array_StepSdev(a->colscale, a->cols, &status); break;
    case 315: v = Array_StepSdev(a->rowscale, a->rows, &status); break;
    default: status = MS_INTERNAL; break;
    }
    // The number is set first and the status last, so that the status chosen above is what
    // remains; for the plain statistics it is 0.
    MacroNode_SetNumber(c->result, v);
    c->result->status = status;
}

void w_frequency(BuiltinCall *c) { Array_Frequency(arg(c, 0), c->result, num(c, 1)); }

void w_new(BuiltinCall *c)
{
    const int cols = Array_ArgToInt(num(c, 0)), rows = Array_ArgToInt(num(c, 1));
    // 402 fills with 0, 403 with 1, and 407 goes to the random fill.
    if (c->code == 407)
        MacroNode_RandomNew(c->result, cols, rows, 1);
    else
        MacroNode_FillNew(c->result, cols, rows, 1, c->code == 403 ? 1.0f : 0.0f);
}

void w_complex(BuiltinCall *c)
{
    const MacroNode *a = arg(c, 0);
    MacroNode *r = c->result;
    // 504 and 505 combine two arrays into a complex one, while 500 to 503 take one quantity out of
    // a complex array. Each group has its own allocation, which must succeed before the result is
    // filled.
    if (c->code == 504 || c->code == 505) {
        if (MacroNode_AllocComplex(a, r) != 0)
            return;
        if (c->code == 504)
            Array_ComplexFromParts(a, arg(c, 1), r);
        else
            Array_ComplexFromPolar(a, arg(c, 1), r);
        return;
    }
    if (MacroNode_AllocFromComplex(a, r) != 0)
        return;
    switch (c->code) {
    case 500: Array_RealPart(a, r); break;
    case 501: Array_ImagPart(a, r); break;
    case 502: Array_Amplitude(a, r); break;
    default: Array_Phase(a, r); break;
    }
}

void w_fft(BuiltinCall *c)
{
    switch (c->code) {
    case 509: FFT_Full(arg(c, 0), num(c, 1), c->result); break;
    case 510: FFT_Columns(arg(c, 0), num(c, 1), c->result); break;
    default: FFT_Rows(arg(c, 0), num(c, 1), c->result); break;
    }
}

void w_stencil(BuiltinCall *c)
{
    const MacroNode *a = arg(c, 0);
    switch (c->code) {
    case 150: Stencil_Derivative(a, c->result, true, false); break;
    case 151: Stencil_Derivative(a, c->result, false, false); break;
    case 152: Stencil_Derivative(a, c->result, true, true); break;
    case 153: Stencil_Derivative(a, c->result, false, true); break;
    case 154: case 155: Stencil_Laplacian(a, c->result, false); break;
    case 156: Stencil_Laplacian(a, c->result, true); break;
    case 157: Stencil_Kernel(a, arg(c, 1), c->result); break;
    // 158 arrives here and, like 157, needs a second array.
    default: Array_StreamFunction(a, arg(c, 1), c->result); break;
    }
}

void w_smooth(BuiltinCall *c) { MAC_Smooth(arg(c, 0), c->result, num(c, 1)); }

void w_resample(BuiltinCall *c)
{
    const int r = c->code == 319 ? MAC_ResampleRows(arg(c, 0), c->result, num(c, 1))
                                 : MAC_ResampleCols(arg(c, 0), c->result, num(c, 1));
    // For a negative return the status is set here, together with the number 0. A return of 1 is
    // left alone because the result may already carry a status of its own, such as MS_SCALES.
    if (r < 0) {
        MacroNode_SetNumber(c->result, 0.0f);
        c->result->status = MS_BAD_PARAMETERS;
    }
}

struct Registration {
    BuiltinWorker worker;
    // At most 23 codes fit beside the closing 0; w_move has the longest list with 21. Code 0
    // itself cannot be registered.
    int codes[24];  // ended by 0
};

const Registration kRegistrations[] = {
    {w_map, {101, 103, 105, 107, 109, 111, 113, 115, 117, 119, 121, 123, 125, 127, 147, 149, 161,
             163, 165, 16010, 0}},
    {w_binary, {16002, 16004, 16006, 16008, 16, 20, 22, 0}},
    {w_mask, {200, 201, 202, 203, 204, 205, 206, 207, 0}},
    {w_move, {51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 323, 324,
              508, 0}},
    {w_transpose, {69, 0}},
    {w_transfer, {506, 0}},
    {w_stat, {300, 301, 302, 303, 314, 315, 317, 0}},
    {w_frequency, {318, 0}},
    {w_new, {402, 403, 407, 0}},
    {w_complex, {500, 501, 502, 503, 504, 505, 0}},
    {w_fft, {509, 510, 511, 0}},
    {w_stencil, {150, 151, 152, 153, 154, 155, 156, 157, 158, 0}},
    {w_smooth, {322, 0}},
    {w_resample, {319, 320, 0}},
};

} // namespace

void Numerics_Register(void)
{
    for (const Registration &r : kRegistrations)
        for (int i = 0; r.codes[i]; ++i)
            Builtin_SetWorker(r.codes[i], r.worker);
}
