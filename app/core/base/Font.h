// Font: fonts described by one-line spec texts, and their measurements.
//
// A spec has five fields separated by commas: face name; "Bold" or
// "NoBold"; size in points; "Italic" or "NoItalic"; "Underline" or
// "NoUnderline" ("Courier New,NoBold,10,NoItalic,NoUnderline"). Missing
// trailing fields keep their defaults. Heights are in device pixels at the
// target's pixels per logical inch (dpi), negative as LOGFONT character
// heights are. The spec texts are portable; creating, choosing and
// measuring fonts is the Win32 half (win/Font.cpp).
#pragma once
#include <cstddef>

#include "core/base/W32Types.h"

// The font of a window that draws text (inside its Plan).
struct FontInfo {
    HFONT font;             // null when none
    LOGFONTA logfont;       // what the font was made from
    int type_bits;          // 4 raster display, 6 raster printer, else the OR of
                            // the face's family font types (1 raster, 2 device, 4 TrueType)
    int widths[256];        // advance widths of the character codes 0-255
    TEXTMETRICA metrics;    // metrics of the font
};

enum { FONT_SPEC_MAX = 96 };   // bytes enough for any spec FONT_FormatSpec writes

// Fills logfont from spec at dpi: height, width, escapement, orientation 0,
// weight 400, italic, underline, strike-out 0, character set 1
// (DEFAULT_CHARSET), precisions, quality and pitch 0; then face (at most 31
// characters), weight 700 for a field 2 beginning "Bold", height = dpi *
// points / -72 truncated toward zero, italic and underline for fields 4 and
// 5 beginning "Italic" / "Underline" (any case). A null spec, or no memory
// for the working copy (reported, 65288), leaves the cleared values with an
// empty face.
void FONT_ParseSpec(const char *spec, LOGFONTA *logfont, int dpi);
// Writes the spec of logfont with points = ceiling(|height| * 72 / dpi),
// dpi being the screen's pixels per logical inch: face, "Bold," when the
// weight is exactly 700 else "NoBold,", the points and ",", "Italic," or
// "NoItalic,", then "Underline" or "NoUnderline". Returns out.
char *FONT_FormatSpecAt(const LOGFONTA *logfont, char *out, size_t out_size, int screen_dpi);
// Sum of the advance widths of the bytes of text (as unsigned codes); 0 for
// null arguments.
int FONT_TextWidth(const FontInfo *info, const char *text);

// The installed face with the same metrics as a face the settings name
// (Liberation Mono for "Courier New", Liberation Sans for "Arial",
// Liberation Serif for "Times New Roman"; names compared ignoring case), or
// null when the face has no twin.
const char *FONT_MetricTwin(const char *face);

// Win32 half (win/Font.cpp).
// When the face of logfont is not installed but its metric twin is, the
// twin's name is written into the face (the font then keeps its layout on
// every machine). Fonts are made from a resolved copy; the record keeps the
// name the settings gave.
void FONT_ResolveFace(LOGFONTA *logfont);
// FONT_FormatSpecAt with the LOGPIXELSY of a screen DC read at each call.
char *FONT_FormatSpec(const LOGFONTA *logfont, char *out, size_t out_size);
// Parses spec at dpi and creates the font: on success the record's handle
// and LOGFONT are set and 1 is returned; on failure message 65287 (face,
// height) and 0, the record unchanged.
int FONT_CreateFromSpec(const char *spec, FontInfo *info, int dpi);
// Makes to's font from from's LOGFONT at another resolution (printing and
// export): the spec of from at the screen's dpi, parsed at dpi. 1 ok, 0
// after message 65287.
int FONT_CreateForResolution(const FontInfo *from, int dpi, FontInfo *to);
// The common font dialog (screen fonts, starting from logfont). Cancel:
// null, logfont unchanged; OK: the choice is copied into logfont and a new
// font made from it is returned (the caller deletes it).
HFONT FONT_Choose(HWND owner, LOGFONTA *logfont);
// The font dialog of a window's Font command: starts from current; on OK
// out gets the new font and its LOGFONT (the rest of out cleared) and 1 is
// returned; Cancel returns 0 with out untouched.
int FONT_ChooseInto(HWND owner, const LOGFONTA *current, FontInfo *out);
// With the record's font selected into hdc by the caller: metrics, widths
// of codes 0-255 (each negative or above tmMaxCharWidth replaced by
// tmAveCharWidth, all of them when the call fails) and font type bits.
// Returns 1.
int FONT_Measure(HDC hdc, FontInfo *info);
// FONT_Measure on the window's DC with the record's font selected.
int FONT_MeasureWindow(HWND window, FontInfo *info);
// Deletes the font handle when set and clears it; returns info (nothing
// for null).
FontInfo *FONT_Delete(FontInfo *info);
