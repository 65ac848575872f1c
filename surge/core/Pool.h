// Pool: a small fixed set of threads that share out the chunks of one task,
// for the parts of a step whose lines or cells are independent.
//
// Pool_Run splits a task into a fixed number of chunks, each a fixed range
// of lines chosen by the caller; the threads (the calling one among them)
// take the chunks as they come free, and the call returns when every chunk
// is done. What the chunks write is seen by whatever runs after the call.
// A chunk's result must depend only on its number, never on the thread that
// runs it: that is what keeps the results the same for every thread count.
// Because the call waits for the chunks and not for every thread, a thread
// the machine has put aside delays the run by at most the chunk it holds.
// Waiting threads spin briefly, then sleep.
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

// Runs task(ctx, c, t) once for every chunk c = 0..chunks-1, t being the
// number (0..threads-1) of the thread that runs it (0: the calling thread),
// for work areas of its own. Returns when every chunk has returned. p null:
// the calling thread runs them in order. Not reentrant: a task must not call
// Pool_Run.
typedef void (*PoolTask)(void* ctx, int chunk, int thread);
void Pool_Run(SurgePool* p, int chunks, PoolTask task, void* ctx);

// The same with a callable fn(chunk, thread).
template <typename Fn>
void Pool_For(SurgePool* p, int chunks, Fn& fn)
{
    Pool_Run(p, chunks, [](void* c, int k, int t) { (*static_cast<Fn*>(c))(k, t); }, &fn);
}

// A number of chunks for `items` independent lines: enough for the threads
// to share them out evenly as they come free (a few per thread), at most
// one per line, at least 1.
int Pool_Chunks(const SurgePool* p, int items);

// Part k of n of the range lo..hi (inclusive), in contiguous parts whose
// lengths differ by at most one, the longer ones first: *a..*b, empty
// (*b < *a) when the range has fewer elements than parts.
void Pool_Split(int lo, int hi, int k, int n, int* a, int* b);

// Thread count for a run: the environment variable SURGE_THREADS (a whole
// number 1..POOL_MAXTHREADS; *set true), else the processors the process
// may run on (*set false). Returns false with *bad set to the variable's
// text when it is set to anything else.
bool Pool_ThreadsFromEnv(int* threads, bool* set, std::string* bad);
