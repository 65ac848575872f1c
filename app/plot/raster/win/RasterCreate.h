// RasterCreate: opening a raster or interpolated image window.
#pragma once
#include <windows.h>

struct Plan;

// A window of kind 2 (raster) or 4 (interpolated) for source's dataset,
// inside the progress scope "Creating raster image window" / "Creating
// interpolated image window": create_plot_window, then Plan_CreateWindow
// (the record is closed when that fails). The new Plan, or null.
Plan *Image_Create(Plan *source);
Plan *Interp_Create(Plan *source);
