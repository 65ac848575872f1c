// MacroStatus: the status codes of the macro interpreter and their fixed
// texts. 0 is success; every error is a negative code with one text, and
// the code's text is what the run-time error box shows. The list below is
// the one place where a code and its text are written down.
#pragma once

#include <cstddef>

#define MACRO_STATUS_LIST(X)                                                                  \
    X(MS_CANNOT_COMPLETE, -100, "Cannot complete this command.")                              \
    X(MS_USER_INTERRUPT, -101, "User interrupt.")                                             \
    X(MS_NO_MEMORY, -102, "Out of memory, cannot complete this command.")                     \
    X(MS_BAD_PARAMETERS, -103, "Incorrect or misplaced parameters in macro function.")        \
    X(MS_WRONG_ARG_COUNT, -104, "Wrong number of parameters for function.")                   \
    X(MS_FUNCTION_NOT_FOUND, -105, "Function not found.")                                     \
    X(MS_DIMENSIONS, -106, "Dimensions of arrays must match for this expression.")            \
    X(MS_VARIABLE_NOT_FOUND, -107, "Variable not found.")                                     \
    X(MS_WINDOW_NOT_FOUND, -108, "Window not found.")                                         \
    X(MS_FILE_NOT_FOUND, -109, "File not found.")                                             \
    X(MS_IDENT_NOT_FOUND, -110, "Identifier not found.  Undefined symbol or array.")          \
    X(MS_RPC, -111, "Error on RPC call for external function.")                               \
    X(MS_FILE_ACCESS, -112, "An error occurred in accessing the file")                        \
    X(MS_FFT_SIZE, -113, "Dataset has incorrect number of rows and columns for FFT function.") \
    X(MS_NAME_CONFLICT, -114, "The name being assigned conflicts with the name of an existing dataset.") \
    X(MS_NO_PALETTES, -115, "That operation requires support for PALETTES.")                  \
    X(MS_SYNTAX, -116, "Syntax error.")                                                       \
    X(MS_OUT_OF_RANGE, -117, "Parameter(s) out of range or invalid")                          \
    X(MS_NEEDS_ARRAY, -118, "This expression requires an array")                              \
    X(MS_BAD_DIRECTORY, -119, "The specified directory is not valid")                         \
    X(MS_SCALES, -120, "Scales not continuously increasing or decreasing.")                   \
    X(MS_INTERNAL, -200, "Internal error, cannot complete operation.")                        \
    X(MS_UNIMPLEMENTED, -201, "Unimplemented function call, check spelling.")                 \
    X(MS_NOT_NOTEBOOK, -202, "The specified window is not a valid notebook or data window")

enum MacroStatus {
    MS_OK = 0,
#define MACRO_STATUS_ENUM(name, code, text) name = code,
    MACRO_STATUS_LIST(MACRO_STATUS_ENUM)
#undef MACRO_STATUS_ENUM
};

// Smallest buffer that Macro_ErrorText fills.
enum { MACRO_ERROR_TEXT_SIZE = 80 };

// Writes the fixed text of `status` into `buf` (at least
// MACRO_ERROR_TEXT_SIZE bytes; always NUL-terminated). A code that is not in
// the list gives "Unknown error: %d" with the code. Nothing for a null buffer.
void Macro_ErrorText(int status, char *buf);

// The fixed text of `status`, or null for a code that is not in the list.
const char *Macro_StatusText(int status);

// The texts of the two boxes of a failing line, into out (at most size
// bytes, always terminated; lines are quoted with their first 200
// characters at most):
// "Syntax error in line:\n\"<line>\"\n<position> characters from beginning of line."
void Macro_FormatSyntaxError(char *out, size_t size, const char *line, size_t length,
                             size_t position);
// The status's text, a line break and the line.
void Macro_FormatRuntimeError(char *out, size_t size, int status, const char *line,
                              size_t length);

// Longest part of a line the boxes quote.
enum { MACRO_QUOTED_LINE_MAX = 200 };
