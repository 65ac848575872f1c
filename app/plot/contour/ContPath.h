// ContPath: mapping contour points to pixels and turning a contour line
// into the pixel polylines that draw it: plain, dashed below the dash split,
// or smoothed by Bezier arcs between the midpoints of its segments.
//
// The pixel polylines go to a sink, so the point generation is the same for
// the screen, the printer and the tests.
#pragma once

struct Plan;
struct ContourLine;

struct ContPixel {
    int x, y;
};

// Receives the pieces of a drawing: each call is one Polyline of n >= 2
// points (pieces of one line share their end points).
struct ContSink {
    void *ctx;
    void (*polyline)(void *ctx, const ContPixel *points, int n);
};

enum { CONT_PIECE_MAX = 256 };   // points of one Polyline piece

// The pixel (relative to the image's top-left corner) of a data point:
// x = trunc((col - left) w / (right - left) + 0.5), y likewise on the rows;
// saturated, and 0 on an axis of zero span.
ContPixel Cont_DataToPixel(const Plan *plan, float row, float col);
// The inverse without rounding.
void Cont_PixelToData(const Plan *plan, float x, float y, float *row, float *col);
// Bilinear value of the dataset at a data point; outside the scales the
// nearest cell is extrapolated.
float Cont_ValueAt(const Plan *plan, float row, float col);
// Cont_ValueAt at the window point (x, y), scroll position added.
float Cont_ValueAtPixel(const Plan *plan, int x, int y);

// The line in pieces of at most 256 points that join.
void Cont_DrawPolyline(const Plan *plan, const ContourLine *line, const ContSink *sink);
// The line in dashes of the window's dash length; a dash length below one
// pixel (or of no span in data units) draws the line solid.
void Cont_DrawDashed(const Plan *plan, const ContourLine *line, const ContSink *sink);
// The line smoothed by quadratic and cubic Bezier arcs (see the .cpp); a
// line of fewer than 3 points is drawn plain.
void Cont_DrawSmoothed(const Plan *plan, const ContourLine *line, const ContSink *sink);
// One line in its style: smoothed, dashed when below the dash split, or plain.
void Cont_DrawLine(const Plan *plan, const ContourLine *line, const ContSink *sink);

// n! / (i! (n - i)!) computed as (i + 1)...n divided in turn by 1 .. n - i,
// truncated at every step.
int Bez_Binomial(int n, int i);
double Bez_Bernstein(int i, int n, double t);
// The point at t of the Bezier curve of degree n with control points
// rows[0..n], cols[0..n].
void Bez_Point(float *row, float *col, double t, int n, const float *rows, const float *cols);
