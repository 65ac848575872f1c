// MacroNode: the one record of the macro language that is both a node of a
// statement's parse tree and a value (number, string or array). The kinds of
// parse nodes are the scanner's token numbers, so token names and node kinds
// are one list (MacroKind); values use 274 number, 273 string and 1000 array.
//
// Ownership: a node owns its name, a string's text, its children and, when
// `owns` is set, its data and its three scales. A node that views a dataset
// (owns == 0) points at the dataset's own storage and never frees it. All
// storage is malloc'd, so a failed allocation is a null pointer, never an
// exception.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct Dataset;  // the dataset model's record; seen here only as a pointer

enum MacroKind : uint32_t {
    MK_END = 0,         // end of the line (scanner)
    MK_PLUS = 257,      // "+"
    MK_MINUS = 258,     // "-"
    MK_TIMES = 259,     // "*"
    MK_POWER = 260,     // "**"
    MK_DIVIDE = 261,    // "/"
    MK_ASSIGN = 262,    // "="; statement node: child = expression, name = target
    MK_CONCAT = 263,    // "//"
    MK_LPAREN = 264,    // "("
    MK_RPAREN = 265,    // ")"
    MK_FUNCALL = 266,   // tree only: function call in an expression, name = function
    MK_ARGLINK = 267,   // tree only: argument link (argument, rest of the list)
    MK_ARGPAIR = 268,   // tree only: the last one or two arguments
    MK_COMMA = 269,     // ","
    MK_CALL = 270,      // "call" keyword; statement node of call and print
    MK_PRINT = 271,     // "print" keyword
    MK_IDENT = 272,     // identifier; node name = the identifier
    MK_STRING = 273,    // string token; value kind string
    MK_NUMBER = 274,    // number token; value kind number
    MK_NEGATE = 275,    // tree only: unary minus
    MK_ARRAY = 1000,    // value kind array
    MK_ARRAY_ANY = 1001 // inside the dispatcher only: array whose shape the worker sets
};

// Name of a kind for diagnostics ("plus", "ident", ...); "?" when unknown.
const char *MacroKind_Name(uint32_t kind);

struct MacroNode {
    uint32_t kind;          // MacroKind
    int status;             // MacroStatus of this node, 0 = no error
    MacroNode *child1;      // first child: left operand, argument, expression
    MacroNode *child2;      // second child: right operand, rest of an argument list
    uint8_t owns;           // 1: data and scales belong to this node
    float number;           // value of a number
    char *text;             // text of a string (owned, NUL-terminated)
    char *name;             // identifier, function name or assignment target (owned)
    int cols, rows, layers; // array dimensions; 1, 1, 1 in a new node
    float *data;            // cols x rows x layers values, element (r, c) at r * cols + c
    float *colscale;        // cols values or null
    float *rowscale;        // rows values or null
    float *layerscale;      // layers values or null
    Dataset *source;        // dataset the array views or came from; not owned
};

// A new zeroed node of `kind` with the two children (either may be null) and
// dimensions 1 x 1 x 1. Null when out of memory (the children are then not
// taken: the caller still owns them).
MacroNode *MacroNode_New(uint32_t kind, MacroNode *child1, MacroNode *child2);

// Frees the tree: children first, then name, text and owned storage. Null is
// ignored.
void MacroNode_Free(MacroNode *node);

// Frees both children and clears the pointers.
void MacroNode_FreeChildren(MacroNode *node);

// Drops the node's value (text, owned data and scales; a view is let go) and
// makes it a number of value `value`. Name, status and children stay.
void MacroNode_SetNumber(MacroNode *node, float value);

// Drops the node's value and makes it a string holding a copy of `text`
// (`length` bytes, or up to the NUL when length < 0). Returns 0, or -102 with
// the node's status set when out of memory (the node is then a number 0).
int MacroNode_SetString(MacroNode *node, const char *text, long length = -1);

// Drops the node's value and makes it an array of kind MK_ARRAY that views
// storage it does not own (a dataset's own arrays).
void MacroNode_SetView(MacroNode *node, int cols, int rows, float *data, float *colscale,
                       float *rowscale, Dataset *source);

// Gives `result` the kind, value, dimensions and source dataset of `array`,
// sets its owns flag, allocates cols x rows x layers values (not copied) and
// copies each scale the array has. Returns 0; when memory runs out (or the
// element count does not fit in memory) the node gets status -102, becomes
// a number and -102 is returned.
int MacroNode_CopyShape(MacroNode *result, const MacroNode *array);

// Number of values of an array node (cols x rows x layers) in 64 bits; 0 for
// a negative dimension.
int64_t MacroNode_Count(const MacroNode *node);

// True for the value kinds: number, string, array.
inline bool MacroNode_IsNumber(const MacroNode *n) { return n && n->kind == MK_NUMBER; }
inline bool MacroNode_IsString(const MacroNode *n) { return n && n->kind == MK_STRING; }
inline bool MacroNode_IsArray(const MacroNode *n)
{
    return n && (n->kind == MK_ARRAY || n->kind == MK_ARRAY_ANY);
}

// A one-line text of a tree for tests and the developer's runner:
// "259(272:a,263(272:b,257(272:c,272:d)))", numbers as 274:1.5, strings as
// 273:'text', statements with their name as 262[x](...).
std::string MacroNode_Describe(const MacroNode *node);
