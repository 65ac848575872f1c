/*
 * Paints a ReadoutBox in system colours with two independent routines, one for the text and one
 * for the frame.
 */
#include "core/bars/win/Readout.h"

#include <cstring>

void gwc_drawtext(HDC hdc, const ReadoutBox *box, const char *text, int length)
{
    if (!hdc || !box)
        return;
    if (!text)
        text = "";
    if (length < 0)
        length = static_cast<int>(std::strlen(text));
    COLORREF old_text = SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    COLORREF old_back = SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
    // The opaque fill covers the whole inner rectangle, so a short text leaves nothing behind of a
    // longer one drawn earlier.
    ExtTextOutA(hdc, box->inner.left + box->text_dx, box->inner.top + box->text_dy, ETO_OPAQUE | ETO_CLIPPED,
                &box->inner, text, static_cast<UINT>(length), nullptr);
    SetBkColor(hdc, old_back);
    SetTextColor(hdc, old_text);
}

void gwc_drawsunken(HDC hdc, const ReadoutBox *box)
{
    if (!hdc || !box || box->frame <= 0)
        return;
    const RECT &o = box->outer;
    int t = box->frame;
    HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW);
    HBRUSH light = GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    RECT r;
    SetRect(&r, o.left, o.top, o.right, o.top + t);       // top
    FillRect(hdc, &r, shadow);
    SetRect(&r, o.left, o.top, o.left + t, o.bottom);     // left
    FillRect(hdc, &r, shadow);
    // Right and bottom start t further in, so the corners they share with top and left stay
    // shadow: for a box from 0 to 10 with t 1, the right edge covers y 1 to 10.
    SetRect(&r, o.right - t, o.top + t, o.right, o.bottom);   // right
    FillRect(hdc, &r, light);
    SetRect(&r, o.left + t, o.bottom - t, o.right, o.bottom); // bottom
    FillRect(hdc, &r, light);
}
