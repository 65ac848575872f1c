// PictureFiles: the Win32 side of saving and copying a picture: the
// placeable Windows metafile converted from the enhanced one, and the
// clipboard formats of the bitmap and the metafile.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "ColourMap.h"

namespace mirel {

// A placeable Windows metafile (22-byte header with key 0x9AC6CDD7, the
// bounding box in twips of the metafile's frame, the checksum) followed by
// the Windows metafile converted from `emf`. Empty on failure.
std::vector<uint8_t> PlaceableWmfBytes(HENHMETAFILE emf);

// A packed 8-bit DIB (header, 256 colours, bottom-up rows) of a raster.
std::vector<uint8_t> PackedDib8(const Raster8 &raster);

// Puts the picture on the clipboard: a bitmap as CF_DIB, a metafile as
// CF_ENHMETAFILE. False when the clipboard cannot be opened.
bool CopyPictureToClipboard(HWND owner, const Raster8 *raster, HENHMETAFILE emf);

}  // namespace mirel
