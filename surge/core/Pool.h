// Pool: a small fixed set of threads that run one task on all of them at
// once, for the parts of a step whose lines or cells are independent.
//
// Pool_Run hands the task to every thread (the calling thread is number 0)
// and returns when all have finished: each call is a barrier at its start
// and at its end, so what one call writes is seen by the next. Which thread
// does which part is fixed by the thread's number alone (Pool_Split), never
// by timing, so the results do not depend on how the threads run. Waiting
// threads spin briefly, then sleep.
#pragma once

#include <string>

struct SurgePool;

// Largest thread count a pool takes.
constexpr int POOL_MAXTHREADS = 256;

// Starts threads - 1 workers (1 <= threads <= POOL_MAXTHREADS). Returns null
// when threads is out of range or a thread cannot be started (nothing is
// then left running). Free with Pool_Destroy.
SurgePool* Pool_Create(int threads);

// Stops and joins the workers and frees the pool; null is ignored.
void Pool_Destroy(SurgePool* p);

// Threads of the pool; 1 for null.
int Pool_Threads(const SurgePool* p);

// Runs task(ctx, k, n) for k = 0..n-1 (n = Pool_Threads), k = 0 on the
// calling thread, and returns when every call has returned. p null: one
// call task(ctx, 0, 1). Not reentrant: a task must not call Pool_Run.
typedef void (*PoolTask)(void* ctx, int k, int n);
void Pool_Run(SurgePool* p, PoolTask task, void* ctx);

// The same with a callable fn(k, n).
template <typename Fn>
void Pool_For(SurgePool* p, Fn& fn)
{
    Pool_Run(p, [](void* c, int k, int n) { (*static_cast<Fn*>(c))(k, n); }, &fn);
}

// Part k of n of the range lo..hi (inclusive), in contiguous parts whose
// lengths differ by at most one, the longer ones first: *a..*b, empty
// (*b < *a) when the range has fewer elements than parts.
void Pool_Split(int lo, int hi, int k, int n, int* a, int* b);

// Thread count for a run: the environment variable SURGE_THREADS (a whole
// number 1..POOL_MAXTHREADS), else the processors of the machine. Returns
// false with *bad set to the variable's text when it is set to anything else.
bool Pool_ThreadsFromEnv(int* threads, std::string* bad);
