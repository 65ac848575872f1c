// Kriging's block rows on Win32 threads: the runner krige_grid takes, with
// the programs' default number of workers for this machine's processors.
#include <windows.h>

#include "macro/numerics/Krig.h"
#include "macro/numerics/win/FillWin.h"

namespace {

struct Share {
    KrigJob job;
    void *context;
    int count;
    volatile LONG next;
};

struct Slot {
    Share *share;
    int worker;
};

void run_jobs(Share *s, int worker)
{
    for (LONG i = InterlockedIncrement(&s->next) - 1; i < s->count; i = InterlockedIncrement(&s->next) - 1)
        s->job(s->context, static_cast<int>(i), worker);
}

DWORD WINAPI worker_main(LPVOID arg)
{
    const Slot *slot = static_cast<const Slot *>(arg);
    run_jobs(slot->share, slot->worker);
    return 0;
}

// The calling thread is worker 0; the others run on threads started for the
// batch and are waited for. A thread that cannot be started leaves its part
// to the rest.
void run_on_threads(int count, int workers, KrigJob job, void *context)
{
    enum { MOST = 64 };
    Share share = {job, context, count, 0};
    Slot slots[MOST];
    HANDLE threads[MOST];
    int started = 0;
    const int want = workers < count ? workers : count;
    for (int t = 1; t < want && t < MOST; ++t) {
        slots[started] = Slot{&share, t};
        HANDLE h = CreateThread(nullptr, 0, worker_main, &slots[started], 0, nullptr);
        if (!h)
            break;
        threads[started++] = h;
    }
    run_jobs(&share, 0);
    if (started) {
        WaitForMultipleObjects(static_cast<DWORD>(started), threads, TRUE, INFINITE);
        for (int t = 0; t < started; ++t)
            CloseHandle(threads[t]);
    }
}

} // namespace

void Krig_InstallWin32Runner(void)
{
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    const int workers = Krig_DefaultWorkers(static_cast<int>(si.dwNumberOfProcessors));
    Krig_SetRunner(workers > 1 ? run_on_threads : nullptr, workers);
}
