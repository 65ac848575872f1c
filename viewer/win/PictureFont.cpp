// PictureFont: fonts, face resolution and texts.
#include "PictureFont.h"

#include <map>

namespace mirel {

// Turns UTF-8 texts and font settings into GDI fonts and text sizes. CreatePictureFont looks its
// face up through ResolveFace, and names and texts pass through Utf16 before GDI sees them.
// SelectedFont ties such a font to a DC for one scope; ScreenMeasurer combines it with MeasureText
// into a callback for the geometry.
std::vector<WCHAR> Utf16(const std::string &text)
{
    std::vector<WCHAR> w;
    if (text.empty())
        return w;
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    if (n <= 0)
        return w;
    w.resize(size_t(n));
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), w.data(), n);
    return w;
}

static int CALLBACK FoundFace(const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM found)
{
    *reinterpret_cast<bool *>(found) = true;
    // Zero ends the enumeration: one match is enough.
    return 0;
}

static bool FaceInstalled(const std::string &face)
{
    // Answers last as long as the process, so a font installed later goes unnoticed.
    static std::map<std::string, bool> known;
    auto it = known.find(face);
    if (it != known.end())
        return it->second;
    std::vector<WCHAR> w = Utf16(face);
    bool found = false;
    // A name may have at most LF_FACESIZE - 1 units, which leaves the zeroed lf its terminator. An
    // empty name would match every font, so it counts as not installed.
    if (!w.empty() && w.size() < LF_FACESIZE) {
        LOGFONTW lf = {};
        lf.lfCharSet = DEFAULT_CHARSET;
        memcpy(lf.lfFaceName, w.data(), w.size() * sizeof(WCHAR));
        HDC dc = GetDC(nullptr);
        EnumFontFamiliesExW(dc, &lf, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
        ReleaseDC(nullptr, dc);
    }
    known[face] = found;
    return found;
}

std::string ResolveFace(const std::string &face)
{
    // The settings name the faces of a Japanese Windows; the CJK faces of
    // the same design family stand in for them where they are missing.
    static const struct {
        const char *face;
        const char *substitutes[2];
    } table[] = {
        {"ＭＳ Ｐゴシック", {"IPAPGothic", "IPAGothic"}},
        {"ＭＳ ゴシック", {"IPAGothic", "IPAPGothic"}},
        {"ＭＳ Ｐ明朝", {"IPAPMincho", "IPAMincho"}},
        {"ＭＳ 明朝", {"IPAMincho", "IPAPMincho"}},
    };
    if (FaceInstalled(face))
        return face;
    for (const auto &row : table)
        if (face == row.face)
            for (const char *s : row.substitutes)
                if (FaceInstalled(s))
                    return s;
    return face;
}

HFONT CreatePictureFont(const FontSpec &spec, int dpi)
{
    std::vector<WCHAR> face = Utf16(ResolveFace(spec.face));
    face.resize(std::min<size_t>(face.size(), LF_FACESIZE - 1));
    face.push_back(0);
    // A negative height asks for character height without internal leading: 12 points at 96 dpi
    // give -16. Sizes below 1 become 1 point.
    const int height = -MulDiv(spec.size > 0 ? spec.size : 1, dpi, 72);
    // Style is a bit set: 1 bold, 2 italic, 4 underline, 8 strikeout, so 5 is bold and underlined.
    return CreateFontW(height, 0, 0, 0, (spec.style & 1) ? FW_BOLD : FW_NORMAL, (spec.style & 2) != 0,
                       (spec.style & 4) != 0, (spec.style & 8) != 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.data());
}

int ScreenDpi()
{
    HDC dc = GetDC(nullptr);
    int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc)
        ReleaseDC(nullptr, dc);
    return dpi > 0 ? dpi : 96;
}

TextSize MeasureText(HDC dc, const std::string &text)
{
    std::vector<WCHAR> w = Utf16(text);
    SIZE s = {0, 0};
    if (w.empty()) {
        // An empty text is as high as the font.
        TEXTMETRICW tm;
        if (GetTextMetricsW(dc, &tm))
            s.cy = tm.tmHeight;
    } else {
        GetTextExtentPoint32W(dc, w.data(), int(w.size()), &s);
    }
    return {int32_t(s.cx), int32_t(s.cy)};
}

TextMeasurer ScreenMeasurer(ControlModel &controls)
{
    // Holds controls by reference, so the model must outlive the callback.
    return [&controls](int row, const std::string &text) {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        TextSize size;
        {
            // The inner scope restores the DC's old font and deletes this one before DeleteDC.
            SelectedFont f(dc, controls.TakeFontRow(row), dpi);
            size = MeasureText(dc, text);
        }
        DeleteDC(dc);
        if (screen)
            ReleaseDC(nullptr, screen);
        return size;
    };
}

SelectedFont::SelectedFont(HDC dc, const FontSpec &spec, int dpi)
    : dc_(dc), font_(CreatePictureFont(spec, dpi)), old_(font_ ? SelectObject(dc, font_) : nullptr)
{
}

SelectedFont::~SelectedFont()
{
    if (font_) {
        // The old font goes back first, because a font must not be deleted while selected.
        SelectObject(dc_, old_);
        DeleteObject(font_);
    }
}

}  // namespace mirel
