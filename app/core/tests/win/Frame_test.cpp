// The frame and the start-up chain, exercised in-process under wine.
#include "vp_gtest.h"

#include <windows.h>

#include "core/base/AppExit.h"
#include "core/symbols/Sym.h"
#include "core/frame/win/App.h"
#include "core/frame/win/Frame.h"
#include "core/feedback/win/MSG.h"
#include "core/model/win/PlanClass.h"
#include "resource.h"
#include "TestProgram.h"

#include <string>
#include <vector>

namespace {

struct Box { std::string caption, text; };
std::vector<Box> g_boxes;

int capture_box(HWND, const char *text, const char *caption, UINT)
{
    g_boxes.push_back({caption, text});
    return IDOK;
}

// One frame for the whole program: window classes register once.
class FrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MSG_SetBoxHook(capture_box);
        ASSERT_TRUE(TestProgram_Start());
    }
    void SetUp() override { g_boxes.clear(); }
};

TEST_F(FrameTest, FrameHasTitleClassMenuAndClient)
{
    HWND frame = App_Frame();
    ASSERT_TRUE(IsWindow(frame));
    char buf[64];
    GetWindowTextA(frame, buf, sizeof buf);
    EXPECT_STREQ(" Veltrix", buf);
    GetClassNameA(frame, buf, sizeof buf);
    EXPECT_STREQ("Veltrix_Frame", buf);
    HWND client = GetDlgItem(frame, IDC_MDICLIENT);
    ASSERT_TRUE(client != nullptr);
    EXPECT_EQ(client, App_MdiClient());
    GetClassNameA(client, buf, sizeof buf);
    EXPECT_EQ(0, lstrcmpiA("MDIClient", buf));
    HMENU menu = GetMenu(frame);
    ASSERT_TRUE(menu != nullptr);
    EXPECT_NE(static_cast<UINT>(-1), GetMenuState(menu, IDM_OPEN, MF_BYCOMMAND));
    EXPECT_NE(static_cast<UINT>(-1), GetMenuState(menu, IDM_ABOUT, MF_BYCOMMAND));
    EXPECT_EQ(App_Accelerators(), Frame_PlanClass()->accelerators);
    EXPECT_EQ(-1, Frame_PlanClass()->macros_version);
}

TEST_F(FrameTest, SymbolTableIsReadyWithFoldersAtProgramDir)
{
    EXPECT_STREQ(App_ProgramDir(), Sym_GetString("file_directory"));
    EXPECT_STREQ(App_ProgramDir(), Sym_GetString("file_savedirectory"));
    EXPECT_STREQ("INF", Sym_GetString("inf"));
    EXPECT_TRUE(Sym_GetBool("user_interactive"));
}

TEST_F(FrameTest, ProgramPathsAreWindowsForm)
{
    std::string path = App_ProgramPath();
    ASSERT_GT(path.size(), 3u);
    EXPECT_EQ(':', path[1]);
    EXPECT_EQ(std::string(App_ProgramDir()) + "\\velplot3.ini", App_IniPath());
    EXPECT_FALSE(App_MathLinkEnabled());   // no INI file beside the test program
}

TEST_F(FrameTest, FailingInitialiserStopsTheChainWithItsMessage)
{
    // The classes exist already, so the first class of the chain (the spin
    // arrows of the numeric edit controls, initialiser 1) fails now.
    EXPECT_EQ(0, App_RegisterClasses());
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Error!", g_boxes[0].caption);
    char expected[128];
    wsprintfA(expected, "A system error has occurred. (0x%08lx - 0xff06)\nCannot register class ArrowBtn.",
              static_cast<unsigned long>(ERROR_CLASS_ALREADY_EXISTS));
    EXPECT_EQ(expected, g_boxes[0].text);
}

TEST_F(FrameTest, FrameCloseRestoresInteractiveMode)
{
    // WM_CLOSE ends in DestroyWindow; run it last on a frame of its own.
    Sym_SetBool("user_interactive", false);
    HWND old = App_Frame();
    ASSERT_EQ(1, Frame_Create());
    HWND frame = App_Frame();
    SendMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_TRUE(Sym_GetBool("user_interactive"));
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));   // posted by WM_DESTROY
    App_SetFrame(old);
    App_SetMdiClient(GetDlgItem(old, IDC_MDICLIENT));
}

TEST(AppPaths, FromModulePath)
{
    struct Row { const char *module, *dir, *ini; };
    const Row rows[] = {
        {"Z:\\work\\build\\velplot3.exe", "Z:\\work\\build", "Z:\\work\\build\\velplot3.ini"},
        {"C:\\v.exe", "C:", "C:\\velplot3.ini"},
        {"", "", "velplot3.ini"},
        {"noslash.exe", "", "\\velplot3.ini"},
    };
    std::string saved = App_ProgramPath();
    for (const Row &r : rows) {
        App_SetPaths(r.module);
        EXPECT_STREQ(r.dir, App_ProgramDir()) << r.module;
        EXPECT_STREQ(r.ini, App_IniPath()) << r.module;
    }
    App_SetPaths(saved.c_str());
}

TEST(AppCommandLine, WhatIsOpened)
{
    struct Row { const char *line; const char *path; };   // path null: nothing opened
    const Row rows[] = {
        {"", nullptr},
        {"     ", nullptr},
        {"-x y", nullptr},
        {"  -debug", nullptr},
        {"\"   \"", nullptr},
        {"\"-x y\"", nullptr},
        {"Z:\\data\\a b.txt", "Z:\\data\\a b.txt"},
        {"   Z:\\data\\a.txt", "Z:\\data\\a.txt"},
        {"\"Z:\\data\\a b.txt\"", "Z:\\data\\a b.txt"},
        {"relative.dat\r\n", "relative.dat"},
    };
    for (const Row &r : rows) {
        char out[MAX_PATH];
        bool opened = App_CommandLinePath(r.line, out, sizeof out);
        EXPECT_EQ(r.path != nullptr, opened) << "[" << r.line << "]";
        if (r.path && opened)
            EXPECT_STREQ(r.path, out);
    }
}

std::vector<int> g_order;
TEST(AppExitHandlers, RunLastRegisteredFirstOnce)
{
    g_order.clear();
    // The program's own handlers are registered too; run ours on a clean list.
    App_AddExitHandler([] { g_order.push_back(1); });
    App_AddExitHandler([] { g_order.push_back(2); });
    App_AddExitHandler([] { g_order.push_back(3); });
    App_RunExitHandlers();
    ASSERT_GE(g_order.size(), 3u);
    EXPECT_EQ(3, g_order[0]);
    EXPECT_EQ(2, g_order[1]);
    EXPECT_EQ(1, g_order[2]);
    size_t n = g_order.size();
    App_RunExitHandlers();   // the list is empty afterwards
    EXPECT_EQ(n, g_order.size());
}

} // namespace

// The caption buttons of the frame and of every MDI child are drawn by the
// window system from the Marlett symbol font; the prefix the programs run in
// must hold it, or the buttons show the letters "0 1 r" in another face.
TEST(FrameCaption, ButtonSymbolFontIsInstalled)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT f = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, "Marlett");
    HGDIOBJ old = SelectObject(dc, f);
    char face[LF_FACESIZE] = "";
    GetTextFaceA(dc, sizeof face, face);
    SelectObject(dc, old);
    DeleteObject(f);
    DeleteDC(dc);
    EXPECT_STREQ("Marlett", face);
}
