// Interpolate: TInterpolate, one-dimensional interpolation through n points
// by line segments (Linear), by the parabola through each point and its two
// neighbours (Square) or by the natural cubic spline (CSpline, second
// derivative 0 at both ends, built by the tridiagonal (Thomas) elimination).
// The abscissas must be monotonic, rising or falling; with Interval Regular
// they are equally spaced and the segment of an abscissa is computed instead
// of searched by bisection. Outside the abscissas the end segment extends.
//
// Tables keep the precisions of the original records: linear segments are
// float32 (x, y, slope); the square records are four float64; a spline
// record holds x, y and the linear coefficient as float64 and the quadratic
// and cubic coefficients as float32. Square and spline tables lie on 32-byte
// boundaries, the work area on 8 (AlignedMem); tables grow to the largest n
// seen and are reused.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace mirel {

enum class TMethod { Linear, Square, CSpline };
enum class TInterval { Irregular, Regular };

class TInterpolate {
public:
    TInterpolate() = default;
    ~TInterpolate();
    TInterpolate(const TInterpolate &) = delete;
    TInterpolate &operator=(const TInterpolate &) = delete;

    TMethod Method() const { return method_; }
    // Setting the method frees all tables (Ready becomes false).
    void SetMethod(TMethod method);
    TInterval Interval = TInterval::Irregular;
    // Called when a floating-point failure stops Prepare.
    std::function<void()> OnFPError;

    // Builds the table of the current method through the n points
    // (x[0], y[0]) .. (x[n-1], y[n-1]). A floating-point failure while the
    // table is built (two equal neighbouring abscissas, an overflow, a
    // non-finite input) leaves Ready false, keeps its text in LastError,
    // calls OnFPError and returns normally; so does a point count the method
    // cannot use (fewer than 2 points, or fewer than 3 for Square and
    // CSpline). When the table is built but the first and last abscissas are
    // equal, the segment scale cannot be formed: throws
    // Exception("浮動小数点数のゼロ除算"), Ready false.
    void Prepare(int32_t n, const double *x, const double *y);
    // The interpolant at x; 0 when not Ready.
    double Evaluate(double x) const;
    bool Ready() const { return ready_; }
    const std::string &LastError() const { return lastError_; }

private:
    struct LinearRecord {
        float x, y, slope;
    };
    struct SquareRecord {
        double x, y, a, b;
    };
    struct SplineRecord {
        double x, y, b;
        float c, d;
    };

    void FreeTables();
    void Grow(int32_t n);
    bool BuildLinear(const double *x, const double *y);
    bool BuildSquare(const double *x, const double *y);
    bool BuildSpline(const double *x, const double *y);
    int32_t Segment(double x) const;
    double Abscissa(int32_t i) const;  // 1-based
    void Fail(const char *what);

    TMethod method_ = TMethod::Linear;
    int32_t n_ = 0;
    double x1_ = 0, scale_ = 0, offset_ = 0;
    bool descending_ = false;
    bool ready_ = false;
    int32_t capacity_ = 0;
    std::string lastError_;
    double endValues_[2] = {0, 0};  // second derivatives at the ends: always 0
    LinearRecord *linear_ = nullptr;
    SquareRecord *square_ = nullptr;
    SplineRecord *spline_ = nullptr;
    double *work_ = nullptr;
};

}  // namespace mirel
