// The Win32 halves of the core model under wine: box texts from the real
// string table, progress pumping and cancelling, offscreen bitmaps and
// their headers, fonts, window records and paths.
#include "vp_gtest.h"

#include <windows.h>

#include "core/model/win/Bit.h"
#include "core/model/Display.h"
#include "core/base/File.h"
#include "core/base/Font.h"
#include "core/feedback/PROG.h"
#include "core/model/win/Plan.h"
#include "core/frame/UM.h"
#include "core/model/W32Layout.h"
#include "core/frame/win/CoreHosts.h"
#include "core/base/win/File.h"
#include "core/feedback/win/MSG.h"
#include "core/feedback/win/PROG.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs the core's Win32 code against the real system: message boxes, progress scopes, GDI bitmaps
// and fonts, window records and file paths. Boxes go through a hook that records them in g_boxes
// and returns g_box_answer, so a test sets the answer before a call and reads the texts after it.
// The fixture installs the Win32 hosts once for the suite, then resets boxes, answer and hook
// around each test. DisplayDepth is a global the fixture does not reset, so tests that change it
// put the old value back themselves.
struct Box { std::string caption, text; UINT type; };
std::vector<Box> g_boxes;
// What the next boxes answer. A test changes it to play the user's choice, and SetUp puts it back
// to IDOK.
int g_box_answer = IDOK;

// Stands in for the system's box and so returns at once. The strings are copied, because the
// caller's buffers need not outlive the call. Neither text nor caption may be null, as a
// std::string is built from each.
int capture_box(HWND, const char *text, const char *caption, UINT type)
{
    g_boxes.push_back({caption, text, type});
    return g_box_answer;
}

class CoreWin : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite.
    static void SetUpTestSuite() { CORE_InstallWin32Hosts(); }
    void SetUp() override
    {
        g_boxes.clear();
        g_box_answer = IDOK;
        MSG_SetBoxHook(capture_box);
    }
    void TearDown() override
    {
        // The argument is the record that becomes current again, so null leaves no scope open.
        // This matters when an ASSERT has ended a test early, while the record of its scope was on
        // the stack.
        PROG_Pop(nullptr);
        // Takes the hook out again, so no box outside these tests ends up here.
        MSG_SetBoxHook(nullptr);
    }
};

TEST_F(CoreWin, RecordLayoutsAgreeWithTheNativeBuild)
{
    // Both arrays have one slot per layout figure, in the same order. A mismatch prints the index,
    // which leads to the type or field that moved.
    size_t here[W32_LAYOUT_COUNT], native[W32_LAYOUT_COUNT];
    W32Layout_Fill(here);
    W32Layout_Native(native);
    for (int i = 0; i < W32_LAYOUT_COUNT; ++i)
        EXPECT_EQ(here[i], native[i]) << "layout figure " << i;
}

TEST_F(CoreWin, SystemErrorTextsFromTheStringTable)
{
    // The arguments after the string id fill in its text. The head line shows the error code as
    // eight hex digits, then the string id.
    EXPECT_EQ(IDOK, MSG_SystemError(0, IDS_NOTIMPL_ID, "CC_OnCommand", 0x2b));
    EXPECT_EQ(IDOK, MSG_SystemError(0x57, IDS_NOBITMAP, 0x10, 0x20));
    // MSG_LITERAL takes its text from the next argument instead of the string table, and shows as
    // 0xffff in the head line.
    MSG_SystemError(0, MSG_LITERAL, "CC_Forward: unable to forward message 0x%x.\n", 8);
    // An id without a string still raises a box, with a fixed replacement text.
    MSG_SystemError(0, 0x1234);
    // Stops here if a box is missing, since the checks below index all four.
    ASSERT_EQ(4u, g_boxes.size());
    EXPECT_EQ("Error!", g_boxes[0].caption);
    EXPECT_EQ(UINT(MB_ICONERROR | MB_OK), g_boxes[0].type);
    EXPECT_EQ("A system error has occurred. (0x00000000 - 0xff00)\nFeature not implemented [CC_OnCommand][0x2b].",
              g_boxes[0].text);
    EXPECT_EQ("A system error has occurred. (0x00000057 - 0xff10)\nCannot create bitmap of size [x 0x10][y 0x20].",
              g_boxes[1].text);
    EXPECT_EQ("A system error has occurred. (0x00000000 - 0xffff)\nCC_Forward: unable to forward message 0x8.\n",
              g_boxes[2].text);
    EXPECT_EQ("A system error has occurred. (0x00000000 - 0x1234)\n--No Error Message Text Available--", g_boxes[3].text);

    EXPECT_EQ(IDOK, MSG_Warning("careful", nullptr));
    EXPECT_EQ("Warning!", g_boxes[4].caption);
    // MB_OK is 0, so this is the same style as that of the system error box above.
    EXPECT_EQ(UINT(MB_ICONERROR), g_boxes[4].type);
}

TEST_F(CoreWin, LastErrorIsTheSystemsLastError)
{
    // Nothing may come between this line and the read, because another system call could overwrite
    // the value. ERROR_FILE_NOT_FOUND is 2.
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(2u, MSG_LastError());
}

// A window that counts what reaches it.
std::vector<UINT> g_received;
LRESULT CALLBACK counting_proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    // Records only application messages and the input the tests post. Creation and other system
    // messages are left out, so the tests can compare exact lists.
    if (m >= WM_APP || m == WM_LBUTTONDOWN || m == WM_KEYDOWN || m == WM_RBUTTONDOWN)
        g_received.push_back(m);
    return DefWindowProcA(w, m, wp, lp);
}

HWND counting_window()
{
    static HWND w = nullptr;
    // The class and the window are made on the first call and then shared. The window is never
    // shown, and messages are posted straight to it.
    if (!w) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = counting_proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "VpProgCounting";
        RegisterClassA(&wc);
        w = CreateWindowA("VpProgCounting", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    }
    return w;
}

// Empties the thread's queue, so messages left by an earlier test cannot reach the next one.
// Without TranslateMessage a key press does not produce an extra WM_CHAR.
void drain()
{
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&m);
}

TEST_F(CoreWin, TicksDispatchOtherMessagesDropInputAndCancelOnEsc)
{
    HWND w = counting_window();
    ASSERT_TRUE(w);
    drain();
    // Cleared after draining, because the drain itself may add entries.
    g_received.clear();
    ProgressRecord r;
    // The record lives on this stack frame, so the scope has to be popped before the test returns.
    // The 1 makes it cancellable, and the returned record is what PROG_Pop needs later.
    ProgressRecord *prev = PROG_Push(&r, 1, "Computing");
    PROG_SetRange(0, 100, 10);
    // One application message and two input messages are posted, and only the first may get
    // through to the window.
    PostMessageA(w, WM_APP + 1, 0, 0);
    PostMessageA(w, WM_LBUTTONDOWN, 0, 0);
    PostMessageA(w, WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(0, PROG_Tick(10));   // the last step pumps at once
    EXPECT_EQ((std::vector<UINT>{WM_APP + 1}), g_received) << "input is dropped, the rest dispatched";
    // Esc is queued ahead of WM_APP + 2, so the pump meets it first.
    PostMessageA(w, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(w, WM_APP + 2, 0, 0);
    EXPECT_EQ(1, PROG_Tick(10));
    // A cancel sticks: later ticks return 1 as well, until the scope is popped.
    EXPECT_EQ(1, PROG_Tick(10));
    EXPECT_TRUE(PROG_IsCancelled());
    PROG_Pop(prev);
    EXPECT_FALSE(PROG_IsBusy());
    // Popping also clears the cancel, so the next scope starts fresh.
    EXPECT_FALSE(PROG_IsCancelled());
    // Hands over whatever is still queued, so WM_APP + 2 must have arrived exactly once by now.
    drain();
    EXPECT_EQ((std::vector<UINT>{WM_APP + 1, WM_APP + 2}), g_received) << "pumping stopped at the Esc";
}

TEST_F(CoreWin, NestedScopeUnderANonCancellableOneIgnoresEscAndRightClicks)
{
    HWND w = counting_window();
    drain();
    g_received.clear();
    ProgressRecord init, inner;
    // The 0 makes the outer scope non-cancellable. The inner one asks for 1, but the outer scope
    // decides.
    ProgressRecord *root = PROG_Push(&init, 0, "Initializing...");
    PROG_Push(&inner, 1, "Macro");
    PROG_SetRange(20, 40, 10);
    PostMessageA(w, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(w, WM_RBUTTONDOWN, 0, 0);
    EXPECT_EQ(0, PROG_Tick(10));
    // Both messages are of kinds that counting_proc records, so an empty list shows they were
    // dropped and not passed on.
    EXPECT_TRUE(g_received.empty());
    // Names the outer record as the one to return to, so its text is current again.
    PROG_Pop(&init);
    EXPECT_TRUE(PROG_IsBusy());
    EXPECT_STREQ("Initializing...", PROG_Current()->text);
    PostMessageA(w, WM_RBUTTONDOWN, 0, 0);
    // Using the total as the step makes this the last step, which pumps at once.
    EXPECT_EQ(0, PROG_Tick(init.total));
    PROG_Pop(root);

    // The same right click does cancel a scope with nothing around it, so it was the outer scope
    // that blocked it before.
    ProgressRecord c;
    root = PROG_Push(&c, 1, "Cancellable");
    PostMessageA(w, WM_RBUTTONDOWN, 0, 0);
    EXPECT_EQ(1, PROG_Tick(c.total)) << "a right click cancels";
    PROG_Pop(root);
}

#ifndef GR_GDIOBJECTS
// 0 is the system's flag for counting GDI objects, supplied for headers that lack the name.
#define GR_GDIOBJECTS 0
#endif
// The process's GDI object count (where the system counts them; the checks
// on the replaced handles below hold either way).
int gdi_objects() { return static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)); }

// Maps each index to itself and to the grey of the same value, so pixel 200 must read back as
// RGB(200, 200, 200). The memset clears the fields the loop does not set.
PlanColors grey_colors()
{
    PlanColors colors;
    std::memset(&colors, 0, sizeof colors);
    for (int i = 0; i < 256; ++i) {
        colors.map[i] = static_cast<uint8_t>(i);
        colors.rgb[i][0] = colors.rgb[i][1] = colors.rgb[i][2] = static_cast<uint8_t>(i);
    }
    return colors;
}

TEST_F(CoreWin, OffscreenBitmapsAreReplacedWithoutLeaking)
{
    int saved = DisplayDepth;
    DisplayDepth = 32;
    PlanColors colors = grey_colors();
    HDC screen = GetDC(nullptr);
    ASSERT_TRUE(screen);
    OffscreenBitmap surface = {nullptr, nullptr};
    // Made before the count is taken, so the baseline already includes one DC and one bitmap.
    ASSERT_EQ(1, BIT_CreateOffscreenBitmap(screen, 64, 32, &colors, &surface, nullptr));
    int before = gdi_objects();
    // Freed GDI handle slots are reused, so without a leak the table indexes
    // (low 16 bits) of the new objects stay a handful; a leak would use a
    // fresh slot every time.
    std::set<uintptr_t> slots;
    for (int i = 0; i < 1000; ++i) {
        // The old handles are kept, because the call overwrites the record and they could not be
        // checked afterwards.
        HDC old_dc = surface.dc;
        HBITMAP old_bitmap = surface.bitmap;
        // The width cycles through 64 to 71, so each round asks for a different size from the one
        // before.
        ASSERT_EQ(1, BIT_CreateOffscreenBitmap(screen, 64 + (i & 7), 32, &colors, &surface, nullptr)) << i;
        ASSERT_EQ(0u, GetObjectType(old_bitmap)) << "the old bitmap is deleted (" << i << ")";
        // The DC may come back with the same handle value, and then there is no old one to test.
        if (old_dc != surface.dc) {
            ASSERT_EQ(0u, GetObjectType(old_dc)) << "the old memory DC is deleted (" << i << ")";
        }
        slots.insert(reinterpret_cast<uintptr_t>(surface.bitmap) & 0xFFFF);
        slots.insert(reinterpret_cast<uintptr_t>(surface.dc) & 0xFFFF);
    }
    // 1000 rounds insert 2000 values. With reuse they collapse to a few, while a leak would go far
    // past 16.
    EXPECT_LE(slots.size(), 16u);
    EXPECT_EQ(before, gdi_objects());
    EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), GetObjectType(surface.dc));
    // The bitmap must be left selected in its DC, ready for drawing.
    EXPECT_EQ(static_cast<HGDIOBJ>(surface.bitmap), GetCurrentObject(surface.dc, OBJ_BITMAP));
    BITMAP bm;
    ASSERT_EQ(static_cast<int>(sizeof bm), GetObjectA(surface.bitmap, sizeof bm, &bm));
    // 999 & 7 is 7, so the last width is 71.
    EXPECT_EQ(64 + (999 & 7), bm.bmWidth);
    EXPECT_EQ(32, bm.bmHeight);
    BIT_DeleteOffscreenBitmap(&surface);
    EXPECT_EQ(nullptr, surface.dc);
    EXPECT_EQ(nullptr, surface.bitmap);
    BIT_DeleteOffscreenBitmap(&surface);   // an empty record: nothing
    // A count of 0 means the system does not keep one. Otherwise the DC and the bitmap must both
    // be gone, two fewer than the baseline.
    if (before > 0) {
        EXPECT_EQ(before - 2, gdi_objects());
    }
    ReleaseDC(nullptr, screen);
    DisplayDepth = saved;
}

TEST_F(CoreWin, InitialPixelsReachTheBitmap)
{
    int saved = DisplayDepth;
    DisplayDepth = 32;
    PlanColors colors = grey_colors();
    // Index 7 becomes red, so the check shows that the pixel went through the colour table.
    colors.rgb[7][0] = 255, colors.rgb[7][1] = 0, colors.rgb[7][2] = 0;
    uint8_t pixels[2 * 4] = {7, 0, 0, 0, 0, 200, 0, 0};   // 2 x 2, rows of 4 bytes, bottom-up
    HDC screen = GetDC(nullptr);
    OffscreenBitmap s = {nullptr, nullptr};
    // Rows are padded to a multiple of 4 bytes, so row two starts at byte 4. Byte 0 (value 7) is
    // the bottom left pixel, read at (0, 1), and byte 5 (value 200) is the top right one, read at
    // (1, 0).
    ASSERT_EQ(1, BIT_CreateOffscreenBitmap(screen, 2, 2, &colors, &s, pixels));
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(s.dc, 0, 1)) << "bottom row first";
    EXPECT_EQ(RGB(200, 200, 200), GetPixel(s.dc, 1, 0));
    BIT_DeleteOffscreenBitmap(&s);
    ReleaseDC(nullptr, screen);
    DisplayDepth = saved;
}

TEST_F(CoreWin, BitmapFailsWithoutAColourModeAndReportsTheSize)
{
    int saved = DisplayDepth;
    // No bitmap can be made at this depth. The call must report it and leave the record empty, so
    // there is nothing to delete afterwards.
    DisplayDepth = 1;
    PlanColors colors = grey_colors();
    HDC screen = GetDC(nullptr);
    OffscreenBitmap s = {nullptr, nullptr};
    EXPECT_EQ(0, BIT_CreateOffscreenBitmap(screen, 300, 200, &colors, &s, nullptr));
    EXPECT_EQ(nullptr, s.dc);
    EXPECT_EQ(nullptr, s.bitmap);
    ASSERT_EQ(1u, g_boxes.size());
    // The size is shown in hex: 300 is 0x12c and 200 is 0xc8.
    EXPECT_NE(std::string::npos, g_boxes[0].text.find("Cannot create bitmap of size [x 0x12c][y 0xc8]."));
    ReleaseDC(nullptr, screen);
    DisplayDepth = saved;
}

TEST_F(CoreWin, BitmapHeadersHoldTheirByteOrder)
{
    Bitmap8Info info;
    uint8_t rgb[256][3] = {};
    rgb[0][0] = 255;              // (R, G, B) = (255, 0, 0)
    rgb[1][0] = 1, rgb[1][1] = 2, rgb[1][2] = 3;
    // BITMAPINFO declares a single colour entry, so the larger struct with room for 256 is passed
    // by a cast.
    BIT_SetRgbHeader(reinterpret_cast<BITMAPINFO *>(&info), 640, 480, rgb);
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(&info);
    EXPECT_EQ(40u, info.header.biSize);
    EXPECT_EQ(640, info.header.biWidth);
    EXPECT_EQ(480, info.header.biHeight);
    EXPECT_EQ(1, info.header.biPlanes);
    EXPECT_EQ(8, info.header.biBitCount);
    EXPECT_EQ(static_cast<DWORD>(BI_RGB), info.header.biCompression);
    EXPECT_EQ(0u, info.header.biSizeImage);
    EXPECT_EQ(0, info.header.biXPelsPerMeter);
    EXPECT_EQ(256u, info.header.biClrUsed);
    EXPECT_EQ(256u, info.header.biClrImportant);
    const uint8_t first[8] = {0, 0, 255, 0, 3, 2, 1, 0};   // blue, green, red, 0
    // The colour table starts right after the 40-byte header, with blue first: (1, 2, 3) is stored
    // as 3, 2, 1, 0.
    EXPECT_EQ(0, std::memcmp(bytes + 40, first, 8));

    uint8_t map[256];
    for (int i = 0; i < 256; ++i)
        map[i] = static_cast<uint8_t>(255 - i);
    // This header carries 16-bit palette indexes in place of colours. The reversed map puts 255 in
    // entry 0 and 0 in entry 255.
    BIT_SetIndexHeader(reinterpret_cast<BITMAPINFO *>(&info), 3, 4, map);
    const WORD *entries = reinterpret_cast<const WORD *>(bytes + 40);
    EXPECT_EQ(255, entries[0]);
    EXPECT_EQ(0, entries[255]);
    EXPECT_EQ(0xFF, bytes[40]);
    EXPECT_EQ(0x00, bytes[41]) << "16-bit little-endian indexes";
    // A null map means each index stands for itself. The entries pointer still looks into info, so
    // it sees the new values.
    BIT_SetIndexHeader(reinterpret_cast<BITMAPINFO *>(&info), 3, 4, nullptr);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(i, entries[i]);
    EXPECT_EQ(3, info.header.biWidth);
}

TEST_F(CoreWin, OutlineIsOneClosedPolyline)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen and not from dc, since a new memory DC holds a monochrome bitmap and
    // would give another of that kind.
    HBITMAP bm = CreateCompatibleBitmap(screen, 20, 20);
    HGDIOBJ old = SelectObject(dc, bm);
    PatBlt(dc, 0, 0, 20, 20, WHITENESS);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    // The far corner belongs to the outline: x = 10 and y = 12 must be black, whereas GDI's
    // Rectangle would stop one pixel short. The probes below touch each side.
    EXPECT_TRUE(Rect_DrawOutline(dc, 2, 3, 10, 12));
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, 2, 3));
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, 10, 7));
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, 5, 12));
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, 2, 8));
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, 6, 7)) << "only the outline";
    // GDI does not delete a bitmap that is selected in a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

TEST_F(CoreWin, FontsFromSpecs)
{
    FontInfo info;
    std::memset(&info, 0, sizeof info);
    ASSERT_EQ(1, FONT_CreateFromSpec("Liberation Mono,Bold,10,NoItalic,NoUnderline", &info, 96));
    EXPECT_TRUE(info.font != nullptr);
    // 10 points at 96 dots per inch are 10 * 96 / 72 = 13.3 pixels, cut to 13. The minus sign asks
    // for character height rather than cell height.
    EXPECT_EQ(-13, info.logfont.lfHeight);
    EXPECT_EQ(700, info.logfont.lfWeight);
    char spec[FONT_SPEC_MAX];
    // The spec is rebuilt from the LOGFONT alone and must give 10 again, although 13 pixels at 96
    // dpi are only 9.75 points.
    EXPECT_STREQ("Liberation Mono,Bold,10,NoItalic,NoUnderline", FONT_FormatSpec(&info.logfont, spec, sizeof spec));
    HDC screen = GetDC(nullptr);
    // GDI measures the font selected in the DC, so it is selected first, and the old one is put
    // back before the DC is released.
    HGDIOBJ old = SelectObject(screen, info.font);
    EXPECT_EQ(1, FONT_Measure(screen, &info));
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    EXPECT_GT(info.metrics.tmHeight, 0);
    EXPECT_EQ(4, info.type_bits) << "measured on a raster display";
    for (int c = 0; c < 256; ++c) {
        ASSERT_GE(info.widths[c], 0);
        ASSERT_LE(info.widths[c], info.metrics.tmMaxCharWidth);
    }
    // The text width is the plain sum of the character widths in the table.
    EXPECT_EQ(info.widths['W'] * 3, FONT_TextWidth(&info, "WWW"));

    FontInfo printer;
    std::memset(&printer, 0, sizeof printer);
    ASSERT_EQ(1, FONT_CreateForResolution(&info, 600, &printer));
    EXPECT_EQ(-83, printer.logfont.lfHeight);   // 600 * 10 / -72
    // Deleting returns the record it was given and clears its font. A null record is accepted and
    // comes back as null.
    EXPECT_EQ(&printer, FONT_Delete(&printer));
    EXPECT_EQ(nullptr, printer.font);
    FONT_Delete(&info);
    EXPECT_EQ(nullptr, FONT_Delete(nullptr));
    EXPECT_TRUE(g_boxes.empty());
}

// A window whose long 0 holds a Plan, closing itself on UM_CloseWindow.
int g_close_messages = 0;
LRESULT CALLBACK plan_proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == UM_CloseWindow) {
        // The count tells the tests whether the message arrived, apart from the window being gone.
        ++g_close_messages;
        DestroyWindow(w);
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

TEST_F(CoreWin, WindowLongHoldsThePlanAndCloseSendsTheMessage)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = plan_proc;
    // Index 0 of the window's extra bytes holds the Plan pointer, so the class has to reserve room
    // for one.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VpPlanTest";
    RegisterClassA(&wc);
    HWND w = CreateWindowA("VpPlanTest", "d.image1", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(w);
    // Extra bytes start as zero, so a window without a record gives null.
    EXPECT_EQ(nullptr, WND_GetPlan(w));
    Plan plan;
    std::memset(&plan, 0, sizeof plan);
    plan.magic = PLAN_MAGIC;
    plan.kind = PK_IMAGE;
    plan.window = w;
    SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(&plan));
    EXPECT_EQ(&plan, WND_GetPlan(w));
    // The pointer in the window stays the same. The magic value alone decides whether the record
    // is handed out.
    plan.magic = PLAN_MAGIC_CLOSED;
    EXPECT_EQ(nullptr, WND_GetPlan(w)) << "a closed record is not handed out";
    plan.magic = PLAN_MAGIC;
    // Needs the magic restored above. Afterwards the window is destroyed and plan.window is null,
    // which makes the second close harmless.
    PC_PlanCloseWindow(&plan);
    EXPECT_EQ(1, g_close_messages);
    EXPECT_EQ(nullptr, plan.window);
    EXPECT_FALSE(IsWindow(w));
    PC_PlanCloseWindow(&plan);   // no window: nothing
    EXPECT_EQ(1, g_close_messages);
}

TEST_F(CoreWin, WindowsPathsBecomeUnixPaths)
{
    char out[MAX_PATH];
    // Wine maps drive Z: to the root of the Unix file system, so the drive drops out and the
    // slashes turn. The space in the name stays.
    ASSERT_EQ(1, FILE_NativePath("Z:\\tmp\\a b.hdf", out, sizeof out));
    EXPECT_STREQ("/tmp/a b.hdf", out);
    char tmp[MAX_PATH];
    ASSERT_GT(GetTempPathA(sizeof tmp, tmp), 0u);
    // GetTempPathA ends its result with a backslash, so the name can be appended directly.
    std::string path = std::string(tmp) + "vp_core_read.txt";
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD n;
    WriteFile(h, "hello", 5, &n, nullptr);
    CloseHandle(h);
    size_t len = 0;
    char *text = FILE_ReadAll(path.c_str(), &len);   // stdio reads the Windows path
    ASSERT_TRUE(text);
    EXPECT_STREQ("hello", text);
    // The returned text belongs to the caller, who releases it with free.
    std::free(text);
    DeleteFileA(path.c_str());
}

TEST_F(CoreWin, OverwriteQuestionKeepsABackup)
{
    char tmp[MAX_PATH];
    ASSERT_GT(GetTempPathA(sizeof tmp, tmp), 0u);
    std::string path = std::string(tmp) + "vp_over.d.hdf";
    // The backup name replaces the whole ".d.hdf", not just the last extension.
    std::string bak = std::string(tmp) + "vp_over.BAK";
    // Removes a file left by an earlier run, since the first call must find none.
    DeleteFileA(path.c_str());
    char backup[MAX_PATH] = "";
    EXPECT_EQ(1, FILE_ConfirmOverwrite(nullptr, path.c_str(), backup, sizeof backup)) << "no file: go on";
    EXPECT_TRUE(g_boxes.empty());
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    // Opened without sharing, so it has to be closed before the backup can copy it.
    CloseHandle(h);
    g_box_answer = IDNO;
    // A No gives 0, which tells the caller not to write.
    EXPECT_EQ(0, FILE_ConfirmOverwrite(nullptr, path.c_str(), backup, sizeof backup));
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Confirmation", g_boxes[0].caption);
    EXPECT_EQ("Overwrite existing file \"" + path + "\"?", g_boxes[0].text);
    EXPECT_EQ(UINT(MB_ICONQUESTION | MB_YESNO), g_boxes[0].type);
    g_box_answer = IDYES;
    // A Yes gives 1, and the name of the backup is returned in the caller's buffer.
    EXPECT_EQ(1, FILE_ConfirmOverwrite(nullptr, path.c_str(), backup, sizeof backup));
    EXPECT_EQ(bak, backup);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(bak.c_str()));
    // The backup is a copy: the file stays at its name for the caller to
    // overwrite (a link stays a link, its target keeps its mode).
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str()));
    // A missing path gives -1, distinct from the 0 of a refusal.
    EXPECT_EQ(-1, FILE_ConfirmOverwrite(nullptr, nullptr, nullptr, 0));
    DeleteFileA(bak.c_str());
    DeleteFileA(path.c_str());
}

}  // namespace
