// Bit: offscreen drawing surfaces and the 8-bit bitmap headers.
//
// Every plot window draws into an OffscreenBitmap (an 8-bit bitmap selected
// into a memory DC) and copies it to the screen, a printer page or an export
// bitmap. The headers come in two colour-table forms: RGB entries (true-
// colour displays, printers) or 16-bit indexes into the selected palette
// (8-bit palette displays). The record is portable (it sits in the Plan);
// the routines are Win32 (win/Bit.cpp).
#pragma once
#include <cstdint>

#include "core/base/W32Types.h"

struct OffscreenBitmap {
    HDC dc;           // memory DC, null when empty
    HBITMAP bitmap;   // 8-bit bitmap selected into dc, null when empty
};
