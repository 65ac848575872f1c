// NumWorkers: the array built-ins of the macro language bound to their
// workers (ArrayMath, ArrayStats, FFT, Stencil). The start-up, the native
// macro runner and the tests call Numerics_Register once.
#pragma once

// Registers every array worker with the built-in table. Safe to call again.
void Numerics_Register(void);
