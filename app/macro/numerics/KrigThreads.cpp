/*
 * Hands job indices from one shared atomic counter to the calling thread and the started threads,
 * so each job runs once on whichever worker is free, and joins them all before returning.
 */
#include "macro/numerics/KrigThreads.h"

#include <atomic>
#include <thread>
#include <vector>

#include "macro/numerics/Krig.h"

namespace {

void run_on_threads(int count, int workers, KrigJob job, void *context)
{
    std::atomic<int> next(0);
    auto loop = [&](int worker) {
        for (int i = next++; i < count; i = next++)
            job(context, i, worker);
    };
    std::vector<std::thread> threads;
    // The caller counts as a worker: 3 jobs with 8 workers start 2 threads, and 0 jobs start none.
    const int extra = (workers < count ? workers : count) - 1;
    for (int t = 1; t <= extra; ++t) {
        try {
            threads.emplace_back(loop, t);
        } catch (...) {
            break; // no more threads: the ones started and this one finish the jobs
        }
    }
    loop(0);
    for (std::thread &t : threads)
        t.join();
}

} // namespace

void KrigThreads_Install(int workers)
{
    if (workers > 1)
        Krig_SetRunner(run_on_threads, workers);
    else
        Krig_SetRunner(nullptr, 1);
}

int KrigThreads_DefaultWorkers(void)
{
    return Krig_DefaultWorkers(static_cast<int>(std::thread::hardware_concurrency()));
}
