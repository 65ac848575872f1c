// MacroText: the macro text buffer (MacroTextBuffer), the one growable
// buffer in which generated macro text is assembled (Create Macro, the
// preferences file, the startup record of project files), and its writer,
// which keeps a backup of the file it replaces.
//
// One buffer serves every generator: a generator begins it, appends lines,
// takes the text (or a copy) and frees it. Generators do not nest; a new
// MacroText_Begin discards what the buffer held.
#pragma once

enum { MACRO_TEXT_INITIAL = 16000, MACRO_TEXT_MAX_HEADROOM = 128000 };

// Frees any old buffer and starts a new one of MACRO_TEXT_INITIAL bytes
// with length 0. 0 ok, -1 out of memory (the buffer is then not begun).
int MacroText_Begin(void);
// Appends text. When the capacity is below the new length + 1, the buffer
// grows to new length + min(new length, MACRO_TEXT_MAX_HEADROOM) bytes.
// 0 ok, -1 when not begun, for a null text or when out of memory (the text
// appended before stays intact).
int MacroText_Append(const char *text);
// The text (not a copy, NUL-terminated once anything was appended; null
// when not begun) and its length into *length when given.
const char *MacroText_Get(int *length);
// A new NUL-terminated copy of the text (the caller frees it with free());
// its length into *length when given. Null when not begun or out of memory.
char *MacroText_Copy(int *length);
// Frees the buffer; capacity and length become 0.
void MacroText_Free(void);
// Capacity of the buffer in bytes (0 when not begun).
int MacroText_Capacity(void);

// Writes the text to the file at path (Windows form), every LF as CR LF,
// through a replacement (Replace): in full under a temporary name beside the
// file (links followed) that then replaces it, keeping its mode; a device
// or pipe is written in place. When the file exists, an older backup (the
// file name after the last backslash with its extension, from its first
// point, replaced by ".bak"; appended when the name has no point) is
// deleted, and with keep non-zero the old file is first copied to it. On
// any failure (the temporary cannot be made, a byte is not written, the
// close or the rename fails) -1 is returned and the previous file stands
// as it was (a backup made for this write is removed). 0 ok.
int MacroText_WriteFile(const char *path, int keep);
// The ".bak" backup name of path as MacroText_WriteFile forms it into out
// (out_size bytes). 1 ok, 0 when path is null or the name does not fit.
int MacroText_BackupName(const char *path, char *out, int out_size);
