// Builtin: the vocabulary of the macro language. Every operator and every
// function is a row of one constant table (BuiltinTable): its text of the
// form "name, code, argument count, result letter, argument letters..." (F
// a number, S a text, D an array of the common shape, A an array of any
// shape, X anything) and its worker. do_function finds the first row that fits a call by
// name (case-sensitive), count and argument kinds, prepares the result,
// converts the arguments and runs the worker of the row's code. A name no
// row has runs the stored macro of that name instead.
//
// Workers are registered by code, by one loop over the table: the rows of
// the language core (scalar maths, scale measures, cat, print,
// getvalidname, beep, loop, execmacrofile, sort) carry their worker; the
// families above the language install theirs into their rows with
// Builtin_SetWorker at start-up (array maths, windows, files, colour
// tables). A row whose code has no worker shows "Feature not implemented
// [do_function][0x%x]." and gives -201.
#pragma once

struct MacroNode;

// One call as a worker sees it. The arguments are already converted to the
// row's letters (F numbers, S strings, D arrays of one shape, A arrays) and
// the result prepared (D: shaped like the first array argument with fresh
// storage; A: an array of kind 1001 without dimensions; F and X: the
// number 0; S: an empty string). The worker leaves its value and any
// MacroStatus in `result`.
struct BuiltinCall {
    const char *name;    // the called name
    int code;            // the row's code
    MacroNode *result;
    MacroNode **args;    // nargs arguments
    int nargs;
};
typedef void (*BuiltinWorker)(BuiltinCall *call);

// One built-in: the row text (name, code, count and letters) and the worker
// of its code (null: installed by another family, or not built).
struct BuiltinRow {
    const char *text;
    BuiltinWorker worker;
};

// The table, in search order, ended by a row with an empty text.
extern const BuiltinRow BuiltinTable[];

// 0 when the row's text before its first comma is exactly `name`.
int Builtin_CompareName(const char *row, const char *name);

// Number of table rows that do not read as a whole row with valid letters
// (0 for the table as shipped; a guard for its edits).
int Builtin_TableErrors(void);

// Registers (or with null removes) the worker of a code. Returns 0, or -1
// when no row of the table has the code or the registry is full.
int Builtin_SetWorker(int code, BuiltinWorker worker);
// The worker registered for a code, null when none.
BuiltinWorker Builtin_GetWorker(int code);

// do_function's answer beside the status in the result node.
enum { DOFN_DONE = 0, DOFN_ABSENT = 1 };

// Runs the built-in `name` with the arguments (up to 10 slots ended by a
// null, or null for none) or, when no row has the name, the stored macro of
// that name (the arguments are ignored). The value and MacroStatus are
// left in `result`. Returns DOFN_ABSENT when neither a built-in nor a
// stored macro has the name (the status is then -105), else DOFN_DONE.
int do_function(const char *name, MacroNode *result, MacroNode **args);

// Runs the stored macro `name` and stores its status in `result`; returns
// DOFN_ABSENT when the library has no such macro.
int Macro_RunAsFunction(const char *name, MacroNode *result);

// A double result stored as a float; beyond the float range it is an
// infinity (the plain conversion would be undefined there).
float Builtin_ToFloat(double v);
