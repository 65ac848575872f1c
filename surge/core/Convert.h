// Convert: the one saturating float-to-integer conversion of surge. Values
// that may be NaN, infinite or beyond the int range (step counts and track
// indices computed from input) pass through it.
#pragma once

// Truncates toward zero; NaN gives 0, values beyond the int range give
// INT_MIN or INT_MAX.
int Convert_TruncToInt(float v);
