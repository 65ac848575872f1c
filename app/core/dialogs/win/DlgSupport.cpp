/*
 * Gathers version, system, screen and printer details into a dialog and saves them as a text
 * report. On start, fill puts the details into the dialog's fields. The report is later read back
 * from those fields rather than gathered again, so it matches what is shown and needs the dialog
 * to be still open. Saving runs from the file chooser through DlgSupport_WriteReport to
 * DlgSupport_FormatReport, which also makes the line ends uniform.
 */
#include "core/dialogs/win/DlgSupport.h"

#include "core/base/File.h"
#include "core/base/Replace.h"
#include "core/feedback/MSG.h"
#include "core/symbols/Sym.h"
#include "core/process/win/AppState.h"
#include "io/import/win/Pending.h"
#include "io/print/win/Print.h"
#include "resource.h"

#include <commdlg.h>

#include <cstdio>
#include <cstring>

static const char kProduct[] = "Veltrix";
static const char kVersion[] = "Version 3.4";
static const char kSpecialMessage[] = "";

std::string DlgSupport_BuildDate(const char *date)
{
    // "Mmm dd yyyy": the blank before the year becomes ", ".
    std::string s = date ? date : "";
    // Searching from the end matters because __DATE__ pads a one-digit day with a blank: "Mmm  d
    // yyyy" must become "Mmm  d, yyyy". A text without a blank is returned as it is.
    size_t last = s.rfind(' ');
    if (last != std::string::npos)
        s.replace(last, 1, ", ");
    return s;
}

std::string DlgSupport_VideoMode(int width, int height, int bits)
{
    // 2 to the power of 32 does not fit an int: count the colours in 64 bits.
    long long colors = (bits >= 0 && bits < 63) ? (1LL << bits) : 0;
    char text[96];
    std::snprintf(text, sizeof text, "%d x %d at %d bits (%lld colors)", width, height, bits, colors);
    return text;
}

// Each word carries its own leading blank, so the words can be added directly after the closing
// bracket of the figures.
static void append_caps(std::string *out, int caps)
{
    static const struct {
        int bit;
        const char *word;
    } kCaps[] = {
        {RC_BITBLT, " BITBLT"},       {RC_DI_BITMAP, " DI_BITMAP"},   {RC_PALETTE, " PALETTE"},
        {RC_STRETCHBLT, " STRETCHBLT"}, {RC_STRETCHDIB, " STRETCHDIB"}, {RC_BITMAP64, " BITMAP64"},
    };
    for (const auto &c : kCaps)
        if (caps & c.bit)
            *out += c.word;
}

static std::string operating_system(void)
{
    DWORD v = GetVersion();
    // GetVersion leaves the top bit clear on the NT family. The low byte of the low word is the
    // major version and the next byte the minor: 0x0A04 reads as 4.10.
    bool nt = (v & 0x80000000u) == 0;
    int major = LOBYTE(LOWORD(v)), minor = HIBYTE(LOWORD(v));
    char text[160];
    std::snprintf(text, sizeof text, "Windows %s%d.%d", nt ? "NT " : "", major, minor);
    std::string s = text;
    // Version 3 without NT means Win32s on 16-bit Windows, which keeps its own version in an ini
    // file.
    if (major == 3 && !nt) {
        // The directory takes at most 259 characters and the file name adds 11, so with the
        // terminator 271 of the 276 bytes are needed.
        char ini[MAX_PATH + 16], version[33];
        GetSystemDirectoryA(ini, MAX_PATH);
        std::strcat(ini, "\\WIN32S.INI");
        GetPrivateProfileStringA("Win32s", "Version", "unknown", version, sizeof version, ini);
        std::snprintf(text, sizeof text, " (Win32s version %s)", version);
        s += text;
    }
    return s;
}

// Describes the screen driver from a device context that the caller owns and releases. The
// driver's name is added in front only when App_IsNotNT says so, since it comes from SYSTEM.INI.
static std::string video_driver(HDC screen)
{
    std::string s;
    if (App_IsNotNT()) {
        char ini[MAX_PATH + 16], driver[33];
        GetWindowsDirectoryA(ini, MAX_PATH);
        std::strcat(ini, "\\SYSTEM.INI");
        GetPrivateProfileStringA("boot.description", "display.drv", "unknown", driver, sizeof driver, ini);
        s = std::string(driver) + "\r\n";
    }
    char text[160];
    std::snprintf(text, sizeof text, "[ver 0x%08x][text 0x%08x][line 0x%08x]\r\n[cap 0x%08x]",
                  GetDeviceCaps(screen, DRIVERVERSION), GetDeviceCaps(screen, TEXTCAPS),
                  GetDeviceCaps(screen, LINECAPS), GetDeviceCaps(screen, RASTERCAPS));
    s += text;
    append_caps(&s, GetDeviceCaps(screen, RASTERCAPS));
    return s;
}

// The printer chosen since the start (the program's print set-up record),
// then the figures of a printer context from the print dialog.
static std::string printer(HWND dialog)
{
    auto *pd = static_cast<PRINTDLGA *>(App_PrintSetup());
    // Both handles are needed before a printer counts as set up; otherwise the field says there is
    // none.
    if (!pd || !pd->hDevNames || !pd->hDevMode) {
        char text[96];
        std::snprintf(text, sizeof text, "[No Printer Currently Setup in %s]", kProduct);
        return text;
    }
    std::string s;
    if (auto *names = static_cast<DEVNAMES *>(GlobalLock(pd->hDevNames))) {
        const char *base = reinterpret_cast<const char *>(names);
        char text[3 * 256 + 8];
        // The DEVNAMES offsets count characters from the start of the block. The strings must be
        // copied before GlobalUnlock, as base is not valid after it.
        std::snprintf(text, sizeof text, "[%s,%s,%s]\r\n", base + names->wDriverOffset, base + names->wDeviceOffset,
                      base + names->wOutputOffset);
        s = text;
        GlobalUnlock(pd->hDevNames);
    }
    HDC dc = PRINT_GetPrinterDC(dialog);
    char text[160];
    // Without a device context the figures are printed as zeros, so the line keeps its form.
    std::snprintf(text, sizeof text, "[ver 0x%08x][tech %d][text 0x%08x]\r\n[cap 0x%08x]",
                  dc ? GetDeviceCaps(dc, DRIVERVERSION) : 0, dc ? GetDeviceCaps(dc, TECHNOLOGY) : 0,
                  dc ? GetDeviceCaps(dc, TEXTCAPS) : 0, dc ? GetDeviceCaps(dc, RASTERCAPS) : 0);
    s += text;
    if (dc) {
        append_caps(&s, GetDeviceCaps(dc, RASTERCAPS));
        // The printer context belongs to this function, so it is deleted here, unlike the screen
        // context, which fill releases.
        DeleteDC(dc);
    }
    return s;
}

static void fill(HWND dlg)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s Version:", kProduct);
    SetDlgItemTextA(dlg, IDC_SUP_VERSIONLBL, text);
    std::snprintf(text, sizeof text, "%s (%s)", kVersion, DlgSupport_BuildDate(__DATE__).c_str());
    SetDlgItemTextA(dlg, IDC_SUP_VERSION, text);
    SetDlgItemTextA(dlg, IDC_SUP_OS, operating_system().c_str());
    HDC screen = GetDC(nullptr);
    int bits = GetDeviceCaps(screen, BITSPIXEL), planes = GetDeviceCaps(screen, PLANES);
    // Colour depth can be reported as bits per pixel or as planes, so the larger is used: 1 bit on
    // 4 planes counts as 4 bits, 24 bits on 1 plane as 24.
    SetDlgItemTextA(dlg, IDC_SUP_VIDEO,
                    DlgSupport_VideoMode(GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES),
                                         bits > planes ? bits : planes)
                        .c_str());
    SetDlgItemTextA(dlg, IDC_SUP_DRIVER, video_driver(screen).c_str());
    ReleaseDC(nullptr, screen);
    SetDlgItemTextA(dlg, IDC_SUP_PRINTER, printer(dlg).c_str());
}

static INT_PTR CALLBACK support_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        fill(dlg);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
            EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dlg, 0);
            return TRUE;
        case IDC_SUP_SAVE:
            // The dialog stays open after saving, whatever the outcome, so the user can try
            // another file.
            DlgSupport_SaveReport(dlg);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

void DlgSupport_RunDialog(HWND owner)
{
    if (DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_SUPPORT), owner, support_proc, 0) == -1)
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Technical Support System Information");
}

// Every line break of the report as CR LF (the texts of the edit fields
// already hold some).
static void add_crlf(std::string *out, const std::string &text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // The CR of a CR LF pair is dropped and the LF that follows writes both, so "a\r\nb\n"
        // becomes "a\r\nb\r\n" with no doubled breaks. A lone CR also counts as a line break.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (c == '\n' || c == '\r')
            *out += "\r\n";
        else
            *out += c;
    }
}

std::string DlgSupport_FormatReport(HWND dialog)
{
    std::string text = "Veltrix for Windows\n";
    text += std::string(kVersion) + " " + kSpecialMessage + "\n\n";
    text += "Technical Support Configuration Information\n";
    text += std::string(79, '=') + "\n\n";
    static const int kPairs[][2] = {
        {IDC_SUP_VERSIONLBL, IDC_SUP_VERSION}, {IDC_SUP_OSLBL, IDC_SUP_OS},       {IDC_SUP_VIDEOLBL, IDC_SUP_VIDEO},
        {IDC_SUP_DRIVERLBL, IDC_SUP_DRIVER},   {IDC_SUP_PRINTERLBL, IDC_SUP_PRINTER},
    };
    for (const auto &p : kPairs) {
        // Labels are cut at 64 characters and values at 512. Both start empty, so a field that
        // cannot be read leaves a blank entry.
        char label[65] = "", value[513] = "";
        GetDlgItemTextA(dialog, p[0], label, sizeof label);
        GetDlgItemTextA(dialog, p[1], value, sizeof value);
        text += std::string(label) + "\n" + value + "\n\n";
    }
    std::string out;
    add_crlf(&out, text);
    return out;
}

int DlgSupport_WriteReport(HWND dialog, const char *path)
{
    std::string report = DlgSupport_FormatReport(dialog);
    // The report goes to a temporary beside the file first (Replace), so
    // a failed write leaves an existing file as it was; a link stays a link.
    char native[MAX_PATH * 4];
    // A path that cannot be converted and a write that fails end in the same warning; the second
    // step is skipped when the first fails.
    if (!FILE_NativePath(path, native, sizeof native) || FILE_ReplaceWrite(native, report.data(), report.size()) != 0) {
        MSG_Warning("Unable to create configuration save file.", dialog);
        return 0;
    }
    return 1;
}

void DlgSupport_SaveReport(HWND dialog)
{
    char folder[MAX_PATH + 2];
    const char *dir = Sym_GetString("file_savedirectory");
    std::snprintf(folder, sizeof folder, "%s", dir ? dir : App_ProgramDir());
    size_t n = std::strlen(folder);
    // "C:" alone means the current directory on that drive; "C:\" names its root.
    if (n == 2 && folder[1] == ':')
        std::strcat(folder, "\\");   // a bare drive
    char file[260] = "";
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = dialog;
    ofn.lpstrFilter = "Text File (*.txt)\0*.txt\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = folder;
    ofn.lpstrTitle = "Save";
    // OFN_NOCHANGEDIR keeps browsing from changing the process's current directory, on which
    // relative paths depend.
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;   // a new file may be named
    if (!GetSaveFileNameA(&ofn))
        return;
    DlgSupport_WriteReport(dialog, file);
}
