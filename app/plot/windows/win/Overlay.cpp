// Overlay: the overlay list and the grab handles drawn.
#include "plot/windows/win/Overlay.h"

#include <cstdlib>

#include "core/feedback/MSG.h"
#include "core/model/win/Plan.h"
#include "io/export/ExpOverlay.h"
#include "io/print/PrintState.h"
#include "plot/windows/Handles.h"

namespace {

void changed(Plan *plan)
{
    if (plan->window)
        InvalidateRect(plan->window, nullptr, TRUE);
}

}  // namespace

int Overlay_Count(const Plan *plan)
{
    int n = 0;
    for (const Overlay *o = plan ? plan->overlays : nullptr; o; o = o->next)
        ++n;
    return n;
}

Overlay *Overlay_Add(Plan *plan, const METAFILEPICT *picture)
{
    if (!plan || !picture || !picture->hMF)
        return nullptr;
    // Zeroed memory already gives the node its null next link and the reference 0 of an overlay
    // not yet saved.
    Overlay *node = static_cast<Overlay *>(std::calloc(1, sizeof(Overlay)));
    if (!node) {
        MSG_SystemError(0, IDS_NOMALLOC, static_cast<unsigned>(sizeof(Overlay)));
        return nullptr;
    }
    // A null file name makes the copy a memory metafile. It is made before the node is linked, so
    // a failure leaves the list untouched.
    node->metafile = CopyMetaFileA(picture->hMF, nullptr);
    if (!node->metafile) {
        std::free(node);
        return nullptr;
    }
    node->mapping = picture->mm;
    node->xext = picture->xExt;
    node->yext = picture->yExt;
    if (!plan->overlays) {
        plan->overlay_rect = plan->image_rect;
        plan->overlays = node;
    } else {
        Overlay *last = plan->overlays;
        while (last->next)
            last = last->next;
        last->next = node;
    }
    changed(plan);
    return node;
}

void Overlay_RemoveLast(Plan *plan)
{
    if (!plan || !plan->overlays)
        return;
    // Walks the links rather than the nodes, so a single overlay needs no special case: link then
    // still points at plan->overlays, and clearing it empties the list. With two nodes it ends at
    // the first one's next field.
    Overlay **link = &plan->overlays;
    while ((*link)->next)
        link = &(*link)->next;
    Overlay *last = *link;
    *link = nullptr;
    if (!plan->overlays)
        SetRect(&plan->overlay_rect, 0, 0, 0, 0);
    DeleteMetaFile(last->metafile);
    std::free(last);
    changed(plan);
}

void Overlay_RemoveAll(Plan *plan)
{
    while (plan && plan->overlays)
        Overlay_RemoveLast(plan);
}

void Overlay_DrawAll(Plan *plan, HDC dc)
{
    if (!plan || !plan->overlays || !dc)
        return;
    HPALETTE old = SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    const RECT &r = plan->overlay_rect;
    int w = r.right - r.left, h = r.bottom - r.top;
    for (Overlay *o = plan->overlays; o; o = o->next) {
        // Saved for each overlay, because the clip region, mapping mode and whatever the metafile
        // changes would otherwise carry over, and the next clip rectangle would be read in the
        // wrong units.
        int saved = SaveDC(dc);
        int x = r.left - plan->scroll_x, y = r.top - plan->scroll_y;
        RECT clip = {x, y, x + w, y + h};
        if (PRINT_IsPrinting()) {
            const PrintPlacement *p = PRINT_Placement();
            x = p->overlay_x;
            y = p->overlay_y;
            RECT placed = {x, y, x + w, y + h}, area = {p->left, p->top, p->left + p->width, p->top + p->height};
            // Only the clip shrinks, the origin stays. A picture placed at x 100 and 300 wide, on
            // an area from 150 to 350, is clipped to 150-350 but still starts at 100, so it is cut
            // and not shifted.
            IntersectRect(&clip, &placed, &area);
        }
        // Has to precede SetMapMode, since the rectangle is in pixels and IntersectClipRect takes
        // logical units.
        IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
        // Mapping 0 is no valid mode and is played as anisotropic. The viewport extents set below
        // scale the picture only in the isotropic and anisotropic modes; the fixed modes ignore
        // them.
        SetMapMode(dc, o->mapping ? o->mapping : MM_ANISOTROPIC);
        SetViewportOrgEx(dc, x, y, nullptr);
        SetViewportExtEx(dc, w, h, nullptr);
        PlayMetaFile(dc, o->metafile);
        RestoreDC(dc, saved);
    }
    if (old)
        SelectPalette(dc, old, FALSE);
}

std::vector<uint8_t> Overlay_Record(const Overlay *o)
{
    // The call without a buffer only asks for the size; the second call must then deliver exactly
    // that many bytes.
    UINT size = o && o->metafile ? GetMetaFileBitsEx(o->metafile, 0, nullptr) : 0;
    if (size == 0)
        return {};
    std::vector<uint8_t> bits(size);
    if (GetMetaFileBitsEx(o->metafile, size, bits.data()) != size)
        return {};
    return OVL_Record(o->mapping, o->xext, o->yext, bits.data(), bits.size());
}

Overlay *Overlay_LoadHdf(Plan *plan, const uint8_t *bytes, size_t length)
{
    int32_t mm, xe, ye;
    size_t at, size;
    // The size limit keeps the cast to UINT below from cutting off a larger length.
    if (OVL_Parse(bytes, length, &mm, &xe, &ye, &at, &size) != 0 || size > 0x7FFFFFFF)
        return nullptr;
    METAFILEPICT pict = {};
    pict.mm = mm;
    pict.xExt = xe;
    pict.yExt = ye;
    pict.hMF = SetMetaFileBitsEx(static_cast<UINT>(size), bytes + at);
    if (!pict.hMF)
        return nullptr;
    Overlay *o = Overlay_Add(plan, &pict);
    // Overlay_Add made its own copy, so this handle is released whether or not the overlay was
    // added.
    DeleteMetaFile(pict.hMF);
    return o;
}

void DrawHandles(const RECT *r, HDC dc)
{
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    for (int n = 1; n <= 8; ++n) {
        RECT h;
        HandleRect(r, n, &h);
        FillRect(dc, &h, black);
    }
}

void DrawHandleFrame(Plan *plan, const RECT *rect)
{
    if (!plan || !plan->window || !rect)
        return;
    RECT r = *rect;
    // Works on a copy, moving it from plot to window coordinates before widening it. Left 10 and
    // right 50 at scroll 4 become 6 and 46, then 5 and 47; the handles are placed on this widened
    // frame.
    OffsetRect(&r, -plan->scroll_x, -plan->scroll_y);
    InflateRect(&r, 1, 1);
    HDC dc = GetDC(plan->window);
    if (!dc)
        return;
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DrawHandles(&r, dc);
    ReleaseDC(plan->window, dc);
}
