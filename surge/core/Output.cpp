#include "core/Output.h"

#include "core/Field.h"
#include "core/Input.h"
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

// Snapshot lines of columns a..b: I outer, J south to north.
static std::vector<std::string> SnapshotParts(const SurgeState* s, SurgePool* pool)
{
    const int NY = s->set.NY, NX = s->set.NX;
    const float tide = s->set.TIDE;
    return Parts(pool, 3, NX + 2, [&](int a, int b, std::string* t) {
        t->resize((std::size_t)(b - a + 1) * NY * 61);
        char* rec = &(*t)[0];
        for (int I = a; I <= b; ++I)
            for (int J = NY + 2; J >= 3; --J) {
                int n = 0;
                n += Field_E(rec + n, (float)(I - 2), 12, 3);
                n += Field_E(rec + n, (float)(NY + 2 - J), 12, 3);
                n += Field_E(rec + n, s->ES(J, I) + tide, 12, 3);
                n += Field_E(rec + n, s->WI(J, I), 12, 3);
                n += Field_E(rec + n, -s->WJ(J, I), 12, 3);
                rec[n++] = '\n';
                rec += n;
            }
    });
}

// Rows a..b of a grid per interior row, north row first: w-wide fields of
// value(J, I), Fw.d (fixed) or Ew.d.
template <typename Value>
static std::vector<std::string> RowParts(const SurgeState* s, SurgePool* pool, bool fixed, int w, int d,
                                         Value value)
{
    const int NX = s->set.NX;
    return Parts(pool, 3, s->set.NY + 2, [&](int a, int b, std::string* t) {
        t->resize((std::size_t)(b - a + 1) * ((std::size_t)NX * w + 1));
        char* f = &(*t)[0];
        for (int J = a; J <= b; ++J) {
            for (int I = 3; I <= NX + 2; ++I)
                f += fixed ? Field_F(f, value(J, I), w, d) : Field_E(f, value(J, I), w, d);
            *f++ = '\n';
        }
    });
}

static std::vector<std::string> TempParts(const SurgeState* s, char which, SurgePool* pool)
{
    const FGrid& g = which == 'E' ? s->ETAH : which == 'P' ? s->N : s->M;
    return RowParts(s, pool, which == 'E', which == 'E' ? 9 : 11, 3, [&](int J, int I) { return g(J, I); });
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
    return Join(TempParts(s, which, pool));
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
    return WriteParts(r, "tempE.dat", TempParts(s, 'E', pool), err)
           && WriteParts(r, "tempP.dat", TempParts(s, 'P', pool), err)
           && WriteParts(r, "tempQ.dat", TempParts(s, 'Q', pool), err);
}

bool Out_WriteExtremes(const SurgeState* s, RunFiles* r, SurgePool* pool, SurgeError* err)
{
    return WriteParts(r, "etamax.out", ExtremeParts(s, true, pool), err)
           && WriteParts(r, "etamin.out", ExtremeParts(s, false, pool), err);
}
