// The overlay list: rectangle rules, the stored element and drawing into a
// memory context.
#include "vp_gtest.h"

#include <windows.h>

#include <cstring>

#include "core/model/win/Plan.h"
#include "io/export/ExpOverlay.h"
#include "plot/windows/win/Overlay.h"

namespace {

// A metafile that fills its whole 100 x 100 frame black.
HMETAFILE black_square()
{
    // With no file name the metafile is kept in memory. The caller owns the handle and has to free
    // it with DeleteMetaFile.
    HDC mdc = CreateMetaFileA(nullptr);
    SetWindowOrgEx(mdc, 0, 0, nullptr);
    // The extent is recorded too, so playback scales the 100 units to the target rectangle: a
    // width of 40 pixels makes each unit 0.4 pixel.
    SetWindowExtEx(mdc, 100, 100, nullptr);
    RECT all = {0, 0, 100, 100};
    FillRect(mdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return CloseMetaFile(mdc);
}

}  // namespace

TEST(Overlay, RectangleFollowsTheListAndElementsRoundTrip)
{
    Plan p;
    std::memset(&p, 0, sizeof p);
    SetRect(&p.image_rect, 10, 20, 110, 120);
    METAFILEPICT pict = {};
    pict.mm = MM_ANISOTROPIC;
    pict.hMF = black_square();
    ASSERT_NE(nullptr, Overlay_Add(&p, &pict));
    EXPECT_TRUE(EqualRect(&p.image_rect, &p.overlay_rect));
    SetRect(&p.overlay_rect, 0, 0, 50, 50);
    ASSERT_NE(nullptr, Overlay_Add(&p, &pict));   // the second keeps the rectangle
    EXPECT_EQ(50, p.overlay_rect.right);
    EXPECT_EQ(2, Overlay_Count(&p));

    std::vector<uint8_t> rec = Overlay_Record(p.overlays);
    // The metafile starts at byte 16 and its header takes 18 bytes, hence 34. The 33 bytes tried
    // below end inside the header.
    ASSERT_GT(rec.size(), 34u);
    // 8 is MM_ANISOTROPIC as a little-endian 32-bit number, followed by the two extents, which
    // were left at 0.
    const uint8_t head[12] = {8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(rec.data(), head, 12));
    EXPECT_EQ(1, rec[16]);   // memory metafile
    EXPECT_EQ(9, rec[18]);   // header of 9 words
    ASSERT_NE(nullptr, Overlay_LoadHdf(&p, rec.data(), rec.size()));
    EXPECT_EQ(3, Overlay_Count(&p));
    EXPECT_TRUE(rec == Overlay_Record(p.overlays->next->next));
    // Short or foreign elements add nothing.
    EXPECT_EQ(nullptr, Overlay_LoadHdf(&p, rec.data(), 33));
    std::vector<uint8_t> foreign = rec;
    // Only the header size changes and the length stays right, so this element is refused for its
    // content.
    foreign[18] = 7;
    EXPECT_EQ(nullptr, Overlay_LoadHdf(&p, foreign.data(), foreign.size()));
    EXPECT_EQ(3, Overlay_Count(&p));

    Overlay_RemoveAll(&p);
    EXPECT_EQ(nullptr, p.overlays);
    RECT zero = {0, 0, 0, 0};
    EXPECT_TRUE(EqualRect(&zero, &p.overlay_rect));
    // The same handle goes in again after the list was emptied, so removing elements must not
    // delete the caller's metafile. The test frees it itself at the end.
    ASSERT_NE(nullptr, Overlay_Add(&p, &pict));   // takes the image rectangle again
    EXPECT_TRUE(EqualRect(&p.image_rect, &p.overlay_rect));
    Overlay_RemoveLast(&p);
    DeleteMetaFile(pict.hMF);
}

TEST(Overlay, DrawAllStretchesIntoTheRectangleLessTheScroll)
{
    Plan p;
    std::memset(&p, 0, sizeof p);
    SetRect(&p.image_rect, 20, 10, 60, 30);
    p.scroll_x = 5;
    METAFILEPICT pict = {};
    pict.mm = MM_ANISOTROPIC;
    pict.hMF = black_square();
    ASSERT_NE(nullptr, Overlay_Add(&p, &pict));
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would yield
    // another one.
    HBITMAP bm = CreateCompatibleBitmap(screen, 80, 40);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bm);
    RECT all = {0, 0, 80, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    Overlay_DrawAll(&p, dc);
    // Drawn over x 15..54 (20..59 less the scroll 5), y 10..29.
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, 15, 10));
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, 54, 29));
    // These three points lie just past the edges: the right and bottom of a RECT are exclusive, so
    // 60 - 5 = 55 and 30 stay white.
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, 14, 10));
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, 55, 29));
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, 30, 30));
    // The bitmap has to leave the DC before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
    Overlay_RemoveAll(&p);
    DeleteMetaFile(pict.hMF);
}
