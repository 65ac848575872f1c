// Macro: the interpreter of the macro language. It cuts a macro text into
// lines (comment lines begin with "*" or "!" in their first column; CR LF,
// LF and CR end lines; blank lines are skipped), has each line parsed
// (MacroParse), evaluates the statement tree bottom-up and right to left,
// maps operators and calls to the built-in dispatcher (Builtin), resolves
// identifiers to datasets (which hide variables of the same name) or
// variables, assigns numbers and texts to the symbol table and arrays to
// new datasets, and stops at the first failing line after one box.
//
// Runs nest (a stored macro, a loop or a macro file runs text again); the
// current line and the parser are shared and set anew for every line.
// Nesting is bounded (MACRO_MAX_NESTING): a macro that calls itself ends
// with -100 instead of exhausting the stack.
#pragma once

#include <cstddef>

struct MacroLexer;
struct MacroNode;
struct Plan;

enum { MACRO_MAX_ARGS = 9, MACRO_MAX_NESTING = 16 };

// Runs `length` bytes of macro text (need not be NUL-terminated) line by
// line. 0 when every line succeeded, else the status of the first failing
// line (later lines are not run; that line has shown its box).
int Macro_ExecBuffer(const char *text, size_t length);
// Macro_ExecBuffer over a NUL-terminated text; 0 for null.
int Macro_ExecText(const char *text);
// The scanner record the interpreter's runs share (its current line is the
// line the error boxes quote).
MacroLexer *Macro_Lexer(void);
// Parses and executes the current line of Macro_Lexer(); shows the syntax-error
// box (-116) or the run-time error box for a nonzero status; returns it.
int Macro_ExecLine(void);
// Evaluates a statement tree and performs it; the result is its status.
void Macro_ExecStatement(MacroNode *statement);
// Evaluates a subtree bottom-up (second child first), copying the first
// error into parent; after each node a "Working..." tick whose cancel
// gives -101. The node then holds its value.
void Macro_EvalTree(MacroNode *node, MacroNode *parent);
// Evaluates one node whose children are values.
void Macro_EvalNode(MacroNode *node, MacroNode *parent);
// Flattens an argument list (267/268 nodes) into at most min(9, count - 1)
// slots followed by a null; further arguments are dropped.
void Macro_CollectArgs(MacroNode *list, MacroNode **slots, int count);
// Turns an identifier node into a view of the dataset of that name, else a
// string copy of the variable, else sets -110.
void Macro_ResolveIdentifier(MacroNode *node);
// When a dataset has the node's name, makes the node a view of it; 1 then.
int Macro_BindDataset(MacroNode *node);
// True when a dataset has that name.
bool Macro_IsDatasetName(const char *name);
// Makes a new dataset `name` from an array node; 0 or a status.
int Macro_AssignDataset(const char *name, MacroNode *array);
// Runs a call or print statement: do_function with the statement's name;
// a name that is neither a built-in nor a stored macro is looked up in the
// library once more (only when the first lookup found no macro).
void Macro_ExecCall(MacroNode *statement, MacroNode *args);

// The loop built-in: runs the built-in or stored macro `name` with
// loop_index = start, start + step, ... while the index has not passed end
// (downwards for a negative step when end <= start). Status into result.
void Macro_Loop(MacroNode *result, float start, float end, float step, const char *name);
// The execmacrofile built-in: runs the macro text file `path` (made
// absolute against file_directory); -109 not found, -112 unreadable or
// empty, -102 no memory, else the text's status.
int Macro_ExecFile(const char *path);
