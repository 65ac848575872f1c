/*
 * Carries out the exports of a plot window: the path is made native, the data or picture is taken
 * from the Plan, and the result goes to the writers in ExpData and ExpRaster or to the project
 * appender. Rendered pictures pass through render_pixels, while the raw image exports copy the
 * window's pixel buffer without drawing anything. A data export that succeeds also points the
 * dataset at the new file. The raw image exports return 1 for success and 0 for failure, whereas
 * the others return 0 for success.
 */
#include "io/export/win/ExpWin.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/File.h"
#include "core/feedback/MSG.h"
#include "core/feedback/PROG.h"
#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "io/export/ExpData.h"
#include "io/export/ExpRaster.h"
#include "io/export/win/ExpRender.h"
#include "io/project/ProjectAppend.h"

namespace {

enum { NATIVE_MAX = 4096, TYPE_TIFF = 6, TYPE_BMP = 14, METAFILE_UNITS = 576 };

// Null and empty paths are refused here, so callers need no test of their own. The native buffer
// must have room for NATIVE_MAX characters.
bool native_of(const char *path, char *native)
{
    return path && *path && FILE_NativePath(path, native, NATIVE_MAX);
}

// The dataset now lives in the exported file, not in a project file.
void exported_to(Dataset *ds, const char *path)
{
    // The path is kept as the caller gave it, not in its native form, and is cut if it is too long
    // for the field.
    std::snprintf(ds->path, sizeof ds->path, "%s", path);
    ds->project = 0;
}

const uint8_t *table_of(const Plan *p) { return &p->colors.rgb[0][0]; }

void bitmap_failed(void) { MSG_SystemError(MSG_LastError(), MSG_LITERAL2, "%s", "Bitmap creation failed"); }

// Renders and reads back; -1 after the render's message (always) or the
// read's (when show_errors).
int render_pixels(Plan *p, SIZE *size, int use_size, int colors, int top_down, int show_errors,
                  std::vector<uint8_t> *pixels, std::vector<uint8_t> *rgb)
{
    HBITMAP bm = RenderWindowBitmap(p, size, 1, use_size);
    if (!bm) {
        bitmap_failed();
        return -1;
    }
    int got = EXP_ReadBitmap(p, bm, *size, colors, top_down, pixels, rgb);
    DeleteObject(bm);
    if (got != 0 && show_errors)
        MSG_SystemError(MSG_LastError(), MSG_LITERAL, "%s", "GetDIBits failed in getting bits");
    return got;
}

// With use_size 0 the size passed in does not matter, since the render fills this local copy with
// the size it used. With use_size 1 it is the size to draw at.
int append_image(Plan *p, const char *path, SIZE size, int use_size, int show_errors)
{
    char native[NATIVE_MAX];
    if (!p || !native_of(path, native))
        return -1;
    std::vector<uint8_t> pixels, rgb;
    if (render_pixels(p, &size, use_size, EXP_COLORS_AS_READ, 1, show_errors, &pixels, &rgb) != 0)
        return -1;
    return EXP_AppendHdfImage(native, rgb.data(), pixels.data(), size.cx, size.cy);
}

// The top-down copy of an image window's pixel buffer; false for other
// kinds or without a buffer.
bool raw_image(const Plan *p, std::vector<uint8_t> *pixels)
{
    if (!p || !(p->kind & PK_MASK_IMAGES) || !p->pixels || p->image_w < 1 || p->image_h < 1)
        return false;
    // The buffer holds bottom-up padded rows. The flip works in place, so it is done on a copy to
    // leave the window's own pixels as they are. A 5 x 2 image is copied as 16 bytes and cut to
    // 10.
    pixels->assign(p->pixels, p->pixels + DIB_Stride(p->image_w) * static_cast<size_t>(p->image_h));
    DIB_FlipRows(pixels->data(), p->image_w, p->image_h);
    pixels->resize(static_cast<size_t>(p->image_w) * p->image_h);
    return true;
}

}  // namespace

int EXP_WriteText(Plan *p, const char *path)
{
    char native[NATIVE_MAX];
    if (!p || !p->dataset || !native_of(path, native))
        return -1;
    ProgressRecord scope;
    ProgressRecord *outer = PROG_Push(&scope, 0, "Writing Text File...");
    int result = EXP_WriteTextFile(p->dataset, native);
    // The record is a local variable, so it is popped whether or not the write succeeded, before
    // this function can return.
    PROG_Pop(outer);
    // Only a finished file becomes the dataset's new home. After a failure its path and project
    // stay as they were.
    if (result == 0)
        exported_to(p->dataset, path);
    return result;
}

int EXP_WriteRaw(Plan *p, const char *path)
{
    char native[NATIVE_MAX];
    if (!p || !p->dataset || !native_of(path, native))
        return -1;
    int result = EXP_WriteRawFile(p->dataset, native);
    if (result == 0)
        exported_to(p->dataset, path);
    return result;
}

int EXP_AppendHdfSds(Plan *p, const char *path, int with_notes)
{
    char native[NATIVE_MAX];
    if (!p || !p->dataset || !native_of(path, native))
        return -1;
    // The appender reports success with a positive number, so 0 counts as a failure here.
    if (PROJ_AppendDataset(p->dataset, native, with_notes) <= 0)
        return -1;
    exported_to(p->dataset, path);
    return 0;
}

// This overload takes a window, renders it at its natural size and ends in the overload that takes
// pixels. The argument types alone choose between the two.
int EXP_AppendHdfImage(Plan *p, const char *path, int show_errors)
{
    return append_image(p, path, SIZE{0, 0}, 0, show_errors);
}

int EXP_AppendHdfImageSized(Plan *p, const char *path)
{
    char native[NATIVE_MAX];
    if (!p || !native_of(path, native))
        return -1;
    int w = 0, h = 0;
    // A file whose first image is 320 x 200 gets the new picture at 320 x 200 too. With no file,
    // or no image in it, the window's natural size is used.
    if (EXP_FirstHdfImageSize(native, &w, &h) == 0)
        return append_image(p, path, SIZE{w, h}, 1, 1);
    return append_image(p, path, SIZE{0, 0}, 0, 1);
}

int SaveWindowImage(Plan *p, const char *path, int type)
{
    char native[NATIVE_MAX];
    if (!p || (type != TYPE_TIFF && type != TYPE_BMP) || !native_of(path, native))
        return -1;
    std::vector<uint8_t> pixels, rgb;
    SIZE size = {0, 0};
    const bool tiff = type == TYPE_TIFF;
    // A TIFF takes top-down rows without padding and a BMP takes bottom-up padded rows, so the
    // tiff flag also serves as the top_down argument.
    if (render_pixels(p, &size, 0, tiff ? EXP_COLORS_EXPORT : EXP_COLORS_SNAPPED, tiff, 1, &pixels, &rgb) != 0)
        return -1;
    if (tiff)
        return EXP_WriteTiffFile(native, rgb.data(), pixels.data(), size.cx, size.cy) == 0 ? 0 : -1;
    if (EXP_WriteBmpFile(native, rgb.data(), pixels.data(), size.cx, size.cy) != 0) {
        MSG_SystemError(MSG_LastError(), MSG_LITERAL, "Cannot create file [%s].\n", path);
        return -1;
    }
    return 0;
}

int WritePlaceableMetafile(Plan *p, const char *path)
{
    char native[NATIVE_MAX];
    if (!p || !native_of(path, native))
        return -1;
    // The bounds are copied before rendering, in unscaled window pixels. The placeable header does
    // its own conversion to 8 units per pixel.
    const RECT b = p->drawn_bounds;
    HMETAFILE mf = RenderWindowMetafile(p, METAFILE_UNITS);
    if (!mf)
        return -1;
    // The first call, with no buffer, only asks for the size, and 0 means failure. The second must
    // deliver exactly that many bytes.
    UINT size = GetMetaFileBitsEx(mf, 0, nullptr);
    std::vector<uint8_t> bits(size);
    bool got = size > 0 && GetMetaFileBitsEx(mf, size, bits.data()) == size;
    // The bits are in the vector by now, so the metafile can go before either return.
    DeleteMetaFile(mf);
    if (!got)
        return -1;
    return EXP_WritePlaceableFile(native, b.left, b.top, b.right - b.left, b.bottom - b.top, bits.data(), bits.size());
}

int EXP_WriteRawImageTiff(Plan *p, const char *path)
{
    char native[NATIVE_MAX];
    std::vector<uint8_t> pixels;
    // raw_image comes first because it also rejects a null plan, which native_of never looks at.
    if (!raw_image(p, &pixels) || !native_of(path, native))
        return 0;
    return EXP_WriteTiffFile(native, table_of(p), pixels.data(), p->image_w, p->image_h) == 0 ? 1 : 0;
}

int EXP_AppendRawImageHdf(Plan *p, const char *path)
{
    char native[NATIVE_MAX];
    std::vector<uint8_t> pixels;
    if (!raw_image(p, &pixels) || !native_of(path, native))
        return 0;
    // The pixels are the window's own indexes, so they are stored with the window's colour table
    // and not with one read back from a bitmap.
    return EXP_AppendHdfImage(native, table_of(p), pixels.data(), p->image_w, p->image_h) == 0 ? 1 : 0;
}
