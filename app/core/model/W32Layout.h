// W32Layout: sizes and offsets of the records that hold Win32 types.
//
// The portable records are compiled natively with W32Types' stand-in
// declarations and under winelib with the real headers; both builds must
// agree on every layout. W32Layout_Fill lists the figures as the including
// translation unit sees them; W32Layout_Native gives the list as the native
// build saw it, so a winelib test can compare the two.
#pragma once
#include <cstddef>

#include "core/model/Dataset.h"
#include "core/base/Font.h"
#include "core/model/Plan.h"

enum { W32_LAYOUT_COUNT = 16 };

inline void W32Layout_Fill(size_t out[W32_LAYOUT_COUNT])
{
    const size_t figures[W32_LAYOUT_COUNT] = {
        sizeof(RECT),
        sizeof(POINT),
        sizeof(LOGFONTA),
        offsetof(LOGFONTA, lfFaceName),
        sizeof(TEXTMETRICA),
        offsetof(TEXTMETRICA, tmCharSet),
        sizeof(FontInfo),
        offsetof(FontInfo, metrics),
        sizeof(OffscreenBitmap),
        sizeof(PlanColors),
        sizeof(Plan),
        offsetof(Plan, dataset),
        offsetof(Plan, colors),
        offsetof(Plan, axes),
        offsetof(Plan, drag_rect),
        sizeof(Dataset),
    };
    for (int i = 0; i < W32_LAYOUT_COUNT; ++i)
        out[i] = figures[i];
}

// The figures of the native build (W32Layout.cpp is portable code).
void W32Layout_Native(size_t out[W32_LAYOUT_COUNT]);
