// PrintState: the one print job's overlay placement.
#include "io/print/PrintState.h"

namespace {
int g_printing;
PrintPlacement g_place;
}  // namespace

int PRINT_IsPrinting(void) { return g_printing; }
void PRINT_SetPrinting(int printing) { g_printing = printing ? 1 : 0; }
void PRINT_SetPlacement(const PrintPlacement *p) { g_place = *p; }
const PrintPlacement *PRINT_Placement(void) { return &g_place; }
