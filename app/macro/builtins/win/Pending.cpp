#include "macro/builtins/win/Pending.h"

void DlgScale_RunDialog(Plan *) {}
int menu_data_smoothing(Dataset *) { return 0; }
void DlgResmp_RunDialog(Plan *) {}
void menu_fill_missing_data(Plan *) {}
