// vp_probe: drives a running Win32 program from outside, for whole-program
// tests. Runs under the same wine server as the program:
//   vp_probe find <class> <timeout ms>          window of that class exists (prints its title)
//   vp_probe child <class> <id>                  a child with that id (prints its class)
//   vp_probe post <class> <msg> <wparam>         PostMessage to the window
//   vp_probe close <class>                       WM_CLOSE to the window
//   vp_probe box <timeout ms> [button id]        waits for a message box, prints
//                                                "caption|text" and presses the button (IDOK)
//   vp_probe mdichild <class> <title> <timeout ms> the window's MDI client has a child
//                                                titled exactly so
//   vp_probe nobox <ms>                          fails when a message box appears within ms
//   vp_probe boxu <timeout ms> [button id]       as box, the texts printed in UTF-8
//   vp_probe filedlg <timeout ms> <filter> <path> waits for a file dialog, chooses the
//                                                filter (1-based, 0 keeps it), types the
//                                                path and presses OK
//   vp_probe childtext <class> <id>              prints the text of a child (UTF-8)
//   vp_probe postchild <class> <id> <msg> <wparam> <lparam>  PostMessage to a child
//   vp_probe clip                                prints the clipboard's picture formats
//                                                ("dib <w>x<h>", "emf")
//   vp_probe click <id> <timeout ms>             presses the enabled button with that id
//                                                in a visible top-level window (at any depth)
//   vp_probe gone <class> <timeout ms>           waits until no window of that class exists
//   vp_probe dialog <caption> <timeout ms>       waits for a dialog with that caption
//   vp_probe gettext <caption> <id>              prints a dialog control's text (of the
//                                                EDIT inside a numeric edit control)
//   vp_probe settext <caption> <id> <text>       sets it
//   vp_probe enabled <caption> <id>              prints 1 or 0
//   vp_probe press <caption> <id>                clicks a dialog button
//   vp_probe strip <id>                          class of a child of the tool-bar host
//   vp_probe docwin <class> <title> <ms>         waits for a document window of that class
//   vp_probe docgone <class> <title> <ms>        waits until it is gone
//   vp_probe doccount <class>                    number of document windows of the class
//   vp_probe docpost <class> <title> <msg> <wparam> <lparam>
//                                                PostMessage to a document window
//   vp_probe highlight <class> <title>           bounding box "x0 y0 x1 y1" (client,
//                                                exclusive) of the pixels in the
//                                                selection colour, or "none"
//   vp_probe docscreen <class> <title>           "x y w h": the screen position of a
//                                                document window's client area and its size
//   vp_probe docactivate <class> <title>         makes it the active document window
//   vp_probe docsum <class> <title>              a checksum of its client pixels on screen
//   vp_probe docpixel <class> <title> <x> <y>    "rrggbb": its client pixel on screen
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

static void print_utf8(const WCHAR *w)
{
    char buf[8192];
    int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, buf, sizeof buf, nullptr, nullptr);
    if (n > 1)
        std::fwrite(buf, 1, size_t(n - 1), stdout);
}

struct ChildFind {
    int id;
    bool needFileDialog;
    HWND top;
    HWND child;
    bool dialogsOnly;  // first pass of click: dialog boxes before other windows
};

struct IdFind {
    int id;
    HWND found;
};

static BOOL CALLBACK find_descendant(HWND w, LPARAM lp)
{
    IdFind *f = reinterpret_cast<IdFind *>(lp);
    if (GetDlgCtrlID(w) == f->id && IsWindowEnabled(w)) {
        f->found = w;
        return FALSE;
    }
    return TRUE;
}

static BOOL CALLBACK find_with_child(HWND w, LPARAM lp)
{
    ChildFind *f = reinterpret_cast<ChildFind *>(lp);
    if (!IsWindowVisible(w))
        return TRUE;
    if (f->needFileDialog) {
        char cls[32];
        if (!GetClassNameA(w, cls, sizeof cls) || std::strcmp(cls, "#32770") != 0)
            return TRUE;
        // The file dialogs hold the file-type combo (cmb1).
        if (!GetDlgItem(w, 0x470))
            return TRUE;
        f->top = w;
        return FALSE;
    }
    if (f->dialogsOnly) {
        char cls[32];
        if (!GetClassNameA(w, cls, sizeof cls) || std::strcmp(cls, "#32770") != 0)
            return TRUE;
    }
    // The control may sit on a page inside the window.
    IdFind d = {f->id, nullptr};
    EnumChildWindows(w, find_descendant, reinterpret_cast<LPARAM>(&d));
    if (d.found) {
        f->top = w;
        f->child = d.found;
        return FALSE;
    }
    return TRUE;
}

static bool wait_child(ChildFind *f, int timeout_ms)
{
    for (int waited = 0;; waited += 50) {
        f->top = nullptr;
        f->child = nullptr;
        for (int pass = f->needFileDialog ? 1 : 0; pass < 2 && !f->top; ++pass) {
            f->dialogsOnly = pass == 0;
            EnumWindows(find_with_child, reinterpret_cast<LPARAM>(f));
        }
        if (f->top)
            return true;
        if (waited >= timeout_ms)
            return false;
        Sleep(50);
    }
}

// A child of the MDI client of the window of class cls titled exactly title.
static HWND find_mdi_child(const char *cls, const char *title)
{
    HWND w = FindWindowA(cls, nullptr);
    HWND client = w ? FindWindowExA(w, nullptr, "MDIClient", nullptr) : nullptr;
    for (HWND c = client ? GetWindow(client, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT)) {
        char text[256] = "";
        GetWindowTextA(c, text, sizeof text);
        if (!std::strcmp(text, title))
            return c;
    }
    return nullptr;
}

static HWND dialog_of(const char *caption)
{
    HWND w = nullptr;
    while ((w = FindWindowExA(nullptr, w, "#32770", caption)) != nullptr)
        if (IsWindowVisible(w))
            return w;
    return nullptr;
}

static HWND wait_dialog(const char *caption, int timeout_ms)
{
    for (int waited = 0;; waited += 50) {
        if (HWND w = dialog_of(caption))
            return w;
        if (waited >= timeout_ms)
            return nullptr;
        Sleep(50);
    }
}

// The control of a dialog that holds its text: the EDIT inside a numeric
// edit control, else the control itself.
static HWND text_control(HWND dlg, int id)
{
    HWND c = GetDlgItem(dlg, id);
    char cls[32] = "";
    if (c && GetClassNameA(c, cls, sizeof cls) && (!lstrcmpiA(cls, "IntegerEdit") || !lstrcmpiA(cls, "FloatEdit")))
        return FindWindowExA(c, nullptr, "Edit", nullptr);
    return c;
}

static HWND mdi_client(void)
{
    HWND frame = FindWindowA("Veltrix_Frame", nullptr);
    return frame ? GetDlgItem(frame, 32639) : nullptr;
}

static HWND mdi_child(const char *cls, const char *title)
{
    HWND client = mdi_client();
    return client ? FindWindowExA(client, nullptr, cls, title) : nullptr;
}

static HWND wait_mdi_child(const char *cls, const char *title, int timeout_ms, bool present)
{
    for (int waited = 0;; waited += 50) {
        HWND w = mdi_child(cls, title);
        if ((w != nullptr) == present)
            return present ? w : reinterpret_cast<HWND>(1);
        if (waited >= timeout_ms)
            return nullptr;
        Sleep(50);
    }
}

// Calls use(pixels, width, height) with the window's client area read from
// the screen (0x00RRGGBB, rows top first); false for an empty client.
template <class Use> static bool with_client_pixels(HWND w, Use use)
{
    RECT rc;
    GetClientRect(w, &rc);
    POINT origin = {0, 0};
    ClientToScreen(w, &origin);
    int width = rc.right, height = rc.bottom;
    if (width <= 0 || height <= 0)
        return false;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    use(static_cast<const DWORD *>(bits), width, height);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return true;
}

// Bounds the pixels of the system highlight colour in the window's client
// area on the screen.
static bool highlight_box(HWND w, RECT *box)
{
    COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
    DWORD want = (GetRValue(hl) << 16) | (GetGValue(hl) << 8) | GetBValue(hl);
    bool any = false;
    RECT b = {0, 0, 0, 0};
    with_client_pixels(w, [&](const DWORD *px, int width, int height) {
        b = {width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((px[y * width + x] & 0xFFFFFF) == want) {
                    any = true;
                    if (x < b.left) b.left = x;
                    if (y < b.top) b.top = y;
                    if (x + 1 > b.right) b.right = x + 1;
                    if (y + 1 > b.bottom) b.bottom = y + 1;
                }
    });
    *box = b;
    return any;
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
    if (!std::strcmp(cmd, "boxu") && argc >= 3) {
        HWND box = wait_box(std::atoi(argv[2]));
        if (!box)
            return 1;
        WCHAR caption[256] = {0}, text[4096] = {0};
        GetWindowTextW(box, caption, 256);
        GetDlgItemTextW(box, 0xFFFF, text, 4096);
        print_utf8(caption);
        std::fputc('|', stdout);
        print_utf8(text);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        int button = argc >= 4 ? std::atoi(argv[3]) : IDOK;
        HWND b = GetDlgItem(box, button);
        if (b)
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(b));
        else
            PostMessageA(box, WM_CLOSE, 0, 0);
        return 0;
    }
    if (!std::strcmp(cmd, "filedlg") && argc >= 5) {
        ChildFind f = {0, true, nullptr, nullptr, false};
        if (!wait_child(&f, std::atoi(argv[2])))
            return 1;
        Sleep(200);
        int filter = std::atoi(argv[3]);
        if (filter > 0) {
            HWND types = GetDlgItem(f.top, 0x470);
            SendMessageA(types, CB_SETCURSEL, WPARAM(filter - 1), 0);
            SendMessageA(f.top, WM_COMMAND, MAKEWPARAM(0x470, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
        }
        HWND name = GetDlgItem(f.top, 0x47c);  // cmb13, the file name
        if (!name)
            name = GetDlgItem(f.top, 0x480);   // edt1
        if (!name)
            return 1;
        SetWindowTextA(name, argv[4]);
        PostMessageA(f.top, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(f.top, IDOK)));
        return 0;
    }
    if (!std::strcmp(cmd, "childtext") && argc >= 4) {
        HWND w = FindWindowA(argv[2], nullptr);
        HWND c = w ? GetDlgItem(w, std::atoi(argv[3])) : nullptr;
        if (!c)
            return 1;
        WCHAR text[4096] = {0};
        SendMessageW(c, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
        print_utf8(text);
        std::fputc('\n', stdout);
        return 0;
    }
    if (!std::strcmp(cmd, "postchild") && argc >= 7) {
        HWND w = FindWindowA(argv[2], nullptr);
        HWND c = w ? GetDlgItem(w, std::atoi(argv[3])) : nullptr;
        return (c && PostMessageA(c, std::strtoul(argv[4], nullptr, 0), std::strtoul(argv[5], nullptr, 0),
                                  std::strtol(argv[6], nullptr, 0))) ? 0 : 1;
    }
    if (!std::strcmp(cmd, "clip")) {
        if (!OpenClipboard(nullptr))
            return 1;
        if (HANDLE h = GetClipboardData(CF_DIB)) {
            const BITMAPINFOHEADER *bi = static_cast<const BITMAPINFOHEADER *>(GlobalLock(h));
            if (bi)
                std::printf("dib %dx%d %d\n", int(bi->biWidth), int(bi->biHeight), int(bi->biBitCount));
            GlobalUnlock(h);
        }
        if (IsClipboardFormatAvailable(CF_ENHMETAFILE))
            std::printf("emf\n");
        CloseClipboard();
        return 0;
    }
    if (!std::strcmp(cmd, "click") && argc >= 4) {
        ChildFind f = {std::atoi(argv[2]), false, nullptr, nullptr, false};
        if (!wait_child(&f, std::atoi(argv[3])))
            return 1;
        PostMessageA(GetParent(f.child), WM_COMMAND, MAKEWPARAM(f.id, BN_CLICKED), reinterpret_cast<LPARAM>(f.child));
        return 0;
    }
    if (!std::strcmp(cmd, "mdichild") && argc >= 5) {
        for (int waited = 0;; waited += 50) {
            if (find_mdi_child(argv[2], argv[3]))
                return 0;
            if (waited >= std::atoi(argv[4]))
                return 1;
            Sleep(50);
        }
    }
    if (!std::strcmp(cmd, "gone") && argc >= 4) {
        for (int waited = 0;; waited += 50) {
            if (!FindWindowA(argv[2], nullptr))
                return 0;
            if (waited >= std::atoi(argv[3]))
                return 1;
            Sleep(50);
        }
    }
    if (!std::strcmp(cmd, "dialog") && argc >= 4)
        return wait_dialog(argv[2], std::atoi(argv[3])) ? 0 : 1;
    if (!std::strcmp(cmd, "gettext") && argc >= 4) {
        HWND dlg = dialog_of(argv[2]);
        HWND c = dlg ? text_control(dlg, std::atoi(argv[3])) : nullptr;
        if (!c)
            return 1;
        char text[1024] = "";
        // WM_GETTEXT reaches into the other process (GetWindowText would not).
        SendMessageA(c, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        std::printf("%s\n", text);
        return 0;
    }
    if (!std::strcmp(cmd, "settext") && argc >= 5) {
        HWND dlg = dialog_of(argv[2]);
        HWND c = dlg ? text_control(dlg, std::atoi(argv[3])) : nullptr;
        return (c && SendMessageA(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[4]))) ? 0 : 1;
    }
    if (!std::strcmp(cmd, "enabled") && argc >= 4) {
        HWND dlg = dialog_of(argv[2]);
        HWND c = dlg ? GetDlgItem(dlg, std::atoi(argv[3])) : nullptr;
        if (!c)
            return 1;
        std::printf("%d\n", IsWindowEnabled(c) ? 1 : 0);
        return 0;
    }
    if (!std::strcmp(cmd, "press") && argc >= 4) {
        HWND dlg = dialog_of(argv[2]);
        int id = std::atoi(argv[3]);
        HWND b = dlg ? GetDlgItem(dlg, id) : nullptr;
        return (b && PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(b))) ? 0 : 1;
    }
    if (!std::strcmp(cmd, "strip") && argc >= 3) {
        HWND frame = FindWindowA("Veltrix_Frame", nullptr);
        HWND host = frame ? GetDlgItem(frame, 32637) : nullptr;
        HWND s = host ? GetDlgItem(host, std::strtol(argv[2], nullptr, 0)) : nullptr;
        if (!s)
            return 1;
        char cls[64] = "";
        GetClassNameA(s, cls, sizeof cls);
        std::printf("%s\n", cls);
        return 0;
    }
    if (!std::strcmp(cmd, "docwin") && argc >= 5) {
        HWND w = wait_mdi_child(argv[2], argv[3], std::atoi(argv[4]), true);
        if (!w)
            return 1;
        char title[256] = "";
        GetWindowTextA(w, title, sizeof title);
        std::printf("%s\n", title);
        return 0;
    }
    // doctext <class> <timeout ms> [text]: the text of the first child of the
    // first document window of the class (its edit control), printed, or
    // set to text (the control then counts as edited).
    if (!std::strcmp(cmd, "doctext") && argc >= 4) {
        HWND doc = nullptr;
        for (int waited = 0; !doc; waited += 50) {
            HWND client = mdi_client();
            doc = client ? FindWindowExA(client, nullptr, argv[2], nullptr) : nullptr;
            if (!doc && waited >= std::atoi(argv[3]))
                return 1;
            if (!doc)
                Sleep(50);
        }
        HWND edit = GetWindow(doc, GW_CHILD);
        if (!edit)
            return 1;
        if (argc >= 5) {
            SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[4]));
            SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
            return 0;
        }
        char text[4096] = "";
        SendMessageA(edit, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        std::printf("%s\n", text);
        return 0;
    }
    if (!std::strcmp(cmd, "docgone") && argc >= 5)
        return wait_mdi_child(argv[2], argv[3], std::atoi(argv[4]), false) ? 0 : 1;
    if (!std::strcmp(cmd, "doccount") && argc >= 3) {
        HWND client = mdi_client();
        int n = 0;
        for (HWND w = client ? FindWindowExA(client, nullptr, argv[2], nullptr) : nullptr; w;
             w = FindWindowExA(client, w, argv[2], nullptr))
            ++n;
        std::printf("%d\n", n);
        return client ? 0 : 1;
    }
    if (!std::strcmp(cmd, "docpost") && argc >= 7) {
        HWND w = mdi_child(argv[2], argv[3]);
        return (w && PostMessageA(w, std::strtoul(argv[4], nullptr, 0), std::strtoul(argv[5], nullptr, 0),
                                  std::strtol(argv[6], nullptr, 0)))
                   ? 0
                   : 1;
    }
    if (!std::strcmp(cmd, "highlight") && argc >= 4) {
        HWND w = mdi_child(argv[2], argv[3]);
        if (!w)
            return 1;
        RECT b;
        if (highlight_box(w, &b))
            std::printf("%ld %ld %ld %ld\n", static_cast<long>(b.left), static_cast<long>(b.top),
                        static_cast<long>(b.right), static_cast<long>(b.bottom));
        else
            std::printf("none\n");
        return 0;
    }
    if (!std::strcmp(cmd, "docscreen") && argc >= 4) {
        HWND w = mdi_child(argv[2], argv[3]);
        RECT rc;
        POINT origin = {0, 0};
        if (!w || !GetClientRect(w, &rc) || !ClientToScreen(w, &origin))
            return 1;
        std::printf("%ld %ld %ld %ld\n", static_cast<long>(origin.x), static_cast<long>(origin.y),
                    static_cast<long>(rc.right), static_cast<long>(rc.bottom));
        return 0;
    }
    if (!std::strcmp(cmd, "docsum") && argc >= 4) {
        HWND w = mdi_child(argv[2], argv[3]);
        unsigned long long sum = 1469598103934665603ull;   // FNV-1a over the pixels
        if (!w || !with_client_pixels(w, [&](const DWORD *px, int width, int height) {
                for (int i = 0; i < width * height; ++i)
                    sum = (sum ^ (px[i] & 0xFFFFFF)) * 1099511628211ull;
            }))
            return 1;
        std::printf("%016llx\n", sum);
        return 0;
    }
    if (!std::strcmp(cmd, "docpixel") && argc >= 6) {
        HWND w = mdi_child(argv[2], argv[3]);
        POINT at = {std::atoi(argv[4]), std::atoi(argv[5])};
        if (!w || !ClientToScreen(w, &at))
            return 1;
        HDC screen = GetDC(nullptr);
        COLORREF c = GetPixel(screen, at.x, at.y);
        ReleaseDC(nullptr, screen);
        std::printf("%02x%02x%02x\n", GetRValue(c), GetGValue(c), GetBValue(c));
        return 0;
    }
    if (!std::strcmp(cmd, "docactivate") && argc >= 4) {
        HWND w = mdi_child(argv[2], argv[3]);
        if (!w)
            return 1;
        SendMessageA(mdi_client(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(w), 0);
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
