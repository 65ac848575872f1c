// AviHdf: the 8-bit raster images of an HDF file as one AVI film, and the
// makeavi built-in.
#pragma once

struct AviSink;
struct MacroNode;

// Sets how AVI_MakeFromHdf opens its film (the Win32 side installs the
// multimedia file routines); null restores AVI_StdioSink. The opener gets a
// native path and returns 1 with the sink filled, 0 on failure.
void AVI_SetSinkOpener(int (*open)(AviSink *sink, const char *nativePath));

// Writes every 8-bit raster image of the HDF file hdfPath (a native path,
// checked by HdfCheck_File before HDF4 reads it) as one frame of the film
// aviPath (native), 15 frames per second. An image without a palette takes
// the last one read (black at first); an image that cannot be read, or
// whose size differs from the first frame's, is skipped (a film whose
// frames contradict its format is corrupt); how many were skipped is
// told in one warning box once the film is written. The film is
// written beside its target and takes its name only when complete. 1 when a
// film was written, 0 when not (nothing is left at aviPath, an old file
// there stays).
int AVI_MakeFromHdf(const char *hdfPath, const char *aviPath);

// makeavi(hdf, avi), built-in 1000: the names resolved against
// file_directory and file_savedirectory; status -112 when no film was made.
void MAC_MakeAvi(MacroNode *result, const char *hdf, const char *avi);
// Registers the worker (Builtin_SetWorker); safe to call again.
void AviMacro_Register(void);
