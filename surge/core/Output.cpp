#include "core/Output.h"

#include <cstring>

#include "core/Field.h"
#include "core/Input.h"
#include "core/Model.h"
#include "core/Pool.h"

const char* const SURGE_SNAP_DIR = "output";

std::string Out_SnapshotName(int n)
{
    // The template "e000" with the counter right-aligned in its digits.
    char digits[4] = {'0', '0', '0', 0};
    if (n >= 0 && n <= 999) {
        digits[0] = (char)('0' + n / 100);
        digits[1] = (char)('0' + (n / 10) % 10);
        digits[2] = (char)('0' + n % 10);
    } else {
        digits[0] = digits[1] = digits[2] = '*';
    }
    return std::string(SURGE_SNAP_DIR) + "/e" + digits + ".dat";
}

std::string Out_MonitorRecord(const SurgeState* s)
{
    std::string r;
    Field_AppendF(&r, s->TMIN, 8, 1);
    Field_AppendE(&r, s->ETAH(SURGE_MON_J, SURGE_MON_I) + s->set.TIDE, 15, 5);
    r += '\n';
    return r;
}

// A part's text of n characters, for the formatters to fill. A fresh buffer
// costs a page fault for each page the text first touches; the larger ones
// go on 2 MB pages where the system allows it, or the faults of a
// full-size grid's file on one thread take longer than formatting it.
static void SizeText(std::string* t, std::size_t n)
{
    t->reserve(n);
    Model_HugePagesAhead(t->data(), n);
    t->resize(n);
}

// The parts of a file: part k of n formats lines a..b of lo..hi.
template <typename Fn>
static std::vector<std::string> Parts(SurgePool* pool, int lo, int hi, Fn format)
{
    const int n = Pool_Chunks(pool, hi - lo + 1);
    std::vector<std::string> parts((std::size_t)n);
    auto task = [&](int k, int) {
        int a, b;
        Pool_Split(lo, hi, k, n, &a, &b);
        if (a <= b)
            format(a, b, &parts[(std::size_t)k]);
    };
    Pool_For(pool, n, task);
    return parts;
}

static std::string Join(const std::vector<std::string>& parts)
{
    std::string t;
    std::size_t n = 0;
    for (const auto& p : parts)
        n += p.size();
    t.reserve(n);
    for (const auto& p : parts)
        t += p;
    return t;
}

// Snapshot lines of columns a..b: I outer, J south to north. Every line
// has the same five 12-character fields, so each field is written down a
// whole column at once; x is the same text for a column, y for a row.
static std::vector<std::string> SnapshotParts(const SurgeState* s, SurgePool* pool)
{
    const int NY = s->set.NY, NX = s->set.NX;
    const float tide = s->set.TIDE;
    constexpr int kLine = 61;
    std::vector<char> ytext((std::size_t)NY * 12);
    for (int k = 0; k < NY; ++k)   // line k of a column: J = NY + 2 - k, y = k
        Field_E(&ytext[(std::size_t)k * 12], (float)k, 12, 3);
    return Parts(pool, 3, NX + 2, [&](int a, int b, std::string* t) {
        SizeText(t, (std::size_t)(b - a + 1) * NY * kLine);
        float v[SURGE_LJ];
        for (int I = a; I <= b; ++I) {
            char* col = &(*t)[(std::size_t)(I - a) * NY * kLine];
            char x[12];
            Field_E(x, (float)(I - 2), 12, 3);
            for (int k = 0; k < NY; ++k) {
                char* rec = col + (std::size_t)k * kLine;
                std::memcpy(rec, x, 12);
                std::memcpy(rec + 12, &ytext[(std::size_t)k * 12], 12);
                rec[60] = '\n';
            }
            const float* ES = &s->ES(1, I);
            const float* WI = &s->WI(1, I);
            const float* WJ = &s->WJ(1, I);
            for (int k = 0; k < NY; ++k)
                v[k] = ES[NY + 1 - k] + tide;
            Field_EColumn(col + 24, kLine, v, NY, 12, 3);
            for (int k = 0; k < NY; ++k)
                v[k] = WI[NY + 1 - k];
            Field_EColumn(col + 36, kLine, v, NY, 12, 3);
            for (int k = 0; k < NY; ++k)
                v[k] = -WJ[NY + 1 - k];
            Field_EColumn(col + 48, kLine, v, NY, 12, 3);
        }
    });
}

// Rows a..b of a grid per interior row, north row first: w-wide fields of
// value(J, I), Fw.d (fixed) or Ew.d. Every line has NX fields of w
// characters, so each column's fields are written at once down the rows
// (the grids hold a column's cells one after the other).
template <typename Value>
static std::vector<std::string> RowParts(const SurgeState* s, SurgePool* pool, bool fixed, int w, int d,
                                         Value value)
{
    const int NX = s->set.NX;
    return Parts(pool, 3, s->set.NY + 2, [&](int a, int b, std::string* t) {
        const std::size_t line = (std::size_t)NX * w + 1;
        const int n = b - a + 1;
        SizeText(t, (std::size_t)n * line);
        char* f = &(*t)[0];
        float v[SURGE_LJ];
        for (int I = 3; I <= NX + 2; ++I) {
            for (int k = 0; k < n; ++k)
                v[k] = value(a + k, I);
            char* o = f + (std::size_t)(I - 3) * w;
            if (fixed)
                Field_FColumn(o, (std::ptrdiff_t)line, v, n, w, d);
            else
                Field_EColumn(o, (std::ptrdiff_t)line, v, n, w, d);
        }
        for (int k = 0; k < n; ++k)
            f[(std::size_t)k * line + line - 1] = '\n';
    });
}

// tempE (which 'E': F9.3) or tempP, tempQ (E11.3) of grid g.
static std::vector<std::string> TempParts(const SurgeState* s, const FGrid& g, char which, SurgePool* pool)
{
    return RowParts(s, pool, which == 'E', which == 'E' ? 9 : 11, 3, [&](int J, int I) { return g(J, I); });
}

static const FGrid& TempGrid(const SurgeState* s, char which)
{
    return which == 'E' ? s->ETAH : which == 'P' ? s->N : s->M;
}

static std::vector<std::string> ExtremeParts(const SurgeState* s, bool max, SurgePool* pool)
{
    const FGrid& g = max ? s->EMAX : s->EMIN;
    const float tide = s->set.TIDE;
    return RowParts(s, pool, false, 12, 3, [&](int J, int I) { return g(J, I) + tide; });
}

std::string Out_SnapshotText(const SurgeState* s, SurgePool* pool)
{
    return Join(SnapshotParts(s, pool));
}

std::string Out_TempText(const SurgeState* s, char which, SurgePool* pool)
{
    return Join(TempParts(s, TempGrid(s, which), which, pool));
}

std::string Out_ExtremeText(const SurgeState* s, bool max, SurgePool* pool)
{
    return Join(ExtremeParts(s, max, pool));
}

static bool WriteParts(RunFiles* r, const std::string& name, std::vector<std::string> parts, SurgeError* err)
{
    return RunFile_WriteLater(r, name, std::move(parts), err);
}

bool Out_WriteSnapshot(const SurgeState* s, RunFiles* r, const std::string& name, SurgePool* pool,
                       SurgeError* err)
{
    return WriteParts(r, name, SnapshotParts(s, pool), err);
}

bool Out_WriteTemps(const SurgeState* s, RunFiles* r, SurgePool* pool, SurgeError* err)
{
    return Out_WriteTempGrids(s, s->ETAH, s->N, s->M, r, pool, err);
}

bool Out_WriteTempGrids(const SurgeState* s, const FGrid& E, const FGrid& P, const FGrid& Q, RunFiles* r,
                        SurgePool* pool, SurgeError* err)
{
    return WriteParts(r, "tempE.dat", TempParts(s, E, 'E', pool), err)
           && WriteParts(r, "tempP.dat", TempParts(s, P, 'P', pool), err)
           && WriteParts(r, "tempQ.dat", TempParts(s, Q, 'Q', pool), err);
}

bool Out_WriteExtremes(const SurgeState* s, RunFiles* r, SurgePool* pool, SurgeError* err)
{
    return WriteParts(r, "etamax.out", ExtremeParts(s, true, pool), err)
           && WriteParts(r, "etamin.out", ExtremeParts(s, false, pool), err);
}
