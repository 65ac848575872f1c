// Geom: the image geometry of a plot window and the mapping between its
// client pixels and the data cells of the raster-like plots.
//
// A raster-like plot maps the dataset's x extents (half a cell beyond the
// first and last column value) onto the image width and its y extents onto
// the image height, the first extent at the image's left or top edge. Cells
// are 0-based (column, row); pixels are window coordinates (the image
// rectangle's left and top are the margins) unless a routine says
// otherwise. Every mapping reads the scales only at indexes inside the
// dataset, whatever cell or pixel it is given.
#pragma once

#include "core/base/W32Types.h"

struct Plan;

enum { IMAGE_SIZE_MIN = 2, IMAGE_SIZE_MAX = 8191 };

// Clamps one image side into IMAGE_SIZE_MIN..IMAGE_SIZE_MAX.
int Geom_ClampImageSide(int side);
// Pixel coordinates are kept within +-GEOM_PIXEL_LIMIT, so that what is
// computed from them (edges, bounds, text boxes) never overflows an int;
// margins within +-GEOM_MARGIN_LIMIT.
enum { GEOM_PIXEL_LIMIT = 1 << 24, GEOM_MARGIN_LIMIT = 16383 };
// A float pixel position truncated toward zero and clamped to the limit
// (NaN gives 0).
int Geom_Pixel(double v);

// left and top are clamped to +-GEOM_MARGIN_LIMIT. With a window whose kind
// is neither text nor notebook: the image rectangle in window coordinates
// becomes (left, top, left + width, top + height), the
// drawn bounds the same, and the window is flagged for new scroll ranges.
// With save, image_marginleft and image_margintop := left and top. Ends with
// DS_SetModified(plan, 1). A null plan only saves.
void set_image_margins(Plan *plan, int left, int top, int save);
// Clamps width and height into 2..8191; with a window whose kind is neither
// text nor notebook sets the image size, the image rectangle at the origin,
// the right and bottom of the image rectangle in window coordinates, the
// drawn bounds and the new-bitmap and new-scroll-ranges flags. With save,
// image_h := width and image_v := height. Ends with DS_SetModified(plan, 1).
// The caller repaints.
void set_image_size(Plan *plan, int width, int height, int save);
// Fits the image to the dataset's aspect: spans from the first and last
// scale values (with at least 2 columns and 2 rows; otherwise the counts);
// a wide image keeps its height, a tall one its width. A zero or non-finite
// span leaves the size as it is. Ends with set_image_size (not saved).
void Plan_FitAspect(Plan *plan);
// True when each scale asked for that has more than one value is strictly
// increasing or strictly decreasing, the direction taken from its first and
// last values (equal ends fail). A scale not asked for or of one value
// passes; a null scale of more than one value fails.
bool DS_ScalesMonotonic(const float *col_scale, const float *row_scale, int ncols, int nrows,
                        int check_cols, int check_rows);

// The pixel of a cell's scale value: x = image left + width x (value - first
// x extent) / x span (a span of exactly 0 counts as 0.01); a column at or
// beyond the count gives the image's right edge, a negative one its left
// edge. Rows the same with the height. Nothing without a dataset.
void CellToPixel(const Plan *plan, int col, int row, float *x, float *y);
// CellToPixel truncated toward zero (saturating): in column, out x; in row,
// out y.
void CellToPixelInt(const Plan *plan, int *col_x, int *row_y);
// The left and top edges of a cell: in column, out left; in row, out top.
void CellEdges(const Plan *plan, int *col_x, int *row_y);
// The right and bottom edges of a cell (the shared edge of two inner cells
// rounds toward the later cell); a single column or row gives the image's
// far edge.
void CellFarEdges(const Plan *plan, int *col_x, int *row_y);
// First step of PixelToCell: in a window pixel, out the column and row
// whose scale value is the last one before the pixel's position (a linear
// scan from the first value), at least 0.
void PixelToScaleIndex(const Plan *plan, int *x_col, int *y_row);
// The data cell under a window pixel, each index clamped into the dataset.
void PixelToCell(const Plan *plan, int *x_col, int *y_row);
// The pixel positions of the first and last cell centres: left, top of
// cell (0, 0), right, bottom of the last column and row.
void DataRectToPixels(const Plan *plan, RECT *out);
