#include "core/Convert.h"

#include <climits>
#include <cmath>

int Convert_TruncToInt(float v)
{
    if (std::isnan(v))
        return 0;
    // 2147483648.0f is exactly 2^31; every float below it truncates in range.
    if (v >= 2147483648.0f)
        return INT_MAX;
    if (v <= -2147483648.0f)
        return INT_MIN;
    return (int)v;
}
