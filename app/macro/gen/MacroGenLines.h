// MacroGenLines: the line forms of the generated macro text.
#pragma once

// "name = %d"
void MG_Int(const char *name, int value);
// "name = v", v in the shortest form that reads back as the same float
// ("%g" when that is enough, up to nine significant digits).
void MG_Float(const char *name, float value);
// name = "text", the text escaped (quote and backslash, line breaks as
// blanks).
void MG_Text(const char *name, const char *text);
// "name = true" or "name = false".
void MG_Bool(const char *name, int value);
// A line as given (an LF is added).
void MG_Line(const char *line);
// A comment: prefix and text on one line, line breaks of text as blanks.
void MG_Comment(const char *prefix, const char *text);
// The header of a window macro: first (ending in "created by "), then the
// product word, "* Name of macro: name" and user_interactive = false.
void MG_Header(const char *first, const char *name);
// The shortest float text (as MG_Float writes it) into out (32 bytes).
char *MG_FloatText(char *out, float value);
