// MacMsg: the message boxes of macro runs, owned by the frame.
#pragma once

// text in a "Warning!" box owned by the frame.
void MAC_ShowMessage(const char *text);
// The syntax-error box of the interpreter's current line: "Syntax error in
// line:\n\"<line>\"\n<n> characters from beginning of line.", the line cut
// to its first 200 characters, n the characters the scanner had read.
void MAC_SyntaxError(void);
// The run-time error box: the status text of code, a line end and the
// current line (its first 200 characters).
void MAC_RuntimeError(int code);
// Makes the interpreter show its syntax and run-time errors through the two
// routines above (start-up, after the macro host is installed).
void MacMsg_Install(void);
