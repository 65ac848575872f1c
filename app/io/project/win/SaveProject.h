// SaveProject: File > Save of a dataset as the program's project file.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

struct Plan;

// Saves the window's dataset with every window of it to path (Windows
// form). 0 saved (the dataset is then its own project file, not modified);
// -1 when there is no dataset or any element failed: the failure is shown
// ("Save Failed" with the reason), the previous file stays and the dataset
// stays modified.
int HDF_SaveProject(Plan *plan, const char *path);
// Renders a plot window into an 8-bit picture: top-down pixels and the
// 768-byte palette GetDIBits returned. 0 ok; -1 for text and notebook
// windows or when the bitmap cannot be made.
int RenderWindowPixels(Plan *plan, std::vector<uint8_t> *pixels, std::vector<uint8_t> *rgb, int *width, int *height);
