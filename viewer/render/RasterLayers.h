// RasterLayers: the layers that write palette slots straight into the
// picture's 8-bit raster: filling the level grid from the data (panels,
// points, the mesh, gap filling), the flat colour map (cartesian or the
// cylindrical disc), the bird's-eye land view and the contour lines.
#pragma once

#include "ColourMap.h"
#include "PictureMap.h"

namespace mirel {

// FillLevelGrid: sizes the level grid to gridWidth x gridHeight (all
// unset) and writes the data into it: panel spans, or point cells followed
// by the mesh (autoMesh with mesh hooks) or by the gap filling along
// columns and rows (linear, or spline with CBSpline) unless the scatter
// view is checked. Throws the level grid's and the spline's errors.
void FillLevelGrid(const RenderEnv &env);

// CopyLevelsToDib: the flat colour map. Cartesian: raster pixel (col, row)
// takes the slot of grid cell (col, row); cylindrical: the (2R + 1) square
// raster takes the polar lookup of every pixel, so the corners stay
// background. Pixels outside the raster are never written.
void CopyLevelsToDib(const RenderEnv &env, Raster8 *raster, const LevelLookup &lookup);

// DrawLandView: the bird's-eye view, grid rows front to back, each cell a
// shaded column or (CBsurface) a surface with its vertical faces; painters
// write only pixels still at the background slot and never outside the
// raster.
void DrawLandView(const RenderEnv &env, const PictureState &state, Raster8 *raster,
                  const LevelLookup &lookup);

// DrawContours: marks contour pixels (slot 203) where two neighbouring cells
// lie in different contour bands. Contour values are placed on the level
// scale of the grid (LevelOfValue), so lines stay where their values are
// when the Z range is narrowed. Shows kNoContourInRange / kTooManyContours
// through env.ui and draws nothing then; throws Exception
// (kBadContourInterval) for an interval that is not a positive number and
// ConvertError for a field that is not a number.
void DrawContours(const RenderEnv &env, Raster8 *raster);

}  // namespace mirel
