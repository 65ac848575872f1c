// SaveProject: File > Save of a dataset as the program's project file.
#pragma once
#include <windows.h>

struct Dataset;
struct Plan;

// Saves the window's dataset with every window of it to path (Windows
// form). 0 saved (the dataset is then its own project file, not modified);
// -1 when there is no dataset or any element failed: the failure is shown
// ("Save Failed" with the reason), the previous file stays and the dataset
// stays modified.
int HDF_SaveProject(Plan *plan, const char *path);
// The edited text of the dataset's notebook windows copied into its notes
// (whichever of the dataset's windows the save started from).
void HDF_StoreNotebookText(const Dataset *ds);
