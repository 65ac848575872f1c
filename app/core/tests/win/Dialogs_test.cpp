// The general dialogs in the running program, answered from a timer while
// their own loops run: About and System Information with its report,
// Prompt, the save question, Attributes, Dataset Min/Max and the preferred
// font command.
#include "vp_gtest.h"

#include <windows.h>

#include "core/model/Dataset.h"
#include "core/base/Fmt.h"
#include "core/base/NameList.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "core/frame/win/App.h"
#include "core/dialogs/win/DlgAbout.h"
#include "core/dialogs/win/DlgAttr.h"
#include "core/dialogs/win/DlgMinMax.h"
#include "core/dialogs/win/DlgPrompt.h"
#include "core/dialogs/win/DlgQuery.h"
#include "core/dialogs/win/DlgSupport.h"
#include "core/feedback/win/MSG.h"
#include "core/controls/win/Wex.h"
#include "resource.h"
#include "TestProgram.h"
#include "vp_boxes.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {


// Returns the text of a dialog item, cut to 599 characters; an item without text gives an empty
// string.
std::string item(HWND dlg, int id)
{
    char buf[600] = "";
    GetDlgItemTextA(dlg, id, buf, sizeof buf);
    return buf;
}

std::string caption(HWND dlg)
{
    char buf[128] = "";
    GetWindowTextA(dlg, buf, sizeof buf);
    return buf;
}

// The EDIT inside a numeric edit control.
HWND field_edit(HWND dlg, int id) { return GetWindow(GetDlgItem(dlg, id), GW_CHILD); }

// Adds nothing to its base; it gives these tests a group name of their own within the running
// program.
class Dialogs : public ProgramWindowsTest {};

TEST_F(Dialogs, AboutAndTheSystemInformationReport)
{
    std::string report_path = std::string(App_ProgramDir()) + "\\support_report.txt";
    std::string about_caption, about_title, about_version, version_label, version, os, video, printer;
    int written = 0;
    // The second dialog opens from inside the first, so its answer is registered here, before the
    // button that opens it is pressed.
    TestDialog_Expect("About  Veltrix", [&](HWND about) {
        about_caption = caption(about);
        about_title = item(about, IDC_ABOUT_TITLE);
        about_version = item(about, IDC_ABOUT_VERSION);
        // The handle is captured by value because it is a parameter of the outer lambda, which may
        // have returned by the time this answer runs. The strings belong to the test and can be
        // taken by reference.
        TestDialog_Expect("Technical Support System Information", [&, about](HWND sup) {
            version_label = item(sup, IDC_SUP_VERSIONLBL);
            version = item(sup, IDC_SUP_VERSION);
            os = item(sup, IDC_SUP_OS);
            video = item(sup, IDC_SUP_VIDEO);
            printer = item(sup, IDC_SUP_PRINTER);
            // The report is written while the dialog is still open, since the function takes its
            // window.
            written = DlgSupport_WriteReport(sup, report_path.c_str());
            TestDialog_Press(sup, IDOK);
            // Posted and not sent: the message waits in the queue, so the About dialog closes from
            // its own loop and not from within the nested dialog's answer.
            PostMessageA(about, WM_COMMAND, IDOK, 0);
        });
        TestDialog_Press(about, IDC_ABOUT_SUPPORT);
    });
    DlgAbout_RunDialog(App_Frame());
    EXPECT_EQ("About  Veltrix", about_caption);
    EXPECT_EQ(" Veltrix", about_title);
    EXPECT_EQ("Version 3.4", about_version);
    EXPECT_EQ("Veltrix Version:", version_label);
    // The part in brackets is the build date, which changes, so just the text around it and the ",
    // 20" before the year are checked.
    EXPECT_EQ(0, version.find("Version 3.4 (")) << version;
    EXPECT_EQ(')', version.back());
    EXPECT_NE(std::string::npos, version.find(", 20")) << version;   // "Mmm dd, yyyy"
    EXPECT_EQ(0, os.find("Windows ")) << os;
    // The expected text is built from the screen in use, so the test does not depend on a certain
    // resolution or colour depth.
    HDC screen = GetDC(nullptr);
    std::string want_video = DlgSupport_VideoMode(GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES),
                                                  GetDeviceCaps(screen, BITSPIXEL));
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(want_video, video);
    EXPECT_EQ("[No Printer Currently Setup in Veltrix]", printer);

    ASSERT_EQ(1, written);
    // Opened without sharing, which would fail if the report's writer still had the file open.
    HANDLE f = CreateFileA(report_path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, f);
    char buf[4096];
    DWORD n = 0;
    // One byte is left free for the terminator that is stored at buf[n] below.
    ReadFile(f, buf, sizeof buf - 1, &n, nullptr);
    CloseHandle(f);
    // Deleted before the contents are compared, so a failed comparison leaves no file behind.
    DeleteFileA(report_path.c_str());
    buf[n] = 0;
    std::string text = buf;
    // The report repeats the very strings that the dialog showed. What follows "Video Support:"
    // differs between machines, so just this beginning and the end of the text are compared.
    std::string head = "Veltrix for Windows\r\nVersion 3.4 \r\n\r\nTechnical Support Configuration Information\r\n" +
                       std::string(79, '=') + "\r\n\r\nVeltrix Version:\r\n" + version + "\r\n\r\nOperating System:\r\n" +
                       os + "\r\n\r\nVideo Mode:\r\n" + video + "\r\n\r\nVideo Support:\r\n";
    EXPECT_EQ(head, text.substr(0, head.size()));
    std::string tail = "Printer Support:\r\n[No Printer Currently Setup in Veltrix]\r\n\r\n";
    // The sizes are unsigned: with a text shorter than tail, the subtraction in the next check
    // would wrap round to a huge position.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(tail, text.substr(text.size() - tail.size()));
    EXPECT_EQ(std::string::npos, text.find("\r\r")) << "line ends stay CR LF";
}

TEST(DialogTexts, VideoModeAndBuildDate)
{
    // The number of colours is 2 to the power of the depth. At 32 bits that is 4294967296, one
    // more than a 32-bit unsigned integer can hold.
    EXPECT_EQ("1280 x 1024 at 32 bits (4294967296 colors)", DlgSupport_VideoMode(1280, 1024, 32));
    EXPECT_EQ("640 x 480 at 8 bits (256 colors)", DlgSupport_VideoMode(640, 480, 8));
    EXPECT_EQ("Dec 26, 2026", DlgSupport_BuildDate("Dec 26 2026"));
    // A one-digit day keeps its padding blank; the comma is the one character added.
    EXPECT_EQ("Jan  5, 2027", DlgSupport_BuildDate("Jan  5 2027"));
}

TEST_F(Dialogs, PromptAnswersOrKeepsItsDefault)
{
    char out[8] = "old";
    // With this symbol off no dialog is expected, so none is registered: the default goes straight
    // into the buffer and the result is 0, as after OK.
    Sym_SetBool("user_interactive", false);
    EXPECT_EQ(0, DlgPrompt_RunDialog(App_Frame(), "Q?", "abc", out, sizeof out));
    EXPECT_STREQ("abc", out);
    Sym_SetBool("user_interactive", true);
    std::string shown_prompt, shown_default;
    TestDialog_Expect("Prompt Dialog", [&](HWND dlg) {
        shown_prompt = item(dlg, IDC_PROMPT_TEXT);
        shown_default = item(dlg, IDC_PROMPT_EDIT);
        SetDlgItemTextA(dlg, IDC_PROMPT_EDIT, "a long answer");
        TestDialog_Press(dlg, IDOK);
    });
    EXPECT_EQ(0, DlgPrompt_RunDialog(App_Frame(), "Name?", "dflt", out, sizeof out));
    EXPECT_EQ("Name?", shown_prompt);
    EXPECT_EQ("dflt", shown_default);
    EXPECT_STREQ("a long ", out);   // at most size - 1 characters
    std::strcpy(out, "kept");
    TestDialog_Expect("Prompt Dialog", [](HWND dlg) { TestDialog_Press(dlg, IDCANCEL); });
    // Cancel gives 1 and leaves the buffer alone, so "kept" is replaced neither by the default nor
    // by an empty text.
    EXPECT_EQ(1, DlgPrompt_RunDialog(App_Frame(), "Name?", "dflt", out, sizeof out));
    EXPECT_STREQ("kept", out);
}

TEST_F(Dialogs, SaveQuestionAnswers)
{
    bool enabled = false;
    std::string title;
    TestDialog_Expect(" Veltrix", [&](HWND dlg) {
        enabled = IsWindowEnabled(GetDlgItem(dlg, IDC_QUERY_NOTOALL)) != 0;
        title = item(dlg, IDC_QUERY_TEXT);
        TestDialog_Press(dlg, IDC_QUERY_NOTOALL);
    });
    // The last argument, 1, enables the button for "no to all", and pressing it gives a result of
    // its own, 1156. With 0, as below, the button is greyed.
    EXPECT_EQ(1156, DlgQuery_RunDialog(App_Frame(), "'d'", 1));
    EXPECT_TRUE(enabled);
    EXPECT_EQ("'d'", title);
    TestDialog_Expect(" Veltrix", [&](HWND dlg) {
        enabled = IsWindowEnabled(GetDlgItem(dlg, IDC_QUERY_NOTOALL)) != 0;
        TestDialog_Press(dlg, IDC_QUERY_NOTOALL);   // greyed: ignored
        // The press before this one has no effect on the dialog, so OK is needed to end it, and
        // the result is that of OK, 1.
        TestDialog_Press(dlg, IDOK);
    });
    EXPECT_EQ(1, DlgQuery_RunDialog(App_Frame(), "'d'", 0));
    EXPECT_FALSE(enabled);
}

TEST_F(Dialogs, AttributesRenameAndFormats)
{
    // Created with 3 columns and 4 rows, so the dialog has to show 4 as rows and 3 as columns. The
    // second dataset is there to own the name that will be refused.
    Dataset *a = new_dataset_filled("attr_a", 3, 4, 1);
    Dataset *b = new_dataset_filled("attr_b", 2, 2, 1);
    ASSERT_TRUE(a && b);
    std::snprintf(a->scale_format, sizeof a->scale_format, "%s", "%6.1f");
    std::snprintf(a->data_format, sizeof a->data_format, "%s", "%6.1f");
    Plan *p = a->text_window;
    std::string rows, cols, file, first_known;
    int known = 0;
    TestDialog_Expect("Attributes", [&](HWND dlg) {
        rows = item(dlg, IDC_ATTR_ROWS);
        cols = item(dlg, IDC_ATTR_COLS);
        file = item(dlg, IDC_ATTR_FILE);
        known = static_cast<int>(SendDlgItemMessageA(dlg, IDC_ATTR_DATAFMT, CB_GETCOUNT, 0, 0));
        char spec[32] = "";
        // CB_GETLBTEXT takes no buffer size, so spec has to be large enough for the list's first
        // entry.
        SendDlgItemMessageA(dlg, IDC_ATTR_DATAFMT, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(spec));
        first_known = spec;
        // Differs from "attr_b" in case alone, so the refusal shows that names are compared
        // without regard to case.
        SetDlgItemTextA(dlg, IDC_ATTR_NAME, "ATTR_B");   // taken by another dataset
        TestDialog_Press(dlg, IDOK);
        // A refused name does not end the run. This second answer, for a dialog of the same title,
        // gives values that can be accepted and so lets the call return.
        TestDialog_Expect("Attributes", [](HWND again) {
            SetDlgItemTextA(again, IDC_ATTR_NAME, "Attr_A");   // its own name, other case
            SetDlgItemTextA(again, IDC_ATTR_XNAME, "lon");
            // The dialog takes a format in the F8.2 spelling, while the dataset stores it for
            // printf: width 8 and 2 decimals become "%8.2f".
            SetDlgItemTextA(again, IDC_ATTR_DATAFMT, "F8.2");
            SetDlgItemTextA(again, IDC_ATTR_SCALEFMT, "no spec");
            TestDialog_Press(again, IDOK);
        });
    });
    DlgAttr_RunDialog(p);
    EXPECT_EQ("4", rows);
    EXPECT_EQ("3", cols);
    EXPECT_EQ("(No Filename)", file);
    EXPECT_EQ(NameList_IndexOf("F6.1", FMT_KnownFormats()) >= 0, true);
    EXPECT_GE(known, 12);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Veltrix|A dataset with that name already exists", g_boxes[0]);
    EXPECT_STREQ("Attr_A", a->name);
    EXPECT_STREQ("lon", a->xname);
    EXPECT_STREQ("%8.2f", a->data_format);
    EXPECT_STREQ("%6.1f", a->scale_format);   // not a spec: unchanged
    EXPECT_FALSE(first_known.empty());
}

TEST_F(Dialogs, MinMaxSetsTheDisplayRange)
{
    Dataset *d = new_dataset_filled("range", 2, 2, 1);
    ASSERT_TRUE(d);
    // The data range and the display range differ at both ends, so the fields show which of the
    // two they were filled from.
    d->data_min = -1;
    d->data_max = 9;
    d->display_min = 0;
    d->display_max = 5;
    std::snprintf(d->data_format, sizeof d->data_format, "%s", "%5.1f");
    std::string dmin, dmax, fmin;
    TestDialog_Expect("Dataset Min/Max", [&](HWND dlg) {
        dmin = item(dlg, IDC_MINMAX_DATAMIN);
        dmax = item(dlg, IDC_MINMAX_DATAMAX);
        char buf[32] = "";
        GetWindowTextA(field_edit(dlg, IDC_MINMAX_MIN), buf, sizeof buf);
        fmin = buf;
        SetWindowTextA(field_edit(dlg, IDC_MINMAX_MIN), "-0.5");
        SetWindowTextA(field_edit(dlg, IDC_MINMAX_MAX), "8");
        TestDialog_Press(dlg, IDOK);
    });
    DlgMinMax_RunDialog(App_Frame(), d->text_window);
    // The format %5.1f pads to five characters, which puts one blank before -1.0 and two before
    // 9.0.
    EXPECT_EQ(" -1.0", dmin);
    EXPECT_EQ("  9.0", dmax);
    EXPECT_EQ("  0.0", fmin);
    // Both new values lie inside the data range of -1 to 9, and -0.5 and 8 are exact in a float,
    // so they can be compared directly.
    EXPECT_EQ(-0.5f, d->display_min);
    EXPECT_EQ(8.0f, d->display_max);
    // Colour index as value: the fields are disabled.
    d->scale_method = 2;
    // Starts as true, so the false expected at the end also proves that the answer ran.
    bool enabled = true;
    TestDialog_Expect("Dataset Min/Max", [&](HWND dlg) {
        enabled = IsWindowEnabled(GetDlgItem(dlg, IDC_MINMAX_MIN)) != 0;
        TestDialog_Press(dlg, IDCANCEL);
    });
    DlgMinMax_RunDialog(App_Frame(), d->text_window);
    EXPECT_FALSE(enabled);
}

TEST_F(Dialogs, PreferredFontIsStoredInItsFullSpelling)
{
    // Has three parts and leaves out italic and underline, so the completed spelling can be told
    // from the stored one.
    Sym_SetString("pref_textw32font", "Courier New,NoBold,10");
    TestDialog_Expect("Font", [](HWND dlg) { TestDialog_Press(dlg, IDCANCEL); });
    SendMessageA(App_Frame(), WM_COMMAND, IDM_PREFFONT, 0);
    EXPECT_TRUE(TestDialog_Handled());
    // The font dialog was cancelled, yet the symbol is written back with its missing parts added
    // as NoItalic and NoUnderline; face, weight and size stay as they were.
    EXPECT_STREQ("Courier New,NoBold,10,NoItalic,NoUnderline", Sym_GetString("pref_textw32font"));
}

} // namespace
