// PictureDraw: DrawPicture, the whole picture on a GDI canvas in its fixed
// order of layers: the colour raster with its contour lines (or the scatter
// points), the grid (box, lines or mesh edges, scales), the data-point
// marks, the axes, the vector arrows, the legend and the labels. Raster
// layers are computed by the portable side; on the bitmap target their
// palette indexes are copied into the bitmap, on a metafile they are drawn
// as a device-independent bitmap. Lines and texts are GDI.
#pragma once

#include <windows.h>

#include "PaletteDib.h"
#include "PictureMap.h"

namespace mirel {

// Draws the picture of env onto `dc`. `dib` is the bitmap behind dc for the
// bitmap target (its indexes are written directly), nullptr for a
// metafile. `dpi` sizes the fonts. Failures propagate as exceptions; the
// notices (contours, legend width) go through env.ui.
void DrawPicture(const RenderEnv &env, HDC dc, PaletteDib *dib, int dpi);

}  // namespace mirel
