/*
 * Decides what a notebook evaluation runs, what a notebook prints and when a notebook may close,
 * working on plain buffers and two module variables. The output notebook and the evaluating flag
 * are set by the window code around a run, and Note_MayClose reads both. The text functions keep
 * no state: Note_FindCode yields offsets into the caller's text, Note_FixColorTableArg edits a
 * copy of that code in place, and Note_PrintText builds the buffer whose lines Note_CountLines
 * counts.
 */
#include "core/notebook/Note.h"

#include <cstdlib>
#include <cstring>

#include "core/model/Plan.h"

static Plan *g_output;
static bool g_evaluating;

Plan *Note_OutputNotebook(void) { return g_output; }
void Note_SetOutputNotebook(Plan *plan) { g_output = plan; }
bool Note_IsEvaluating(void) { return g_evaluating; }
void Note_SetEvaluating(bool flag) { g_evaluating = flag; }

int Note_MayClose(Plan *plan)
{
    if (!g_evaluating)
        return 1;
    if (!plan)
        return 0;
    // Plans are compared by dataset, so windows of other datasets may close during a run.
    if (!g_output || plan->dataset != g_output->dataset)
        return 1;
    return (plan->kind == PK_TEXT || plan == g_output) ? 0 : 1;
}

static bool is_break(char c) { return c == '\r' || c == '\n'; }

void Note_FindCode(const char *text, size_t length, size_t start, size_t end, size_t *code_start,
                   size_t *code_end, size_t *output_start)
{
    if (start > length)
        start = length;
    if (end > length)
        end = length;
    if (end < start)
        end = start;
    if (start != end) {
        *code_start = start;
        *code_end = end;
        *output_start = end;
        return;
    }
    // The character at the text's end reads as its terminating NUL.
    auto at = [&](size_t i) { return i < length ? text[i] : '\0'; };
    size_t line_start = start;
    // A caret at a line's end stands on its CR, which would stop the backward scan at once. In
    // "ab" CR LF "cd" with the caret at 2, stepping back to 1 lets the scan reach 0, giving the
    // code 0 to 2.
    if (line_start > 0 && is_break(at(line_start)))
        --line_start;
    while (line_start > 0 && !is_break(at(line_start)))
        --line_start;
    if (is_break(at(line_start)))
        ++line_start;
    size_t line_end = start;
    while (line_end < length && !is_break(text[line_end]))
        ++line_end;
    // With the caret at 0 on a line break, the start has moved to 1 while the end stays 0; this
    // makes the range empty.
    if (line_start > line_end)
        line_start = line_end;
    *code_start = line_start;
    *code_end = line_end;
    *output_start = line_end;
}

void Note_FixColorTableArg(char *code)
{
    if (!code)
        return;
    char *p = std::strstr(code, "createcolortable");
    if (!p)
        return;
    p += std::strlen("createcolortable");
    while (*p == ' ' || *p == '(')
        ++p;
    if (*p != '"')
        return;
    *p = ' ';
    char *close = std::strchr(p + 1, '"');
    if (close)
        *close = ' ';
}

char *Note_PrintText(const char *text, size_t length, size_t *selection, size_t *out_length)
{
    // A tab grows to at most 8 characters; nothing else grows.
    if (length > (static_cast<size_t>(-1) - 1) / 8)
        return nullptr;
    char *out = static_cast<char *>(std::malloc(length * 8 + 1));
    if (!out)
        return nullptr;
    size_t n = 0, column = 0;
    size_t sel = selection ? *selection : 0;
    size_t new_sel = n;
    bool sel_set = false;
    for (size_t i = 0; i < length;) {
        if (selection && !sel_set && i >= sel) {
            new_sel = n;
            sel_set = true;
        }
        char c = text[i];
        if (c == '\t') {
            // At column 3 this writes 5 blanks and stops at column 8; at column 8 it writes a full
            // 8.
            do
                out[n++] = ' ';
            while (++column % 8);
            ++i;
        } else if (c == '\r' && i + 2 < length && text[i + 1] == '\r' && text[i + 2] == '\n') {
            out[n++] = '\n';   // soft break
            column = 0;
            i += 3;
        } else if (c == '\r' && i + 1 < length && text[i + 1] == '\n') {
            out[n++] = '\n';
            column = 0;
            i += 2;
        } else if (c == '\r' || c == '\n') {
            ++i;   // a lone CR or LF
        } else {
            out[n++] = c;
            ++column;
            ++i;
        }
    }
    // An offset at or past the text's end was never met in the loop, so it maps to the new end.
    if (selection)
        *selection = sel_set ? new_sel : n;
    out[n] = 0;
    if (out_length)
        *out_length = n;
    return out;
}

int Note_CountLines(const char *text, size_t length)
{
    int lines = 0;
    for (size_t i = 0; i < length; ++i)
        if (text[i] == '\n')
            ++lines;
    // "a" LF "b" gives 2, "a" LF gives 1 and an empty text gives 0.
    if (length > 0 && text[length - 1] != '\n')
        ++lines;
    return lines;
}
