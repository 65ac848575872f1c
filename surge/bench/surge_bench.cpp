// surge_bench: time per step of the full-size grid (646 x 786 interior
// cells) next to the memory-bandwidth bound of the same machine.
//
//   surge_bench [steps]        (default 300 steps, after 20 warm-up steps)
//
// The case is the sample bay scaled to the full grid (about 117 m x 162 m
// cells, 1 s steps) under the sample typhoon. Reported:
//   - time per step of the program's step (forcing every 10 steps included)
//     and of its parts, in ms and in ns per cell and step;
//   - the line-by-line form of the same step, for comparison;
//   - the bytes a step must move: per half step the level, ground, code,
//     both fluxes, stress and pressure gradient are read once and the level
//     and one flux written once (18 grid streams of 4 bytes per step), plus
//     the forcing and extremes grids every 10 steps;
//   - the copy bandwidth of this machine (memcpy, bytes read + written per
//     second) for a buffer the size of the step's grids and for one far
//     larger than the caches, and the time bound that gives.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/Cal.h"
#include "core/Forcing.h"
#include "core/Input.h"
#include "core/Rec.h"
#include "core/Solver.h"
#include "core/Sweep.h"

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

const int NX = SURGE_MAXNX, NY = SURGE_MAXNY;

// The sample bay, in the sample's cell units (151 x 256 cells of 500 m).
struct Bay {
    std::vector<char> code;     // '0' land, '1' sea, '2' island
    std::vector<float> depth;   // dep.dat value
};

Bay MakeBay()
{
    const double sx = 151.0 / NX, sy = 256.0 / NY;   // sample cells per cell
    const double axis = 95, head = 8, strait = 140;
    Bay b;
    b.code.assign((size_t)NX * NY, '0');
    b.depth.assign((size_t)NX * NY, 0);
    std::vector<int> dist((size_t)NX * NY, -1);
    std::deque<int> q;
    for (int r = 0; r < NY; ++r)
        for (int c = 0; c < NX; ++c) {
            double R = r * sy, C = c * sx, dx = std::fabs(C - axis);
            double coast = 152 + 0.5 * dx;
            double t = (R - head) / (strait - head), hw = -1;
            if (R >= head && R <= strait + 6)
                hw = t < 0.8 ? 12 + 16 * std::sin(M_PI * std::min(t / 0.8, 1.0)) : 12 * (1 - (t - 0.8) / 0.2) + 7 * (t - 0.8) / 0.2;
            size_t k = (size_t)r * NX + c;
            float d = 0;
            bool sea = false;
            if (hw > 0 && dx <= hw) {
                sea = true;
                d = (float)std::max(2.0, (5 + 45 * std::clamp(t, 0.0, 1.0)) * (1 - 0.6 * (dx / hw) * (dx / hw)));
            } else if (R >= coast) {
                sea = true;
                double u = (R - coast) / std::max(255 - coast, 1.0);
                d = (float)std::min(50 + 450 * std::pow(u, 1.5), 5 + 4 * (R - coast));
            }
            if (R >= strait && R < coast + 2 && dx <= 7) {
                sea = true;
                d = 50;
            }
            if (sea) {
                b.code[k] = '1';
                b.depth[k] = d;
                dist[k] = 0;
                q.push_back((int)k);
            }
            if (R >= 60 && R < 64 && C >= 100 && C < 103)
                b.code[k] = '2';
        }
    while (!q.empty()) {
        int k = q.front();
        q.pop_front();
        int r = k / NX, c = k % NX;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                int rr = r + dr, cc = c + dc;
                if (rr >= 0 && rr < NY && cc >= 0 && cc < NX && dist[(size_t)rr * NX + cc] < 0) {
                    dist[(size_t)rr * NX + cc] = dist[k] + 1;
                    q.push_back(rr * NX + cc);
                }
            }
    }
    for (size_t k = 0; k < b.code.size(); ++k)
        if (b.code[k] != '1')
            b.depth[k] = -(float)std::min(30.0, 0.5 + 0.3 * 0.25 * (dist[k] - 1));
    return b;
}

bool Build(SurgeState* s, const Bay& b)
{
    const float dx = 75600.0f / NX, dy = 127700.0f / NY;
    char head[512];
    std::snprintf(head, sizeof head,
                  "c\n1.0 %.4f %.4f\nc\n0\nc\n0 0 0\nc\n0 %d %d\nc\n0 0\nc\n3600\nc\n60\nc\n1.0 10.0\n", dy, dx, NY,
                  NX);
    std::string map, dep;
    map.reserve((size_t)(NX + 1) * NY);
    dep.reserve((size_t)(NX * 10 + 1) * NY);
    char f[32];
    for (int r = 0; r < NY; ++r) {
        for (int c = 0; c < NX; ++c) {
            map += b.code[(size_t)r * NX + c];
            std::snprintf(f, sizeof f, "%10.2f", b.depth[(size_t)r * NX + c]);
            dep += f;
        }
        map += '\n';
        dep += '\n';
    }
    std::string trk = "track\n60\nhour lat lon pc spare\n";
    for (int k = 0; k < 11; ++k) {
        std::snprintf(f, sizeof f, "%d %.3f %.3f %.1f 0\n", k, 33.4 + 0.4 * k, 139.05 + 0.08 * k, 950.0 + 2 * k);
        trk += f;
    }
    s->set.HMIN = 1.0f;
    SurgeError err;
    RecText t;
    bool ok = true;
    Rec_FromString(SURGE_CARD_FILE, head, &t);
    ok = ok && CREAD_Text(s, &t, nullptr, &err);
    Rec_FromString(SURGE_MAP_FILE, map, &t);
    ok = ok && MPREAD_Text(s, &t, &err);
    Rec_FromString(SURGE_DEP_FILE, dep, &t);
    ok = ok && DPREAD_Text(s, &t, &err);
    Rec_FromString(SURGE_TRACK_FILE, trk, &t);
    ok = ok && TRREAD_Text(s, &t, nullptr, &err);
    if (!ok) {
        std::fprintf(stderr, "%s\n", Status_Message(err).c_str());
        return false;
    }
    SPNG(s);
    CAL_Init(s);
    return true;
}

// Copy bandwidth in bytes (read + written) per second for buffers of n bytes.
double CopyBandwidth(size_t n)
{
    std::vector<char> a(n, 1), b(n, 2);
    double best = 0;
    size_t reps = std::max<size_t>(3, (size_t)(4e9 / (double)n));
    for (int round = 0; round < 5; ++round) {
        auto t0 = Clock::now();
        for (size_t k = 0; k < reps; ++k) {
            std::memcpy(k & 1 ? a.data() : b.data(), k & 1 ? b.data() : a.data(), n);
        }
        double s = Seconds(t0, Clock::now());
        best = std::max(best, 2.0 * (double)n * (double)reps / s);
        reps = std::max<size_t>(3, reps / 2);
    }
    volatile char sink = a[n / 2] + b[n / 3];
    (void)sink;
    return best;
}
}  // namespace

int main(int argc, char** argv)
{
    int steps = argc > 1 ? std::atoi(argv[1]) : 300;
    if (steps < 10)
        steps = 10;
    std::unique_ptr<SurgeState> s(Model_Create());
    if (!s || !Build(s.get(), MakeBay()))
        return 1;
    const double cells = (double)NX * NY;
    std::printf("surge_bench: %d x %d interior cells (%.0f), DX %.1f m, DY %.1f m, DT %.1f s, NT %d\n", NX, NY,
                cells, s->set.DX, s->set.DY, s->set.DT, s->set.NT);

    SweepPlan plan;
    if (!Sweep_Prepare(s.get(), &plan)) {
        std::fprintf(stderr, "fused sweeps not usable\n");
        return 1;
    }
    // Warm-up through the ramp, so the storm is under way.
    int step = 0;
    for (int k = 0; k < 20; ++k) {
        s->NSTEP = ++step;
        CAL_Advance(s.get(), &plan, nullptr);
    }
    std::unique_ptr<SurgeState> lit(new SurgeState(*s));

    // The program's step: forcing every 10 steps, both half steps, extremes.
    // Timed in chunks of 20 steps (two forcing calls each): the mean, and the
    // best chunk, which is what the step costs when nothing else competes
    // for the processor and memory.
    const int chunk = 20;
    const int chunks = (steps + chunk - 1) / chunk;
    steps = chunks * chunk;
    double tForce = 0, tSolve = 0, tExt = 0, bestChunk = 1e30, bestSolve = 1e30;
    int nForce = 0;
    auto t0 = Clock::now();
    for (int ch = 0; ch < chunks; ++ch) {
        double cs = 0;
        auto c0 = Clock::now();
        for (int k = 0; k < chunk; ++k) {
            s->NSTEP = ++step;
            s->TMIN = CAL_Time(s->NSTEP, s->set.DT);
            s->RAMP = CAL_Ramp(s->TMIN);
            auto a = Clock::now();
            if (s->NSTEP % 10 == 1) {
                TYWIND(s.get(), s->TMIN);
                ++nForce;
            }
            auto b = Clock::now();
            Sweep_Step(s.get(), &plan);
            auto c = Clock::now();
            if (s->NSTEP % 10 == 0)
                CAL_Extremes(s.get());
            auto d = Clock::now();
            tForce += Seconds(a, b);
            tSolve += Seconds(b, c);
            cs += Seconds(b, c);
            tExt += Seconds(c, d);
        }
        bestChunk = std::min(bestChunk, Seconds(c0, Clock::now()) / chunk);
        bestSolve = std::min(bestSolve, cs / chunk);
    }
    double tAll = Seconds(t0, Clock::now());
    double perStep = tAll / steps;

    // The line-by-line form of the solver, a few steps from the same state.
    int litSteps = std::max(5, steps / 20);
    auto l0 = Clock::now();
    for (int k = 0; k < litSteps; ++k) {
        lit->NSTEP = lit->NSTEP + 1;
        lit->TMIN = CAL_Time(lit->NSTEP, lit->set.DT);
        lit->RAMP = CAL_Ramp(lit->TMIN);
        Solver_StepLiteral(lit.get());
    }
    double perLit = Seconds(l0, Clock::now()) / litSteps;

    // Bytes a step must move.
    const double streamsStep = 18;                          // per cell and step
    const double streamsEvery10 = 9 + 6;                    // forcing (8 written, 1 read) + extremes (4 read, 2 written)
    const double bytesPerCell = 4.0 * (streamsStep + streamsEvery10 / 10.0);
    const double bytes = bytesPerCell * cells;
    // Copy bandwidth: a buffer pair as large as the grids a step touches,
    // and one far larger than the caches.
    const size_t wsBytes = (size_t)(4.0 * 13 * cells);      // the 13 grids of the step and forcing
    double bwWs = CopyBandwidth(wsBytes / 2);
    double bwBig = CopyBandwidth((size_t)512 << 20);
    double boundWs = bytes / bwWs, boundBig = bytes / bwBig;

    std::printf("\nprogram step (fused sweeps), %d steps:          mean                    best %d-step chunk\n", steps,
                chunk);
    std::printf("  per step          %8.3f ms   %7.2f ns per cell   %8.3f ms   %7.2f ns per cell\n", 1e3 * perStep,
                1e9 * perStep / cells, 1e3 * bestChunk, 1e9 * bestChunk / cells);
    std::printf("    solver          %8.3f ms   %7.2f ns per cell   %8.3f ms   %7.2f ns per cell\n",
                1e3 * tSolve / steps, 1e9 * tSolve / steps / cells, 1e3 * bestSolve, 1e9 * bestSolve / cells);
    std::printf("    forcing         %8.3f ms   per call %.3f ms (every 10 steps)\n", 1e3 * tForce / steps,
                nForce ? 1e3 * tForce / nForce : 0.0);
    std::printf("    extremes        %8.3f ms\n", 1e3 * tExt / steps);
    std::printf("line-by-line solver %8.3f ms   %7.2f ns per cell  (%.1fx the fused solver)\n", 1e3 * perLit,
                1e9 * perLit / cells, perLit / (tSolve / steps));
    std::printf("\nbytes a step must move: %.1f per cell, %.1f MB per step\n", bytesPerCell, bytes / 1e6);
    std::printf("copy bandwidth, %5.1f MB buffers: %6.1f GB/s -> bound %6.3f ms per step\n", wsBytes / 2 / 1e6,
                bwWs / 1e9, 1e3 * boundWs);
    std::printf("copy bandwidth, %5.1f MB buffers: %6.1f GB/s -> bound %6.3f ms per step\n",
                (double)((size_t)512 << 20) / 1e6, bwBig / 1e9, 1e3 * boundBig);
    std::printf("step / bound (mean, best chunk):      cache-sized %5.2fx %5.2fx   memory-sized %5.2fx %5.2fx\n",
                perStep / boundWs, bestChunk / boundWs, perStep / boundBig, bestChunk / boundBig);
    std::printf("solver / bound (mean, best chunk):    cache-sized %5.2fx %5.2fx   memory-sized %5.2fx %5.2fx\n",
                tSolve / steps / boundWs, bestSolve / boundWs, tSolve / steps / boundBig, bestSolve / boundBig);
    // Keep the results alive.
    double sum = 0;
    for (int I = 3; I <= NX + 2; I += 97)
        sum += s->ETAH(400, I) + lit->ETAH(400, I);
    std::printf("\n(check %.6g)\n", sum);
    return 0;
}
