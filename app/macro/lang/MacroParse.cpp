// MacroParse: shift-reduce parser of macro statements.
//
// The stack holds one entry per grammar symbol above the initial entry,
// exactly as the states of an LALR(1) parser for the grammar in the header:
// the decisions below are that parser's actions, written out per top symbol
// and look-ahead token instead of as generated tables. Reductions never
// grow the stack, so only shifts can overflow it.
#include "macro/lang/MacroParse.h"

#include "macro/lang/MacroLex.h"
#include "macro/lang/MacroNode.h"

#include <cstdlib>
#include <cstring>

namespace {

// Nonterminals and the bottom entry; terminals use their token numbers.
enum Sym { SYM_NONE = -1, SYM_START = 1, SYM_EXPR = 2, SYM_ARGS = 3, SYM_STMT = 4 };

struct Entry {
    int sym;
    MacroNode *node; // nonterminals
    char *text;      // identifier and string tokens
    float number;    // number tokens
};

struct Parser {
    Entry stack[MACRO_PARSE_STACK];
    int size = 0;
    int tok = 0;              // look-ahead token
    MacroTokenValue val{};    // its value (owned until shifted)
    MacroLexer *lexer = nullptr;   // the scanner of the line being parsed
};

MacroNode *g_statement = nullptr;

bool is_binop(int t)
{
    return t == MK_PLUS || t == MK_MINUS || t == MK_TIMES || t == MK_DIVIDE || t == MK_POWER ||
           t == MK_CONCAT;
}

bool is_expr_start(int t)
{
    return t == MK_NUMBER || t == MK_STRING || t == MK_IDENT || t == MK_LPAREN || t == MK_MINUS;
}

// Precedence levels of the binary operators ("//" has none).
int prec(int t)
{
    switch (t) {
    case MK_PLUS:
    case MK_MINUS: return 1;
    case MK_TIMES:
    case MK_DIVIDE: return 2;
    case MK_POWER: return 3;
    default: return 0;
    }
}

int sym_at(const Parser &p, int depth)
{
    int i = p.size - 1 - depth;
    return i >= 0 ? p.stack[i].sym : SYM_NONE;
}

void next_token(Parser &p)
{
    p.tok = MAC_Lex(p.lexer);
    p.val = p.lexer->value;
    if (p.tok == -1)
        p.tok = MK_END;  // no memory for a token value: taken as the end of the line
}

void free_entry(Entry &e)
{
    MacroNode_Free(e.node);
    std::free(e.text);
    e.node = nullptr;
    e.text = nullptr;
}

void discard(Parser &p)
{
    for (int i = 0; i < p.size; ++i)
        free_entry(p.stack[i]);
    p.size = 0;
    std::free(p.val.text);
    p.val.text = nullptr;
}

bool push(Parser &p, int sym, MacroNode *node, char *text, float number)
{
    if (p.size >= MACRO_PARSE_STACK)
        return false;
    p.stack[p.size++] = Entry{sym, node, text, number};
    return true;
}

bool shift(Parser &p)
{
    if (!push(p, p.tok, nullptr, p.val.text, p.val.number))
        return false;
    p.val.text = nullptr;
    next_token(p);
    return true;
}

// Pops n entries and pushes the nonterminal `sym` with `node` (the goto).
// The popped entries' values must already have been taken over by `node`.
void reduce(Parser &p, int n, int sym, MacroNode *node)
{
    for (int i = 0; i < n; ++i)
        free_entry(p.stack[p.size - 1 - i]);
    p.size -= n;
    p.stack[p.size++] = Entry{sym, node, nullptr, 0.0f};
}

Entry &at(Parser &p, int depth) { return p.stack[p.size - 1 - depth]; }

// Takes the text of an identifier entry into `node`'s name.
void take_name(MacroNode *node, Entry &e)
{
    node->name = e.text;
    e.text = nullptr;
}

// True when the "(" at `depth` opens an argument list (an identifier before it).
bool is_call_paren(const Parser &p, int depth) { return sym_at(p, depth + 1) == MK_IDENT; }

// The "-" at `depth` is a binary minus when an expression stands before it.
bool is_binary_at(const Parser &p, int depth)
{
    int s = sym_at(p, depth);
    if (s == MK_MINUS)
        return sym_at(p, depth + 1) == SYM_EXPR;
    return is_binop(s);
}

enum Action { A_SHIFT, A_REDUCE, A_ACCEPT, A_ERROR };

// An entry after which an expression must follow.
bool expects_expression(int top)
{
    return top == MK_PRINT || top == MK_ASSIGN || top == MK_COMMA || top == MK_LPAREN ||
           is_binop(top);
}

// The action for the top of the stack and the look-ahead; reductions are
// carried out here (A_REDUCE then means "look again"). A failed node
// allocation is reported as an error.
Action step(Parser &p)
{
    const int top = sym_at(p, 0);
    const int t = p.tok;
    switch (top) {
    case SYM_START:
        return (t == MK_IDENT || t == MK_CALL || t == MK_PRINT) ? A_SHIFT : A_ERROR;
    case SYM_STMT:
        return t == MK_END ? A_ACCEPT : A_ERROR;
    case MK_CALL:
        return t == MK_IDENT ? A_SHIFT : A_ERROR;
    case MK_NUMBER:
    case MK_STRING: {
        MacroNode *n = MacroNode_New(top, nullptr, nullptr);
        if (!n)
            return A_ERROR;
        Entry &e = at(p, 0);
        if (top == MK_NUMBER) {
            n->number = e.number;
        } else {
            n->text = e.text;
            e.text = nullptr;
        }
        reduce(p, 1, SYM_EXPR, n);
        return A_REDUCE;
    }
    case MK_IDENT: {
        const int below = sym_at(p, 1);
        if (below == SYM_START)
            return t == MK_ASSIGN ? A_SHIFT : A_ERROR;
        if (below == MK_CALL) {
            if (t == MK_LPAREN)
                return A_SHIFT;
            if (t != MK_END)
                return A_ERROR;
            MacroNode *n = MacroNode_New(MK_CALL, nullptr, nullptr);
            if (!n)
                return A_ERROR;
            take_name(n, at(p, 0));
            reduce(p, 2, SYM_STMT, n);
            return A_REDUCE;
        }
        if (t == MK_LPAREN)
            return A_SHIFT;
        MacroNode *n = MacroNode_New(MK_IDENT, nullptr, nullptr);
        if (!n)
            return A_ERROR;
        take_name(n, at(p, 0));
        reduce(p, 1, SYM_EXPR, n);
        return A_REDUCE;
    }
    case MK_RPAREN: {
        const int b1 = sym_at(p, 1);
        if (b1 == SYM_EXPR) {  // "(" expression ")"
            MacroNode *inner = at(p, 1).node;
            at(p, 1).node = nullptr;
            reduce(p, 3, SYM_EXPR, inner);
            return A_REDUCE;
        }
        if (b1 == SYM_ARGS) {  // identifier "(" args ")", maybe after "call"
            const bool stmt = sym_at(p, 4) == MK_CALL;
            MacroNode *n = MacroNode_New(stmt ? MK_CALL : MK_FUNCALL, at(p, 1).node, nullptr);
            if (!n)
                return A_ERROR;
            at(p, 1).node = nullptr;
            take_name(n, at(p, 3));
            reduce(p, stmt ? 5 : 4, stmt ? SYM_STMT : SYM_EXPR, n);
            return A_REDUCE;
        }
        // identifier "(" ")"
        MacroNode *n = MacroNode_New(MK_FUNCALL, nullptr, nullptr);
        if (!n)
            return A_ERROR;
        take_name(n, at(p, 2));
        reduce(p, 3, SYM_EXPR, n);
        return A_REDUCE;
    }
    case SYM_ARGS: {
        const int below = sym_at(p, 1);
        if (below == MK_COMMA) {  // expression "," args
            MacroNode *arg = at(p, 2).node;
            MacroNode *rest = at(p, 0).node;
            MacroNode *n;
            if (rest->kind == MK_ARGPAIR && !rest->child2) {
                rest->child2 = rest->child1;
                rest->child1 = arg;
                n = rest;
            } else {
                n = MacroNode_New(MK_ARGLINK, arg, rest);
                if (!n)
                    return A_ERROR;
            }
            at(p, 2).node = nullptr;
            at(p, 0).node = nullptr;
            reduce(p, 3, SYM_ARGS, n);
            return A_REDUCE;
        }
        if (below == MK_PRINT) {
            MacroNode *n = MacroNode_New(MK_CALL, at(p, 0).node, nullptr);
            char *name = static_cast<char *>(std::malloc(6));
            if (!n || !name) {
                if (n)
                    n->child1 = nullptr;
                MacroNode_Free(n);
                std::free(name);
                return A_ERROR;
            }
            std::memcpy(name, "print", 6);
            n->name = name;
            at(p, 0).node = nullptr;
            reduce(p, 2, SYM_STMT, n);
            return A_REDUCE;
        }
        // identifier "(" args: only ")" may follow
        return t == MK_RPAREN ? A_SHIFT : A_ERROR;
    }
    case SYM_EXPR: {
        const int below = sym_at(p, 1);
        if (is_binop(below) && is_binary_at(p, 1)) {  // expression op expression
            if (is_binop(t)) {
                if (below == MK_CONCAT || t == MK_CONCAT)
                    return A_SHIFT;
                if (prec(t) > prec(below))
                    return A_SHIFT;
                if (prec(t) == prec(below) && below == MK_POWER)
                    return A_SHIFT;  // right-associative
            }
            MacroNode *n = MacroNode_New(below, at(p, 2).node, at(p, 0).node);
            if (!n)
                return A_ERROR;
            at(p, 2).node = nullptr;
            at(p, 0).node = nullptr;
            reduce(p, 3, SYM_EXPR, n);
            return A_REDUCE;
        }
        if (below == MK_MINUS) {  // unary minus binds tightest, but "//" shifts
            if (t == MK_CONCAT)
                return A_SHIFT;
            MacroNode *n = MacroNode_New(MK_NEGATE, at(p, 0).node, nullptr);
            if (!n)
                return A_ERROR;
            at(p, 0).node = nullptr;
            reduce(p, 2, SYM_EXPR, n);
            return A_REDUCE;
        }
        if (below == MK_ASSIGN) {
            if (is_binop(t))
                return A_SHIFT;
            MacroNode *n = MacroNode_New(MK_ASSIGN, at(p, 0).node, nullptr);
            if (!n)
                return A_ERROR;
            at(p, 0).node = nullptr;
            take_name(n, at(p, 2));
            reduce(p, 3, SYM_STMT, n);
            return A_REDUCE;
        }
        if (below == MK_LPAREN && !is_call_paren(p, 1)) {  // grouping
            return (is_binop(t) || t == MK_RPAREN) ? A_SHIFT : A_ERROR;
        }
        if (below == MK_LPAREN || below == MK_COMMA || below == MK_PRINT) {  // an argument
            if (is_binop(t) || t == MK_COMMA)
                return A_SHIFT;
            MacroNode *n = MacroNode_New(MK_ARGPAIR, at(p, 0).node, nullptr);
            if (!n)
                return A_ERROR;
            at(p, 0).node = nullptr;
            reduce(p, 1, SYM_ARGS, n);
            return A_REDUCE;
        }
        return A_ERROR;
    }
    default:
        break;
    }
    if (expects_expression(top)) {
        if (is_expr_start(t))
            return A_SHIFT;
        // identifier "(" ")" is a call without arguments, but not after "call"
        if (top == MK_LPAREN && t == MK_RPAREN && is_call_paren(p, 0) && sym_at(p, 2) != MK_CALL)
            return A_SHIFT;
    }
    return A_ERROR;
}

} // namespace

int MAC_Parse(MacroLexer *lexer)
{
    static Parser p;  // 150 entries; one parse at a time
    p.lexer = lexer;
    MacroNode_Free(g_statement);
    g_statement = nullptr;
    p.size = 0;
    p.val = MacroTokenValue{};
    push(p, SYM_START, nullptr, nullptr, 0.0f);
    next_token(p);
    for (;;) {
        switch (step(p)) {
        case A_SHIFT:
            if (!shift(p)) {
                discard(p);
                return 1;
            }
            break;
        case A_REDUCE:
            break;
        case A_ACCEPT:
            g_statement = at(p, 0).node;
            at(p, 0).node = nullptr;
            discard(p);
            return 0;
        case A_ERROR:
            discard(p);
            return 1;
        }
    }
}

MacroNode *MAC_TakeStatement()
{
    MacroNode *n = g_statement;
    g_statement = nullptr;
    return n;
}
