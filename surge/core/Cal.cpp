#include "core/Cal.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

#include "core/Convert.h"
#include "core/Face.h"
#include "core/Field.h"
#include "core/Forcing.h"
#include "core/Input.h"
#include "core/Output.h"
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

void CAL_Advance(SurgeState* s, SweepPlan* plan, std::FILE* con)
{
    s->TMIN = CAL_Time(s->NSTEP, s->set.DT);
    s->RAMP = CAL_Ramp(s->TMIN);
    if (s->NSTEP % 10 == 1) {
        TYWIND(s, s->TMIN);
        if (con) {
            FreeLine l;
            l.str("Step=").num(s->NSTEP - 1).str("/").num(s->set.NT).str("  t(min)=").num(s->TMIN).num(s->RAMP);
            std::fprintf(con, "%s\n", l.text.c_str());
        }
    }
    if (plan)
        Sweep_Step(s, plan);
    else
        Solver_StepLiteral(s);
}

void CAL_SnapshotLevels(SurgeState* s)
{
    const int NY = s->set.NY, NX = s->set.NX;
    for (int I = 3; I <= NX + 2; ++I)
        for (int J = 3; J <= NY + 2; ++J) {
            float e = s->ETAH(J, I);
            float v = (e <= s->Z0(J, I) + s->set.HMIN || s->MAP(J, I) == 2) ? -999.0f : e;
            if (s->WS(J, I) > 900.0f)
                v = 999.0f;
            s->ES(J, I) = v;
        }
}

void CAL_Extremes(SurgeState* s)
{
    const int NY = s->set.NY, NX = s->set.NX;
    for (int I = 3; I <= NX + 2; ++I) {
        const std::size_t o = SG(1, I) - 1;
        const float* E = s->ETAH.data() + o;
        const float* H = s->H0.data() + o;
        float* mx = s->EMAX.data() + o;
        float* mn = s->EMIN.data() + o;
        for (int J = 3; J <= NY + 2; ++J) {
            float e = E[J];
            mx[J] = (e > mx[J] && e > -1.0001f * H[J]) ? e : mx[J];
            mn[J] = Face_Min(mn[J], e);
        }
    }
}

static bool IsFolder(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

bool CAL(SurgeState* s, const std::string& dir, std::FILE* con, SurgeError* err)
{
    CAL_Init(s);
    const SurgeSettings& c = s->set;
    // A snapshot is due at step 1 whenever ICC >= 2: make sure its folder is
    // there before the first file is opened.
    if (c.NT >= 1 && c.ICC >= 2) {
        std::string folder = Input_Path(dir, SURGE_SNAP_DIR);
        if (!IsFolder(folder))
            return Status_Fail(err, SURGE_ERR_FOLDER, SURGE_SNAP_DIR, 0,
                               "the snapshots need a folder \"output\" in the run folder");
    }
    std::string monPath = Input_Path(dir, "e_mon.out");
    std::FILE* mon = std::fopen(monPath.c_str(), "wb");
    if (!mon)
        return Status_Fail(err, SURGE_ERR_WRITE, "e_mon.out", 0, std::strerror(errno));
    std::unique_ptr<SweepPlan> plan(new SweepPlan());
    Sweep_Prepare(s, plan.get());

    bool ok = true;
    for (long long step = 1; step <= c.NT && ok; ++step) {
        s->NSTEP = (int)step;
        CAL_Advance(s, plan.get(), con);
        if (s->NSTEP % c.ICC == 1) {
            s->snapshots += s->snapshots < INT_MAX ? 1 : 0;
            CAL_SnapshotLevels(s);
            ok = Out_WriteSnapshot(s, dir, Out_SnapshotName(s->snapshots), err);
        }
        if (ok && s->NSTEP % c.ICD == 1) {
            std::string r = Out_MonitorRecord(s);
            if (std::fwrite(r.data(), 1, r.size(), mon) != r.size())
                ok = Status_Fail(err, SURGE_ERR_WRITE, "e_mon.out", 0, std::strerror(errno));
        }
        if (ok && s->NSTEP % 10 == 0)
            CAL_Extremes(s);
        if (ok && s->NSTEP % 50 == 0)
            ok = Out_WriteTemps(s, dir, err);
    }
    if (ok)
        ok = Out_WriteExtremes(s, dir, err);
    if (std::fclose(mon) != 0 && ok)
        ok = Status_Fail(err, SURGE_ERR_WRITE, "e_mon.out", 0, std::strerror(errno));
    return ok;
}

static void Phase(std::FILE* con, const char* text)
{
    if (con) {
        FreeLine l;
        l.str(text);
        std::fprintf(con, "%s\n", l.text.c_str());
    }
}

bool SURGE(const std::string& dir, std::FILE* con, SurgeError* err)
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
    SPNG(s.get());
    Phase(con, ":::SPNG END:::");
    Phase(con, ":::CAL START:::");
    if (!CAL(s.get(), dir, con, err))
        return false;
    Phase(con, ":::CAL END:::");
    return true;
}
