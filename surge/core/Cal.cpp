#include "core/Cal.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/Convert.h"
#include "core/Face.h"
#include "core/Field.h"
#include "core/Forcing.h"
#include "core/Input.h"
#include "core/Output.h"
#include "core/Pool.h"
#include "core/Solver.h"

int CAL_StepCount(const SurgeSettings& c)
{
    float steps = (float)(c.NTRK - 1) * c.TRK0 / c.DT * 60.0f;
    int n = Convert_TruncToInt(steps);
    return n == INT_MAX ? n : n + 1;
}

float CAL_Time(int nstep, float dt)
{
    return (float)(nstep - 1) * dt / 60.0f;
}

float CAL_Ramp(float tmin)
{
    if (tmin <= 10.0f)
        return 0.5f * (1.0f - std::cos(SURGE_PI * tmin / 10.0f));
    return 1.0f;
}

// Applies f to every cell of the used extent (NY+4 x NX+4).
template <typename Fn>
static void ForUsed(SurgeState* s, Fn f)
{
    for (int I = 1; I <= s->set.NX + 4; ++I)
        for (int J = 1; J <= s->set.NY + 4; ++J)
            f(SG(J, I));
}

void CAL_Init(SurgeState* s)
{
    ForUsed(s, [&](std::size_t o) {
        float e = Face_Max(0.0f, s->Z0.data()[o]);
        s->ETA.data()[o] = e;
        s->ETAH.data()[o] = e;
        for (FGrid* g : {&s->M, &s->N, &s->MN, &s->NN, &s->PA, &s->WI, &s->WJ, &s->WS, &s->TX, &s->TY,
                         &s->PX, &s->PY, &s->EMAX, &s->EMIN})
            g->data()[o] = 0.0f;
    });
    std::fill(s->AH.v.begin(), s->AH.v.end(), 0.01f);
    FRCINI(s);
    s->set.NT = CAL_StepCount(s->set);
    s->NSTEP = 0;
    s->TMIN = 0;
    s->RAMP = 0;
    s->snapshots = 0;
}

// A forcing computed ahead goes in parts of one column (the gradients
// follow at its step), handed out over the two solves of each of the ten
// steps before its step: small parts, so that the threads that take them
// while the last chunks of a solve run end with those chunks.
static const int kAheadSolves = 20;

static void AheadPart(void* ctx, int k, int)
{
    const auto* a = static_cast<const std::pair<const SurgeState*, const CalAhead*>*>(ctx);
    TYWIND_Part(a->first, a->second->job, k);
}

// f(state grid, ahead grid) for each of the eight forcing grids.
template <typename Fn>
static void ForcingPairs(SurgeState* s, CalAhead* a, Fn f)
{
    f(s->PA, a->PA);
    f(s->WI, a->WI);
    f(s->WJ, a->WJ);
    f(s->WS, a->WS);
    f(s->TX, a->TX);
    f(s->TY, a->TY);
    f(s->PX, a->PX);
    f(s->PY, a->PY);
}

// The forcing of this step: the one computed ahead when it is there (its
// parts not yet done are done now), else computed at once.
static void Forcing(SurgeState* s, SurgePool* pool, CalAhead* a)
{
    if (!a || a->step != s->NSTEP) {
        TYWIND(s, s->TMIN, pool);
        return;
    }
    if (a->handed < a->job.parts) {
        auto rest = [&](int k, int) { TYWIND_Part(s, a->job, a->handed + k); };
        Pool_For(pool, a->job.parts - a->handed, rest);
    }
    TYWIND_Gradients(s, a->job.out, pool);
    ForcingPairs(s, a, [](FGrid& g, FGrid& h) { std::swap(g, h); });
    a->step = 0;
}

// Steps 1-11 of a step; a: the forcing computed ahead, or null.
static void Advance(SurgeState* s, SweepPlan* plan, CalAhead* a, std::FILE* con)
{
    const SurgeSettings& c = s->set;
    SurgePool* pool = plan ? plan->pool : nullptr;
    s->TMIN = CAL_Time(s->NSTEP, c.DT);
    s->RAMP = CAL_Ramp(s->TMIN);
    if (s->NSTEP % 10 == 1) {
        Forcing(s, pool, a);
        if (con) {
            FreeLine l;
            l.str("Step=").num(s->NSTEP - 1).str("/").num(c.NT).str("  t(min)=").num(s->TMIN).num(s->RAMP);
            std::fprintf(con, "%s\n", l.text.c_str());
        }
        // The next forcing step's forcing, if the run gets there.
        if (a && plan && plan->usable && s->NSTEP <= c.NT - 10) {
            a->job = TYWIND_Job(s, CAL_Time(s->NSTEP + 10, c.DT), c.NX + 4, TYWIND_Out(a), false);
            a->step = s->NSTEP + 10;
            a->from = s->NSTEP;
            a->handed = 0;
        }
    }
    if (!plan) {
        Solver_StepLiteral(s);
        return;
    }
    SweepExtra x;
    std::pair<const SurgeState*, const CalAhead*> ctx(s, a);
    if (a && a->step && plan->usable) {
        // This step's two solves take their share of the parts.
        const int d = s->NSTEP - a->from, n = a->job.parts;
        const int e0 = std::min(n, n * (2 * d + 1) / kAheadSolves);
        const int e1 = std::min(n, n * (2 * d + 2) / kAheadSolves);
        x.run = AheadPart;
        x.ctx = &ctx;
        x.first[0] = a->handed;
        x.count[0] = std::max(0, e0 - a->handed);
        x.first[1] = x.first[0] + x.count[0];
        x.count[1] = std::max(0, e1 - x.first[1]);
        a->handed = x.first[1] + x.count[1];
    }
    Sweep_Step(s, plan, &x);
}

void CAL_Advance(SurgeState* s, SweepPlan* plan, std::FILE* con)
{
    Advance(s, plan, nullptr, con);
}

// Runs fn(c, a, b) for chunk c of the interior columns, a..b, on the
// threads; returns the number of chunks.
template <typename Fn>
static int ForColumns(const SurgeState* s, SurgePool* pool, Fn fn)
{
    const int chunks = Pool_Chunks(pool, s->set.NX);
    auto task = [&](int c, int) {
        int a, b;
        Pool_Split(3, s->set.NX + 2, c, chunks, &a, &b);
        if (a <= b)
            fn(c, a, b);
    };
    Pool_For(pool, chunks, task);
    return chunks;
}

void CAL_SnapshotLevels(SurgeState* s, SurgePool* pool)
{
    const int NY = s->set.NY;
    ForColumns(s, pool, [&](int, int a, int b) {
        for (int I = a; I <= b; ++I)
            for (int J = 3; J <= NY + 2; ++J) {
                float e = s->ETAH(J, I);
                float v = (e <= s->Z0(J, I) + s->set.HMIN || s->MAP(J, I) == 2) ? -999.0f : e;
                if (s->WS(J, I) > 900.0f)
                    v = 999.0f;
                s->ES(J, I) = v;
            }
    });
}

// The extremes of one column, cells J = 3..ny+2.
static void ColumnExtremes(int ny, const float* __restrict E, const float* __restrict H, float* __restrict mx,
                           float* __restrict mn)
{
    for (int J = 3; J <= ny + 2; ++J) {
        float e = E[J], m = mx[J];
        int up = (e > m) & (e > -1.0001f * H[J]);   // no branch: the loop vectorises
        mx[J] = up ? e : m;
        mn[J] = Face_Min(mn[J], e);
    }
}

void CAL_Extremes(SurgeState* s, SurgePool* pool)
{
    const int NY = s->set.NY;
    ForColumns(s, pool, [&](int, int a, int b) {
        for (int I = a; I <= b; ++I) {
            const std::size_t o = SG(1, I) - 1;
            ColumnExtremes(NY, s->ETAH.data() + o, s->H0.data() + o, s->EMAX.data() + o, s->EMIN.data() + o);
        }
    });
}

bool CAL_FindBadLevel(const SurgeState* s, SurgePool* pool, int* J, int* I)
{
    const int NY = s->set.NY;
    // Each chunk finds the first bad cell of its columns; the first chunk
    // that found one holds the first of all.
    std::vector<long> first((std::size_t)Pool_Chunks(pool, s->set.NX), -1);
    ForColumns(s, pool, [&](int k, int a, int b) {
        for (int i = a; i <= b && first[(std::size_t)k] < 0; ++i) {
            const float* E = s->ETAH.data() + SG(1, i) - 1;
            const int32_t* MP = s->MAP.data() + SG(1, i) - 1;
            int bad = 0;
            for (int j = 3; j <= NY + 2; ++j)
                bad |= (MP[j] != 2) & !(std::fabs(E[j]) <= SURGE_MAXLEVEL);
            if (!bad)
                continue;
            for (int j = 3; j <= NY + 2; ++j)
                if (MP[j] != 2 && !(std::fabs(E[j]) <= SURGE_MAXLEVEL)) {
                    first[(std::size_t)k] = (long)SG(j, i);
                    break;
                }
        }
    });
    for (long o : first)
        if (o >= 0) {
            *J = (int)(o % SURGE_LD) + 1;
            *I = (int)(o / SURGE_LD) + 1;
            return true;
        }
    return false;
}

// The message of a level out of range: the step, the cell as map.dat
// counts it, and the stability number of the time step, which is the usual
// cause.
static bool LevelFail(const SurgeState* s, int J, int I, SurgeError* err)
{
    const SurgeSettings& c = s->set;
    float hmax = 0;
    for (int i = 3; i <= c.NX + 2; ++i)
        for (int j = 3; j <= c.NY + 2; ++j)
            if (s->MAP(j, i) != 2 && s->H0(j, i) > hmax)
                hmax = s->H0(j, i);
    double dmin = c.DX < c.DY ? c.DX : c.DY;
    double courant = (double)c.DT * std::sqrt(9.8 * (double)hmax) / dmin;
    char level[32];
    float e = s->ETAH(J, I);
    if (std::isnan(e))
        std::snprintf(level, sizeof level, "NaN");
    else
        std::snprintf(level, sizeof level, "%.4g m", (double)e);
    char buf[400];
    std::snprintf(buf, sizeof buf,
                  "level %s at step %d in map.dat row %d, column %d (the range is +-%.0f m); likely cause: the time "
                  "step is too long for the grid spacing and depth (DT sqrt(9.8 h) / min(DX, DY) = %.3g with "
                  "DT = %g s, DX = %g m, DY = %g m, h = %g m; keep it below 1)",
                  level, s->NSTEP, J - 2, I - 2, (double)SURGE_MAXLEVEL, courant, (double)c.DT,
                  (double)c.DX, (double)c.DY, (double)hmax);
    return Status_Fail(err, SURGE_ERR_LEVEL, "", 0, buf);
}

static bool IsFolder(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

bool CAL_Begin(SurgeState* s, const std::string& dir, SurgePool* pool, CalRun* run, SurgeError* err)
{
    CAL_Init(s);
    const SurgeSettings& c = s->set;
    run->pool = pool;
    run->files.dir = dir;
    run->files.files.clear();
    run->dumped = false;
    run->held.reset();
    if (c.NT >= 1 && c.ICC >= 2) {
        // A snapshot is due at step 1: make sure its folder is there before
        // the first file is opened, and that every snapshot gets a name.
        std::string folder = Input_Path(dir, SURGE_SNAP_DIR);
        if (!IsFolder(folder))
            return Status_Fail(err, SURGE_ERR_FOLDER, SURGE_SNAP_DIR, 0,
                               "the snapshots need a folder \"output\" in the run folder");
        long long snaps = (long long)(c.NT - 1) / c.ICC + 1;
        if (snaps > SURGE_MAXSNAP)
            return Status_Fail(err, SURGE_ERR_SNAPSHOTS, "", 0,
                               std::to_string(snaps) + " snapshots (" + std::to_string(c.NT) + " steps, ICC = "
                                   + std::to_string(c.ICC) + "); at most 999 fit the names e001..e999: raise ICC");
    }
    run->mon = RunFile_Open(&run->files, "e_mon.out", err);
    if (!run->mon) {
        RunFile_Abandon(&run->files);
        return false;
    }
    // With threads, the result files are written while the steps go on.
    if (pool)
        RunFile_StartWriter(&run->files);
    Sweep_Prepare(s, &run->plan, pool);
    // With threads, each forcing step's forcing is computed ahead (the
    // grids start as copies of the state's, so the cells no forcing writes
    // stay as they are there).
    if (Pool_Threads(pool) > 1 && run->plan.usable) {
        run->ahead.reset(new CalAhead());
        CalAhead* a = run->ahead.get();
        ForcingPairs(s, a, [](const FGrid& g, FGrid& h) {
            std::copy(g.data(), g.data() + (std::size_t)SURGE_LD * SURGE_LI, h.data());
            Model_HugePages(h.v.data(), h.v.size() * sizeof(float));
        });
    }
    return true;
}

// The dump of the levels and fluxes: the first written at once, a later one
// kept (see CalRun), the run's last one written at once too (with writer
// threads it is written while the last steps run; one kept before is
// dropped).
static bool Dump(const SurgeState* s, CalRun* run, SurgeError* err)
{
    if (!run->dumped || s->NSTEP > s->set.NT - 50) {
        run->dumped = true;
        run->held.reset();
        return Out_WriteTemps(s, &run->files, run->pool, err);
    }
    if (!run->held)
        run->held.reset(new CalDump());
    CalDump* d = run->held.get();
    const std::size_t n = (std::size_t)s->set.NY * sizeof(float);
    ForColumns(s, run->pool, [&](int, int a, int b) {
        for (int I = a; I <= b; ++I) {
            std::memcpy(&d->E(3, I), &s->ETAH(3, I), n);
            std::memcpy(&d->P(3, I), &s->N(3, I), n);
            std::memcpy(&d->Q(3, I), &s->M(3, I), n);
        }
    });
    return true;
}

bool CAL_Step(SurgeState* s, CalRun* run, std::FILE* con, SurgeError* err)
{
    const SurgeSettings& c = s->set;
    SurgePool* pool = run->pool;
    s->NSTEP += 1;
    Advance(s, &run->plan, run->ahead.get(), con);
    if (s->NSTEP % 10 == 0 && !RunFile_Check(&run->files, err))
        return false;   // a file written while the steps went on failed
    // The fused sweeps check the new levels as they go.
    int J, I;
    if (run->plan.usable ? Sweep_BadLevel(&run->plan, &J, &I) : CAL_FindBadLevel(s, pool, &J, &I))
        return LevelFail(s, J, I, err);
    if (s->NSTEP % c.ICC == 1) {
        s->snapshots += s->snapshots < INT_MAX ? 1 : 0;
        CAL_SnapshotLevels(s, pool);
        if (!Out_WriteSnapshot(s, &run->files, Out_SnapshotName(s->snapshots), pool, err))
            return false;
    }
    if (s->NSTEP % c.ICD == 1) {
        std::string r = Out_MonitorRecord(s);
        if (std::fwrite(r.data(), 1, r.size(), run->mon) != r.size())
            return Status_Fail(err, SURGE_ERR_WRITE, "e_mon.out", 0, std::strerror(errno));
    }
    if (s->NSTEP % 10 == 0)
        CAL_Extremes(s, pool);
    if (s->NSTEP % 50 == 0)
        return Dump(s, run, err);
    return true;
}

bool CAL_Finish(SurgeState* s, CalRun* run, SurgeError* err)
{
    bool ok = true;
    if (run->held) {
        const CalDump* d = run->held.get();
        ok = Out_WriteTempGrids(s, d->E, d->P, d->Q, &run->files, run->pool, err);
        run->held.reset();
    }
    ok = ok && Out_WriteExtremes(s, &run->files, run->pool, err);
    std::FILE* mon = run->mon;
    run->mon = nullptr;
    if (!RunFile_Close(mon, "e_mon.out", ok ? err : nullptr))
        ok = false;
    if (ok)
        ok = RunFile_Commit(&run->files, err);
    if (!ok)
        CAL_Abandon(run);
    return ok;
}

void CAL_Abandon(CalRun* run)
{
    if (run->mon) {
        std::fclose(run->mon);
        run->mon = nullptr;
    }
    RunFile_Abandon(&run->files);
}

bool CAL(SurgeState* s, const std::string& dir, std::FILE* con, SurgeError* err)
{
    int threads = 1;
    bool set = false;
    std::string bad;
    if (!Pool_ThreadsFromEnv(&threads, &set, &bad))
        return Status_Fail(err, SURGE_ERR_THREADS, "SURGE_THREADS", 0, "\"" + bad + "\"");
    if (!set) {
        // No more threads than a small grid has chunks of lines to share:
        // the others could only wait.
        int lines = std::min((s->set.NX + SWEEP_COLS - 1) / SWEEP_COLS, (s->set.NY + 15) / 16);
        threads = std::max(1, std::min(threads, lines));
    }
    std::unique_ptr<SurgePool, void (*)(SurgePool*)> pool(threads > 1 ? Pool_Create(threads) : nullptr,
                                                          Pool_Destroy);
    if (threads > 1 && !pool)
        return Status_Fail(err, SURGE_ERR_THREADS, "SURGE_THREADS", 0,
                           std::to_string(threads) + " threads cannot be started");
    std::unique_ptr<CalRun> run(new CalRun());
    if (!CAL_Begin(s, dir, pool.get(), run.get(), err))
        return false;
    for (long long step = 1; step <= s->set.NT; ++step)
        if (!CAL_Step(s, run.get(), con, err)) {
            CAL_Abandon(run.get());
            return false;
        }
    return CAL_Finish(s, run.get(), err);
}

static void Phase(std::FILE* con, const char* text)
{
    if (con) {
        FreeLine l;
        l.str(text);
        std::fprintf(con, "%s\n", l.text.c_str());
    }
}

bool SURGE(const std::string& dir, std::FILE* con, SurgeError* err, std::FILE* warn)
{
    std::unique_ptr<SurgeState> s(Model_Create());
    if (!s)
        return Status_Fail(err, SURGE_ERR_MEMORY, "", 0, "");
    s->set.HMIN = 1.0f;
    if (!CREAD(s.get(), dir, con, err))
        return false;
    Phase(con, ":::CREAD END:::");
    if (!MPREAD(s.get(), dir, err))
        return false;
    Phase(con, ":::MPREAD END:::");
    if (!DPREAD(s.get(), dir, err))
        return false;
    Phase(con, ":::DPREAD END:::");
    if (!TRREAD(s.get(), dir, con, err))
        return false;
    if (warn && s->trk.unused > 0)
        std::fprintf(warn, "surge: %s: warning: %ld more track point lines after the %dth are not used\n",
                     SURGE_TRACK_FILE, s->trk.unused, SURGE_MAXTRK);
    SPNG(s.get());
    Phase(con, ":::SPNG END:::");
    Phase(con, ":::CAL START:::");
    if (!CAL(s.get(), dir, con, err))
        return false;
    Phase(con, ":::CAL END:::");
    return true;
}
