// Printing in the running program through wine's PostScript driver: a
// printer whose port pipes the job into a file is installed in the test
// prefix, the print dialog is answered, and ghostscript reads the pages
// back (their count and the header and footer texts). A plot 1.5 printable
// widths wide prints on 2 pages with "&N page &p of &P"; a page range of 2
// to 2 prints the second page alone; the spreadsheet and the notebook print
// through the same page protocol; Page Setup stores its fields on OK only;
// crop marks stand on the edges that another tile follows.
#include "vp_gtest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "TestProgram.h"
#include "ProgramFiles.h"
#include <winspool.h>

#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "core/notebook/win/Note.h"
#include "core/process/win/AppState.h"
#include "core/sheet/win/Text.h"
#include "core/symbols/Sym.h"
#include "io/print/win/Print.h"
#include "io/print/win/PrintPlot.h"
#include "macro/lang/Macro.h"
#include "print.h"
#include "vp_boxes.h"

namespace {

// The same name serves to install the printer, to make it the default and to open its device
// context for the margins.
const char PRINTER[] = "VP Print Test";
std::string g_dir;   // where the printer's port writes job.ps

// A PostScript printer of the wine PostScript driver whose port pipes each
// job into g_dir/job.ps; made the default printer.
bool install_printer(void)
{
    // Full access is asked for because a printer left from an earlier run is deleted here; its
    // port would still name that run's folder.
    PRINTER_DEFAULTSA all = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE h = nullptr;
    if (OpenPrinterA(const_cast<char *>(PRINTER), &h, &all)) {
        DeletePrinter(h);
        ClosePrinter(h);
    }
    char dir[MAX_PATH] = "";
    DWORD n = 0;
    if (!GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<BYTE *>(dir), sizeof dir, &n))
        return false;
    // The driver entry names the PPD without a path, so a copy goes both into the driver directory
    // and into its subfolder 3. FALSE lets the copy replace an older one.
    std::string ppd = windows_form(std::string(VP_TEST_DATA) + "/printer.ppd");
    std::string version3 = std::string(dir) + "\\3";
    CreateDirectoryA(version3.c_str(), nullptr);
    if (!CopyFileA(ppd.c_str(), (std::string(dir) + "\\vptest.ppd").c_str(), FALSE)
        || !CopyFileA(ppd.c_str(), (version3 + "\\vptest.ppd").c_str(), FALSE))
        return false;
    DRIVER_INFO_3A driver = {};
    driver.cVersion = 3;
    driver.pName = const_cast<char *>("Wine PostScript Driver");
    driver.pDriverPath = const_cast<char *>("wineps.drv");
    driver.pDataFile = const_cast<char *>("vptest.ppd");
    driver.pConfigFile = const_cast<char *>("wineps.drv");
    // The result is not tested here; the outcome of the installation is decided by AddPrinterA and
    // SetDefaultPrinterA below. The level 3 must match DRIVER_INFO_3A, as the level 2 below
    // matches PRINTER_INFO_2A.
    AddPrinterDriverA(nullptr, 3, reinterpret_cast<BYTE *>(&driver));
    // With a leading bar wine runs the rest of the port name as a shell command and feeds it the
    // job. The ">" truncates, so a new job replaces the last one instead of following it.
    std::string port = "|cat > " + g_dir + "/job.ps";
    PRINTER_INFO_2A info = {};
    info.pPrinterName = const_cast<char *>(PRINTER);
    info.pPortName = const_cast<char *>(port.c_str());
    info.pDriverName = driver.pName;
    info.pPrintProcessor = const_cast<char *>("WinPrint");
    info.pDatatype = const_cast<char *>("RAW");
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    h = AddPrinterA(nullptr, 2, reinterpret_cast<BYTE *>(&info));
    if (!h)
        return false;
    ClosePrinter(h);
    return SetDefaultPrinterA(PRINTER) != 0;
}

// The job file once the driver has written all of it.
std::string wait_job(int tries = 200)
{
    // The driver's output reaches the file through a separate process, so the end mark is polled
    // for: 200 tries of 50 ms are 10 seconds. After that the caller gets whatever is there,
    // perhaps nothing, and fails on the content instead of hanging.
    for (int i = 0; i < tries; ++i) {
        std::string ps = read_file(g_dir + "/job.ps");
        if (ps.find("%%EOF") != std::string::npos)
            return ps;
        Sleep(50);
    }
    return read_file(g_dir + "/job.ps");
}

std::string run(const std::string &cmd)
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

// Pages of the job as ghostscript counts them, and its text.
int gs_pages(void)
{
    // The bbox device reports on stderr, hence the 2>&1, and writes one %%HiResBoundingBox line
    // for a page. A missing job file yields no such line and so a count of 0.
    std::string out = run("gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=bbox " + g_dir + "/job.ps 2>&1");
    int n = 0;
    for (size_t at = out.find("%%HiResBoundingBox"); at != std::string::npos;
         at = out.find("%%HiResBoundingBox", at + 1))
        ++n;
    return n;
}
std::string gs_text(void)
{
    // The output file "-" sends the extracted text to stdout, where run collects it.
    return run("gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=txtwrite -sOutputFile=- " + g_dir + "/job.ps 2>&1");
}

// The print dialog answered with OK, optionally with a page range.
void answer_print_dialog(int from = 0, int to = 0)
{
    // Must be called before the code that opens the dialog, since that code does not return until
    // the dialog is answered. With from at 0 the page choice stays as the dialog shows it.
    DialogDriver_Drive([=](HWND dlg) {
        if (from > 0) {
            CheckRadioButton(dlg, 0x420, 0x422, 0x422);   // rad1 All .. rad3 Pages
            SetDlgItemInt(dlg, 0x480, from, FALSE);
            SetDlgItemInt(dlg, 0x481, to, FALSE);
        }
        // Posted, not sent, so that this callback returns before the dialog handles OK and closes.
        PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDOK)));
    });
}

class Printing : public ProgramWindowsTest {
protected:
    // Set once for the suite, as the printer is installed once; SetUp reads it to skip the tests
    // where the installation failed.
    static bool printer_ready;
    static void SetUpTestSuite()
    {
        ProgramWindowsTest::SetUpTestSuite();
        char d[] = "/tmp/vpprintXXXXXX";
        ASSERT_NE(nullptr, mkdtemp(d));
        g_dir = d;
        printer_ready = install_printer();
    }
    static void TearDownTestSuite() { std::system(("rm -rf " + g_dir).c_str()); }
    Plan *img = nullptr;
    void SetUp() override
    {
        ProgramWindowsTest::SetUp();
        if (!printer_ready)
            GTEST_SKIP() << "no wine PostScript printer could be installed";
        // Without this wait_job would find the %%EOF of the previous test's job and return at
        // once.
        unlink((g_dir + "/job.ps").c_str());
        Sym_SetBool("user_interactive", false);
        // For the dataset waves the left header comes out as "waves page 1 of 2". The right footer
        // starts with a capital P, which lets the tests tell the two apart in the extracted text.
        Sym_SetString("print_pageheaderleft", "&N page &p of &P");
        Sym_SetString("print_pageheaderright", "");
        Sym_SetString("print_pagefooterleft", "");
        Sym_SetString("print_pagefooterright", "Page &p of &P");
        Sym_SetBool("print_cropmarks", false);
        for (const char *m : {"print_marginleft", "print_marginright", "print_margintop", "print_marginbottom"})
            Sym_SetFloat(m, 1.0f);
        Dataset *d = make_waves();
        ASSERT_NE(nullptr, d);
        // The messages are pumped so that the spreadsheet window is complete before the macro
        // makes an image of the dataset by its name.
        TestProgram_Pump();
        ASSERT_EQ(0, Macro_ExecText("w = image(\"waves\")"));
        img = Plan_FindByName(Sym_GetString("w"));
        ASSERT_NE(nullptr, img);
        // Paints the image now, because margins_for_two_pages reads the bounds of what was drawn.
        UpdateWindow(img->window);
        TestProgram_Pump();
        // Cleared last, so that the tests see just the message boxes of their own steps.
        g_boxes.clear();
    }
    void TearDown() override
    {
        // The margins are program-wide symbols that outlive the fixture, and several tests change
        // them.
        for (const char *m : {"print_marginleft", "print_marginright", "print_margintop", "print_marginbottom"})
            Sym_SetFloat(m, 1.0f);
        ProgramWindowsTest::TearDown();
    }
    // Margins that leave a printable width of two thirds of the picture, so
    // that it takes 1.5 printable widths: 2 pages across, 1 down.
    void margins_for_two_pages()
    {
        HDC dc = CreateDCA("WINSPOOL", PRINTER, nullptr, nullptr);
        ASSERT_NE(nullptr, dc);
        // HORZRES is the printable width in printer dots, LOGPIXELSX the dots per inch.
        const int page_w = GetDeviceCaps(dc, HORZRES), dpi = GetDeviceCaps(dc, LOGPIXELSX);
        DeleteDC(dc);
        // The picture ends at whichever reaches further right, the drawing or its overlays.
        const int right = img->drawn_bounds.right > img->overlay_rect.right ? img->drawn_bounds.right : img->overlay_rect.right;
        // Picture units count 72 to the inch. With right = 432 and 300 dpi the extent is 1800
        // dots; two thirds are 1200, so on a page 2400 dots wide each side margin is (2400 - 1200)
        // / 2 / 300 = 2 inches.
        int extent = right * dpi / 72;
        float side = static_cast<float>(page_w - extent * 2 / 3) / 2.0f / static_cast<float>(dpi);
        // Fails when two thirds of the picture are already as wide as the page, since no positive
        // margin could then give the two tiles.
        ASSERT_GT(side, 0.0f);
        Sym_SetFloat("print_marginleft", side);
        Sym_SetFloat("print_marginright", side);
        Sym_SetFloat("print_margintop", 0.5f);
        Sym_SetFloat("print_marginbottom", 0.5f);
    }
};
bool Printing::printer_ready = false;

}  // namespace

TEST_F(Printing, APlotOneAndAHalfPagesWidePrintsTwoPagesWithHeaders)
{
    margins_for_two_pages();
    // Kept for the comparison at the end: printing may rescale the picture, and the window has to
    // get its own geometry back.
    const RECT before = img->image_rect;
    const int width = img->image_w;
    answer_print_dialog();
    PRINT_Window(img, PRINT_Tiles);
    std::string ps = wait_job();
    ASSERT_NE(std::string::npos, ps.find("%!PS-Adobe")) << ps.substr(0, 200);
    EXPECT_NE(std::string::npos, ps.find("%%Title: waves.image1")) << ps.substr(0, 400);
    EXPECT_EQ(2, gs_pages());
    std::string text = gs_text();
    EXPECT_NE(std::string::npos, text.find("waves page 1 of 2")) << text;
    EXPECT_NE(std::string::npos, text.find("waves page 2 of 2")) << text;
    EXPECT_NE(std::string::npos, text.find("Page 2 of 2")) << text;
    // The window is as it was.
    EXPECT_TRUE(EqualRect(&before, &img->image_rect));
    EXPECT_EQ(width, img->image_w);
    EXPECT_TRUE(IsWindowEnabled(App_Frame()));
    // The streamed front() is evaluated only when the check fails, that is when the list has an
    // entry.
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

TEST_F(Printing, APageRangePrintsOnlyItsPagesWhileCountingAll)
{
    margins_for_two_pages();
    answer_print_dialog(2, 2);
    PRINT_Window(img, PRINT_Tiles);
    wait_job();
    // The job holds one page, yet its header still has to say "of 2": the total counts the tiles
    // of the picture, not the pages printed.
    EXPECT_EQ(1, gs_pages());
    std::string text = gs_text();
    EXPECT_NE(std::string::npos, text.find("waves page 2 of 2")) << text;
    EXPECT_EQ(std::string::npos, text.find("waves page 1 of 2")) << text;
    // Back to all pages for the next job.
    if (auto *pd = static_cast<PRINTDLGA *>(App_PrintSetup()))
        pd->Flags &= ~static_cast<DWORD>(PD_PAGENUMS);
}

TEST_F(Printing, TheSpreadsheetAndTheNotebookPrintThroughThePageProtocol)
{
    Plan *sheet = img->dataset->text_window;
    ASSERT_NE(nullptr, sheet);
    answer_print_dialog();
    // SendMessageA returns after the command has been handled, dialog included, so the answer has
    // to be set up first.
    SendMessageA(sheet->window, WM_COMMAND, IDM_PRINT, 0);
    wait_job();
    EXPECT_EQ(1, gs_pages());
    std::string text = gs_text();
    EXPECT_NE(std::string::npos, text.find("waves page 1 of 1")) << text;
    EXPECT_NE(std::string::npos, text.find("5.75")) << text;   // the last value

    // The second job needs a fresh wait; the finished file of the spreadsheet would satisfy
    // wait_job straight away.
    unlink((g_dir + "/job.ps").c_str());
    Dataset *d = img->dataset;
    // The old notes are released with free and the new ones come from strdup, so both sides use
    // the C heap. The capacity includes the closing zero: 20 characters give 21.
    std::free(d->notes);
    d->notes = strdup("measured at the pier");
    d->notes_capacity = static_cast<int>(std::strlen(d->notes)) + 1;
    Plan *note = Note_Open(sheet);
    ASSERT_NE(nullptr, note);
    TestProgram_Pump();
    answer_print_dialog();
    SendMessageA(note->window, WM_COMMAND, IDM_PRINT, 0);
    wait_job();
    EXPECT_EQ(1, gs_pages());
    text = gs_text();
    EXPECT_NE(std::string::npos, text.find("measured at the pier")) << text;
    EXPECT_NE(std::string::npos, text.find("waves page 1 of 1")) << text;
}

TEST_F(Printing, PageSetupStoresItsFieldsOnOkOnly)
{
    // The first pass edits a field and cancels; the symbol must still hold the text that SetUp
    // gave it.
    DialogDriver_Drive([](HWND dlg) {
        SetDlgItemTextA(dlg, IDC_PAGE_HEADERLEFT, "changed");
        PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    DlgPage_RunDialog(App_Frame());
    EXPECT_STREQ("&N page &p of &P", Sym_GetString("print_pageheaderleft"));
    DialogDriver_Drive([](HWND dlg) {
        HWND edit = nullptr;
        // The margin field is a custom control, and this message writes the handle of its inner
        // edit through the pointer. If none comes back the margin stays at the 1.0 of SetUp and
        // the 0.5 check below fails.
        SendMessageA(GetDlgItem(dlg, IDC_PAGE_LEFT), 3026, 0, reinterpret_cast<LPARAM>(&edit));   // CCM_GetEdit
        if (edit)
            SetWindowTextA(edit, "0.50");
        SetDlgItemTextA(dlg, IDC_PAGE_FOOTERLEFT, "&W");
        CheckDlgButton(dlg, IDC_PAGE_CROPMARKS, BST_CHECKED);
        PostMessageA(dlg, WM_COMMAND, IDOK, 0);
    });
    DlgPage_RunDialog(App_Frame());
    EXPECT_FLOAT_EQ(0.5f, Sym_GetFloat("print_marginleft"));
    EXPECT_STREQ("&W", Sym_GetString("print_pagefooterleft"));
    EXPECT_TRUE(Sym_GetBool("print_cropmarks"));
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

TEST_F(Printing, CropMarksStandWhereAnotherTileFollows)
{
    std::vector<RecordedLine> lines;
    // The final 1, 0 ask for marks at the right edge only: two vertical lines at x = 1000, one
    // from 100 - 150 = -50 to 100 above the tile, the other from 1500 to 1500 + 150 = 1650 below
    // it.
    TestDraw_Record([](HDC dc) { PRINT_DrawCropMarks(dc, 300, 300, 100, 100, 1000, 1500, 1, 0); }, nullptr, &lines);
    // An assertion, not an expectation, because the lines are indexed next.
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(1000, lines[0].x0);
    EXPECT_EQ(-50, lines[0].y0);
    EXPECT_EQ(100, lines[0].y1);
    EXPECT_EQ(1500, lines[1].y0);
    EXPECT_EQ(1650, lines[1].y1);
    lines.clear();
    // With 0, 1 the same holds turned by 90 degrees: horizontal lines at y = 1500, from -50 to 100
    // on the left and from 1000 to 1150 on the right.
    TestDraw_Record([](HDC dc) { PRINT_DrawCropMarks(dc, 300, 300, 100, 100, 1000, 1500, 0, 1); }, nullptr, &lines);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(1500, lines[0].y0);
    EXPECT_EQ(-50, lines[0].x0);
    EXPECT_EQ(100, lines[0].x1);
    EXPECT_EQ(1000, lines[1].x0);
    EXPECT_EQ(1150, lines[1].x1);
}

TEST_F(Printing, CancelInNowPrintingStopsTheJobAndRestoresTheWindow)
{
    margins_for_two_pages();
    const RECT before = img->image_rect;
    const int width = img->image_w;
    answer_print_dialog();
    // Both dialogs appear inside the one PRINT_Window call, so both answers are prepared before
    // it.
    TestDialog_Expect("Now Printing", [](HWND dlg) {
        char page[64] = "";
        GetDlgItemTextA(dlg, IDC_PRINTING_PAGE, page, sizeof page);
        TestDialog_Press(dlg, IDCANCEL);
    });
    PRINT_Window(img, PRINT_Tiles);
    // A cancelled job may never get its %%EOF, so the wait is cut to 20 tries, one second.
    wait_job(20);
    EXPECT_TRUE(TestDialog_Handled());
    // The cancel may take effect before or after the first page is out, so 0 and 1 are both
    // accepted.
    EXPECT_LT(gs_pages(), 2);
    EXPECT_TRUE(EqualRect(&before, &img->image_rect));
    EXPECT_EQ(width, img->image_w);
    // Printing must enable the main frame again and remove its progress dialog on the cancel path
    // as well.
    EXPECT_TRUE(IsWindowEnabled(App_Frame()));
    EXPECT_EQ(nullptr, FindWindowA(nullptr, "Now Printing"));
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}
