#include "plot/select/win/Pending.h"

int Surf_RegisterClass(void) { return 1; }
int Cont_RegisterClass(void) { return 1; }
