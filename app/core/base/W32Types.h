// W32Types: the few Win32 types that the portable records of velplot3 hold.
//
// Records such as Plan, FontInfo and OffscreenBitmap carry window handles,
// rectangles and font descriptions, yet the routines that work on their
// other fields (colour scaling, the window list, font spec texts) are plain
// C++ built natively for tests and sanitizers. Under winelib this header is
// just <windows.h>; in a native build it declares the same types with the
// same names, tags and layout (handles are pointers to the same incomplete
// tags, LONG is 32 bits as in 64-bit winelib), so a record has one layout and
// a function one linker name in both builds. The sizes and offsets are
// checked against the real headers by the winelib tests
// (W32Types_NativeLayout).
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <cstddef>
#include <cstdint>

typedef int32_t LONG;
typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef uint8_t BYTE;
typedef char CHAR;
typedef int BOOL;
typedef unsigned int UINT;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

#define VP_W32_HANDLE(name) \
    struct name##__ { int unused; }; \
    typedef struct name##__ *name
VP_W32_HANDLE(HWND);
VP_W32_HANDLE(HDC);
VP_W32_HANDLE(HBITMAP);
VP_W32_HANDLE(HFONT);
VP_W32_HANDLE(HPALETTE);
VP_W32_HANDLE(HMENU);
VP_W32_HANDLE(HACCEL);
VP_W32_HANDLE(HINSTANCE);
#undef VP_W32_HANDLE

typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT;

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT;

#define LF_FACESIZE 32
typedef struct tagLOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA;

typedef struct tagTEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICA;

// Only pointed at by portable records.
struct tagLOGPALETTE;
typedef struct tagLOGPALETTE LOGPALETTE;

#define DEFAULT_CHARSET 1
#define FW_NORMAL 400
#define FW_BOLD 700
#endif
