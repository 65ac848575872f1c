// KrigThreads: kriging's block rows spread over std::thread workers, for the
// native programs (the windowed program installs a runner of its own).
#pragma once

// Installs a runner of `workers` workers with Krig_SetRunner: the calling
// thread is worker 0, the others are threads started for each batch of
// jobs. 1 or less installs the default (one job at a time).
void KrigThreads_Install(int workers);

// The number of workers the programs use by default on this machine
// (Krig_DefaultWorkers of the processors std::thread reports).
int KrigThreads_DefaultWorkers(void);
