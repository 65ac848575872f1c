// vp_probe: drives a running Win32 program from outside, for whole-program
// tests. Runs under the same wine server as the program:
//   vp_probe find <class> <timeout ms>          window of that class exists (prints its title)
//   vp_probe child <class> <id>                  a child with that id (prints its class)
//   vp_probe post <class> <msg> <wparam>         PostMessage to the window
//   vp_probe close <class>                       WM_CLOSE to the window
//   vp_probe box <timeout ms> [button id]        waits for a message box, prints
//                                                "caption|text" and presses the button (IDOK)
//   vp_probe nobox <ms>                          fails when a message box appears within ms
// Exit status 0 on success, 1 on failure.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

static HWND wait_window(const char *cls, int timeout_ms)
{
    for (int waited = 0;; waited += 50) {
        HWND w = FindWindowA(cls, nullptr);
        if (w)
            return w;
        if (waited >= timeout_ms)
            return nullptr;
        Sleep(50);
    }
}

struct BoxFind {
    HWND box;
};

static BOOL CALLBACK find_box(HWND w, LPARAM lp)
{
    char cls[32];
    if (GetClassNameA(w, cls, sizeof cls) && std::strcmp(cls, "#32770") == 0 && IsWindowVisible(w)) {
        reinterpret_cast<BoxFind *>(lp)->box = w;
        return FALSE;
    }
    return TRUE;
}

static HWND wait_box(int timeout_ms)
{
    for (int waited = 0;; waited += 50) {
        BoxFind f = {nullptr};
        EnumWindows(find_box, reinterpret_cast<LPARAM>(&f));
        if (f.box)
            return f.box;
        if (waited >= timeout_ms)
            return nullptr;
        Sleep(50);
    }
}

int main(int argc, char **argv)
{
    if (argc < 2)
        return 1;
    const char *cmd = argv[1];
    if (!std::strcmp(cmd, "find") && argc >= 4) {
        HWND w = wait_window(argv[2], std::atoi(argv[3]));
        if (!w)
            return 1;
        char title[256] = "";
        GetWindowTextA(w, title, sizeof title);
        std::printf("%s\n", title);
        return 0;
    }
    if (!std::strcmp(cmd, "child") && argc >= 4) {
        HWND w = FindWindowA(argv[2], nullptr);
        HWND c = w ? GetDlgItem(w, std::atoi(argv[3])) : nullptr;
        if (!c)
            return 1;
        char cls[64] = "";
        GetClassNameA(c, cls, sizeof cls);
        std::printf("%s\n", cls);
        return 0;
    }
    if (!std::strcmp(cmd, "post") && argc >= 5) {
        HWND w = FindWindowA(argv[2], nullptr);
        return (w && PostMessageA(w, std::strtoul(argv[3], nullptr, 0), std::strtoul(argv[4], nullptr, 0), 0)) ? 0 : 1;
    }
    if (!std::strcmp(cmd, "close") && argc >= 3) {
        HWND w = FindWindowA(argv[2], nullptr);
        return (w && PostMessageA(w, WM_CLOSE, 0, 0)) ? 0 : 1;
    }
    if (!std::strcmp(cmd, "box") && argc >= 3) {
        HWND box = wait_box(std::atoi(argv[2]));
        if (!box)
            return 1;
        char caption[256] = "", text[2048] = "";
        GetWindowTextA(box, caption, sizeof caption);
        GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        std::printf("%s|%s\n", caption, text);
        int button = argc >= 4 ? std::atoi(argv[3]) : IDOK;
        HWND b = GetDlgItem(box, button);
        if (b)
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(b));
        else
            PostMessageA(box, WM_CLOSE, 0, 0);
        return 0;
    }
    if (!std::strcmp(cmd, "nobox") && argc >= 3) {
        HWND box = wait_box(std::atoi(argv[2]));
        if (!box)
            return 0;
        char text[2048] = "";
        GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        std::printf("unexpected box: %s\n", text);
        return 1;
    }
    return 1;
}
