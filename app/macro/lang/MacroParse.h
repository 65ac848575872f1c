// MacroParse: the parser of macro statements. It pulls tokens from the
// scanner (MacroLex) for the current line, checks that the line is exactly
// one statement and builds its tree of MacroNode records:
//
//   statement:  identifier "=" expression        262 [name] (expression)
//               "call" identifier                270 [name]
//               "call" identifier "(" args ")"   270 [name] (args)
//               "print" args                     270 [print] (args)
//   expression: number | identifier | string     274 | 272 | 273
//               expression op expression         257-261, 263 (left, right)
//               "-" expression                   275 (operand)
//               "(" expression ")"               the inner node
//               identifier "(" args ")"          266 [name] (args)
//               identifier "(" ")"               266 [name]
//   args:       expression | expression "," args 268 (a) / 268 (a, b) /
//                                                267 (a, 268 (b, c)) ...
//
// Precedence: unary minus tightest, then "**" (right-associative), then
// "*" "/" and "+" "-" (left-associative); "//" has none and always shifts,
// so it takes everything after it up to ")" "," or the end of the line.
//
// The parser is a shift-reduce (LR) parser over an explicit stack: every
// shift and every goto pushes one entry, the initial state is the first
// entry, and a push beyond MACRO_PARSE_STACK entries fails the parse. There
// is no error recovery.
#pragma once

struct MacroLexer;
struct MacroNode;

enum { MACRO_PARSE_STACK = 150 };

// Parses the lexer's current line (Macro_SetLine) as one statement. 0 on success
// with the tree kept for MAC_TakeStatement; 1 on a syntax error or a stack
// overflow, with no tree kept (everything built so far is freed).
int MAC_Parse(MacroLexer *lexer);

// The statement tree of the last successful MAC_Parse; the caller owns it
// (MacroNode_Free). Null when there is none; the stored root is cleared.
MacroNode *MAC_TakeStatement();
