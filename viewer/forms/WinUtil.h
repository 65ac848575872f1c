// WinUtil: the small Win32 services every window of mirel uses: UTF-8 and
// UTF-16 texts (wchar_t is 16 bits under winelib, so no C library wide
// functions), the Unix path of a program path for native libraries, the
// application's message box for failures, the question boxes of UiHooks,
// the program's path and the common file dialogs.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "NativePath.h"
#include "common.h"

namespace mirel {

// A NUL-terminated UTF-16 text.
using WText = std::vector<WCHAR>;
WText W(const std::string &utf8);
std::string U8(const WCHAR *text);
std::string WindowText(HWND w);
void SetWindowTextU8(HWND w, const std::string &utf8);

// The program's path as the settings use it ("...\mirel.exe", without the
// ".so" of the winelib module).
std::string ProgramPath();

// The application's handler: shows a failure's message in a box.
void ShowError(HWND owner, const std::string &message);
// The question and notice boxes the data side and the drawing put.
Answer AskUser(HWND owner, const std::string &text, Buttons buttons);
void NotifyUser(HWND owner, const std::string &text);

// The common dialogs. `filter` is "name|pattern|name|pattern...".
// OpenFileDialog: the chosen files (empty when cancelled).
std::vector<std::string> OpenFileDialog(HWND owner, const char *filter, bool multiple,
                                        const std::string &initialName);
// SaveFileDialog: false when cancelled; `filterIndex` is 1-based in and out.
bool SaveFileDialog(HWND owner, const char *filter, const char *defaultExt,
                    const std::string &initialName, int *filterIndex, std::string *path);

// Hourglass cursor for one scope.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    HCURSOR old_;
};
bool WaitCursorShown();

}  // namespace mirel
