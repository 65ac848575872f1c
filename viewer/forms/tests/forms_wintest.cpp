// The window side in-process under wine: the file-drop component hands on
// every dropped name whole (also past 255 characters) with the drop point,
// refuses a target it cannot hook, and gives the window its own procedure
// back; the control binding carries a user's edit into the model (its rule
// runs) and the model's changes back to the real controls. An AVI saved
// under a link is written through to the link's target, keeping its mode.
#include "vp_gtest.h"

#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "MirelApp.h"
#include "NativePath.h"
#include "NewCtrls.h"
#include "WinUtil.h"
#include "unitAVI.h"

using namespace mirel;

namespace {

HWND MakeWindow()
{
    static const WCHAR cls[] = {'F', 'o', 'r', 'm', 's', 'T', 'e', 's', 't', 0};
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = cls;
        RegisterClassW(&wc);
        registered = true;
    }
    return CreateWindowExW(0, cls, nullptr, WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// A drop handle as the shell makes it: DROPFILES, then the wide names.
HDROP MakeDrop(const std::vector<std::string> &names, POINT pt)
{
    std::vector<WCHAR> list;
    for (const std::string &n : names) {
        WText w = W(n);
        list.insert(list.end(), w.begin(), w.end());
    }
    list.push_back(0);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + list.size() * sizeof(WCHAR));
    auto *df = static_cast<DROPFILES *>(GlobalLock(mem));
    df->pFiles = sizeof(DROPFILES);
    df->pt = pt;
    df->fWide = TRUE;
    std::memcpy(reinterpret_cast<char *>(df) + sizeof(DROPFILES), list.data(), list.size() * sizeof(WCHAR));
    GlobalUnlock(mem);
    return static_cast<HDROP>(mem);
}

}  // namespace

TEST(FileDrop, HandsOnEveryNameWholeWithThePoint)
{
    HWND w = MakeWindow();
    ASSERT_TRUE(w);
    WNDPROC own = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC));
    std::vector<std::string> got;
    int32_t num = -1, gx = -1, gy = -1;
    {
        TFileDrop drop(w);
        drop.OnFileDrop = [&](TFileDrop *, int32_t n, const std::vector<std::string> &files, int32_t x, int32_t y) {
            num = n;
            got = files;
            gx = x;
            gy = y;
        };
        drop.SetControl(nullptr);
        EXPECT_NE(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC)), own);
        EXPECT_TRUE(GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
        const std::string longName = "Z:\\data\\" + std::string(300, 'a') + "\\データ.dat";
        std::vector<std::string> names = {"Z:\\a.dat", longName};
        SendMessageW(w, WM_DROPFILES, WPARAM(MakeDrop(names, {12, 34})), 0);
        EXPECT_EQ(num, 2);
        EXPECT_EQ(got, names);
        EXPECT_EQ(gx, 12);
        EXPECT_EQ(gy, 34);
        drop.SetAccept(false);
        EXPECT_FALSE(GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    }
    // The destructor unhooks: the window has its own procedure again.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC)), own);
    DestroyWindow(w);
}

TEST(FileDrop, RefusesATargetItCannotHook)
{
    TFileDrop drop(nullptr);
    try {
        drop.SetControl(nullptr);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "Invalidate Window Handle in FileDrop");
    }
}

TEST(ControlBinding, EditsReachTheModelAndChangesReachTheControls)
{
    MirelApp &app = App();
    ControlHooks hooks;
    hooks.changed = [](Ctl id) { App().binding.Push(id); };
    app.controls.SetHooks(hooks);
    HWND parent = MakeWindow();
    static const WCHAR button[] = {'B', 'U', 'T', 'T', 'O', 'N', 0}, edit[] = {'E', 'D', 'I', 'T', 0};
    auto child = [&](const WCHAR *cls, DWORD style) {
        return CreateWindowExW(0, cls, nullptr, WS_CHILD | style, 0, 0, 50, 20, parent, nullptr, GetModuleHandleW(nullptr),
                               nullptr);
    };
    HWND graph = child(button, BS_CHECKBOX), panel = child(button, BS_CHECKBOX), scatter = child(button, BS_CHECKBOX);
    HWND zmin = child(edit, 0), enzmin = child(button, BS_CHECKBOX);
    app.binding.Bind(Ctl::CBgraph, graph);
    app.binding.Bind(Ctl::CBpanel, panel);
    app.binding.Bind(Ctl::CBscatter, scatter);
    app.binding.Bind(Ctl::EDenZmin, zmin);
    app.binding.Bind(Ctl::CBenZmin, enzmin);
    EXPECT_EQ(SendMessageW(graph, BM_GETCHECK, 0, 0), BST_CHECKED);  // the model's default
    // Clicking CBpanel checks it; its rule unchecks CBgraph, and the real box follows.
    EXPECT_TRUE(app.binding.Clicked(panel));
    EXPECT_TRUE(app.controls.Checked(Ctl::CBpanel));
    EXPECT_EQ(SendMessageW(panel, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(graph, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // CBgraph clicked back clears CBpanel and CBscatter.
    EXPECT_TRUE(app.binding.Clicked(graph));
    EXPECT_FALSE(app.controls.Checked(Ctl::CBpanel));
    EXPECT_EQ(SendMessageW(panel, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // A typed text goes to the model; the paired check box toggles read-only.
    SetWindowTextU8(zmin, "-2.5");
    app.binding.EditChanged(zmin);
    EXPECT_EQ(app.controls.Text(Ctl::EDenZmin), "-2.5");
    EXPECT_TRUE(GetWindowLongW(zmin, GWL_STYLE) & ES_READONLY);
    app.binding.Clicked(enzmin);
    EXPECT_FALSE(GetWindowLongW(zmin, GWL_STYLE) & ES_READONLY);
    // A value set in code shows in the control.
    app.controls.SetText(Ctl::EDenZmin, "7");
    EXPECT_EQ(WindowText(zmin), "7");
    DestroyWindow(parent);
}

TEST(AviFile, WrittenThroughALinkKeepingTheTargetsMode)
{
    InstallNativePath();
    char tmp[MAX_PATH];
    ASSERT_GT(GetTempPathA(sizeof tmp, tmp), 0u);
    const std::string dir = std::string(tmp) + "mirel_avi_link";
    CreateDirectoryA(dir.c_str(), nullptr);
    const std::string unixDir = UnixPath(dir);
    const std::string target = unixDir + "/target.avi", link = unixDir + "/link.avi";
    std::remove(link.c_str());
    std::FILE *f = std::fopen(target.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("old", f);
    std::fclose(f);
    ASSERT_EQ(0, chmod(target.c_str(), 0600));
    ASSERT_EQ(0, symlink("target.avi", link.c_str()));

    Raster8 frame;
    frame.width = 8;
    frame.height = 4;
    frame.pixels.assign(32, 1);
    WriteAvi(dir + "\\link.avi", {frame, frame}, 5);
    struct stat st;
    ASSERT_EQ(0, lstat(link.c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(0, stat(target.c_str(), &st));
    EXPECT_EQ(0600u, unsigned(st.st_mode) & 07777u);
    char head[5] = {};
    f = std::fopen(target.c_str(), "rb");
    ASSERT_TRUE(f);
    EXPECT_EQ(4u, std::fread(head, 1, 4, f));
    std::fclose(f);
    EXPECT_STREQ("RIFF", head);
    std::remove(link.c_str());
    std::remove(target.c_str());
    EXPECT_TRUE(RemoveDirectoryA(dir.c_str())) << "no temporary left";
}
