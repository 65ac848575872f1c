// RenderTargets: bitmap and metafile targets.
#include "RenderTargets.h"

#include "BmpFile.h"
#include "MirelText.h"
#include "PictureDraw.h"
#include "PictureFont.h"
#include "PictureGeometry.h"

namespace mirel {

// Prepares a picture's ranges and layout, then draws it into a bitmap or a metafile.
// PreparePicture comes first, because both render functions take their size from env.layout.
// MetafileBytes and SaveMetafile only read the handle, which stays the caller's.
void PreparePicture(const RenderEnv &env)
{
    ComputeDataRanges(*env.data, *env.controls);
    if (env.data->panelMode) {
        // Panel points sit at whole numbers from 0, so five columns span 0 to 4; the extra 1 makes
        // room for the last cell.
        env.data->xMax += 1;
        env.data->yMax += 1;
    }
    PrepareImageGeometry(env, ScreenMeasurer(*env.controls));
}

std::unique_ptr<PaletteDib> RenderToDib(const RenderEnv &env)
{
    Palette palette;
    BuildPalette(*env.controls, *env.bands, &palette);
    auto dib = std::make_unique<PaletteDib>();
    dib->Create(int32_t(env.layout->PictureWidth()), int32_t(env.layout->PictureHeight()), palette, kSlotBackground);
    DrawPicture(env, dib->Canvas(), dib.get(), ScreenDpi());
    dib->Flush();
    return dib;
}

HENHMETAFILE RenderToMetafile(const RenderEnv &env)
{
    const int64_t w = env.layout->PictureWidth(), h = env.layout->PictureHeight();
    HDC screen = GetDC(nullptr);
    const int dpi = ScreenDpi();
    // At 96 dpi a width of 802 gives 800 x 2540 / 96 = 21166.
    RECT frame = {0, 0, LONG((w - 2) * 2540 / dpi), LONG((h - 2) * 2540 / dpi)};
    HDC dc = CreateEnhMetaFileW(screen, nullptr, &frame, nullptr);
    if (screen)
        ReleaseDC(nullptr, screen);
    if (!dc)
        throw Exception(text::kOutOfMemory);
    try {
        DrawPicture(env, dc, nullptr, dpi);
    } catch (...) {
        // Closing the DC yields the handle that must be deleted before rethrowing.
        DeleteEnhMetaFile(CloseEnhMetaFile(dc));
        throw;
    }
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    if (!emf)
        throw Exception(text::kOutOfMemory);
    return emf;
}

std::vector<uint8_t> MetafileBytes(HENHMETAFILE emf)
{
    std::vector<uint8_t> bytes;
    // A null buffer asks for the size only.
    UINT n = GetEnhMetaFileBits(emf, 0, nullptr);
    if (n == 0)
        return bytes;
    bytes.resize(n);
    GetEnhMetaFileBits(emf, n, bytes.data());
    return bytes;
}

void SaveMetafile(HENHMETAFILE emf, const std::string &path)
{
    std::vector<uint8_t> bytes = MetafileBytes(emf);
    // Stops here so that a failed read writes no empty file.
    if (bytes.empty())
        throw FileError(FormatText(text::kFileWrite, path));
    WriteFileSafely(path, bytes);
}

}  // namespace mirel
