// Pictures, overlays and palettes through the clipboard in the running
// program: a PNG put on the X clipboard by xclip pastes onto an image
// window as an overlay with PIL's pixels, which a project save keeps; the
// top overlay copied is a metafile that wmf2svg reads and that pastes back
// the same; palettes and bitmaps go round the clipboard in-process; the
// Paste As dialog offers what the clipboard and the window allow.
#include "vp_gtest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>
#include <windows.h>

#include "TestProgram.h"

#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "io/clip/win/ClipPicture.h"
#include "io/clip/win/DlgCopyAs.h"
#include "io/export/ExpOverlay.h"
#include "io/project/win/SaveProject.h"
#include "macro/lang/Macro.h"
#include "plot/color/ClrLib.h"
#include "plot/windows/win/Overlay.h"
#include "resource.h"
#include "vp_boxes.h"

namespace {

// Reads the whole file in binary mode, so CR LF pairs and zero bytes arrive unchanged. A file that
// cannot be opened gives an empty string, and it is the caller's size or text check that then
// fails.
std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a shell command and returns its standard output, joined from pieces of at most 511
// characters. The exit status is dropped, and a failed popen looks the same as a command that
// printed nothing: an empty string. It suits text only, because appending a buffer stops at a zero
// byte.
std::string capture(const std::string &cmd)
{
    std::string out;
    if (FILE *p = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    return out;
}

// Turns an absolute Unix path into the one Windows calls take, through Wine's drive Z:, which by
// default stands for the Unix root: "/tmp/a/pier.hdf" becomes "Z:\tmp\a\pier.hdf".
std::string windows_form(const std::string &unix_path)
{
    std::string p = "Z:" + unix_path;
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

// Opens the clipboard without an owner window. If another window holds it open, nothing is emptied
// and the caller is not told.
void empty_clipboard(void)
{
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

// The overlay's metafile played into a w x h bitmap over white (as the
// overlay rectangle stretches it), read back as 0xRRGGBB values top-down.
std::vector<uint32_t> play(const Overlay *o, int w, int h)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // The negative height makes the bitmap top-down, so the first value in bits is the top left
    // pixel, the same order as PIL's raw dump.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel the rows need no padding, so the pixels are exactly w * h consecutive
    // values.
    bi.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HBITMAP bm = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bm);
    RECT all = {0, 0, w, h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // With this mapping mode the window extent that the metafile's own records set is stretched
    // over the w x h viewport.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportExtEx(dc, w, h, nullptr);
    PlayMetaFile(dc, o->metafile);
    // GDI may hold drawing calls back in a batch; they must be finished before the bitmap's memory
    // is read directly.
    GdiFlush();
    // The pixels are copied out here because bits points into the bitmap's own memory, which goes
    // with DeleteObject below.
    std::vector<uint32_t> out(static_cast<const uint32_t *>(bits), static_cast<const uint32_t *>(bits) + w * h);
    // The top byte of a 32-bit pixel carries no colour, so it is cleared to let values compare
    // equal to plain 0xRRGGBB.
    for (uint32_t &v : out)
        v &= 0xFFFFFF;
    // A bitmap has to be out of its device context before it is deleted, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return out;
}

// Walks the linked list to its last node, which is where a newly pasted overlay is found. Returns
// null for a window without overlays.
const Overlay *top_overlay(const Plan *p)
{
    const Overlay *o = p->overlays;
    while (o && o->next)
        o = o->next;
    return o;
}

// The clipboard's metafile picture: a record of mapping 8 and extents 0, 0
// whose metafile, written to base.wmf, wmf2svg turns into base.svg.
void expect_clipboard_metafile(const std::string &base)
{
    // A failed ASSERT leaves only this helper; the test that called it carries on with its next
    // line.
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE h = GetClipboardData(CF_METAFILEPICT);
    // The handle belongs to the clipboard, so it is locked for reading and never freed here.
    const METAFILEPICT *pict = h ? static_cast<const METAFILEPICT *>(GlobalLock(h)) : nullptr;
    std::vector<uint8_t> wmf;
    if (pict) {
        EXPECT_EQ(MM_ANISOTROPIC, pict->mm);
        EXPECT_EQ(0, pict->xExt);
        EXPECT_EQ(0, pict->yExt);
        // The first call, without a buffer, only returns the size in bytes; the second fills the
        // vector. Both must run before the clipboard is closed, while the metafile handle may
        // still be used.
        wmf.resize(GetMetaFileBitsEx(pict->hMF, 0, nullptr));
        GetMetaFileBitsEx(pict->hMF, static_cast<UINT>(wmf.size()), wmf.data());
        GlobalUnlock(h);
    }
    CloseClipboard();
    // Checked only after the clipboard is closed, so that a missing picture does not leave it open
    // for the tests that follow. The pointer is no longer followed here, just compared.
    ASSERT_NE(nullptr, pict);
    std::ofstream(base + ".wmf", std::ios::binary).write(reinterpret_cast<const char *>(wmf.data()), wmf.size());
    ASSERT_EQ(0, std::system(("wmf2svg -o " + base + ".svg " + base + ".wmf >/dev/null 2>&1").c_str()));
    EXPECT_NE(std::string::npos, read_file(base + ".svg").find("<svg"));
}

// Gives each test its own temporary folder, and helpers that make an image window and send it menu
// commands. The windows are closed again after every test.
class Clipboard : public ProgramTest {
protected:
    std::string dir;
    void SetUp() override
    {
        ProgramTest::SetUp();
        Sym_SetBool("user_interactive", false);
        // mkdtemp overwrites the six X characters in place, so the template must be a writable
        // array and not a pointer to a literal.
        char d[] = "/tmp/clipboardtestXXXXXX";
        ASSERT_NE(nullptr, mkdtemp(d));
        dir = d;
    }
    void TearDown() override
    {
        // Windows are closed and their messages handled while the program is still set up; the
        // base class is torn down last.
        close_all_plans();
        TestProgram_Pump();
        // dir is filled only after mkdtemp succeeds; before that the command has no operand and
        // removes nothing.
        std::system(("rm -rf " + dir).c_str());
        ProgramTest::TearDown();
    }
    // The dataset name (4 x 3, values 0..11) with an image window.
    static Plan *image_of(const char *name)
    {
        Dataset *d = new_dataset_filled(name, 4, 3, 1);
        if (!d)
            return nullptr;
        // Values lie row by row, four to a row: index 5 is column 1 of row 1 and holds 5. The
        // spreadsheet test relies on this layout.
        for (int i = 0; i < 12; ++i)
            d->values[i] = static_cast<float>(i);
        // The values were written directly into the array, so the data and display ranges are set
        // by hand to match, before the image is made.
        d->data_min = d->display_min = 0;
        d->data_max = d->display_max = 11;
        TestProgram_Pump();
        // The macro leaves the new window's name in the symbol w, by which the window is then
        // looked up. Each call overwrites w, so callers keep the returned pointer. A macro that
        // fails gives null.
        if (Macro_ExecText((std::string("w = image(\"") + name + "\")").c_str()) != 0)
            return nullptr;
        TestProgram_Pump();
        return Plan_FindByName(Sym_GetString("w"));
    }
    // SendMessage returns only after the window has handled the command; the pump then deals with
    // messages that the command left in the queue.
    static void command(Plan *p, int id)
    {
        SendMessageA(p->window, WM_COMMAND, static_cast<WPARAM>(id), 0);
        TestProgram_Pump();
    }
};

// Waits until the program's clipboard holds the format that xclip offers.
bool clipboard_gets(UINT format)
{
    // Messages are pumped before each look, up to 100 times with 20 ms between, so false comes
    // after 2 seconds at the earliest.
    for (int i = 0; i < 100; ++i) {
        TestProgram_Pump();
        if (IsClipboardFormatAvailable(format))
            return true;
        Sleep(20);
    }
    return false;
}

TEST_F(Clipboard, PngFromTheXClipboardPastesAsAnOverlayThatTheProjectKeeps)
{
    std::string png = dir + "/pic.png", rgb = dir + "/pic.rgb";
    // A 12 x 8 red picture with a blue row at y = 5 and a green column at x = 2. The column is
    // drawn last, so pixel (2,5) is green. The pattern is lopsided, so a flip or swapped channels
    // would show. The raw dump beside it holds three bytes a pixel without padding.
    std::string make = "/usr/bin/python3 -c \"from PIL import Image\n"
                       "im=Image.new('RGB',(12,8),(250,20,10))\n"
                       "for x in range(12): im.putpixel((x,5),(0,40,200))\n"
                       "for y in range(8): im.putpixel((2,y),(30,220,60))\n"
                       "im.save('" + png + "'); open('" + rgb + "','wb').write(im.tobytes())\"";
    ASSERT_EQ(0, std::system(make.c_str()));
    empty_clipboard();
    // xclip stays in the background to serve the selection, so this returns while the picture is
    // still on offer.
    ASSERT_EQ(0, std::system(("xclip -selection clipboard -t image/png -i '" + png + "' >/dev/null 2>&1").c_str()));
    // Registering a name that is already registered returns the same number, so this is the id of
    // the format called "PNG" for the whole session.
    ASSERT_TRUE(clipboard_gets(RegisterClipboardFormatA("PNG")));
    EXPECT_TRUE(CLIP_HasGraphics());

    Plan *img = image_of("pier");
    ASSERT_NE(nullptr, img);
    command(img, IDM_PASTE);
    // The streamed part is evaluated only when the check fails, and then there is at least one box
    // for front() to return.
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
    ASSERT_EQ(1, Overlay_Count(img));
    const Overlay *o = img->overlays;
    EXPECT_EQ(MM_ANISOTROPIC, o->mapping);
    EXPECT_EQ(0, o->xext);
    EXPECT_EQ(0, o->yext);
    // Played at its own size the overlay shows PIL's pixels.
    std::string want = read_file(rgb);
    // 288 bytes; the loop below indexes the string up to its last byte and depends on this size.
    ASSERT_EQ(12u * 8 * 3, want.size());
    std::vector<uint32_t> got = play(o, 12, 8);
    for (int i = 0; i < 12 * 8; ++i) {
        // The casts to unsigned keep bytes above 127 from becoming negative and spoiling the
        // higher bits. The background (250,20,10) packs to 0xFA140A.
        uint32_t w = static_cast<uint8_t>(want[3 * i]) << 16 | static_cast<uint8_t>(want[3 * i + 1]) << 8 |
                     static_cast<uint8_t>(want[3 * i + 2]);
        EXPECT_EQ(w, got[i]) << "pixel " << i % 12 << "," << i / 12;
    }

    // The project save writes it as element 802: hdp finds it, its bytes are
    // the overlay's record (mapping 8, extents 0, 0, then the metafile),
    // and wmf2svg reads the metafile.
    std::vector<uint8_t> record = Overlay_Record(o);
    // Longer than its head means that metafile bytes follow, which the wmf2svg step further down
    // needs.
    ASSERT_GT(record.size(), static_cast<size_t>(OVL_HEAD));
    ASSERT_EQ(0, HDF_SaveProject(img, windows_form(dir + "/pier.hdf").c_str()))
        << (g_boxes.empty() ? "" : g_boxes.back());
    std::string list = capture("hdp list -d " + dir + "/pier.hdf");
    // The spaces around the number make the search match a whole column and not digits inside a
    // larger number.
    size_t at = list.find(" 802 ");
    ASSERT_NE(std::string::npos, at) << list;
    // Only the rest of that line is parsed: tag, reference, index, offset and length, in this
    // order.
    std::istringstream line(list.substr(at, list.find('\n', at) - at));
    long tag = 0, ref = 0, index = 0, offset = -1, length = -1;
    line >> tag >> ref >> index >> offset >> length;
    // The length is compared with the record first, so the offset and length can then be used to
    // cut the element out of the file.
    ASSERT_EQ(static_cast<long>(record.size()), length) << list;
    std::string file = read_file(dir + "/pier.hdf");
    ASSERT_LE(static_cast<size_t>(offset + length), file.size());
    std::string element = file.substr(offset, length);
    // Compared inside EXPECT_TRUE, so a mismatch reports just false and does not print two binary
    // strings.
    EXPECT_TRUE(std::string(record.begin(), record.end()) == element);
    // The mapping mode takes the first four bytes, low byte first, and 8 is MM_ANISOTROPIC. The
    // next eight bytes are the two extents, both zero.
    EXPECT_EQ(8, element[0]);
    EXPECT_EQ(std::string(8, '\0'), element.substr(4, 8));
    std::ofstream(dir + "/overlay.wmf", std::ios::binary) << element.substr(OVL_HEAD);
    ASSERT_EQ(0, std::system(("wmf2svg -o " + dir + "/overlay.svg " + dir + "/overlay.wmf >/dev/null 2>&1").c_str()));
    // An image element in the SVG shows that the metafile still carries a bitmap.
    EXPECT_NE(std::string::npos, read_file(dir + "/overlay.svg").find("<image")) << read_file(dir + "/overlay.svg");
}

TEST_F(Clipboard, PasteWithNoPictureSaysSoOnly)
{
    Plan *img = image_of("calm");
    ASSERT_NE(nullptr, img);
    empty_clipboard();
    EXPECT_FALSE(CLIP_HasGraphics());
    command(img, IDM_PASTE);
    // The paste reports through one message box, recorded as caption, a bar and the text.
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Warning!|The clipboard does not contain graphics", g_boxes[0]);
    EXPECT_EQ(0, Overlay_Count(img));
}

TEST_F(Clipboard, TopOverlayCopiedIsAMetafileThatPastesBackTheSame)
{
    Plan *img = image_of("tide");
    ASSERT_NE(nullptr, img);
    EXPECT_EQ(0, CLIP_CopyTopOverlay(img));   // no overlay: nothing copied
    // Without a file name the metafile is recorded in memory.
    HDC mdc = CreateMetaFileA(nullptr);
    SelectObject(mdc, GetStockObject(BLACK_BRUSH));
    Rectangle(mdc, 0, 0, 40, 30);
    // CloseMetaFile ends the recording, uses up mdc and returns the metafile handle that the
    // picture record carries.
    METAFILEPICT pict = {MM_ANISOTROPIC, 0, 0, CloseMetaFile(mdc)};
    ASSERT_NE(nullptr, Overlay_Add(img, &pict));
    // The test gives up its own handle here, and the copy and the record comparison below must
    // still work; the overlay may not depend on this handle.
    DeleteMetaFile(pict.hMF);

    ASSERT_EQ(1, CLIP_CopyTopOverlay(img));
    // libwmf reads the picture.
    expect_clipboard_metafile(dir + "/top");

    EXPECT_TRUE(CLIP_HasGraphics());
    command(img, IDM_PASTE);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
    ASSERT_EQ(2, Overlay_Count(img));
    // The original is the first node and the pasted one the last. The records are compared whole,
    // so mapping, extents and metafile bytes must all agree.
    std::vector<uint8_t> first = Overlay_Record(img->overlays), second = Overlay_Record(top_overlay(img));
    EXPECT_TRUE(first == second);
}

TEST_F(Clipboard, PalettesGoRoundAndTakeFreeNames)
{
    Plan *a = image_of("sea");
    Plan *b = image_of("bay");
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    // Each channel runs differently, so swapped channels or shifted entries would show. Blue wraps
    // at 256: entry 100 is (100, 155, 44), as 300 - 256 = 44.
    for (int i = 0; i < 256; ++i) {
        a->colors.rgb[i][0] = static_cast<uint8_t>(i);
        a->colors.rgb[i][1] = static_cast<uint8_t>(255 - i);
        a->colors.rgb[i][2] = static_cast<uint8_t>(i * 3);
    }
    // Color tables of these names left from earlier work would push the paste on to another name,
    // so both are removed first.
    CLR_DeleteTable("Clipboard");
    CLR_DeleteTable("Clipboard2");
    ASSERT_EQ(1, CLIP_CopyPalette(a));
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_PALETTE));
    ASSERT_EQ(1, CLIP_PastePalette(b));
    EXPECT_STREQ("Clipboard", b->colors.name);
    EXPECT_STREQ("Clipboard", Sym_GetString("color_table"));
    // 768 bytes are 256 entries of three.
    EXPECT_EQ(0, std::memcmp(a->colors.rgb, b->colors.rgb, 768));
    // "Clipboard" is taken by the first paste, so the same palette pasted again has to appear as
    // "Clipboard2".
    ASSERT_EQ(1, CLIP_PastePalette(b));
    EXPECT_STREQ("Clipboard2", b->colors.name);
    const uint8_t *rgb = CLR_TableRGB("Clipboard2");
    ASSERT_NE(nullptr, rgb);
    EXPECT_EQ(0, std::memcmp(&a->colors.rgb[0][0], rgb, 768));
    empty_clipboard();
    EXPECT_EQ(0, CLIP_PastePalette(b));   // nothing there
}

// A bitmap painted with colours of the system's 8-bit table pastes as a new
// dataset of their indexes with that table as "<name>_pal".
TEST_F(Clipboard, BitmapBecomesADatasetOfColourIndexes)
{
    HDC screen = GetDC(nullptr);
    HBITMAP bm = CreateCompatibleBitmap(screen, 3, 2);
    // BITMAPINFO itself has room for one colour only; this layout puts all 256 entries of an 8-bit
    // table behind the header.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colors[256];
    } info = {};
    info.h.biSize = sizeof info.h;
    info.h.biWidth = 3;
    info.h.biHeight = 2;
    info.h.biPlanes = 1;
    info.h.biBitCount = 8;
    // With a null pixel pointer no pixels are copied; the call is made for the colour table, which
    // the search below reads.
    ASSERT_NE(0, GetDIBits(screen, bm, 0, 2, nullptr, reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS));
    // Six indexes whose colours appear once in the table.
    std::vector<int> picked;
    // A colour that occurs twice could come back as either index, so only unique ones serve. Each
    // entry also matches itself, hence a count of 1 for unique. Three bytes are compared, leaving
    // out the reserved fourth.
    for (int i = 0; i < 256 && picked.size() < 6; ++i) {
        int same = 0;
        for (int k = 0; k < 256; ++k)
            same += std::memcmp(&info.colors[i], &info.colors[k], 3) == 0;
        if (same == 1)
            picked.push_back(i);
    }
    ASSERT_EQ(6u, picked.size());
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bm);
    // Fills the 3 x 2 bitmap row by row: k = 4 goes to column 1 of row 1.
    for (int k = 0; k < 6; ++k) {
        const RGBQUAD &c = info.colors[picked[k]];
        SetPixel(dc, k % 3, k / 3, RGB(c.rgbRed, c.rgbGreen, c.rgbBlue));
    }
    // The bitmap must be out of the device context before it is handed to the clipboard.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // From here on the system owns the bitmap, so the test does not delete it.
    ASSERT_NE(nullptr, SetClipboardData(CF_BITMAP, bm));
    CloseClipboard();

    CLIP_PasteBitmapDataset();
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
    Plan *sheet = Plan_FindByName(Sym_GetString("lastnewdataset"));
    ASSERT_NE(nullptr, sheet);
    Dataset *d = sheet->dataset;
    ASSERT_EQ(3, d->ncols);
    ASSERT_EQ(2, d->nrows);
    // Only the first eight characters are compared, so a suffix that makes the name unique is
    // allowed.
    EXPECT_EQ(0, std::strncmp(d->name, "Untitled", 8));
    for (int k = 0; k < 6; ++k)   // top row first
        EXPECT_EQ(static_cast<float>(picked[k]), d->values[k]) << k;
    EXPECT_EQ(2, d->scale_method);
    // The index range has to follow the display range, cut to whole numbers.
    EXPECT_EQ(static_cast<int>(d->display_min), d->first_index);
    EXPECT_EQ(static_cast<int>(d->display_max), d->last_index);
    EXPECT_EQ(2.0f, d->col_scale[2]);
    std::string table = std::string(d->name) + "_pal";
    EXPECT_EQ(table, Sym_GetString("color_table"));
    const uint8_t *rgb = CLR_TableRGB(table.c_str());
    ASSERT_NE(nullptr, rgb);
    // The table has three bytes an entry with green in the middle: index 10 has its green at byte
    // 31.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(info.colors[picked[k]].rgbGreen, rgb[3 * picked[k] + 1]);
}

// Copy of an image window puts its picture on the clipboard as a metafile
// record (mapping 8, extents 0, 0) that wmf2svg reads; Copy As "Plot" as
// "Bitmap" puts a bitmap there, which reaches the X clipboard as a BMP that
// PIL reads at the bitmap's size.
TEST_F(Clipboard, PlotWindowsCopyAsMetafileAndBitmap)
{
    Plan *img = image_of("surf");
    ASSERT_NE(nullptr, img);
    // Emptied first, so the metafile found afterwards can only come from the Copy command.
    empty_clipboard();
    command(img, IDM_COPY);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
    expect_clipboard_metafile(dir + "/plot");

    ASSERT_EQ(1, CLIP_CopyBitmap(img, 0));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HBITMAP bm = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    BITMAP info = {};
    ASSERT_NE(nullptr, bm);
    // Width and height are taken while the clipboard is still open, since the bitmap belongs to
    // it.
    ASSERT_NE(0, GetObjectA(bm, sizeof info, &info));
    CloseClipboard();
    EXPECT_GT(info.bmWidth, 0);
    std::string got;
    // Tries up to 50 times, pumping messages before each attempt. "timeout 5" ends an xclip that
    // gets no answer, and python runs only if xclip succeeded, so got stays empty until PIL has
    // read a picture.
    for (int i = 0; i < 50 && got.empty(); ++i) {
        TestProgram_Pump();
        got = capture("timeout 5 xclip -selection clipboard -t image/bmp -o > " + dir +
                      "/copy.bmp 2>/dev/null && /usr/bin/python3 -c \"from PIL import Image; "
                      "i=Image.open('" + dir + "/copy.bmp'); print(i.size[0], i.size[1])\" 2>/dev/null");
        if (got.empty())
            Sleep(20);
    }
    EXPECT_EQ(std::to_string(info.bmWidth) + " " + std::to_string(info.bmHeight) + "\n", got);
}

// The texts of a dialog's list box.
std::vector<std::string> items(HWND dialog, int id)
{
    std::vector<std::string> out;
    HWND box = GetDlgItem(dialog, id);
    // The count is read once before the loop. An error result of -1, or 0 for a control that does
    // not exist, gives an empty vector.
    for (LRESULT i = 0, n = SendMessageA(box, LB_GETCOUNT, 0, 0); i < n; ++i) {
        // LB_GETTEXT is not told the buffer's size, so entries must be shorter than 128
        // characters.
        char text[128] = "";
        SendMessageA(box, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

// Copy As of a spreadsheet offers its selection with and without scales;
// "Selection w/scales" as "Text" puts the scales line and row scales on
// the clipboard.
TEST_F(Clipboard, CopyAsOfASpreadsheetCopiesTheSelectionWithScales)
{
    Plan *img = image_of("depth");
    ASSERT_NE(nullptr, img);
    Dataset *d = img->dataset;
    Plan *sheet = d->text_window;
    ASSERT_NE(nullptr, sheet);
    // The short number format makes the expected text plain: 5 is written as "5".
    std::strcpy(d->data_format, "%g");
    std::strcpy(d->scale_format, "%g");
    // Both ends are included: columns 1 to 2 of rows 0 to 1 hold the values 1, 2, 5 and 6.
    d->sel_first_col = 1, d->sel_first_row = 0, d->sel_last_col = 2, d->sel_last_row = 1;
    std::vector<std::string> sources, targets;
    // Set up before the dialog runs, because RunDialog returns only once the dialog is closed. The
    // callback fills the two vectors by reference.
    TestDialog_Expect("Copy As", [&](HWND dialog) {
        sources = items(dialog, 1089);
        SendDlgItemMessageA(dialog, 1089, LB_SETCURSEL, 1, 0);
        // LB_SETCURSEL does not notify the parent, so the selection change is sent by hand before
        // the target list is read.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1089, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1089)));
        targets = items(dialog, 1090);
        TestDialog_Press(dialog, IDOK);
    });
    DlgCopyAs_RunDialog(sheet->window, sheet, IDM_COPYAS);
    ASSERT_TRUE(TestDialog_Handled());
    EXPECT_EQ((std::vector<std::string>{"Selection", "Selection w/scales"}), sources);
    EXPECT_EQ(std::vector<std::string>{"Text"}, targets);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE h = GetClipboardData(CF_TEXT);
    const char *text = h ? static_cast<const char *>(GlobalLock(h)) : nullptr;
    ASSERT_NE(nullptr, text);
    // Copied into a string while the handle is locked; text must not be used after the unlock.
    std::string got = text;
    GlobalUnlock(h);
    CloseClipboard();
    // The first line starts with a tab, as the corner above the row scales is blank, and holds
    // column scales 1 and 2. Each further line is a row scale followed by its two values.
    EXPECT_EQ("\t1\t2\r\n0\t1\t2\r\n1\t5\t6\r\n", got);
}


// Paste As with no window open: text from the X clipboard becomes a new
// dataset "Untitled", a short row ending in 0, its display range the
// values' range.
TEST_F(Clipboard, PasteAsWithoutAWindowMakesANewDatasetFromXText)
{
    std::string file = dir + "/rows.txt";
    // The second row is one number short on purpose.
    std::ofstream(file, std::ios::binary) << "1 2 3\r\n4 5\r\n";
    empty_clipboard();
    ASSERT_EQ(0, std::system(("xclip -selection clipboard -i '" + file + "' >/dev/null 2>&1").c_str()));
    ASSERT_TRUE(clipboard_gets(CF_TEXT));
    std::vector<std::string> sources, targets;
    TestDialog_Expect("Paste As", [&](HWND dialog) {
        sources = items(dialog, 1089);
        targets = items(dialog, 1090);
        TestDialog_Press(dialog, IDOK);
    });
    DlgCopyAs_RunDialog(nullptr, nullptr, IDM_PASTEAS);
    ASSERT_TRUE(TestDialog_Handled());
    EXPECT_EQ(std::vector<std::string>{"Text"}, sources);
    EXPECT_EQ(std::vector<std::string>{"New Dataset"}, targets);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
    Plan *sheet = Plan_FindByName(Sym_GetString("lastnewdataset"));
    ASSERT_NE(nullptr, sheet);
    Dataset *d = sheet->dataset;
    EXPECT_EQ(0, std::strncmp(d->name, "Untitled", 8));
    ASSERT_EQ(3, d->ncols);
    ASSERT_EQ(2, d->nrows);
    // The missing sixth value is filled with 0, which is also why the display minimum below is 0
    // and not 1.
    EXPECT_EQ((std::vector<float>{1, 2, 3, 4, 5, 0}), std::vector<float>(d->values, d->values + 6));
    EXPECT_EQ(5.0f, d->display_max);
    EXPECT_EQ(0.0f, d->display_min);
    EXPECT_EQ(1.0f, d->row_scale[1]);
}

TEST_F(Clipboard, PasteAsOffersWhatTheClipboardAndWindowAllow)
{
    Plan *img = image_of("swell");
    ASSERT_NE(nullptr, img);
    HDC screen = GetDC(nullptr);
    // Its pixels are never painted or compared; only the presence of a bitmap matters here.
    HBITMAP bm = CreateCompatibleBitmap(screen, 5, 4);
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_BITMAP, bm);
    CloseClipboard();
    std::vector<std::string> sources, targets;
    std::string caption, label;
    TestDialog_Expect("Paste As", [&](HWND dialog) {
        char text[64] = "";
        GetWindowTextA(dialog, text, sizeof text);
        caption = text;
        GetDlgItemTextA(dialog, 1091, text, sizeof text);
        label = text;
        sources = items(dialog, 1089);
        targets = items(dialog, 1090);
        // "Overlay" is the second target: choose it.
        SendDlgItemMessageA(dialog, 1090, LB_SETCURSEL, 1, 0);
        TestDialog_Press(dialog, IDOK);
    });
    DlgCopyAs_RunDialog(img->window, img, IDM_PASTEAS);
    ASSERT_TRUE(TestDialog_Handled());
    EXPECT_EQ("Paste As", caption);
    EXPECT_EQ("Paste:", label);
    EXPECT_EQ(std::vector<std::string>{"Bitmap"}, sources);
    EXPECT_EQ((std::vector<std::string>{"New Dataset", "Overlay"}), targets);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
    // One overlay shows that the chosen target was used and not the first one, "New Dataset".
    EXPECT_EQ(1, Overlay_Count(img));

    // Copy As of a window with an overlay lists its four sources sorted;
    // Cancel does nothing.
    TestDialog_Expect("Copy As", [&](HWND dialog) {
        sources = items(dialog, 1089);
        TestDialog_Press(dialog, IDCANCEL);
    });
    DlgCopyAs_RunDialog(img->window, img, IDM_COPYAS);
    ASSERT_TRUE(TestDialog_Handled());
    EXPECT_EQ((std::vector<std::string>{"Color Table", "Plot", "Plot w/overlays", "Top Overlay"}), sources);
    EXPECT_TRUE(g_boxes.empty());

    // Any other command: an ERROR dialog whose OK says so.
    TestDialog_Expect("ERROR", [&](HWND dialog) {
        char text[64] = "";
        GetDlgItemTextA(dialog, 1091, text, sizeof text);
        label = text;
        TestDialog_Press(dialog, IDOK);
    });
    // IDM_PASTE is neither of the two commands the dialog serves, so it takes the error path.
    DlgCopyAs_RunDialog(img->window, img, IDM_PASTE);
    ASSERT_TRUE(TestDialog_Handled());
    EXPECT_EQ("ERROR:", label);
    // The list was checked to be empty just above, so the one box comes from this call.
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_NE(std::string::npos, g_boxes[0].find("Invalid menu cmd in Copy/Paste As dialog")) << g_boxes[0];
    // Still the one overlay pasted earlier: the refused command added nothing.
    EXPECT_EQ(1, Overlay_Count(img));
}

}  // namespace
