// MacroLex: scanner of macro lines (longest match over the token rules).
#include "macro/lang/MacroLex.h"

#include "macro/lang/MacroNode.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

const char empty_line[1] = {0};

void unput(MacroLexer *L, int c)
{
    if (c != 0 && L->npushback < static_cast<int>(sizeof L->pushback / sizeof L->pushback[0]))
        L->pushback[L->npushback++] = c;
}

bool is_ident_start(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool is_ident_char(int c) { return is_ident_start(c) || (c >= '0' && c <= '9'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

// The token text equals `word` (lower case) with letters in any case.
bool token_is(MacroLexer *L, const char *word)
{
    size_t n = std::strlen(word);
    if (L->toklen != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if ((L->token[i] | 0x20) != word[i])
            return false;
    return true;
}

// Appends to the token buffer; past its size the token is only marked too long.
void tok_add(MacroLexer *L, int c)
{
    if (L->toklen < MACRO_TOKEN_MAX)
        L->token[L->toklen++] = static_cast<char>(c);
    else
        L->toolong = true;
    L->token[L->toklen] = '\0';
}

void tok_reset(MacroLexer *L)
{
    L->toklen = 0;
    L->token[0] = '\0';
    L->toolong = false;
}

// Reads digits into the token; returns the first non-digit (not consumed).
int read_digits(MacroLexer *L, int c)
{
    while (is_digit(c)) {
        tok_add(L, c);
        c = Macro_InputChar(L);
    }
    return c;
}

// After the mantissa: an optional exponent [eEdD][+-]?[0-9]+. `c` is the
// character after the mantissa. Characters tried and not taken are pushed
// back (longest match: "1.5e" is the number 1.5 and then "e").
void read_exponent(MacroLexer *L, int c)
{
    if (c != 'e' && c != 'E' && c != 'd' && c != 'D') {
        unput(L, c);
        return;
    }
    int c2 = Macro_InputChar(L);
    int sign = 0;
    int c3 = c2;
    if (c2 == '+' || c2 == '-') {
        sign = c2;
        c3 = Macro_InputChar(L);
    }
    if (!is_digit(c3)) {
        // Not an exponent: give back everything after the mantissa.
        unput(L, c3);
        if (sign)
            unput(L, sign);
        unput(L, c);
        return;
    }
    tok_add(L, 'e');  // a D exponent reads like an E exponent
    if (sign)
        tok_add(L, sign);
    unput(L, read_digits(L, c3));
}

// A string's characters up to the closing quote or the end of the line.
// Returns the rule; the text goes to MAC_LexValue through the token buffer
// of strings below.

void str_add(MacroLexer *L, int c)
{
    if (L->strbuf_len < MACRO_STRING_MAX)
        L->strbuf[L->strbuf_len++] = static_cast<char>(c);
}

void read_string(MacroLexer *L, int quote)
{
    L->strbuf_len = 0;
    for (;;) {
        int c = Macro_InputChar(L);
        if (c == 0 || c == -1 || c == quote)
            break;
        if (c == '\\' && quote == '"') {
            int c2 = Macro_InputChar(L);
            if (c2 == '"' || c2 == '\\') {
                str_add(L, c2);
                continue;
            }
            str_add(L, c);
            if (c2 == 0 || c2 == -1)
                break;
            str_add(L, c2);
            continue;
        }
        str_add(L, c);
    }
    L->strbuf[L->strbuf_len] = '\0';
}

} // namespace

void MacroLex_Free(MacroLexer *L)
{
    std::free(L->line);
    *L = MacroLexer{};
}

int Macro_SetLine(MacroLexer *L, const char *text, size_t length)
{
    L->npushback = 0;
    L->pos = 0;
    L->ended = false;
    L->length = 0;
    if (length + 1 > L->capacity) {
        char *p = static_cast<char *>(std::realloc(L->line, length + 1));
        if (!p) {
            if (L->line)
                L->line[0] = '\0';
            return -1;
        }
        L->line = p;
        L->capacity = length + 1;
    }
    if (length)
        std::memcpy(L->line, text, length);
    L->line[length] = '\0';
    L->length = length;
    return 0;
}

void Macro_RewindLine(MacroLexer *L)
{
    L->npushback = 0;
    L->pos = 0;
    L->ended = false;
}

const char *Macro_CurrentLine(const MacroLexer *L, size_t *length)
{
    if (length)
        *length = L->line ? L->length : 0;
    return L->line ? L->line : empty_line;
}

size_t Macro_LineReadCount(const MacroLexer *L) { return L->pos; }

int Macro_InputChar(MacroLexer *L)
{
    if (L->npushback > 0)
        return L->pushback[--L->npushback];
    if (L->ended || L->pos >= L->length)
        return 0;
    int c = static_cast<signed char>(L->line[L->pos++]);
    if (c == 0)
        L->ended = true;  // a NUL byte ends the line as its end does
    return c;
}

int yylook(MacroLexer *L)
{
    for (;;) {
        int c = Macro_InputChar(L);
        // A byte 255 (-1 as a signed char) ends the line outside quotes:
        // the rest of the line is not scanned.
        if (c == -1) {
            L->ended = true;
            L->npushback = 0;
            return LR_END;
        }
        if (c == 0)
            return LR_END;
        int next;
        switch (c) {
        case '*':
            next = Macro_InputChar(L);
            if (next == '*')
                return LR_POWER;
            unput(L, next);
            return LR_TIMES;
        case '/':
            next = Macro_InputChar(L);
            if (next == '/')
                return LR_CONCAT;
            unput(L, next);
            return LR_DIVIDE;
        case '+': return LR_PLUS;
        case '-': return LR_MINUS;
        case '(': return LR_LPAREN;
        case ')': return LR_RPAREN;
        case '=': return LR_ASSIGN;
        case ',': return LR_COMMA;
        case '!':
            // Comment: it and the rest of the line are skipped.
            while ((next = Macro_InputChar(L)) != 0 && next != -1) {
            }
            if (next == -1)
                L->ended = true;
            return LR_COMMENT;
        case '"':
            read_string(L, '"');
            return LR_DQSTRING;
        case '\'':
            read_string(L, '\'');
            return LR_SQSTRING;
        default:
            break;
        }
        if (is_ident_start(c)) {
            tok_reset(L);
            do {
                tok_add(L, c);
                c = Macro_InputChar(L);
            } while (is_ident_char(c));
            unput(L, c);
            if (L->toolong)
                return LR_TOOLONG;
            // The keyword rules come first: a word of exactly their letters
            // is the keyword; a longer word is an identifier.
            if (token_is(L, "call"))
                return LR_CALL;
            if (token_is(L, "print"))
                return LR_PRINT;
            return LR_IDENT;
        }
        if (is_digit(c)) {
            tok_reset(L);
            c = read_digits(L, c);
            if (c == '.') {
                tok_add(L, c);
                c = read_digits(L, Macro_InputChar(L));
            }
            read_exponent(L, c);
            return L->toolong ? LR_TOOLONG : LR_NUMBER;
        }
        if (c == '.') {
            next = Macro_InputChar(L);
            if (is_digit(next)) {
                tok_reset(L);
                tok_add(L, '.');
                read_exponent(L, read_digits(L, next));
                return L->toolong ? LR_TOOLONG : LR_NUMBER;
            }
            unput(L, next);
        }
        // No rule matches: the character is dropped.
    }
}

int MAC_Lex(MacroLexer *L)
{
    L->value.text = nullptr;
    L->value.number = 0.0f;
    for (;;) {
        int rule = yylook(L);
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
            char *copy = static_cast<char *>(std::malloc(L->toklen + 1));
            if (!copy)
                return -1;
            std::memcpy(copy, L->token, L->toklen + 1);
            L->value.text = copy;
            return MK_IDENT;
        }
        case LR_NUMBER:
            // The text holds only digits, a point and an E exponent, and is
            // at most 199 characters, so strtof sees a well-formed number;
            // an exponent out of float range gives inf or 0.
            L->value.number = std::strtof(L->token, nullptr);
            return MK_NUMBER;
        case LR_DQSTRING:
        case LR_SQSTRING: {
            char *copy = static_cast<char *>(std::malloc(L->strbuf_len + 1));
            if (!copy)
                return -1;
            std::memcpy(copy, L->strbuf, L->strbuf_len + 1);
            L->value.text = copy;
            return MK_STRING;
        }
        default:
            return MK_END;
        }
    }
}
