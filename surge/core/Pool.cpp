#include "core/Pool.h"

#include <atomic>
#include <condition_variable>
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

// Spins before a waiting thread sleeps: a few tens of microseconds, longer
// than the serial parts between two calls in a step.
static const int kSpins = 20000;

struct SurgePool {
    int n = 1;
    std::vector<std::thread> workers;
    std::atomic<unsigned> gen{0};       // task generation; a change starts the workers
    std::atomic<int> pending{0};        // workers still running the task
    std::atomic<int> sleepers{0};       // workers asleep on `start`
    std::atomic<bool> stop{false};
    PoolTask task = nullptr;
    void* ctx = nullptr;
    std::mutex m;
    std::condition_variable start, done;
};

static void WorkerLoop(SurgePool* p, int k)
{
    unsigned seen = 0;
    for (;;) {
        unsigned g = p->gen.load();
        for (int i = 0; g == seen && i < kSpins; ++i) {
            Relax();
            g = p->gen.load();
        }
        if (g == seen) {
            std::unique_lock<std::mutex> lock(p->m);
            p->sleepers.fetch_add(1);
            while ((g = p->gen.load()) == seen)
                p->start.wait(lock);
            p->sleepers.fetch_sub(1);
        }
        seen = g;
        if (p->stop.load())
            return;
        p->task(p->ctx, k, p->n);
        if (p->pending.fetch_sub(1) == 1) {
            std::lock_guard<std::mutex> lock(p->m);
            p->done.notify_one();
        }
    }
}

// Starts the task on the workers (they must be idle).
static void Launch(SurgePool* p)
{
    p->pending.store(p->n - 1);
    p->gen.fetch_add(1);
    if (p->sleepers.load() > 0) {
        std::lock_guard<std::mutex> lock(p->m);
        p->start.notify_all();
    }
}

static void WaitWorkers(SurgePool* p)
{
    for (int i = 0; p->pending.load() != 0 && i < kSpins; ++i)
        Relax();
    if (p->pending.load() != 0) {
        std::unique_lock<std::mutex> lock(p->m);
        while (p->pending.load() != 0)
            p->done.wait(lock);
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
        // Fewer workers than asked for: stop those that started.
        p->n = (int)p->workers.size() + 1;
        Pool_Destroy(p);
        return nullptr;
    }
    return p;
}

void Pool_Destroy(SurgePool* p)
{
    if (!p)
        return;
    p->stop.store(true);
    Launch(p);
    for (auto& t : p->workers)
        t.join();
    delete p;
}

int Pool_Threads(const SurgePool* p)
{
    return p ? p->n : 1;
}

void Pool_Run(SurgePool* p, PoolTask task, void* ctx)
{
    if (!p || p->n == 1) {
        task(ctx, 0, 1);
        return;
    }
    p->task = task;
    p->ctx = ctx;
    Launch(p);
    task(ctx, 0, p->n);
    WaitWorkers(p);
}

void Pool_Split(int lo, int hi, int k, int n, int* a, int* b)
{
    int len = hi >= lo ? hi - lo + 1 : 0;
    int base = len / n, rem = len % n;
    *a = lo + k * base + (k < rem ? k : rem);
    *b = *a + base + (k < rem ? 1 : 0) - 1;
}

bool Pool_ThreadsFromEnv(int* threads, std::string* bad)
{
    const char* v = std::getenv("SURGE_THREADS");
    if (!v) {
        unsigned hc = std::thread::hardware_concurrency();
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
