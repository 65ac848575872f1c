// Font (Win32 half): creating, choosing and measuring fonts.
#include "core/base/Font.h"

#include <commdlg.h>

#include <cstring>

#include "core/feedback/MSG.h"
#include "core/process/win/AppState.h"

// Vertical resolution of the screen in dots per inch. A missing screen DC or a result that is not
// positive falls back to 96, so callers get a positive number.
static int screen_dpi(void)
{
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

char *FONT_FormatSpec(const LOGFONTA *logfont, char *out, size_t out_size)
{
    return FONT_FormatSpecAt(logfont, out, out_size, screen_dpi());
}

// Enumeration callback: one call is proof enough that the face exists, so it returns 0 to stop the
// enumeration.
static int CALLBACK note_face(const LOGFONTA *, const TEXTMETRICA *, DWORD, LPARAM found)
{
    *reinterpret_cast<int *>(found) = 1;
    return 0;
}

// Asks GDI to enumerate just this face. DEFAULT_CHARSET matches the face in whatever character set
// it offers, and found stays 0 when note_face is not called.
static bool face_installed(HDC screen, const char *face)
{
    LOGFONTA q;
    std::memset(&q, 0, sizeof q);
    q.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(q.lfFaceName, face, LF_FACESIZE);
    int found = 0;
    EnumFontFamiliesExA(screen, &q, note_face, reinterpret_cast<LPARAM>(&found), 0);
    return found != 0;
}

// Swaps the face for its metric twin only when the face is missing and the twin is installed;
// otherwise logfont stays as it was.
void FONT_ResolveFace(LOGFONTA *logfont)
{
    const char *twin = logfont ? FONT_MetricTwin(logfont->lfFaceName) : nullptr;
    if (!twin)
        return;
    HDC screen = GetDC(nullptr);
    if (!screen)
        return;
    if (!face_installed(screen, logfont->lfFaceName) && face_installed(screen, twin))
        lstrcpynA(logfont->lfFaceName, twin, LF_FACESIZE);
    ReleaseDC(nullptr, screen);
}

// The font is made from the resolved copy, but info keeps the face that was asked for, so a spec
// written from it later does not name the substitute. On failure info is untouched. A font already
// held in info is not deleted here.
int FONT_CreateFromSpec(const char *spec, FontInfo *info, int dpi)
{
    if (!info)
        return 0;
    LOGFONTA lf;
    FONT_ParseSpec(spec, &lf, dpi);
    LOGFONTA made = lf;
    FONT_ResolveFace(&made);
    HFONT font = CreateFontIndirectA(&made);
    if (!font) {
        MSG_SystemError(GetLastError(), IDS_NOFONT, lf.lfFaceName, static_cast<int>(lf.lfHeight));
        return 0;
    }
    info->font = font;
    info->logfont = lf;
    return 1;
}

// Rescales by way of the spec text: written at the screen's resolution, read back at dpi.
int FONT_CreateForResolution(const FontInfo *from, int dpi, FontInfo *to)
{
    if (!from || !to)
        return 0;
    char spec[FONT_SPEC_MAX];
    FONT_FormatSpec(&from->logfont, spec, sizeof spec);
    return FONT_CreateFromSpec(spec, to, dpi);
}

HFONT FONT_Choose(HWND owner, LOGFONTA *logfont)
{
    if (!logfont)
        return nullptr;
    // The dialog edits a copy, so cancelling leaves the caller's logfont unchanged.
    LOGFONTA work = *logfont;
    CHOOSEFONTA cf;
    std::memset(&cf, 0, sizeof cf);
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = owner;
    cf.lpLogFont = &work;
    cf.Flags = CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS;
    if (!ChooseFontA(&cf))
        return nullptr;
    *logfont = work;
    return CreateFontIndirectA(logfont);
}

// current must not be null. On success out is reset as a whole, so its metrics and widths are
// empty until FONT_Measure runs; on cancel it keeps its contents.
int FONT_ChooseInto(HWND owner, const LOGFONTA *current, FontInfo *out)
{
    LOGFONTA lf = *current;
    HFONT font = FONT_Choose(owner, &lf);
    if (!font)
        return 0;
    *out = FontInfo{};
    out->font = font;
    out->logfont = lf;
    return 1;
}

// Collects the type flags of each font in the family; returning 1 keeps the enumeration going.
static int CALLBACK add_family_type(const LOGFONTA *, const TEXTMETRICA *, DWORD type, LPARAM bits)
{
    *reinterpret_cast<int *>(bits) |= static_cast<int>(type & 7);
    return 1;
}

// Measures the font selected in hdc, which need not be info->font: the caller selects it first.
int FONT_Measure(HDC hdc, FontInfo *info)
{
    if (!hdc || !info)
        return 1;
    if (!GetTextMetricsA(hdc, &info->metrics)) {
        MSG_SystemError(GetLastError(), MSG_LITERAL, "GetTextMetrics failed");
    }
    const int avg = info->metrics.tmAveCharWidth;
    const int max = info->metrics.tmMaxCharWidth;
    INT widths[256];
    if (GetCharWidth32A(hdc, 0, 255, widths)) {
        // Widths outside 0..max are replaced by the average: with avg 8 and max 20, a reported 35
        // is stored as 8.
        for (int i = 0; i < 256; ++i)
            info->widths[i] = (widths[i] < 0 || widths[i] > max) ? avg : widths[i];
    } else {
        for (int &w : info->widths)
            w = avg;
    }
    int tech = GetDeviceCaps(hdc, TECHNOLOGY);
    if (tech == DT_RASDISPLAY) {
        info->type_bits = 4;
    } else if (tech == DT_RASPRINTER) {
        info->type_bits = 6;
    } else {
        int bits = 0;
        EnumFontFamiliesA(hdc, info->logfont.lfFaceName, add_family_type, reinterpret_cast<LPARAM>(&bits));
        info->type_bits = bits;
    }
    return 1;
}

int FONT_MeasureWindow(HWND window, FontInfo *info)
{
    if (!window || !info)
        return 1;
    HDC dc = GetDC(window);
    if (!dc)
        return 1;
    // Document windows own their DCs with the font selected once.
    FONT_Measure(dc, info);
    ReleaseDC(window, dc);
    return 1;
}

// Clearing the handle makes a second call harmless. The record itself is not freed but handed
// back.
FontInfo *FONT_Delete(FontInfo *info)
{
    if (!info)
        return nullptr;
    if (info->font) {
        DeleteObject(info->font);
        info->font = nullptr;
    }
    return info;
}
