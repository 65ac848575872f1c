// MacroLex: scanner of macro lines (longest match over the token rules).
#include "macro/lang/MacroLex.h"

#include "macro/lang/MacroNode.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

MacroTokenValue MAC_LexValue;

namespace {

// The current line and the scanner's state. The push-back stack is refilled
// only by the automaton's own backing up (at most three characters: "1e+"
// that turned out not to start an exponent, plus the character after).
struct LexState {
    char *line = nullptr;     // owned copy, NUL-terminated
    size_t capacity = 0;
    size_t length = 0;
    size_t pos = 0;           // characters taken from the line
    bool ended = false;       // a byte 255 ended the line outside quotes
    int pushback[8];
    int npushback = 0;
    char token[MACRO_TOKEN_MAX + 1];  // identifier or number text
    size_t toklen = 0;
    bool toolong = false;
};

LexState S;
char empty_line[1] = {0};

void unput(int c)
{
    if (c != 0 && S.npushback < static_cast<int>(sizeof S.pushback / sizeof S.pushback[0]))
        S.pushback[S.npushback++] = c;
}

bool is_ident_start(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool is_ident_char(int c) { return is_ident_start(c) || (c >= '0' && c <= '9'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

// The token text equals `word` (lower case) with letters in any case.
bool token_is(const char *word)
{
    size_t n = std::strlen(word);
    if (S.toklen != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if ((S.token[i] | 0x20) != word[i])
            return false;
    return true;
}

// Appends to the token buffer; past its size the token is only marked too long.
void tok_add(int c)
{
    if (S.toklen < MACRO_TOKEN_MAX)
        S.token[S.toklen++] = static_cast<char>(c);
    else
        S.toolong = true;
    S.token[S.toklen] = '\0';
}

void tok_reset()
{
    S.toklen = 0;
    S.token[0] = '\0';
    S.toolong = false;
}

// Reads digits into the token; returns the first non-digit (not consumed).
int read_digits(int c)
{
    while (is_digit(c)) {
        tok_add(c);
        c = Macro_InputChar();
    }
    return c;
}

// After the mantissa: an optional exponent [eEdD][+-]?[0-9]+. `c` is the
// character after the mantissa. Characters tried and not taken are pushed
// back (longest match: "1.5e" is the number 1.5 and then "e").
void read_exponent(int c)
{
    if (c != 'e' && c != 'E' && c != 'd' && c != 'D') {
        unput(c);
        return;
    }
    int c2 = Macro_InputChar();
    int sign = 0;
    int c3 = c2;
    if (c2 == '+' || c2 == '-') {
        sign = c2;
        c3 = Macro_InputChar();
    }
    if (!is_digit(c3)) {
        // Not an exponent: give back everything after the mantissa.
        unput(c3);
        if (sign)
            unput(sign);
        unput(c);
        return;
    }
    tok_add('e');  // a D exponent reads like an E exponent
    if (sign)
        tok_add(sign);
    unput(read_digits(c3));
}

// A string's characters up to the closing quote or the end of the line.
// Returns the rule; the text goes to MAC_LexValue through the token buffer
// of strings below.
char strbuf[MACRO_STRING_MAX + 1];
size_t strlen_ = 0;

void str_add(int c)
{
    if (strlen_ < MACRO_STRING_MAX)
        strbuf[strlen_++] = static_cast<char>(c);
}

void read_string(int quote)
{
    strlen_ = 0;
    for (;;) {
        int c = Macro_InputChar();
        if (c == 0 || c == -1 || c == quote)
            break;
        if (c == '\\' && quote == '"') {
            int c2 = Macro_InputChar();
            if (c2 == '"' || c2 == '\\') {
                str_add(c2);
                continue;
            }
            str_add(c);
            if (c2 == 0 || c2 == -1)
                break;
            str_add(c2);
            continue;
        }
        str_add(c);
    }
    strbuf[strlen_] = '\0';
}

} // namespace

int Macro_SetLine(const char *text, size_t length)
{
    S.npushback = 0;
    S.pos = 0;
    S.ended = false;
    S.length = 0;
    if (length + 1 > S.capacity) {
        char *p = static_cast<char *>(std::realloc(S.line, length + 1));
        if (!p) {
            if (S.line)
                S.line[0] = '\0';
            return -1;
        }
        S.line = p;
        S.capacity = length + 1;
    }
    if (length)
        std::memcpy(S.line, text, length);
    S.line[length] = '\0';
    S.length = length;
    return 0;
}

void Macro_RewindLine()
{
    S.npushback = 0;
    S.pos = 0;
    S.ended = false;
}

const char *Macro_CurrentLine(size_t *length)
{
    if (length)
        *length = S.line ? S.length : 0;
    return S.line ? S.line : empty_line;
}

size_t Macro_LineReadCount() { return S.pos; }

int Macro_InputChar()
{
    if (S.npushback > 0)
        return S.pushback[--S.npushback];
    if (S.ended || S.pos >= S.length)
        return 0;
    int c = static_cast<signed char>(S.line[S.pos++]);
    if (c == 0)
        S.ended = true;  // a NUL byte ends the line as its end does
    return c;
}

int yylook()
{
    for (;;) {
        int c = Macro_InputChar();
        // A byte 255 (-1 as a signed char) ends the line outside quotes:
        // the rest of the line is not scanned.
        if (c == -1) {
            S.ended = true;
            S.npushback = 0;
            return LR_END;
        }
        if (c == 0)
            return LR_END;
        int next;
        switch (c) {
        case '*':
            next = Macro_InputChar();
            if (next == '*')
                return LR_POWER;
            unput(next);
            return LR_TIMES;
        case '/':
            next = Macro_InputChar();
            if (next == '/')
                return LR_CONCAT;
            unput(next);
            return LR_DIVIDE;
        case '+': return LR_PLUS;
        case '-': return LR_MINUS;
        case '(': return LR_LPAREN;
        case ')': return LR_RPAREN;
        case '=': return LR_ASSIGN;
        case ',': return LR_COMMA;
        case '!':
            // Comment: it and the rest of the line are skipped.
            while ((next = Macro_InputChar()) != 0 && next != -1) {
            }
            if (next == -1)
                S.ended = true;
            return LR_COMMENT;
        case '"':
            read_string('"');
            return LR_DQSTRING;
        case '\'':
            read_string('\'');
            return LR_SQSTRING;
        default:
            break;
        }
        if (is_ident_start(c)) {
            tok_reset();
            do {
                tok_add(c);
                c = Macro_InputChar();
            } while (is_ident_char(c));
            unput(c);
            if (S.toolong)
                return LR_TOOLONG;
            // The keyword rules come first: a word of exactly their letters
            // is the keyword; a longer word is an identifier.
            if (token_is("call"))
                return LR_CALL;
            if (token_is("print"))
                return LR_PRINT;
            return LR_IDENT;
        }
        if (is_digit(c)) {
            tok_reset();
            c = read_digits(c);
            if (c == '.') {
                tok_add(c);
                c = read_digits(Macro_InputChar());
            }
            read_exponent(c);
            return S.toolong ? LR_TOOLONG : LR_NUMBER;
        }
        if (c == '.') {
            next = Macro_InputChar();
            if (is_digit(next)) {
                tok_reset();
                tok_add('.');
                read_exponent(read_digits(next));
                return S.toolong ? LR_TOOLONG : LR_NUMBER;
            }
            unput(next);
        }
        // No rule matches: the character is dropped.
    }
}

int MAC_Lex()
{
    MAC_LexValue.text = nullptr;
    MAC_LexValue.number = 0.0f;
    for (;;) {
        int rule = yylook();
        switch (rule) {
        case LR_END: return MK_END;
        case LR_TIMES: return MK_TIMES;
        case LR_POWER: return MK_POWER;
        case LR_DIVIDE: return MK_DIVIDE;
        case LR_CONCAT: return MK_CONCAT;
        case LR_PLUS: return MK_PLUS;
        case LR_MINUS: return MK_MINUS;
        case LR_LPAREN: return MK_LPAREN;
        case LR_RPAREN: return MK_RPAREN;
        case LR_ASSIGN: return MK_ASSIGN;
        case LR_COMMA: return MK_COMMA;
        case LR_CALL: return MK_CALL;
        case LR_PRINT: return MK_PRINT;
        case LR_COMMENT: continue;
        case LR_TOOLONG: return MAC_LEX_TOOLONG;
        case LR_IDENT: {
            char *copy = static_cast<char *>(std::malloc(S.toklen + 1));
            if (!copy)
                return -1;
            std::memcpy(copy, S.token, S.toklen + 1);
            MAC_LexValue.text = copy;
            return MK_IDENT;
        }
        case LR_NUMBER:
            // The text holds only digits, a point and an E exponent, and is
            // at most 199 characters, so strtof sees a well-formed number;
            // an exponent out of float range gives inf or 0.
            MAC_LexValue.number = std::strtof(S.token, nullptr);
            return MK_NUMBER;
        case LR_DQSTRING:
        case LR_SQSTRING: {
            char *copy = static_cast<char *>(std::malloc(strlen_ + 1));
            if (!copy)
                return -1;
            std::memcpy(copy, strbuf, strlen_ + 1);
            MAC_LexValue.text = copy;
            return MK_STRING;
        }
        default:
            return MK_END;
        }
    }
}
