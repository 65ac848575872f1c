// PictureFont: the fonts and texts of the picture. Turns a font row of the
// settings (face, point size, style) into a GDI font without anti-aliasing
// (text on the 8-bit picture must use palette colours only), resolves the
// Japanese faces the settings name to the installed CJK faces when the
// named face is missing, converts the UTF-8 texts to UTF-16 and measures
// and draws them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "Controls.h"
#include "PictureGeometry.h"

namespace mirel {

// UTF-8 to UTF-16 (no terminator in the vector's size).
std::vector<WCHAR> Utf16(const std::string &text);

// The face a font request uses: `face` when it is installed, else the
// installed substitute of a known Japanese face, else `face` (GDI then
// picks its own).
std::string ResolveFace(const std::string &face);

// A font of `spec` at `dpi` pixels per inch; the caller deletes it.
HFONT CreatePictureFont(const FontSpec &spec, int dpi);

// Pixels per logical inch of the screen (the metafile's reference too).
int ScreenDpi();

// Width and height of a text in the font selected into dc.
TextSize MeasureText(HDC dc, const std::string &text);

// The geometry's measurer: takes font row k of `controls` and measures in a
// screen-compatible DC.
TextMeasurer ScreenMeasurer(ControlModel &controls);

// A font selected into a DC for one scope.
class SelectedFont {
public:
    SelectedFont(HDC dc, const FontSpec &spec, int dpi);
    ~SelectedFont();
    SelectedFont(const SelectedFont &) = delete;
    SelectedFont &operator=(const SelectedFont &) = delete;

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_;
};

}  // namespace mirel
