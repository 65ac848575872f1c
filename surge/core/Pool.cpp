#include "core/Pool.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
static inline void Relax() { _mm_pause(); }
#else
static inline void Relax() {}
#endif

// Looks before a waiting thread sleeps: spins of a pause each (about
// 100 microseconds in all, longer than the serial parts between two calls
// in a step), then a few looks that give the processor away, then sleep, so
// a waiting thread keeps no busy machine from running the threads that work.
static const int kSpins = 4000;
static const int kLooks = kSpins + 64;

template <typename Ready>
static bool WaitBriefly(Ready ready)
{
    for (int i = 0; i < kLooks; ++i) {
        if (ready())
            return true;
        if (i < kSpins)
            Relax();
        else
            std::this_thread::yield();
    }
    return ready();
}

// The task of one generation. Rewritten only once the generation after it
// has started, so a thread that can still claim a chunk of generation g
// reads generation g's task.
struct PoolSlot {
    std::atomic<PoolTask> task{nullptr};
    std::atomic<void*> ctx{nullptr};
    std::atomic<int> chunks{0};
};

struct SurgePool {
    int n = 1;
    std::vector<std::thread> workers;
    // Generation (high 32 bits) and next unclaimed chunk (low 32 bits): a
    // chunk is claimed by moving the low half on, which fails once the
    // generation has changed.
    std::atomic<uint64_t> state{0};
    PoolSlot slot[2];
    std::atomic<int> done{0};       // chunks of the current generation finished
    std::atomic<int> sleepers{0};   // workers asleep on `start`
    std::atomic<bool> stop{false};
    std::mutex m;
    std::condition_variable start, finished;
};

static inline uint32_t Gen(uint64_t st) { return (uint32_t)(st >> 32); }

// Claims and runs chunks of generation g until none is left.
static void RunChunks(SurgePool* p, uint32_t g, int thread)
{
    PoolSlot& s = p->slot[g & 1];
    PoolTask task = s.task.load();
    void* ctx = s.ctx.load();
    const int chunks = s.chunks.load();
    uint64_t st = p->state.load();
    for (;;) {
        if (Gen(st) != g || (int)(uint32_t)st >= chunks)
            return;
        if (!p->state.compare_exchange_weak(st, st + 1))
            continue;
        task(ctx, (int)(uint32_t)st, thread);
        if (p->done.fetch_add(1) + 1 == chunks) {
            std::lock_guard<std::mutex> lock(p->m);
            p->finished.notify_all();
        }
        st = p->state.load();
    }
}

static void WorkerLoop(SurgePool* p, int thread)
{
    uint32_t seen = 0;
    for (;;) {
        uint32_t g = seen;
        auto moved = [&] { return (g = Gen(p->state.load())) != seen || p->stop.load(); };
        if (!WaitBriefly(moved)) {
            std::unique_lock<std::mutex> lock(p->m);
            p->sleepers.fetch_add(1);
            while (!moved())
                p->start.wait(lock);
            p->sleepers.fetch_sub(1);
        }
        if (p->stop.load())
            return;
        seen = g;
        RunChunks(p, g, thread);
    }
}

static void WakeWorkers(SurgePool* p)
{
    if (p->sleepers.load() > 0) {
        std::lock_guard<std::mutex> lock(p->m);
        p->start.notify_all();
    }
}

SurgePool* Pool_Create(int threads)
{
    if (threads < 1 || threads > POOL_MAXTHREADS)
        return nullptr;
    SurgePool* p = new (std::nothrow) SurgePool();
    if (!p)
        return nullptr;
    p->n = threads;
    try {
        p->workers.reserve((size_t)threads - 1);
        for (int k = 1; k < threads; ++k)
            p->workers.emplace_back(WorkerLoop, p, k);
    } catch (const std::exception&) {
        Pool_Destroy(p);   // stops the workers that did start
        return nullptr;
    }
    return p;
}

void Pool_Destroy(SurgePool* p)
{
    if (!p)
        return;
    {
        std::lock_guard<std::mutex> lock(p->m);
        p->stop.store(true);
        p->start.notify_all();
    }
    for (auto& t : p->workers)
        t.join();
    delete p;
}

int Pool_Threads(const SurgePool* p)
{
    return p ? p->n : 1;
}

void Pool_Run(SurgePool* p, int chunks, PoolTask task, void* ctx)
{
    if (chunks <= 0)
        return;
    if (!p || p->n == 1 || chunks == 1) {
        for (int c = 0; c < chunks; ++c)
            task(ctx, c, 0);
        return;
    }
    const uint32_t g = Gen(p->state.load()) + 1;
    PoolSlot& s = p->slot[g & 1];
    s.task.store(task);
    s.ctx.store(ctx);
    s.chunks.store(chunks);
    p->done.store(0);
    p->state.store((uint64_t)g << 32);
    WakeWorkers(p);
    RunChunks(p, g, 0);
    auto finished = [&] { return p->done.load() == chunks; };
    if (!WaitBriefly(finished)) {
        std::unique_lock<std::mutex> lock(p->m);
        while (!finished())
            p->finished.wait(lock);
    }
}

int Pool_Chunks(const SurgePool* p, int items)
{
    int c = 4 * Pool_Threads(p);
    if (Pool_Threads(p) == 1)
        c = 1;
    c = c < items ? c : items;
    return c < 1 ? 1 : c;
}

void Pool_Split(int lo, int hi, int k, int n, int* a, int* b)
{
    int len = hi >= lo ? hi - lo + 1 : 0;
    int base = len / n, rem = len % n;
    *a = lo + k * base + (k < rem ? k : rem);
    *b = *a + base + (k < rem ? 1 : 0) - 1;
}

bool Pool_ThreadsFromEnv(int* threads, bool* set, std::string* bad)
{
    const char* v = std::getenv("SURGE_THREADS");
    *set = v != nullptr;
    if (!v) {
        // The processors this process may run on (fewer than the machine's
        // under a CPU set or taskset), else those of the machine.
        unsigned hc = std::thread::hardware_concurrency();
#if defined(__linux__)
        cpu_set_t set;
        if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
            hc = (unsigned)CPU_COUNT(&set);
#endif
        *threads = hc < 1 ? 1 : hc > (unsigned)POOL_MAXTHREADS ? POOL_MAXTHREADS : (int)hc;
        return true;
    }
    long n = 0;
    const char* c = v;
    for (; *c >= '0' && *c <= '9' && n <= POOL_MAXTHREADS; ++c)
        n = n * 10 + (*c - '0');
    if (c == v || *c != 0 || n < 1 || n > POOL_MAXTHREADS) {
        *bad = v;
        return false;
    }
    *threads = (int)n;
    return true;
}
