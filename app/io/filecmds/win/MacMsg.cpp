/*
 * Shows the interpreter's syntax and run-time errors as message boxes. The installed host
 * callbacks drop the line they are given, and the MAC_ routines fetch the current line from the
 * shared lexer instead. They can therefore also be called directly, but describe whatever line the
 * lexer holds at that moment.
 */
#include "io/filecmds/win/MacMsg.h"

#include <cstddef>

// The macro headers come before windows.h (its min and max macros).
#include "macro/lang/Macro.h"
#include "macro/lang/MacroHost.h"
#include "macro/lang/MacroLex.h"
#include "macro/lang/MacroStatus.h"

#include "core/process/win/AppState.h"
#include "core/feedback/win/MSG.h"

namespace {

const char *current_line(size_t *length)
{
    *length = 0;
    const char *line = Macro_CurrentLine(Macro_Lexer(), length);
    // Without a line the caller gets an empty text of length 0, never a null pointer.
    if (!line)
        *length = 0;
    return line ? line : "";
}

void host_syntax_error(const char *, size_t, size_t) { MAC_SyntaxError(); }
void host_runtime_error(int status, const char *, size_t) { MAC_RuntimeError(status); }

}  // namespace

void MAC_ShowMessage(const char *text)
{
    MSG_Warning(text ? text : "", App_Frame());
}

void MAC_SyntaxError(void)
{
    size_t length;
    const char *line = current_line(&length);
    char text[MSG_TEXT_MAX];
    Macro_FormatSyntaxError(text, sizeof text, line, length, Macro_LineReadCount(Macro_Lexer()));
    MAC_ShowMessage(text);
}

void MAC_RuntimeError(int code)
{
    size_t length;
    const char *line = current_line(&length);
    char text[MSG_TEXT_MAX];
    Macro_FormatRuntimeError(text, sizeof text, code, line, length);
    MAC_ShowMessage(text);
}

void MacMsg_Install(void)
{
    // Starts from a copy of the current host, so its other callbacks survive.
    MacroHost host = *Macro_GetHost();
    host.syntax_error = host_syntax_error;
    host.runtime_error = host_runtime_error;
    Macro_SetHost(&host);
}
