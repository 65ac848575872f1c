// The program started once inside a winelib test binary: environment,
// start-up chain and frame (hidden), as App_Main does before its loop.
#pragma once

// Starts the program on the first call; later calls do nothing. Returns
// true when the program is up.
bool TestProgram_Start(void);
// Dispatches every queued message of the test thread.
void TestProgram_Pump(void);
