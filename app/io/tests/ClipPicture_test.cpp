// What Copy As and Paste As offer for each window kind and clipboard
// format, and the pictures and palettes that cross the clipboard: PNGs
// made by PIL read into packed DIBs with PIL's pixels, palettes into
// colour tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "TempFiles.h"
#include "core/model/Plan.h"
#include "io/clip/ClipImage.h"
#include "io/clip/ClipTables.h"

namespace {

// Joins the names of the first n codes with bars. No codes give an empty string, which is how the
// tables below say that nothing is offered. The order of the codes counts too.
std::string names(const int *codes, int n, const char *(*name)(int))
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += std::string(i ? "|" : "") + name(codes[i]);
    return s;
}

TEST(ClipTables, WhatEachKindOffers)
{
    struct Case {
        int kind, overlays;
        const char *sources;
    } copies[] = {
        {PK_TEXT, 0, "Selection|Selection w/scales"},
        {PK_NOTE, 0, "Notebook"},
        {PK_IMAGE, 0, "Plot|Color Table"},
        {PK_SURF, 1, "Plot|Color Table|Top Overlay|Plot w/overlays"},
    };
    // One buffer serves all three loops. The call that fills it is itself an argument of names,
    // which is fine in whatever order arguments are evaluated, since names receives a pointer and
    // reads the codes only in its body.
    int codes[CLIP_LIST_MAX];
    for (const Case &c : copies)
        EXPECT_EQ(c.sources, names(codes, CLIP_CopySources(c.kind, c.overlays, codes), CLIP_SourceName)) << c.kind;

    struct Formats {
        int source;
        const char *formats;
    } formats[] = {
        {COPY_PLOT, "Bitmap|Picture"},
        {COPY_PLOT_OVERLAYS, "Bitmap"},
        {COPY_TOP_OVERLAY, "Picture"},
        {COPY_COLOR_TABLE, "Palette"},
        {COPY_SELECTION_SCALES, "Text"},
        {COPY_NOTEBOOK, "Text"},
        {77, ""},
    };
    // Source 77 is in the table to show that an unknown code yields an empty list.
    for (const Formats &f : formats)
        EXPECT_EQ(f.formats, names(codes, CLIP_CopyFormats(f.source, codes), CLIP_FormatName)) << f.source;

    // The same format leads to different targets by window kind: text modifies a dataset in a text
    // window but becomes text in a notebook. With kind 0, text can still make a new dataset while
    // a metafile has no target.
    struct Targets {
        int format, kind;
        const char *targets;
    } targets[] = {
        {CLIP_CF_TEXT, PK_TEXT, "Modify Dataset|New Dataset"},
        {CLIP_CF_TEXT, PK_NOTE, "Text|New Dataset"},
        {CLIP_CF_TEXT, 0, "New Dataset"},
        {CLIP_CF_BITMAP, PK_LINE, "New Dataset|Overlay"},
        {CLIP_CF_BITMAP, PK_TEXT, "New Dataset"},
        {CLIP_CF_METAFILEPICT, PK_IMAGE, "Overlay"},
        {CLIP_CF_METAFILEPICT, 0, ""},
        {CLIP_CF_PALETTE, PK_CONT, "Color Table"},
        {CLIP_CF_PALETTE, PK_NOTE, ""},
    };
    for (const Targets &t : targets)
        EXPECT_EQ(t.targets, names(codes, CLIP_PasteTargets(t.format, t.kind, codes), CLIP_TargetName))
            << t.format << " " << t.kind;
}

TEST(ClipTables, EveryOfferedPairHasAnActionAndNamesGoBothWays)
{
    int sources[CLIP_LIST_MAX], formats[CLIP_LIST_MAX], targets[CLIP_LIST_MAX];
    // The loop's initialiser fills sources and fixes n before the body runs. The overlay count of
    // 1 brings the overlay entries into the lists where a kind has them.
    for (int kind : {int(PK_TEXT), int(PK_NOTE), int(PK_IMAGE)})
        for (int i = 0, n = CLIP_CopySources(kind, 1, sources); i < n; ++i) {
            EXPECT_EQ(sources[i], CLIP_SourceCode(CLIP_SourceName(sources[i])));
            for (int k = 0, m = CLIP_CopyFormats(sources[i], formats); k < m; ++k)
                EXPECT_NE(CLIP_ACT_NONE, CLIP_CopyAction(sources[i], formats[k]));
        }
    for (int format : {CLIP_CF_TEXT, CLIP_CF_BITMAP, CLIP_CF_METAFILEPICT, CLIP_CF_PALETTE}) {
        EXPECT_EQ(format, CLIP_FormatCode(CLIP_FormatName(format)));
        // The casts give the braced list a single element type, which it needs because the plain 0
        // stands beside the enum values.
        for (int kind : {0, int(PK_TEXT), int(PK_NOTE), int(PK_HIST)})
            for (int i = 0, n = CLIP_PasteTargets(format, kind, targets); i < n; ++i) {
                EXPECT_EQ(targets[i], CLIP_TargetCode(CLIP_TargetName(targets[i])));
                // The argument order differs between the two calls: CLIP_PasteTargets takes the
                // format first, CLIP_PasteAction takes the target first.
                EXPECT_NE(CLIP_ACT_NONE, CLIP_PasteAction(targets[i], format));
            }
    }
    EXPECT_EQ(CLIP_ACT_PASTE_BITMAP_DATASET, CLIP_PasteAction(PASTE_NEW_DATASET, CLIP_CF_BITMAP));
    // Text is never offered as an overlay, and asking for that pair anyway must give no action
    // rather than a neighbouring one.
    EXPECT_EQ(CLIP_ACT_NONE, CLIP_PasteAction(PASTE_OVERLAY, CLIP_CF_TEXT));
    EXPECT_STREQ("", CLIP_FormatName(14));   // an enhanced metafile is not listed
    EXPECT_EQ(0, CLIP_FormatCode("Enhanced"));
    EXPECT_EQ(0, CLIP_SourceCode(nullptr));
}

uint32_t le32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// PNGs made by PIL, each with the pixels PIL reads from it (composited
// over white), compared with the DIB's bottom-up BGR rows.
TEST(ClipImage, PngsFromPilBecomeDibsWithPilsPixels)
{
    std::string dir = TempFiles_Dir("clip_png");
    // Four sources cover plain colour, a palette, transparency and grey. In the RGB one pixel
    // (4,2) is 160, 160, 15, so its channels tell columns from rows. In the alpha one the
    // transparent blue pixel must turn white and the half-transparent black one about 127. The
    // closing loop writes the expected pixels as bare top-down RGB.
    std::string script = "import sys\nfrom PIL import Image\nd=sys.argv[1]\n"
                         "im=Image.new('RGB',(5,3))\n"
                         "for y in range(3):\n for x in range(5): im.putpixel((x,y),(40*x,80*y,7+x*y))\n"
                         "im.save(d+'/rgb.png')\n"
                         "p=im.convert('P',palette=Image.ADAPTIVE,colors=4); p.save(d+'/pal.png')\n"
                         "a=Image.new('RGBA',(2,2),(255,0,0,255)); a.putpixel((1,1),(0,0,255,0)); "
                         "a.putpixel((0,1),(0,0,0,128)); a.save(d+'/alpha.png')\n"
                         "g=Image.new('L',(3,1)); g.putdata([0,100,255]); g.save(d+'/grey.png')\n"
                         "for n in ['rgb','pal','alpha','grey']:\n"
                         " i=Image.open(d+'/'+n+'.png').convert('RGBA'); bg=Image.new('RGBA',i.size,(255,)*4)\n"
                         " c=Image.alpha_composite(bg,i).convert('RGB')\n"
                         " open(d+'/'+n+'.rgb','wb').write(c.tobytes())\n";
    std::string py = dir + "/make.py";
    // The stream is a temporary, destroyed at the end of this statement, so the script is flushed
    // and closed before Python is started on the next line.
    std::ofstream(py) << script;
    ASSERT_EQ(0, std::system(("/usr/bin/python3 " + py + " " + dir).c_str()));
    struct Case {
        const char *name;
        int w, h;
        int tolerance;   // the half-transparent pixel may round either way
    } cases[] = {{"rgb", 5, 3, 0}, {"pal", 5, 3, 0}, {"alpha", 2, 2, 1}, {"grey", 3, 1, 0}};
    for (const Case &c : cases) {
        std::string png = TempFiles_Read(dir + "/" + c.name + ".png"), want = TempFiles_Read(dir + "/" + c.name + ".rgb");
        ASSERT_EQ(static_cast<size_t>(c.w * c.h * 3), want.size()) << c.name;
        size_t size = 0;
        int w = 0, h = 0;
        uint8_t *dib = CLIP_PngToDib(reinterpret_cast<const uint8_t *>(png.data()), png.size(), &size, &w, &h);
        ASSERT_NE(nullptr, dib) << c.name;
        // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and occupy 16, 2 pixels
        // take 6 and occupy 8, and 3 pixels take 9 and occupy 12.
        size_t stride = (static_cast<size_t>(c.w) * 3 + 3) & ~size_t(3);
        EXPECT_EQ(c.w, w);
        EXPECT_EQ(c.h, h);
        EXPECT_EQ(CLIP_DIB_HEADER + stride * c.h, size);
        EXPECT_EQ(40u, le32(dib));
        EXPECT_EQ(static_cast<uint32_t>(c.w), le32(dib + 4));
        // A positive height is what marks the rows of a DIB as bottom-up, which the row arithmetic
        // below depends on.
        EXPECT_EQ(static_cast<uint32_t>(c.h), le32(dib + 8));
        EXPECT_EQ(24, dib[14]);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                for (int k = 0; k < 3; ++k) {
                    // Row y is counted from the bottom and channel k from the end of the triple.
                    // For the 5 x 3 picture the red of pixel (0,0) lies 32 + 2 bytes after the
                    // header.
                    int got = dib[CLIP_DIB_HEADER + stride * (c.h - 1 - y) + 3 * x + (2 - k)];
                    int expect = static_cast<uint8_t>(want[3 * (y * c.w + x) + k]);
                    EXPECT_LE(std::abs(got - expect), c.tolerance) << c.name << " " << x << "," << y << " " << k;
                }
        std::free(dib);
    }
}

TEST(ClipImage, WhatIsNoReadablePngGivesNothing)
{
    std::string dir = TempFiles_Dir("clip_badpng");
    ASSERT_EQ(0, std::system(("/usr/bin/python3 -c \"from PIL import Image; Image.new('L',(20000,1)).save('" + dir +
                              "/wide.png')\"").c_str()));
    // A whole PNG, 20000 pixels wide; the second input is its first half, and the third has no PNG
    // signature.
    std::string wide = TempFiles_Read(dir + "/wide.png");
    std::string cut = wide.substr(0, wide.size() / 2);
    const std::string not_png = "GIF89a not a png at all";
    for (const std::string *bytes : std::vector<const std::string *>{&wide, &cut, &not_png}) {
        // Arbitrary starting values that must survive the calls: a refused picture leaves the
        // caller's size and width untouched.
        size_t size = 7;
        int w = 3, h = 4;
        EXPECT_EQ(nullptr, CLIP_PngToDib(reinterpret_cast<const uint8_t *>(bytes->data()), bytes->size(), &size, &w, &h));
        EXPECT_EQ(7u, size);
        EXPECT_EQ(3, w);
    }
    // Null output pointers must be tolerated together with null input.
    EXPECT_EQ(nullptr, CLIP_PngToDib(nullptr, 0, nullptr, nullptr, nullptr));
}

TEST(ClipImage, PaletteEntriesAndTables)
{
    // More entries than a colour table holds, 4 bytes each, so that the cut at 256 can be seen.
    std::vector<uint8_t> entries(300 * 4);
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = static_cast<uint8_t>(i * 7 + 1);
    uint8_t rgb[768];
    CLIP_PaletteToTable(entries.data(), 300, rgb);   // the first 256 only
    // Byte 767 is the blue of entry 255, taken from byte 1022 of the source (243). The next check
    // pairs the green of entry 1, byte 5, with table byte 4, as the fourth byte of each entry is
    // dropped.
    EXPECT_EQ(entries[4 * 255 + 2], rgb[767]);
    EXPECT_EQ(entries[5], rgb[4]);
    // rgb still holds the full table from the first call, so the zeros expected after the third
    // entry prove that the rest is overwritten and not just left alone.
    CLIP_PaletteToTable(entries.data(), 3, rgb);     // padded with black
    EXPECT_EQ(entries[8], rgb[6]);
    EXPECT_EQ(0, rgb[9]);
    EXPECT_EQ(0, rgb[767]);
    for (int i = 0; i < 768; ++i)
        rgb[i] = static_cast<uint8_t>(i);
    uint8_t back[1024], again[768];
    // Table to palette and back must return the same 768 bytes, and the byte that the table has no
    // value for is written as 0.
    CLIP_TableToPalette(rgb, back);
    EXPECT_EQ(0, back[3]);
    CLIP_PaletteToTable(back, 256, again);
    EXPECT_EQ(0, std::memcmp(rgb, again, 768));
}

}  // namespace
