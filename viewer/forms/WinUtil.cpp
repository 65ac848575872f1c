// WinUtil: texts, paths, boxes and file dialogs.
#include "WinUtil.h"

#include <commdlg.h>

#include "FormsText.h"
#include "res/resource.h"

namespace mirel {

// Wraps the Win32 texts, message boxes, file dialogs and wait cursor so that callers can work in
// UTF-8. Texts pass through W on their way into a Win32 call, and results come back through U8. An
// empty list, false or Answer::Closed stands for a box that gave no choice. The depth counter
// behind WaitCursor is the only state kept between calls. W ends its result in a NUL even for an
// empty text, so data() can go straight to Win32.
WText W(const std::string &utf8)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    WText out(size_t(n) + 1, 0);
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

std::string U8(const WCHAR *text)
{
    if (!text)
        return std::string();
    // With length -1 the count includes the ending NUL, so 1 means an empty text and 0 a failure.
    // Both give an empty string; otherwise the NUL is cut off again below.
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return std::string();
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
    out.resize(size_t(n) - 1);
    return out;
}

std::string WindowText(HWND w)
{
    int n = GetWindowTextLengthW(w);
    WText buf(size_t(n) + 2, 0);
    GetWindowTextW(w, buf.data(), n + 1);
    return U8(buf.data());
}

void SetWindowTextU8(HWND w, const std::string &utf8) { SetWindowTextW(w, W(utf8).data()); }

std::string ProgramPath()
{
    WCHAR buf[MAX_PATH * 2] = {0};
    // The call may fill one element less than the buffer has, so the text stays terminated even
    // when a long path is cut.
    GetModuleFileNameW(nullptr, buf, MAX_PATH * 2 - 1);
    std::string path = U8(buf);
    if (path.size() > 3 && SameText(path.substr(path.size() - 3), ".so"))
        path.resize(path.size() - 3);
    return path;
}

void ShowError(HWND owner, const std::string &message)
{
    MessageBoxW(owner, W(message).data(), W(text::kAppTitle).data(), MB_OK | MB_ICONERROR);
}

namespace {

INT_PTR CALLBACK QuestionProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        SetDlgItemTextW(dlg, IDC_QUESTIONTEXT, reinterpret_cast<const WCHAR *>(lp));
        return TRUE;
    case WM_COMMAND:
        // IDCANCEL comes from Esc and the close box. AskUser's default case turns it into Closed,
        // as it does the -1 of a dialog that could not be made.
        if (LOWORD(wp) == IDYES || LOWORD(wp) == IDABORT || LOWORD(wp) == IDIGNORE || LOWORD(wp) == IDCANCEL)
            EndDialog(dlg, LOWORD(wp));
        return TRUE;
    }
    return FALSE;
}

}  // namespace

Answer AskUser(HWND owner, const std::string &textU8, Buttons buttons)
{
    // The CR of the fixed texts breaks the line as the class library's box does.
    std::string t;
    for (char c : textU8) {
        if (c == '\r') {
            t += "\r\n";
            continue;
        }
        t += c;
    }
    WText wt = W(t);
    if (buttons == Buttons::YesAbortIgnore) {
        // Win32 has no Yes/Abort/Ignore box: a small dialog of the program's own.
        INT_PTR r = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_QUESTION), owner,
                                    QuestionProc, reinterpret_cast<LPARAM>(wt.data()));
        switch (r) {
        case IDYES: return Answer::Yes;
        case IDABORT: return Answer::Abort;
        case IDIGNORE: return Answer::Ignore;
        default: return Answer::Closed;
        }
    }
    UINT type = MB_OK;
    switch (buttons) {
    case Buttons::Ok: type = MB_OK | MB_ICONINFORMATION; break;
    case Buttons::OkCancel: type = MB_OKCANCEL | MB_ICONQUESTION; break;
    case Buttons::YesNo: type = MB_YESNO | MB_ICONQUESTION; break;
    default: break;
    }
    int r = MessageBoxW(owner, wt.data(), W(text::kAppTitle).data(), type);
    switch (r) {
    case IDOK: return Answer::Ok;
    case IDCANCEL: return Answer::Cancel;
    case IDYES: return Answer::Yes;
    case IDNO: return Answer::No;
    default: return Answer::Closed;
    }
}

void NotifyUser(HWND owner, const std::string &textU8)
{
    MessageBoxW(owner, W(textU8).data(), W(text::kAppTitle).data(), MB_OK | MB_ICONINFORMATION);
}

namespace {

WText FilterText(const char *filter)
{
    // W leaves one NUL at the end and the push_back adds the second one that ends the list: "a|b"
    // becomes a, NUL, b, NUL, NUL.
    WText w = W(filter);
    for (WCHAR &c : w)
        if (c == '|')
            c = 0;
    w.push_back(0);
    return w;
}

}  // namespace

std::vector<std::string> OpenFileDialog(HWND owner, const char *filter, bool multiple,
                                        const std::string &initialName)
{
    WText f = FilterText(filter);
    std::vector<WCHAR> buf(65536, 0);
    WText init = W(initialName);
    // A name too long for the buffer is left out rather than cut, and the box opens with an empty
    // name.
    if (init.size() < buf.size())
        std::copy(init.begin(), init.end(), buf.begin());
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = f.data();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buf.data();
    ofn.nMaxFile = DWORD(buf.size());
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING |
                (multiple ? OFN_ALLOWMULTISELECT : 0);
    std::vector<std::string> out;
    if (!GetOpenFileNameW(&ofn))
        return out;
    // One file: its full path. Several: the folder, then each name, NUL-separated.
    std::string first = U8(buf.data());
    size_t pos = size_t(lstrlenW(buf.data())) + 1;
    // Without multiple selection only the first text counts. With it, a NUL right after the first
    // text means one file, already a full path; otherwise the folder C:\a with x.txt and y.txt
    // gives C:\a\x.txt and C:\a\y.txt.
    if (!multiple || buf[pos] == 0) {
        out.push_back(first);
        return out;
    }
    std::string dir = first;
    if (!dir.empty() && dir.back() != '\\')
        dir += '\\';
    while (pos < buf.size() && buf[pos]) {
        out.push_back(dir + U8(&buf[pos]));
        pos += size_t(lstrlenW(&buf[pos])) + 1;
    }
    return out;
}

bool SaveFileDialog(HWND owner, const char *filter, const char *defaultExt, const std::string &initialName,
                    int *filterIndex, std::string *path)
{
    WText f = FilterText(filter);
    std::vector<WCHAR> buf(4096, 0);
    WText init = W(initialName);
    if (init.size() < buf.size())
        std::copy(init.begin(), init.end(), buf.begin());
    WText ext = W(defaultExt ? defaultExt : "");
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = f.data();
    ofn.nFilterIndex = DWORD(filterIndex ? *filterIndex : 1);
    ofn.lpstrFile = buf.data();
    ofn.nMaxFile = DWORD(buf.size());
    ofn.lpstrDefExt = defaultExt ? ext.data() : nullptr;
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_PATHMUSTEXIST;
    if (!GetSaveFileNameW(&ofn))
        return false;
    // The outputs change only on success, so a cancelled box leaves the caller's filter index and
    // path as they were.
    if (filterIndex)
        *filterIndex = int(ofn.nFilterIndex);
    *path = U8(buf.data());
    return true;
}

namespace {
int g_waitDepth = 0;
}

// Nested scopes each put back the cursor they found, and the depth keeps WaitCursorShown true
// until the outermost one ends.
WaitCursor::WaitCursor() : old_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) { ++g_waitDepth; }
WaitCursor::~WaitCursor()
{
    --g_waitDepth;
    SetCursor(old_ ? old_ : LoadCursorW(nullptr, IDC_ARROW));
}
bool WaitCursorShown() { return g_waitDepth > 0; }

}  // namespace mirel
