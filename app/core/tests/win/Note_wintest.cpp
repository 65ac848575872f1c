// The notebook window under wine: its class and EDIT child, Calculate From
// Notes on the caret's line and on a selection, output into the newest
// notebook, and storing the text into the dataset on close.
#include "vp_gtest.h"
#include "core/prefs/Prefs.h"

#include <windows.h>

#include "core/model/Dataset.h"
#include "core/notebook/Note.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "core/frame/win/App.h"
#include "core/feedback/win/MSG.h"
#include "core/notebook/win/Note.h"
#include "core/prefs/win/PrefsApply.h"
#include "core/base/Font.h"
#include "macro/lang/Macro.h"
#include "macro/host/win/MacroBindWin.h"
#include "resource.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int quiet_box(HWND, const char *text, const char *, UINT)
{
    std::printf("box: %s\n", text);
    return IDOK;
}

class NoteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MSG_SetBoxHook(quiet_box);
        // Other suites of this program may have made (or closed) the frame.
        if (!App_Frame() || !IsWindow(App_Frame())) {
            App_ReadEnvironment(GetModuleHandleA(nullptr));
            WNDCLASSA wc;
            if (!GetClassInfoA(GetModuleHandleA(nullptr), "Veltrix_Note", &wc)) {
                ASSERT_EQ(1, App_RegisterClasses());
            }
            ASSERT_EQ(1, App_InitInstance(SW_HIDE));
        }
        if (!Sym_GetString("true")) {   // another suite ran the exit handlers
            Prefs_Install(Macro_ExecText);   // preference files run through the interpreter
            ASSERT_EQ(0, Sym_Init(App_ProgramDir()));
        }
        if (!App_MdiClient())   // a second frame closed by another suite took it along
            App_SetMdiClient(GetDlgItem(App_Frame(), IDC_MDICLIENT));
        MacroBind_InstallWin32();
    }
    // A dataset with a source record standing for its spreadsheet window.
    Plan *source(const char *name)
    {
        Dataset *d = new_dataset(name, 3, 2);
        EXPECT_NE(nullptr, d);
        Plan *p = plan_new(nullptr);
        p->kind = PK_TEXT;
        p->dataset = d;
        d->text_window = p;
        Plan_LinkHead(p);
        d->refcount++;
        return p;
    }
    static std::string text(HWND edit)
    {
        char buf[2048] = "";
        GetWindowTextA(edit, buf, sizeof buf);
        return buf;
    }
    static void select(HWND edit, int a, int b) { SendMessageA(edit, EM_SETSEL, a, b); }
    static std::pair<DWORD, DWORD> selection(HWND edit)
    {
        DWORD a = 0, b = 0;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        return {a, b};
    }
};

} // namespace

TEST_F(NoteTest, CtrlRRunsTheCaretLineAndSelectsItsResult)
{
    Plan *note = Note_Open(source("nb1"));
    ASSERT_NE(nullptr, note);
    ASSERT_TRUE(IsWindow(note->window));
    char cls[64];
    GetClassNameA(note->window, cls, sizeof cls);
    EXPECT_STREQ("Veltrix_Note", cls);
    HWND edit = GetDlgItem(note->window, NOTE_EDIT_ID);
    ASSERT_EQ(edit, note->note->edit);
    EXPECT_EQ(note, Note_OutputNotebook());

    SetWindowTextA(edit, "a = 1\r\nprint 3\r\nb = 2");
    select(edit, 9, 9);   // the caret inside "print 3"
    SendMessageA(note->window, WM_COMMAND, IDM_CALCNOTES, 0);
    EXPECT_EQ("a = 1\r\nprint 3\r\n* Result: 3\r\nb = 2", text(edit));
    EXPECT_EQ(std::make_pair(DWORD(14), DWORD(27)), selection(edit));
    EXPECT_EQ(nullptr, Sym_GetString("b"));   // only that line ran
    EXPECT_EQ(1, note->dataset->modified);

    // A selection of two lines runs both; output goes after its end.
    SetWindowTextA(edit, "cc = 5\r\nprint cc + 1\r\nrest");
    select(edit, 0, 20);
    SendMessageA(note->window, WM_COMMAND, IDM_CALCNOTES, 0);
    EXPECT_EQ(5, Sym_GetInt("cc"));
    EXPECT_EQ("cc = 5\r\nprint cc + 1\r\n* Result: 6\r\nrest", text(edit));
    EXPECT_STREQ("nb1", Sym_GetString("currentdataset"));

    // print outside an evaluation writes nothing.
    std::string before = text(edit);
    EXPECT_EQ(0, Macro_ExecText("print 4"));
    EXPECT_EQ(before, text(edit));

    // Closing stores the text into the dataset.
    Dataset *d = note->dataset;
    d->refcount++;
    EXPECT_EQ(0, Plan_close(note));
    ASSERT_NE(nullptr, d->notes);
    EXPECT_EQ(before, d->notes);
    EXPECT_EQ(nullptr, Note_OutputNotebook());
}

TEST_F(NoteTest, OutputGoesToTheNewestNotebook)
{
    Plan *first = Note_Open(source("nb2"));
    Plan *second = Note_Open(source("nb3"));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(second, Note_OutputNotebook());
    SetWindowTextA(first->note->edit, "print 7");
    select(first->note->edit, 0, 0);
    SendMessageA(first->window, WM_COMMAND, IDM_CALCNOTES, 0);
    EXPECT_EQ("print 7", text(first->note->edit));
    EXPECT_NE(std::string::npos, text(second->note->edit).find("* Result: 7"));
    // Opening a dataset's notebook again activates the one it has.
    EXPECT_EQ(first, Note_Open(first));
    Plan_close(second);
    Plan_close(first);
}

namespace {
std::vector<std::string> g_lines;
int CALLBACK collect_text(HDC, HANDLETABLE *, const ENHMETARECORD *rec, int, LPARAM)
{
    if (rec->iType == EMR_EXTTEXTOUTA) {
        const EMREXTTEXTOUTA *t = reinterpret_cast<const EMREXTTEXTOUTA *>(rec);
        const char *chars = reinterpret_cast<const char *>(rec) + t->emrtext.offString;
        g_lines.emplace_back(chars, t->emrtext.nChars);
    } else if (rec->iType == EMR_EXTTEXTOUTW) {   // how wine records TextOutA
        const EMREXTTEXTOUTW *t = reinterpret_cast<const EMREXTTEXTOUTW *>(rec);
        const WCHAR *chars = reinterpret_cast<const WCHAR *>(reinterpret_cast<const char *>(rec) + t->emrtext.offString);
        std::string s;
        for (DWORD i = 0; i < t->emrtext.nChars; ++i)
            s += static_cast<char>(chars[i]);
        g_lines.push_back(s);
    }
    return 1;
}
} // namespace

TEST_F(NoteTest, PrintsLinesOntoAnyDeviceContext)
{
    Plan *note = Note_Open(source("nb4"));
    ASSERT_NE(nullptr, note);
    SetWindowTextA(note->note->edit, "ab\tc\r\n\r\nline three\r\nfour");
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, dc);
    EXPECT_EQ(1, Note_PrintPages(dc, note, 0));
    HENHMETAFILE mf = CloseEnhMetaFile(dc);
    g_lines.clear();
    EnumEnhMetaFile(nullptr, mf, collect_text, nullptr, nullptr);
    DeleteEnhMetaFile(mf);
    ASSERT_EQ(3u, g_lines.size());   // the empty line draws nothing
    EXPECT_EQ("ab      c", g_lines[0]);
    EXPECT_EQ("line three", g_lines[1]);
    EXPECT_EQ("four", g_lines[2]);

    // A selection prints from its first line's start, keeping the columns.
    SendMessageA(note->note->edit, EM_SETSEL, 9, 14);   // "ine t"
    dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(1, Note_PrintPages(dc, note, 1));
    mf = CloseEnhMetaFile(dc);
    g_lines.clear();
    EnumEnhMetaFile(nullptr, mf, collect_text, nullptr, nullptr);
    DeleteEnhMetaFile(mf);
    ASSERT_EQ(1u, g_lines.size());
    EXPECT_EQ(" ine t", g_lines[0]);
    Plan_close(note);
}

TEST_F(NoteTest, PlotWindowsTakeTheImagePreferences)
{
    Plan *src = source("img1");
    Dataset *d = src->dataset;
    ASSERT_EQ(0, Sym_SetInt("image_h", 3));   // the dataset's 3 columns: one more
    ASSERT_EQ(0, Sym_SetInt("image_v", 50));
    ASSERT_EQ(0, Sym_SetString("image_title", "T"));
    Plan plot{};
    plot.dataset = d;
    Prefs_ApplyImage(&plot);
    EXPECT_EQ(4, plot.image_w);
    EXPECT_EQ(50, plot.image_h);
    EXPECT_EQ(Sym_GetInt("image_marginleft"), plot.image_rect.left);
    EXPECT_EQ(Sym_GetInt("image_marginleft") + 4, plot.image_rect.right);
    EXPECT_STREQ("T", plot.title);
    EXPECT_EQ(254, plot.last_index);
    EXPECT_TRUE(plot.font.font != nullptr);
    FONT_Delete(&plot.font);
    Sym_SetInt("image_h", 200);
    Sym_SetInt("image_v", 200);
    Sym_SetString("image_title", "");
}
