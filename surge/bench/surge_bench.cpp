// surge_bench: the program's whole step on the full-size grid (646 x 786
// interior cells) with 1, 2, 4 and 8 threads, next to the copy bandwidth of
// the same machine.
//
//   surge_bench [steps [threads,... [rounds]]]   (default 200 timed steps,
//                              after 20 untimed; 1,2,4,8 threads; 3 rounds)
//
// The case is the sample bay scaled to the full grid (about 117 m x 162 m
// cells, 1 s steps) under the sample typhoon. Each thread count starts from
// the same state and runs the step as the program runs it (CAL_Step: the
// forcing every 10 steps, both half steps, the level check, extremes every
// 10 steps, the monitor record every 60 and the three dumps every 50 steps,
// then the end of the run with the extremes files, all written to a scratch
// folder and removed at the end); the run is one of as many steps as are
// run, so it ends as the program ends one. In each round the runs of all
// thread counts are under way at once and take turns 20 steps at a time,
// so that a machine whose speed drifts slows them alike. Reported per
// thread count, over all rounds: the mean time per step (and, beside it
// only, the best 20-step chunk), in ms and in ns per cell and step, with
// the lowest and highest round mean; the forcing per call and the solver
// per step on their own; the speed-up over one thread (from the means, the
// median of the rounds' own speed-ups, and the median over the 20-step
// chunks of one thread count against the same chunk of the other, run a
// moment apart).
//
// The bound: the bytes a step must move (per half step the level, ground,
// code, both fluxes, stress and pressure gradient read once and the level
// and one flux written once: 18 grid streams of 4 bytes, plus the forcing
// and extremes grids every 10 steps) over the copy bandwidth (memcpy, bytes
// read + written per second) of buffers as large as the step's grids, which
// stay in the last-level cache, with as many threads.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "core/Cal.h"
#include "core/Pool.h"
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

// Copy bandwidth in bytes (read + written) per second for a buffer pair of
// n bytes each, copied by `threads` threads at once, each its own slice.
// The slices are copied in pieces of 256 KB: the C library copies large
// blocks with stores that bypass the caches, which would measure the main
// memory instead of the cache the step's grids stay in.
double CopyBandwidth(size_t n, int threads)
{
    std::vector<char> a(n, 1), b(n, 2);
    const size_t slice = n / (size_t)threads;
    double best = 0;
    size_t reps = std::max<size_t>(3, (size_t)(2e9 / (double)n));
    for (int round = 0; round < 5; ++round) {
        auto t0 = Clock::now();
        std::vector<std::thread> ts;
        for (int t = 0; t < threads; ++t)
            ts.emplace_back([&, t] {
                char* x = a.data() + (size_t)t * slice;
                char* y = b.data() + (size_t)t * slice;
                const size_t piece = 256 << 10;
                for (size_t k = 0; k < reps; ++k)
                    for (size_t o = 0; o < slice; o += piece)
                        std::memcpy((k & 1 ? x : y) + o, (k & 1 ? y : x) + o, std::min(piece, slice - o));
            });
        for (auto& t : ts)
            t.join();
        double s = Seconds(t0, Clock::now());
        best = std::max(best, 2.0 * (double)slice * threads * (double)reps / s);
    }
    volatile char sink = a[n / 2] + b[n / 3];
    (void)sink;
    return best;
}

struct Figures {
    int threads = 1;
    double mean = 0, best = 0;     // s per step
    double force = 0, solve = 0;   // s per forcing call, per solver step
    double check = 0;              // for the sameness of the results
    std::vector<double> chunks;    // s of each timed 20-step chunk, in turn order
};

// The figures of one thread count over several rounds.
struct Summary {
    int threads = 1;
    std::vector<Figures> rounds;
    double Mean(double Figures::*x) const
    {
        double m = 0;
        for (const Figures& f : rounds)
            m += f.*x;
        return m / (double)rounds.size();
    }
    double Min(double Figures::*x) const
    {
        double m = 1e30;
        for (const Figures& f : rounds)
            m = std::min(m, f.*x);
        return m;
    }
    double Max(double Figures::*x) const
    {
        double m = 0;
        for (const Figures& f : rounds)
            m = std::max(m, f.*x);
        return m;
    }
};

// One thread count's run of the program's step from the state `start`,
// with its files in its own folder: begun (20 untimed steps, through the
// ramp, so the storm is under way), then timed 20 steps at a time, each
// chunk when its turn comes, the last chunk ending the run as the program
// does (the last dump, the extremes and the files' renames).
struct Live {
    static const int kChunk = 20;
    std::unique_ptr<SurgePool, void (*)(SurgePool*)> pool{nullptr, Pool_Destroy};
    std::unique_ptr<SurgeState> s;
    std::unique_ptr<CalRun> run;
    int steps = 0, done = 0;
    double total = 0, best = 1e30;
    std::vector<double> chunks;   // seconds of each timed chunk
    bool ok = false;

    bool Begin(const SurgeState& start, int threads, int timed, const std::string& dir)
    {
        pool.reset(threads > 1 ? Pool_Create(threads) : nullptr);
        s.reset(new SurgeState(start));
        run.reset(new CalRun());
        steps = timed;
        SurgeError err;
        std::filesystem::create_directories(dir + "/output");
        if (!CAL_Begin(s.get(), dir, pool.get(), run.get(), &err))
            return Fail(err);
        s->set.NT = 20 + steps;   // a run of this length, ended as the program ends one
        ok = true;
        for (int k = 0; k < 20 && ok; ++k)
            ok = CAL_Step(s.get(), run.get(), nullptr, &err);
        return ok || Fail(err);
    }
    bool Chunk()
    {
        SurgeError err;
        auto c0 = Clock::now();
        for (int k = 0; k < kChunk && ok; ++k)
            ok = CAL_Step(s.get(), run.get(), nullptr, &err);
        done += kChunk;
        if (ok && done >= steps)
            ok = CAL_Finish(s.get(), run.get(), &err);
        double t = Seconds(c0, Clock::now());
        total += t;
        best = std::min(best, t / kChunk);
        chunks.push_back(t);
        return ok || Fail(err);
    }
    // The figures, with the two main parts on their own from the state
    // reached; then the run is dropped.
    void End(Figures* f)
    {
        f->threads = Pool_Threads(pool.get());
        f->mean = total / steps;
        f->best = best;
        for (int I = 3; I <= NX + 2; I += 97)
            f->check += s->ETAH(400, I);
        const int parts = 10;
        auto p0 = Clock::now();
        for (int k = 0; k < parts; ++k)
            TYWIND(s.get(), s->TMIN, pool.get());
        auto p1 = Clock::now();
        for (int k = 0; k < parts; ++k)
            Sweep_Step(s.get(), &run->plan);
        auto p2 = Clock::now();
        f->force = Seconds(p0, p1) / parts;
        f->solve = Seconds(p1, p2) / parts;
        f->chunks = chunks;
        CAL_Abandon(run.get());
        run.reset();
        s.reset();
        pool.reset();
    }
    bool Fail(const SurgeError& err)
    {
        std::fprintf(stderr, "%s\n", Status_Message(err).c_str());
        if (run)
            CAL_Abandon(run.get());
        ok = false;
        return false;
    }
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}
}  // namespace

int main(int argc, char** argv)
{
    int steps = argc > 1 ? std::atoi(argv[1]) : 200;
    steps = std::max(20, (steps + 19) / 20 * 20);
    std::unique_ptr<SurgeState> s(Model_Create());
    if (!s || !Build(s.get(), MakeBay()))
        return 1;
    const double cells = (double)NX * NY;
    std::printf("surge_bench: %d x %d interior cells (%.0f), DX %.1f m, DY %.1f m, DT %.1f s; %d timed steps "
                "per thread count, %u processors\n",
                NX, NY, cells, s->set.DX, s->set.DY, s->set.DT, steps, std::thread::hardware_concurrency());
    std::string dir = (std::filesystem::temp_directory_path() / ("surge_bench_" + std::to_string((long)getpid())))
                          .string();
    std::filesystem::create_directories(dir);   // each run makes its own folder in it

    // Bytes a step must move, and the copy bound for each thread count.
    const double streamsStep = 18;                          // per cell and step
    const double streamsEvery10 = 9 + 6;                    // forcing (8 written, 1 read) + extremes (4 read, 2 written)
    const double bytesPerCell = 4.0 * (streamsStep + streamsEvery10 / 10.0);
    const double bytes = bytesPerCell * cells;
    const size_t wsBytes = (size_t)(4.0 * 13 * cells);      // the 13 grids of the step and forcing

    std::vector<int> counts = {1, 2, 4, 8};
    if (argc > 2) {   // a comma-separated list of thread counts instead
        counts.clear();
        for (const char* c = argv[2]; *c;) {
            char* e;
            long v = std::strtol(c, &e, 10);
            if (e == c || v < 1 || v > 256)
                break;
            counts.push_back((int)v);
            c = *e == ',' ? e + 1 : e;
        }
        if (counts.empty())
            counts.push_back(1);
    }
    int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    rounds = std::max(1, std::min(rounds, 100));
    std::vector<Summary> fig(counts.size());
    for (int r = 0; r < rounds; ++r) {
        // Every thread count's run is under way at once, and they take
        // turns 20 steps at a time (the first of each turn changing), so
        // that a machine whose speed drifts slows them alike and each chunk
        // has its like on the other thread counts a moment apart.
        std::vector<Live> live(counts.size());
        for (std::size_t k = 0; k < counts.size(); ++k)
            if (!live[k].Begin(*s, counts[k], steps, dir + "/t" + std::to_string(counts[k])))
                return 1;
        for (int c = 0; c < steps / Live::kChunk; ++c)
            for (std::size_t i = 0; i < counts.size(); ++i) {
                const std::size_t k = (i + (std::size_t)c) % counts.size();
                if (!live[k].Chunk())
                    return 1;
            }
        for (std::size_t k = 0; k < counts.size(); ++k) {
            Figures f;
            live[k].End(&f);
            fig[k].threads = counts[k];
            fig[k].rounds.push_back(f);
        }
    }
    std::filesystem::remove_all(dir);

    std::printf("\nwhole step (forcing, sweeps, level check, extremes, files) as the program runs it, %d "
                "rounds:\n", rounds);
    std::printf("threads   mean per step  ns/cell  (rounds' ns/cell)   best chunk  ns/cell   forcing/call  "
                "solver/step   copy bound  step/bound\n");
    for (const Summary& f : fig) {
        double bw = CopyBandwidth(wsBytes / 2, f.threads);
        double bound = bytes / bw;
        const double mean = f.Mean(&Figures::mean);
        std::printf("%5d   %9.3f ms   %7.2f  (%6.2f - %6.2f)   %7.3f ms   %7.2f   %9.3f ms  %8.3f ms   %7.3f ms   "
                    "%6.2fx\n",
                    f.threads, 1e3 * mean, 1e9 * mean / cells, 1e9 * f.Min(&Figures::mean) / cells, 1e9 * f.Max(&Figures::mean) / cells,
                    1e3 * f.Min(&Figures::best), 1e9 * f.Min(&Figures::best) / cells, 1e3 * f.Mean(&Figures::force),
                    1e3 * f.Mean(&Figures::solve), 1e3 * bound,
                    mean / bound);
        for (const Figures& g : f.rounds)
            if (g.check != fig[0].rounds[0].check) {
                std::printf("        (results differ from 1 thread!)\n");
                break;
            }
    }
    std::printf("\nbytes a step must move: %.1f per cell, %.1f MB per step; copy bound: %.1f MB buffers "
                "(last-level cache), the same thread count copying\n",
                bytesPerCell, bytes / 1e6, (double)wsBytes / 2 / 1e6);
    std::printf("\nspeed-up of the whole step over the first thread count (%d), from the means, the median of "
                "the rounds' own and the median over the chunks taken side by side:\n", fig[0].threads);
    for (const Summary& f : fig) {
        if (&f == &fig[0])
            continue;
        std::vector<double> own, pairs;
        for (int r = 0; r < rounds; ++r) {
            const Figures& a = fig[0].rounds[(std::size_t)r];
            const Figures& b = f.rounds[(std::size_t)r];
            own.push_back(a.mean / b.mean);
            for (std::size_t c = 0; c < a.chunks.size() && c < b.chunks.size(); ++c)
                pairs.push_back(a.chunks[c] / b.chunks[c]);
        }
        std::printf("  %d threads: %.2f times faster than %d thread%s (rounds' median %.2f, chunks' median %.2f)\n",
                    f.threads, fig[0].Mean(&Figures::mean) / f.Mean(&Figures::mean), fig[0].threads,
                    fig[0].threads == 1 ? "" : "s", Median(own), Median(pairs));
    }
    std::printf("\n(check %.6g)\n", fig[0].rounds[0].check);
    return 0;
}
