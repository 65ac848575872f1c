// ExpWin: the dataset and picture writers of a window, on Windows-form
// paths: the window's dataset as text, raw floats or an HDF data set; its
// rendered picture as an HDF raster image, TIFF, BMP or placeable
// metafile; the pixel buffer of an image window as HDF image or TIFF.
//
// Every file is written through a replacement (the old file stays until
// the new one is complete); a failure is returned, never hidden.
#pragma once
#include <windows.h>

struct Plan;

// The window's dataset as tab-separated text with scales, as raw 32-bit
// floats, or appended as an HDF data set (with its notes when with_notes).
// 0 ok (the dataset's path becomes path and it is no longer its own
// project file, so a later Save asks for a file); -1 on failure.
int EXP_WriteText(Plan *plan, const char *path);
int EXP_WriteRaw(Plan *plan, const char *path);
int EXP_AppendHdfSds(Plan *plan, const char *path, int with_notes = 0);

// The window rendered with overlays at its natural size and appended as an
// 8-bit HDF raster image with the colours it was read with. With
// show_errors a failed read of the bits says "GetDIBits failed in getting
// bits"; a failed render always says "Bitmap creation failed". 0 or -1.
int EXP_AppendHdfImage(Plan *plan, const char *path, int show_errors);
// The same, rendered at the size of the first raster image already in the
// file (natural size when there is none), errors shown. 0 or -1.
int EXP_AppendHdfImageSized(Plan *plan, const char *path);
// The window rendered with overlays at its natural size: type 6 an 8-bit
// palette TIFF, type 14 an 8-bit BMP, both with colours of the window's
// colour table only; any other type fails. 0 or -1.
int SaveWindowImage(Plan *plan, const char *path, int type);
// The window as a metafile at 576 units per inch behind the 22-byte
// placeable header of its unscaled bounds. 0 or -1.
int WritePlaceableMetafile(Plan *plan, const char *path);
// The 8-bit pixel buffer of an image or interpolated window (no axes,
// titles or overlays) with the window's colour table, as TIFF or appended
// as HDF raster image. 1 ok, 0 on failure (also for other kinds).
int EXP_WriteRawImageTiff(Plan *plan, const char *path);
int EXP_AppendRawImageHdf(Plan *plan, const char *path);
