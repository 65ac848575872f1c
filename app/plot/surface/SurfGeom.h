// SurfGeom: the geometry of a surface plot: three-component vectors, rotation
// quaternions, the view angles, the eye, the projection of one box point,
// the box outline points and the trackball rotation of a mouse drag.
//
// Box coordinates: the first axis runs along the data rows (" Y", the box
// first side), the second along the columns (" X", the second side), the
// third is height (" Z"). All arithmetic is single precision.
#pragma once
#include <cstdint>

struct SurfaceState;

struct Vec3 {
    float x, y, z;
};
struct Quaternion {
    float w, x, y, z;
};

enum { SURF_BOX_POINTS = 11 };
// Degrees to radians and back, as the strips and the variables use them.
constexpr float SURF_DEG2RAD = 0.017453292f;
constexpr float SURF_RAD2DEG = 57.29577951f;
// Projected offsets are kept within this magnitude so they fit 16 bits and
// stay drawable; a point that cannot be projected gets SURF_NO_POINT.
constexpr int SURF_COORD_MAX = 16383;
constexpr int16_t SURF_NO_POINT = INT16_MIN;

float Vec3_Length(Vec3 v);
float Vec3_Dot(Vec3 a, Vec3 b);
// v / length, only when the length is at least 1e-35.
void Vec3_Normalize(Vec3 *v);
Vec3 Vec3_Scale(Vec3 v, float s);
Vec3 Vec3_Cross(Vec3 a, Vec3 b);
void Quat_Normalize(Quaternion *q);
Quaternion Quat_Conjugate(Quaternion q);
// Hamilton product p q.
Quaternion Quat_Multiply(Quaternion p, Quaternion q);
// v rotated by the unit quaternion q (q v q*).
Vec3 Quat_Rotate(Quaternion q, Vec3 v);
// The normalised product qx(a) qy(b) qz(c) of rotations about x, y and z.
Quaternion Quat_FromAngles(float a, float b, float c);
// The inverse of Quat_FromAngles (exact while |b| < pi/2).
void Quat_ToAngles(Quaternion q, float *a, float *b, float *c);

// rotation and its conjugate from the three stored view angles.
void Surf_RotationFromAngles(SurfaceState *s);
// Eye distance := parallax x the larger base side; view vector (0, 0, D);
// eye := view vector rotated by the conjugate, shifted by the integer half
// box.
void Surf_UpdateEye(SurfaceState *s);
// Projects the box-coordinate point p through the eye: screen offsets from
// the origin (y pointing down), clamped to +-SURF_COORD_MAX; false (and
// SURF_NO_POINT offsets) when p is not finite.
bool Surf_ProjectPoint(const SurfaceState *s, Vec3 p, int *x, int *y);
// The eleven outline points of the box at origin (ox, oy): the eight
// corners, then the label points at 1.1 Y, 1.1 X and 1.25 Z.
void Surf_ProjectBox(const SurfaceState *s, int ox, int oy, int x[SURF_BOX_POINTS], int y[SURF_BOX_POINTS]);
// The segments of the outline drawing: pairs of point numbers (the two
// polylines, the base diagonal, the three label lines from the origin).
extern const int SURF_BOX_SEGMENTS[][2];
extern const int SURF_BOX_SEGMENT_COUNT;

// The trackball: composes the rotation of a drag from (x0, y0) to (x1, y1)
// over the image rectangle (left, top, right, bottom) into the window's
// rotation, updates the eye and the three view angles. A drag of no length
// leaves the rotation unchanged.
void Surf_RotateDrag(SurfaceState *s, int left, int top, int right, int bottom, int x0, int y0, int x1, int y1);
