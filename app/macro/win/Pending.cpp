#include "macro/win/Pending.h"

int MAC_LoadList(void) { return 0; }
void MAC_InstallSamples(void) {}
int Macro_RunNamed(const char *) { return 0; }
void VML_OnTimer(HWND, UINT_PTR) {}
