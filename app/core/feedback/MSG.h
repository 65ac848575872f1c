// MSG: the error and warning boxes of velplot3.
//
// Every error of the program goes through MSG_SystemError and every warning
// through MSG_Warning, so the texts have one shape and tests can see them.
// The text is built here (portable); showing it is left to a host that the
// Win32 side installs (close the splash, MessageBox over the frame, the
// string table through LoadString). Without a host the text goes to stderr
// and the box "answers" IDOK. MSG_SetCapture lets a test take the texts
// instead of showing them.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "core/base/W32Types.h"
#include "res/resource.h"

// The numbered texts are the string table of res/velplot3.rc (ids
// IDS_NOTIMPL_ID 65280 .. IDS_NOMACRO 65300 in res/resource.h).
// Ids that take a literal printf format as their first argument:
enum { MSG_LITERAL = 0xFFFF, MSG_LITERAL2 = 0xFFFE };

enum {
    MSG_TEXT_MAX = 1028,       // bytes of a whole box text, terminator included
    MSG_STRING_MAX = 128,      // characters of a string-table text
};

// The Win32 side of the boxes. Any member may be null.
struct MsgHost {
    // Shows the box and returns its result (IDOK = 1 for an OK box).
    int (*show)(HWND owner, const char *text, const char *caption, unsigned style);
    // Copies the string-table text of id into buf (size bytes); returns its
    // length, 0 when the id has no text.
    int (*load_string)(unsigned id, char *buf, int size);
    uint32_t (*last_error)(void);   // GetLastError
    void (*close_splash)(void);     // the splash is gone before any box shows
};
void MSG_SetHost(const MsgHost *host);

// A test may take the boxes: with a capture set, show() is not called, the
// capture gets caption and text and its result is the box's result.
typedef int (*MsgCapture)(const char *caption, const char *text, unsigned style);
void MSG_SetCapture(MsgCapture capture);

// Builds the text of an error box into out (at most out_size bytes, always
// terminated): "A system error has occurred. (0x%08lx - 0x%04x)\n" with code
// and the low 16 bits of id, then for MSG_LITERAL / MSG_LITERAL2 the first variadic
// argument taken as a printf format of the rest, for any other id the
// string-table text of id formatted with the arguments, or
// "--No Error Message Text Available--". Returns the text length.
size_t MSG_FormatSystemError(char *out, size_t out_size, uint32_t code, unsigned id, va_list args);

// Shows the error box (caption "Error!", error icon, OK; owner the frame)
// and returns its result. Never fails. Callers pass MSG_LastError() for
// failed system calls and 0 otherwise; program errors pass 0, MSG_LITERAL
// and a literal format (never data as the format).
int MSG_SystemError(uint32_t code, unsigned id, ...);
// The answer of a command whose routine is not built yet: the error box
// with "Feature not implemented [name]." (IDS_NOTIMPL). Returns its result.
int MSG_NotImplemented(const char *name);
// Shows text in a box captioned "Warning!" over owner (the frame when
// null); returns its result.
int MSG_Warning(const char *text, HWND owner);
// The last system error (GetLastError under Win32, 0 natively).
uint32_t MSG_LastError(void);

// Message-box styles used by the boxes (the Win32 values).
enum {
    MSG_MB_OK = 0x0,
    MSG_MB_ICONERROR = 0x10,
};
