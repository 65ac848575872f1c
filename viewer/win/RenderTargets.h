// RenderTargets: the two render targets of a picture, an 8-bit bitmap and
// an enhanced metafile, each of the picture's size with DrawPicture drawn
// into it, and the redraw's preparation steps (ranges, the panel
// adjustment, geometry measured with the picture's fonts).
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "PaletteDib.h"
#include "PictureMap.h"

namespace mirel {

// The redraw's steps before rendering: ComputeDataRanges, in panel mode 1
// added to xMax and yMax, PrepareImageGeometry with the screen's fonts.
// Throws as those do.
void PreparePicture(const RenderEnv &env);

// RenderToDib: a new 8-bit bitmap of the picture's size, every pixel the
// background slot, holding the picture; the caller owns it. On failure
// nothing is left allocated and the exception propagates.
std::unique_ptr<PaletteDib> RenderToDib(const RenderEnv &env);

// RenderToMetafile: a new enhanced metafile of the picture, its frame
// Trunc((size - 2) x 2540 / dpi) in 0.01 mm with the screen as reference;
// the caller deletes it (DeleteEnhMetaFile). On failure nothing is left.
HENHMETAFILE RenderToMetafile(const RenderEnv &env);

// The bytes of an enhanced metafile, and saving them (FileError on failure).
std::vector<uint8_t> MetafileBytes(HENHMETAFILE emf);
void SaveMetafile(HENHMETAFILE emf, const std::string &path);

}  // namespace mirel
