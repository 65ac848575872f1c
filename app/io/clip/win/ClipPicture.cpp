/*
 * Renders a plot window, or duplicates its last overlay, and hands the result to the clipboard;
 * the other way, clipboard pictures become overlays or a new dataset. Copies end in put_handle,
 * whose result decides who frees the handle: the system after success, the caller after a refusal.
 * Bitmap and PNG overlays are both described by a Dib and wrapped in a temporary metafile, so they
 * reach the plot through the same add_overlay hook as a real metafile. For datasets, CF_BITMAP or
 * a PNG turned into a bitmap goes through read_8bit, which reduces it to 256 colours.
 */
#include "io/clip/win/ClipPicture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/feedback/MSG.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/process/win/AppState.h"
#include "core/symbols/Sym.h"
#include "io/clip/ClipImage.h"
#include "io/export/ExpRaster.h"
#include "io/export/win/ExpRender.h"
#include "plot/color/ClrLib.h"
#include "plot/windows/win/Overlay.h"

namespace {

enum { METAFILE_UNITS = 576 };

// Starts with a null add_overlay, so the overlay pastes test it and return 0 until
// CLIP_SetPlotHooks has supplied one.
ClipPlotHooks g_hooks;

// The format other programs (and the X11 bridge) put PNG pictures under.
UINT png_format(void) { return RegisterClipboardFormatA("PNG"); }

// Borrows its pointers and frees nothing. For a CF_BITMAP, info and bits are two separate blocks;
// for a PNG, bits points into the block that info starts, so one free releases both.
struct Dib {
    BITMAPINFO *info = nullptr;   // header (and colours) of the bits
    const void *bits = nullptr;
    int width = 0, height = 0;
};

// Records a memory metafile of one stretch-blit of the bits onto (0, 0,
// w, h) under anisotropic mapping with window extent (w, h), and adds it
// as an overlay (mapping 8, extents 0, 0). 1 added, 0 not.
int add_dib_overlay(Plan *plan, const Dib &dib)
{
    if (!g_hooks.add_overlay)
        return 0;
    HDC mdc = CreateMetaFileA(nullptr);
    if (!mdc)
        return 0;
    SetMapMode(mdc, MM_ANISOTROPIC);
    SetWindowOrgEx(mdc, 0, 0, nullptr);
    // The window extent equals the size of the blit, so the picture fills the metafile's window
    // exactly: a 640 x 480 bitmap covers 0..640 by 0..480, and whatever viewport the player sets
    // stretches it as a whole.
    SetWindowExtEx(mdc, dib.width, dib.height, nullptr);
    StretchDIBits(mdc, 0, 0, dib.width, dib.height, 0, 0, dib.width, dib.height, dib.bits, dib.info,
                  DIB_RGB_COLORS, SRCCOPY);
    HMETAFILE mf = CloseMetaFile(mdc);
    if (!mf)
        return 0;
    METAFILEPICT pict = {MM_ANISOTROPIC, 0, 0, mf};
    Overlay *added = g_hooks.add_overlay(plan, &pict);
    // The hook appends a copy of the picture, so this recording is deleted whether or not the
    // overlay was added.
    DeleteMetaFile(mf);
    return added ? 1 : 0;
}

// The clipboard's PNG as a packed 24-bit DIB (free), null when there is
// none or it cannot be read. The clipboard is open.
uint8_t *clipboard_png(size_t *size, int *width, int *height)
{
    HANDLE h = GetClipboardData(png_format());
    const uint8_t *p = h ? static_cast<const uint8_t *>(GlobalLock(h)) : nullptr;
    if (!p)
        return nullptr;
    // GlobalSize can exceed the size asked for at allocation, so the length passed on is an upper
    // bound on the PNG data. The block stays locked until the conversion has finished reading it.
    uint8_t *dib = CLIP_PngToDib(p, GlobalSize(h), size, width, height);
    GlobalUnlock(h);
    return dib;
}

// A bitmap of the clipboard's PNG, made with dc (the caller deletes it);
// null when there is none. The clipboard is open.
HBITMAP bitmap_from_png(HDC dc)
{
    size_t size = 0;
    int w = 0, h = 0;
    uint8_t *dib = clipboard_png(&size, &w, &h);
    if (!dib)
        return nullptr;
    const BITMAPINFO *info = reinterpret_cast<const BITMAPINFO *>(dib);
    // CreateDIBitmap copies the pixels into the new bitmap, which is why the packed block can be
    // freed straight after. The pixels start CLIP_DIB_HEADER bytes in, and 24-bit pixels need no
    // colour table.
    HBITMAP bm = CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, dib + CLIP_DIB_HEADER, info, DIB_RGB_COLORS);
    std::free(dib);
    return bm;
}

// The clipboard's bitmap: CF_BITMAP (the clipboard's own, *owned false) or
// one made from its PNG (*owned true: the caller deletes it). The
// clipboard is open.
HBITMAP clipboard_bitmap(HDC dc, bool *owned)
{
    *owned = false;
    // The format test alone is not enough: when the bitmap is offered but its handle cannot be
    // had, control falls through to the PNG.
    if (IsClipboardFormatAvailable(CF_BITMAP))
        if (HBITMAP bm = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP)))
            return bm;
    HBITMAP bm = bitmap_from_png(dc);
    *owned = bm != nullptr;
    return bm;
}

bool has_bitmap(void) { return IsClipboardFormatAvailable(CF_BITMAP) || IsClipboardFormatAvailable(png_format()); }

// Puts a handle on the emptied clipboard; false when refused (the handle
// is then still the caller's).
bool put_handle(HWND owner, UINT format, HANDLE h)
{
    if (!OpenClipboard(owner))
        return false;
    // EmptyClipboard has to come first: it frees the earlier contents and makes the window that
    // opened the clipboard its owner. When it fails, SetClipboardData is not reached and the
    // handle stays with the caller.
    bool put = EmptyClipboard() && SetClipboardData(format, h) != nullptr;
    CloseClipboard();
    return put;
}

// Reports the last system error and returns 0, so that a copy can report and fail in a single
// return statement.
int copy_failed(void)
{
    MSG_SystemError(MSG_LastError(), IDS_NOCOPY);
    return 0;
}

}  // namespace

void CLIP_SetPlotHooks(const ClipPlotHooks *hooks)
{
    if (!hooks)
        return;
    if (hooks->add_overlay)
        g_hooks.add_overlay = hooks->add_overlay;
}

bool CLIP_HasGraphics(void)
{
    UINT formats[] = {CF_METAFILEPICT, CF_BITMAP, png_format()};
    // The call returns 0 for an empty clipboard and -1 when it holds none of the listed formats,
    // so a plain non-zero test would take -1 for a picture. The clipboard need not be open for it.
    return GetPriorityClipboardFormat(formats, 3) > 0;
}

// ---- copies ---------------------------------------------------------------------------------

int CLIP_PutMetafile(HWND owner, HMETAFILE metafile)
{
    if (!metafile)
        return copy_failed();
    // SetClipboardData wants movable global memory, so the record is written under a lock and
    // unlocked before the hand-over.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, sizeof(METAFILEPICT));
    METAFILEPICT *pict = block ? static_cast<METAFILEPICT *>(GlobalLock(block)) : nullptr;
    if (pict) {
        pict->mm = MM_ANISOTROPIC;
        pict->xExt = 0;
        pict->yExt = 0;
        pict->hMF = metafile;
        GlobalUnlock(block);
        if (put_handle(owner, CF_METAFILEPICT, block))
            return 1;
    }
    // Reached when the allocation, the lock or the clipboard fails. The record holds just a handle
    // to the metafile, so freeing the block would not delete the metafile; both are released
    // separately.
    DeleteMetaFile(metafile);
    if (block)
        GlobalFree(block);
    return copy_failed();
}

int CLIP_CopyMetafile(Plan *plan)
{
    HMETAFILE mf = plan ? RenderWindowMetafile(plan, METAFILE_UNITS) : nullptr;
    if (!mf)
        return copy_failed();
    return CLIP_PutMetafile(plan->window, mf);
}

int CLIP_CopyWindow(Plan *plan) { return CLIP_CopyMetafile(plan); }

int CLIP_CopyBitmap(Plan *plan, int with_overlays)
{
    SIZE size = {0, 0};
    HBITMAP bm = plan ? RenderWindowBitmap(plan, &size, with_overlays, 0) : nullptr;
    if (!bm)
        return copy_failed();
    if (put_handle(plan->window, CF_BITMAP, bm))
        return 1;
    // The clipboard refused the bitmap, so it still belongs to this function.
    DeleteObject(bm);
    return copy_failed();
}

int CLIP_CopyTopOverlay(Plan *plan)
{
    if (!plan || !plan->overlays)
        return 0;
    const Overlay *top = plan->overlays;
    while (top->next)
        top = top->next;
    // The clipboard takes ownership of what it is given, while the overlay goes on using its own
    // metafile; handing over a duplicate keeps the two lifetimes apart.
    HMETAFILE copy = CopyMetaFileA(top->metafile, nullptr);
    if (!copy)
        return copy_failed();
    return CLIP_PutMetafile(plan->window, copy);
}

// ---- pastes as overlays ---------------------------------------------------------------------

int CLIP_PasteMetafileOverlay(Plan *plan)
{
    // The clipboard is opened last, so the early return leaves nothing to close; the paths below
    // all pass through CloseClipboard.
    if (!plan || !IsClipboardFormatAvailable(CF_METAFILEPICT) || !OpenClipboard(plan->window))
        return 0;
    int added = 0;
    HANDLE h = GetClipboardData(CF_METAFILEPICT);
    const METAFILEPICT *pict = h ? static_cast<const METAFILEPICT *>(GlobalLock(h)) : nullptr;
    if (pict) {
        added = g_hooks.add_overlay && g_hooks.add_overlay(plan, pict) ? 1 : 0;
        GlobalUnlock(h);
    }
    CloseClipboard();
    return added;
}

int CLIP_PasteBitmapOverlay(Plan *plan)
{
    if (!plan || !has_bitmap() || !OpenClipboard(plan->window))
        return 0;
    int added = 0;
    HDC screen = GetDC(nullptr);
    if (IsClipboardFormatAvailable(CF_BITMAP)) {
        HBITMAP bm = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
        BITMAP info = {};
        Dib dib;
        void *bits = nullptr;
        // GetObjectA supplies the size that the Dib needs, and CLIP_BitmapToDib the info block and
        // bits. If either fails, nothing was handed over that would need freeing here.
        if (bm && GetObjectA(bm, sizeof info, &info) && (dib.info = CLIP_BitmapToDib(screen, bm, &bits)) != nullptr) {
            dib.bits = bits;
            dib.width = info.bmWidth;
            dib.height = info.bmHeight;
            added = add_dib_overlay(plan, dib);
            std::free(dib.info);
            std::free(bits);
        }
    } else {
        // A PNG keeps its colours: its 24-bit bits go into the metafile.
        size_t size = 0;
        Dib dib;
        uint8_t *packed = clipboard_png(&size, &dib.width, &dib.height);
        if (packed) {
            dib.info = reinterpret_cast<BITMAPINFO *>(packed);
            dib.bits = packed + CLIP_DIB_HEADER;
            added = add_dib_overlay(plan, dib);
            std::free(packed);
        }
    }
    ReleaseDC(nullptr, screen);
    CloseClipboard();
    return added;
}

void CLIP_PasteGraphics(HWND window, Plan *plan)
{
    if (!CLIP_HasGraphics()) {
        MSG_Warning("The clipboard does not contain graphics", window);
        return;
    }
    // Both pastes open and close the clipboard themselves, so the second can follow a failed
    // first. The warning appears when both return 0.
    if (!CLIP_PasteMetafileOverlay(plan) && !CLIP_PasteBitmapOverlay(plan))
        MSG_Warning("An error occurred during the paste operation", window);
}

// ---- bitmaps as device-independent bits and as datasets --------------------------------------

namespace {

// BITMAPINFO declares a single colour, but GetDIBits writes a table of 256 for 8-bit bits. This
// layout reserves 40 + 1024 bytes and is cast to BITMAPINFO for the calls.
struct Info256 {
    BITMAPINFOHEADER h;
    RGBQUAD colors[256];
};

// Reads the bitmap as 8-bit bits with 256 RGB colours into a new info
// block and bits (both freed by the caller); false when the read fails.
bool read_8bit(HDC dc, HBITMAP bitmap, Info256 **info_out, uint8_t **bits_out)
{
    *info_out = nullptr;
    *bits_out = nullptr;
    BITMAP bm = {};
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return false;
    Info256 *info = static_cast<Info256 *>(std::calloc(1, sizeof(Info256)));
    if (!info)
        return false;
    info->h.biSize = sizeof info->h;
    info->h.biWidth = bm.bmWidth;
    info->h.biHeight = bm.bmHeight;
    info->h.biPlanes = 1;
    info->h.biBitCount = 8;
    info->h.biCompression = BI_RGB;
    // The bits are read with a compatible bitmap selected into the context,
    // so the bitmap itself is selected nowhere.
    HBITMAP stand_in = CreateCompatibleBitmap(dc, 1, 1);
    HGDIOBJ old = stand_in ? SelectObject(dc, stand_in) : nullptr;
    BITMAPINFO *bi = reinterpret_cast<BITMAPINFO *>(info);
    uint8_t *bits = nullptr;
    // With null bits the call just completes the header, including biSizeImage, which then sizes
    // the buffer for the real read.
    bool read = GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), nullptr, bi, DIB_RGB_COLORS) != 0;
    if (read) {
        // A header without an image size falls back to stride times height. DIB rows are padded to
        // four bytes, so a row of 5 pixels takes 8 bytes.
        size_t size = info->h.biSizeImage ? info->h.biSizeImage : DIB_Stride(bm.bmWidth) * static_cast<size_t>(bm.bmHeight);
        bits = static_cast<uint8_t *>(std::malloc(size));
        // The second call returns the number of scan lines copied; fewer than the full height
        // counts as a failure.
        read = bits && GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), bits, bi, DIB_RGB_COLORS) ==
                           bm.bmHeight;
    }
    if (old)
        SelectObject(dc, old);
    if (stand_in)
        DeleteObject(stand_in);
    if (!read) {
        std::free(bits);
        std::free(info);
        return false;
    }
    *info_out = info;
    *bits_out = bits;
    return true;
}

}  // namespace

BITMAPINFO *CLIP_BitmapToDib(HDC dc, HBITMAP bitmap, void **bits)
{
    Info256 *info = nullptr;
    uint8_t *b = nullptr;
    *bits = nullptr;
    if (!read_8bit(dc, bitmap, &info, &b)) {
        MSG_SystemError(MSG_LastError(), MSG_LITERAL, "GetDIBits failed");
        return nullptr;
    }
    *bits = b;
    return reinterpret_cast<BITMAPINFO *>(info);
}

// Builds the dataset from the raw colour indexes and keeps the colours apart as a table, so a
// pixel with index 17 becomes the value 17.0 and looks up entry 17.
int BitmapToDataset(HDC dc, HBITMAP bitmap)
{
    Info256 *info = nullptr;
    uint8_t *bits = nullptr;
    if (!read_8bit(dc, bitmap, &info, &bits)) {
        MSG_SystemError(MSG_LastError(), MSG_LITERAL, "GetDIBits failed in getting bits");
        return 0;
    }
    int w = info->h.biWidth, h = info->h.biHeight;
    // GetDIBits delivers the bottom row first, with padded rows. The copy loop below relies on
    // this call leaving w * h consecutive bytes, top row first.
    DIB_FlipRows(bits, w, h);
    char name[256];
    Dataset *d = unique_dataset_name(name, "Untitled", "") ? new_dataset(name, w, h) : nullptr;
    if (!d) {
        std::free(bits);
        std::free(info);
        return 0;
    }
    size_t n = static_cast<size_t>(w) * h;
    for (size_t i = 0; i < n; ++i)
        d->values[i] = bits[i];
    for (int c = 0; c < w; ++c)
        d->col_scale[c] = static_cast<float>(c);
    for (int r = 0; r < h; ++r)
        d->row_scale[r] = static_cast<float>(r);
    RangeMinMax(d->values, n, &d->data_max, &d->data_min);
    d->display_max = d->data_max;
    d->display_min = d->data_min;
    d->scale_method = 2;   // the value is the colour index
    // The values are whole numbers from 0 to 255, so the casts to index lose nothing.
    d->first_index = static_cast<int>(d->display_min);
    d->last_index = static_cast<int>(d->display_max);
    d->modified = 1;
    d->project = 0;
    uint8_t rgb[768];
    for (int i = 0; i < 256; ++i) {
        rgb[3 * i] = info->colors[i].rgbRed;
        rgb[3 * i + 1] = info->colors[i].rgbGreen;
        rgb[3 * i + 2] = info->colors[i].rgbBlue;
    }
    std::free(bits);
    std::free(info);
    char table[300];
    std::snprintf(table, sizeof table, "%s_pal", d->name);
    // A result of 0 means the table was added; otherwise color_table keeps its value and the
    // dataset is still opened.
    if (CLR_AddTable(table, rgb, 0) == 0)
        Sym_SetString("color_table", table);
    if (!open_text_window(d)) {
        Dataset_Release(d);
        return 0;
    }
    return 1;
}

void CLIP_PasteBitmapDataset(void)
{
    HWND frame = App_Frame();
    if (!has_bitmap() || !OpenClipboard(frame)) {
        MSG_Warning("Invalid clipboard format", frame);
        return;
    }
    HDC dc = GetDC(frame);
    bool owned = false;
    HBITMAP bm = clipboard_bitmap(dc, &owned);
    if (bm)
        BitmapToDataset(dc, bm);
    else
        MSG_Warning("Invalid clipboard format", frame);
    // A CF_BITMAP handle belongs to the clipboard and must be left alone; the bitmap built from a
    // PNG is this function's to delete.
    if (owned)
        DeleteObject(bm);
    ReleaseDC(frame, dc);
    CloseClipboard();
}
