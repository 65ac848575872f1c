// MacroLex: the scanner of the macro language. It reads the interpreter's
// current line (one statement, not NUL-terminated) character by character
// and cuts it into tokens by longest match, the earlier rule winning ties:
// operators, the keywords call and print (any case, whole word),
// identifiers, numbers, comments from "!", and strings in double quotes
// (with \" and \\ escapes) or single quotes (no escapes). Any other
// character is dropped silently.
//
// The scanner's whole state is one record (MacroLexer) that every routine
// takes by pointer. The current line is a copy owned by the record, so the
// error boxes can quote it after the text it came from has been freed (a
// stored macro, a macro file). The interpreter keeps one record for all
// its runs: macro runs nest, but each line is scanned and parsed to the
// end before the next one is set, and a failing statement that ran other
// macro text reports the last line run there.
#pragma once

#include <cstddef>

// Rules of the automaton, as yylook returns them.
enum MacroLexRule {
    LR_END = 0,
    LR_TIMES = 1, LR_POWER, LR_DIVIDE, LR_CONCAT, LR_PLUS, LR_MINUS, LR_LPAREN, LR_RPAREN,
    LR_ASSIGN, LR_COMMA,                 // 1-10 operators
    LR_CALL = 11, LR_PRINT = 12,         // keywords
    LR_IDENT = 13,                       // identifier
    LR_NUMBER = 14,                      // the four number forms
    LR_COMMENT = 15,                     // "!" to the end of the line
    LR_DQSTRING = 16, LR_SQSTRING = 17,  // strings
    LR_TOOLONG = 18                      // identifier or number longer than the token buffer
};

// Longest identifier or number text the token buffer holds (200 bytes with
// its NUL); a longer one makes MAC_Lex return MAC_LEX_TOOLONG.
enum { MACRO_TOKEN_MAX = 199, MACRO_STRING_MAX = 255 };

// Returned by MAC_Lex for a token that does not fit the token buffer. No
// grammar rule takes it, so the line fails as a syntax error.
enum { MAC_LEX_TOOLONG = 256 };

// The value of the token MAC_Lex returned last: a new malloc'd copy of an
// identifier's or string's text (the parser takes it over), or a number.
struct MacroTokenValue {
    char *text;
    float number;
};

// The scanner's state: the current line and where the scanner stands in it.
// The push-back stack is refilled only by the automaton's own backing up
// (at most three characters: "1e+" that turned out not to start an
// exponent, plus the character after). Zero-initialise a new record
// (MacroLexer lexer = {}); MacroLex_Free releases its line.
struct MacroLexer {
    char *line;               // owned copy, NUL-terminated; null before any line
    size_t capacity;
    size_t length;
    size_t pos;               // characters taken from the line
    bool ended;               // a byte 255 ended the line outside quotes
    int pushback[8];
    int npushback;
    char token[MACRO_TOKEN_MAX + 1];     // identifier or number text
    size_t toklen;
    bool toolong;
    char strbuf[MACRO_STRING_MAX + 1];   // string text being read
    size_t strbuf_len;
    MacroTokenValue value;    // the value of the token MAC_Lex returned last
};

// Frees the record's line; the record is then empty (as new).
void MacroLex_Free(MacroLexer *lexer);

// Makes `text` (length bytes) the current line: copies it, empties the
// push-back stack and resets the read count. Returns 0, or -1 when the copy
// cannot be had (the current line is then empty).
int Macro_SetLine(MacroLexer *lexer, const char *text, size_t length);

// Starts the current line over: empties the push-back stack and the read
// count (the parser of a line starts so).
void Macro_RewindLine(MacroLexer *lexer);

// The current line (NUL-terminated copy) and its length; "" before any line.
const char *Macro_CurrentLine(const MacroLexer *lexer, size_t *length);

// Number of characters the scanner has taken from the current line so far
// (the position the syntax-error box reports).
size_t Macro_LineReadCount(const MacroLexer *lexer);

// The next character of the current line as a signed 8-bit value (pushed
// back characters first), 0 when the line is used up.
int Macro_InputChar(MacroLexer *lexer);

// The longest-match automaton: the rule matched (MacroLexRule), 0 at the end
// of the line. Fills the token text buffer for identifiers and numbers.
int yylook(MacroLexer *lexer);

// The next token number (257-274), 0 at the end of the line, -1 when memory
// for a token value cannot be had, MAC_LEX_TOOLONG for an oversize token.
// Sets lexer->value.
int MAC_Lex(MacroLexer *lexer);
