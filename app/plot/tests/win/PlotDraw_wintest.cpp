// The GDI half of the plot decorations and curves, drawn into a 32-bit DIB
// section and read back pixel by pixel.
#include "vp_gtest.h"

#include <windows.h>

#include "PlotWinTest.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/base/AppExit.h"
#include "core/base/Font.h"
#include "core/feedback/MSG.h"
#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "plot/axes/AxisLayout.h"
#include "plot/axes/win/AxisDraw.h"
#include "plot/create/PlotSetup.h"
#include "plot/hist/Hist.h"
#include "plot/hist/win/HistDraw.h"
#include "plot/line/Line.h"
#include "plot/line/win/LineDraw.h"
#include "plot/vector/win/VectDraw.h"
#include "plot/tests/PlotRecord.h"

namespace {

// A white 32-bit surface of w x h pixels selected into a memory DC.
struct Surface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    uint32_t *bits = nullptr;
    int w = 0, h = 0;
    Surface(int width, int height) : w(width), h(height)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void *p = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint32_t *>(p);
        old = SelectObject(dc, bitmap);
        RECT r = {0, 0, w, h};
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Surface()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    bool black(int x, int y)
    {
        GdiFlush();
        return x >= 0 && y >= 0 && x < w && y < h && (bits[size_t(y) * w + x] & 0xFFFFFF) == 0;
    }
    uint32_t at(int x, int y)
    {
        GdiFlush();
        return bits[size_t(y) * w + x] & 0xFFFFFF;
    }
};

class PlotDrawTest : public PlotWinTest {
protected:
    Dataset *make(const char *name, int ncols, int nrows)
    {
        Dataset *d = new_dataset(name, ncols, nrows);
        PlotRecord_FillDataset(d, [](int c, int r) { return float((r * 3 + c) % 7); });
        open_text_window(d);
        return d;
    }
    Plan *plot_of(Dataset *d, int kind, int w, int h, int left, int top, HDC dc)
    {
        Plan *p = plan_new(d->text_window);
        PlotRecord_Set(p, d, kind, w, h, left, top);
        EXPECT_EQ(1, FONT_CreateFromSpec("Courier New,NoBold,10,NoItalic,NoUnderline", &p->font, 96));
        HGDIOBJ old = SelectObject(dc, p->font.font);
        FONT_Measure(dc, &p->font);
        SelectObject(dc, old);
        return p;
    }
};

}   // namespace

TEST_F(PlotDrawTest, CourierNewResolvesToAMetricTwin)
{
    Surface s(10, 10);
    FontInfo f = {};
    ASSERT_EQ(1, FONT_CreateFromSpec("Courier New,NoBold,10,NoItalic,NoUnderline", &f, 96));
    HGDIOBJ old = SelectObject(s.dc, f.font);
    char face[64] = "";
    GetTextFaceA(s.dc, sizeof face, face);
    TEXTMETRICA tm;
    GetTextMetricsA(s.dc, &tm);
    EXPECT_STREQ("Liberation Mono", face);   // fonts-liberation2, from scripts/deps.sh
    INT w[3] = {};
    GetCharWidth32A(s.dc, 'i', 'i', &w[0]);
    GetCharWidth32A(s.dc, 'W', 'W', &w[1]);
    GetCharWidth32A(s.dc, '0', '0', &w[2]);
    EXPECT_EQ(w[0], w[1]);   // fixed pitch, as the setting means
    EXPECT_EQ(w[0], w[2]);
    EXPECT_EQ(tm.tmAveCharWidth, w[0]);
    SelectObject(s.dc, old);
    EXPECT_STREQ("Courier New", f.logfont.lfFaceName);   // the setting keeps its name
    FONT_Delete(&f);
}

TEST_F(PlotDrawTest, ColumnAxisTicksWhereTheLayoutPutsThem)
{
    Surface s(300, 200);
    Dataset *d = make("d", 11, 5);
    Plan *p = plot_of(d, PK_IMAGE, 110, 50, 40, 30, s.dc);
    Sym_SetBool("user_interactive", true);
    Plan_InitAxes(p);
    p->axes[AXIS_ROW].shown = 0;
    p->axes[AXIS_COLORBAR].shown = 0;
    AXIS_DrawAll(p, 1, s.dc);
    // Ticks at left + W (v - min) / range below the image, 8 pixels out.
    for (int x : {45, 65, 85, 105, 125, 145}) {
        EXPECT_TRUE(s.black(x, 80)) << x;
        EXPECT_TRUE(s.black(x, 87)) << x;
        EXPECT_FALSE(s.black(x + 2, 82)) << x;
    }
    EXPECT_FALSE(s.black(45, 70));   // nothing inside the image
    // Some label text below the ticks.
    int ink = 0;
    for (int y = 90; y < 90 + p->font.metrics.tmHeight; ++y)
        for (int x = 40; x < 150; ++x)
            ink += s.black(x, y);
    EXPECT_GT(ink, 10);
    EXPECT_GT(p->drawn_bounds.bottom, 90);
}

TEST_F(PlotDrawTest, ColourStripCentredUnderTheImage)
{
    Surface s(400, 300);
    Dataset *d = make("d", 4, 4);
    Plan *p = plot_of(d, PK_IMAGE, 300, 100, 50, 20, s.dc);
    Sym_SetBool("user_interactive", true);
    Plan_InitAxes(p);
    p->axes[AXIS_COLUMN].shown = 0;
    p->axes[AXIS_ROW].shown = 0;
    p->axes[AXIS_COLORBAR].shown = 1;
    p->axes[AXIS_COLORBAR].majorlength = 8;
    AXIS_DrawAll(p, 1, s.dc);
    int left = 200 - 128, top = 120 + 32;
    EXPECT_TRUE(s.black(left - 1, top + 10));          // the frame
    EXPECT_TRUE(s.black(left + 256, top + 10));
    EXPECT_FALSE(s.black(left - 2, top + 10));
    // Grey ramp from index 1 to 254 inside.
    uint32_t first = s.at(left + 1, top + 10), last = s.at(left + 254, top + 10);
    EXPECT_LT(first & 0xFF, 8u);
    EXPECT_GT(last & 0xFF, 240u);
}

TEST_F(PlotDrawTest, LineCurveAndHistogramBars)
{
    Surface s(260, 120);
    Dataset *d = make("d", 25000, 2);
    Sym_SetBool("lineplot_vertical", false);
    Plan *p = plot_of(d, PK_LINE, 200, 100, 0, 0, s.dc);
    ASSERT_EQ(0, Line_Init(p));
    Line_DrawCurve(p, s.dc);
    // Joined across the pieces: every pixel column of the image has ink.
    for (int x = 1; x < 199; ++x) {
        bool any = false;
        for (int y = 0; y <= 100 && !any; ++y)
            any = s.black(x, y);
        ASSERT_TRUE(any) << x;
    }
    Surface b(260, 120);
    Dataset *h = make("h", 7, 1);
    Plan *q = plot_of(h, PK_HIST, 254, 100, 0, 0, b.dc);
    q->first_index = 0;
    q->last_index = 6;
    q->iScaleMethod = 2;
    ASSERT_EQ(0, Hist_Init(q));
    q->hist->v[HIST_BLACK] = 1;
    Hist_DrawBars(q, b.dc);
    // Seven values 0..6: one per bin, every bar full height.
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(b.black(i * 254 / 7 + 2, 50)) << i;
    EXPECT_FALSE(b.black(255, 50));
}

TEST_F(PlotDrawTest, VectorFieldAndImageFrame)
{
    Surface s(220, 220);
    Dataset *u = make("u", 20, 20), *v = make("v", 20, 20);
    for (int i = 0; i < 400; ++i)
        u->values[i] = 1, v->values[i] = 0;
    u->display_min = v->display_min = -5;
    u->display_max = v->display_max = 5;
    Sym_SetFloat("vector_max", 1);
    Sym_SetInt("vector_arrowtype", 6);   // plain arrows: no filled heads
    Sym_SetString("priv_vectortandem", "v");
    Plan *p = plot_of(u, PK_VECT, 200, 200, 0, 0, s.dc);
    ASSERT_EQ(0, Vect_Init(p));
    Vect_DrawField(p, s.dc);
    // Shafts 9 pixels long pointing right, centred at 909 / 200 + k x 909 /
    // 100 (spacing 909 hundredths of a pixel): 4, 13, 22, ... 194.
    for (int i : {0, 5, 21})
        for (int j : {0, 7, 21}) {
            int cx = 4 + i * 909 / 100, cy = 4 + j * 909 / 100;
            EXPECT_TRUE(s.black(cx - 3, cy)) << i << "," << j;
            EXPECT_TRUE(s.black(cx + 3, cy)) << i << "," << j;
            EXPECT_FALSE(s.black(cx, cy - 4)) << i << "," << j;
        }
    Surface f(60, 60);
    Plan *q = plot_of(u, PK_IMAGE, 40, 30, 10, 12, f.dc);
    Plan_DrawImageFrame(f.dc, q);
    // Pen 0: the outline runs one pixel outside the image on the left and
    // top, on the last pixel row and column after it on the right and bottom.
    EXPECT_TRUE(f.black(9, 20));
    EXPECT_TRUE(f.black(30, 11));
    EXPECT_TRUE(f.black(50, 20));
    EXPECT_TRUE(f.black(30, 42));
    EXPECT_FALSE(f.black(10, 20));
    EXPECT_FALSE(f.black(51, 20));
}
