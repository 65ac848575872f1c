/*
 * Places an eye around a box and projects box points to screen offsets. The state's rotation turns
 * box directions into screen directions and inverse, its conjugate, turns them back, so both must
 * change together. Surf_UpdateEye reads inverse and has to run after it is set; Surf_ProjectPoint
 * then relies on rotation, view and eye agreeing. A mouse drag enters at Surf_RotateDrag, which
 * renews that whole chain and writes the matching angles back.
 */
#include "plot/surface/SurfGeom.h"

#include <cmath>

#include "plot/surface/SurfState.h"

float Vec3_Length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
float Vec3_Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

void Vec3_Normalize(Vec3 *v)
{
    float len = Vec3_Length(*v);
    if (len >= 1e-35f)
        *v = Vec3_Scale(*v, 1.0f / len);
}

Vec3 Vec3_Scale(Vec3 v, float s) { return {s * v.x, s * v.y, s * v.z}; }
Vec3 Vec3_Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

void Quat_Normalize(Quaternion *q)
{
    float n = std::sqrt(q->w * q->w + q->x * q->x + q->y * q->y + q->z * q->z);
    // The negated test also catches a NaN norm, so a zero or NaN quaternion is left as it is.
    if (!(n > 0.0f))
        return;
    q->w /= n;
    q->x /= n;
    q->y /= n;
    q->z /= n;
}

Quaternion Quat_Conjugate(Quaternion q) { return {q.w, -q.x, -q.y, -q.z}; }

Quaternion Quat_Multiply(Quaternion p, Quaternion q)
{
    Vec3 pv{p.x, p.y, p.z}, qv{q.x, q.y, q.z};
    Vec3 c = Vec3_Cross(pv, qv);
    return {p.w * q.w - Vec3_Dot(pv, qv), q.w * pv.x + p.w * qv.x + c.x, q.w * pv.y + p.w * qv.y + c.y,
            q.w * pv.z + p.w * qv.z + c.z};
}

// Expands the product into dot and cross terms. Nothing divides by the norm, so a q of length 2
// would also scale v by 4.
Vec3 Quat_Rotate(Quaternion q, Vec3 v)
{
    Vec3 u{q.x, q.y, q.z};
    float d = Vec3_Dot(u, v);
    Vec3 uv = Vec3_Cross(u, v);
    Vec3 uuv = Vec3_Cross(u, uv);
    float w2 = q.w * q.w;
    return {d * u.x + w2 * v.x + 2 * q.w * uv.x + uuv.x, d * u.y + w2 * v.y + 2 * q.w * uv.y + uuv.y,
            d * u.z + w2 * v.z + 2 * q.w * uv.z + uuv.z};
}

// Works on half angles: a = pi/2 with b = c = 0 gives about {0.707, 0.707, 0, 0}. A vector is
// turned by c first and by a last.
Quaternion Quat_FromAngles(float a, float b, float c)
{
    float sa = std::sin(a / 2), ca = std::cos(a / 2);
    float sb = std::sin(b / 2), cb = std::cos(b / 2);
    float sc = std::sin(c / 2), cc = std::cos(c / 2);
    Quaternion q{ca * cb * cc - sa * sb * sc, sa * cb * cc + ca * sb * sc, ca * sb * cc - sa * cb * sc,
                 ca * cb * sc + sa * sb * cc};
    Quat_Normalize(&q);
    return q;
}

void Quat_ToAngles(Quaternion q, float *a, float *b, float *c)
{
    float s = 2 * (q.x * q.z + q.w * q.y);
    // Rounding can push the sine just past 1, where asin returns NaN.
    s = s > 1 ? 1 : (s < -1 ? -1 : s);
    *a = std::atan2(2 * (q.w * q.x - q.y * q.z), q.w * q.w - q.x * q.x - q.y * q.y + q.z * q.z);
    *b = std::asin(s);
    *c = std::atan2(2 * (q.w * q.z - q.x * q.y), q.w * q.w + q.x * q.x - q.y * q.y - q.z * q.z);
}

void Surf_RotationFromAngles(SurfaceState *s)
{
    s->rotation = Quat_FromAngles(s->angle_x, s->angle_y, s->angle_z);
    s->inverse = Quat_Conjugate(s->rotation);
}

void Surf_UpdateEye(SurfaceState *s)
{
    int larger = s->side_first > s->side_second ? s->side_first : s->side_second;
    s->view = {0, 0, s->parallax * static_cast<float>(larger)};
    s->eye = Quat_Rotate(s->inverse, s->view);
    // The rotated view vector starts at the box centre while box points count from a corner, so
    // half of each side moves the eye into their frame; a side of 201 adds 100.
    s->eye.x += static_cast<float>(s->side_first >> 1);
    s->eye.y += static_cast<float>(s->side_second >> 1);
    s->eye.z += static_cast<float>(s->height >> 1);
}

// floor of v kept within the drawable range; NaN gives 0.
static int clamp_floor(float v)
{
    if (v != v)
        return 0;
    if (v >= SURF_COORD_MAX)
        return SURF_COORD_MAX;
    if (v <= -SURF_COORD_MAX)
        return -SURF_COORD_MAX;
    return static_cast<int>(std::floor(v));
}

bool Surf_ProjectPoint(const SurfaceState *s, Vec3 p, int *x, int *y)
{
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        *x = *y = SURF_NO_POINT;
        return false;
    }
    Vec3 d{p.x - s->eye.x, p.y - s->eye.y, p.z - s->eye.z};
    Vec3 r = Quat_Rotate(s->rotation, d);
    // Perspective scale: the box centre has r.z near -view.z, so k is about 1 there and larger for
    // points nearer the eye. A zero r.z makes k infinite, and clamp_floor turns the products into
    // a limit or 0.
    float k = std::fabs(s->view.z / r.z);
    *x = clamp_floor(k * r.x);
    *y = -clamp_floor(k * r.y);
    return true;
}

// The order of pts defines the point numbers used by SURF_BOX_SEGMENTS. It differs from the box_x
// numbering in Surf_Project, where the corner above the origin is 4 and not 3.
void Surf_ProjectBox(const SurfaceState *s, int ox, int oy, int x[SURF_BOX_POINTS], int y[SURF_BOX_POINTS])
{
    float Y = s->side_first, X = s->side_second, Z = s->height;
    const Vec3 pts[SURF_BOX_POINTS] = {{0, 0, 0}, {Y, 0, 0}, {0, X, 0}, {0, 0, Z}, {Y, X, 0}, {Y, 0, Z},
                                       {0, X, Z}, {Y, X, Z}, {1.1f * Y, 0, 0}, {0, 1.1f * X, 0}, {0, 0, 1.25f * Z}};
    for (int i = 0; i < SURF_BOX_POINTS; ++i) {
        Surf_ProjectPoint(s, pts[i], &x[i], &y[i]);
        x[i] += ox;
        y[i] += oy;
    }
}

const int SURF_BOX_SEGMENTS[][2] = {{7, 5}, {5, 1}, {1, 4}, {4, 7}, {7, 6}, {6, 2}, {2, 4}, {6, 3},
                                    {3, 5}, {0, 4}, {0, 8}, {0, 9}, {0, 10}};
const int SURF_BOX_SEGMENT_COUNT = sizeof SURF_BOX_SEGMENTS / sizeof SURF_BOX_SEGMENTS[0];

void Surf_RotateDrag(SurfaceState *s, int left, int top, int right, int bottom, int x0, int y0, int x1, int y1)
{
    // 64-bit squares keep large sides from overflowing. r2 is the squared half diagonal, at least
    // 1 so that a box without size still gives a divisor.
    int64_t Y = s->side_first, X = s->side_second, Z = s->height;
    int64_t r2i = (Y * Y + X * X + Z * Z) >> 2;
    float r2 = static_cast<float>(r2i > 0 ? r2i : 1);
    float r = std::sqrt(r2);
    int cx = left + (right - left) / 2, cy = top + (bottom - top) / 2;
    float dx[2] = {float(x0 - cx), float(x1 - cx)}, dy[2] = {float(cy - y0), float(cy - y1)};
    float e[2] = {dx[0] * dx[0] + dy[0] * dy[0], dx[1] * dx[1] + dy[1] * dy[1]};
    float emax = e[0] > e[1] ? e[0] : e[1];
    float m = emax > 0 ? std::sqrt(0.99f / emax) : 0.0f;
    Vec3 v[2];
    // Lifts each mouse point onto a ball of radius r: with r = 100, an offset of (60, 0) becomes
    // (0.6, 0, 0.8). Points outside the ball are scaled by m instead, which brings the farther
    // point to a planar length of about 0.995.
    for (int i = 0; i < 2; ++i) {
        if (e[i] >= r2)
            v[i] = {dx[i] * m, dy[i] * m, 1 - std::sqrt(e[i]) * m};
        else
            v[i] = {dx[i] / r, dy[i] / r, std::sqrt(1 - e[i] / r2)};
        Vec3_Normalize(&v[i]);
    }
    float cosine = Vec3_Dot(v[0], v[1]);
    cosine = cosine > 1 ? 1 : (cosine < -1 ? -1 : cosine);
    float angle = std::acos(cosine);
    Vec3 axis = Vec3_Cross(v[0], v[1]);
    Vec3_Normalize(&axis);
    axis = Vec3_Scale(axis, std::sin(angle / 2));
    Quaternion drag{std::cos(angle / 2), axis.x, axis.y, axis.z};
    Quat_Normalize(&drag);
    // With drag on the left it acts after the existing rotation, hence about the screen axes.
    // Normalising keeps rounding from building up over many drags, and inverse must be renewed
    // before Surf_UpdateEye reads it.
    s->rotation = Quat_Multiply(drag, s->rotation);
    Quat_Normalize(&s->rotation);
    s->inverse = Quat_Conjugate(s->rotation);
    Surf_UpdateEye(s);
    Quat_ToAngles(s->rotation, &s->angle_x, &s->angle_y, &s->angle_z);
}
