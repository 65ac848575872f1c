// Scanner and parser: token rules, trees, precedence, syntax errors and the
// stack limit, checked through the trees MAC_Parse builds.
#include "macro/lang/MacroLex.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroParse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tree of `line` as MacroNode_Describe writes it, or "ERROR".
std::string tree(const std::string &line)
{
    MacroLexer lexer = {};
    // Passes the length separately, so a line may contain a zero byte and need not end with one.
    Macro_SetLine(&lexer, line.data(), line.size());
    const int failed = MAC_Parse(&lexer);
    // The lexer can be released before the tree is taken, because the finished statement is held
    // apart from it.
    MacroLex_Free(&lexer);
    if (failed != 0)
        return "ERROR";
    // Taking the statement hands the tree to the caller, who has to free it.
    MacroNode *n = MAC_TakeStatement();
    std::string s = MacroNode_Describe(n);
    MacroNode_Free(n);
    return s;
}

// Token numbers of `line` up to the end.
std::vector<int> tokens(const std::string &line)
{
    MacroLexer lexer = {};
    Macro_SetLine(&lexer, line.data(), line.size());
    std::vector<int> out;
    // The limit keeps a scanner that never reports the end from hanging the test. It also means
    // that no more than 100 tokens are returned.
    for (int i = 0; i < 100; ++i) {
        int t = MAC_Lex(&lexer);
        // Names and strings come with a heap copy in value.text that belongs to whoever called
        // MAC_Lex; other tokens carry nothing to free.
        if (t == MK_IDENT || t == MK_STRING)
            std::free(lexer.value.text);
        if (t == 0)
            break;
        out.push_back(t);
    }
    MacroLex_Free(&lexer);
    return out;
}

std::string repeat(const std::string &s, int n)
{
    std::string r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

struct TreeCase {
    const char *line;
    const char *tree;
};

TEST(MacroParse, TreesAndPrecedence)
{
    // In the trees, 262 is an assignment, 270 a call statement, 266 a function call, and 272, 273
    // and 274 a variable, a string and a number; 275 is the unary minus. Power groups to the right
    // and the minus binds tighter than it. Concatenation takes only the nearest operand on its
    // left but everything on its right: a * b // c + d is a * (b // (c + d)). In argument lists
    // 268 holds the last one or two arguments and 267 puts one more in front.
    const TreeCase cases[] = {
        {"x = 1", "262[x](274:1)"},
        {"x=1", "262[x](274:1)"},
        {"x = 1 ! set x", "262[x](274:1)"},
        {"x = -2 ** 2", "262[x](260(275(274:2),274:2))"},
        {"x = 2 ** 3 ** 2", "262[x](260(274:2,260(274:3,274:2)))"},
        {"x = a * b // c + d", "262[x](259(272:a,263(272:b,257(272:c,272:d))))"},
        {"x = -a // b", "262[x](275(263(272:a,272:b)))"},
        {"x = a // b + c", "262[x](263(272:a,257(272:b,272:c)))"},
        {"x = a + b // c", "262[x](257(272:a,263(272:b,272:c)))"},
        {"x = a ** b // c", "262[x](260(272:a,263(272:b,272:c)))"},
        {"x = a // b // c", "262[x](263(272:a,263(272:b,272:c)))"},
        {"x = (a // b) + c", "262[x](257(263(272:a,272:b),272:c))"},
        {"x = -a ** b", "262[x](260(275(272:a),272:b))"},
        {"x = -a * b", "262[x](259(275(272:a),272:b))"},
        {"x = a ** -b ** c", "262[x](260(272:a,260(275(272:b),272:c)))"},
        {"x = a / b * c", "262[x](259(261(272:a,272:b),272:c))"},
        {"x = a - b + c", "262[x](257(258(272:a,272:b),272:c))"},
        {"x = a - -b", "262[x](258(272:a,275(272:b)))"},
        {"x = a + b * c - d", "262[x](258(257(272:a,259(272:b,272:c)),272:d))"},
        {"x = f()", "262[x](266[f])"},
        {"x = f(a)", "262[x](266[f](268(272:a)))"},
        {"x = f(a, b)", "262[x](266[f](268(272:a,272:b)))"},
        {"x = f(a, b, c)", "262[x](266[f](267(272:a,268(272:b,272:c))))"},
        {"x = f(a, b, c, d)", "262[x](266[f](267(272:a,267(272:b,268(272:c,272:d)))))"},
        {"x = f(g(1), (2))", "262[x](266[f](268(266[g](268(274:1)),274:2)))"},
        {"call f", "270[f]"},
        {"CALL Beep", "270[Beep]"},
        {"Call beep", "270[beep]"},
        {"call f(1)", "270[f](268(274:1))"},
        {"call f(a, b // c, 3)", "270[f](267(272:a,268(263(272:b,272:c),274:3)))"},
        {"print a, b", "270[print](268(272:a,272:b))"},
        {"PRINT 'x' // 1", "270[print](268(263(273:'x',274:1)))"},
        {"x = print5", "262[x](272:print5)"},
        {"callx = call_1", "262[callx](272:call_1)"},
        {"x = a.image1", "ERROR"},  // the point is dropped: a, then image1
        {"x=a#b", "ERROR"},
        {"x = 'n' // 2 + 3", "262[x](263(273:'n',257(274:2,274:3)))"},
    };
    for (const TreeCase &c : cases)
        EXPECT_EQ(tree(c.line), c.tree) << c.line;
}

TEST(MacroParse, NumberForms)
{
    // An exponent may be marked with d as well as e. Values are floats, so 1e40 is beyond their
    // range and becomes infinity without an error.
    const TreeCase cases[] = {
        {"x = 1.5e3", "262[x](274:1500)"},  {"x = 1.5E+3", "262[x](274:1500)"},
        {"x = 1.5d3", "262[x](274:1500)"},  {"x = 1.5D-3", "262[x](274:0.0015)"},
        {"x = .5", "262[x](274:0.5)"},      {"x = 5.", "262[x](274:5)"},
        {"x = 1.e2", "262[x](274:100)"},    {"x = .5e-3", "262[x](274:0.0005)"},
        {"x = 1e5", "262[x](274:100000)"},  {"x = 1e40", "262[x](274:inf)"},
        {"x = 0x10", "ERROR"},              // 0 and then the identifier x10
        {"x = 1.5e", "ERROR"},              // 1.5 and then the identifier e
        {"x = 1.5e+", "ERROR"},             // 1.5, e, +
        {"x = 1..2", "ERROR"},              // 1. and .2
    };
    for (const TreeCase &c : cases)
        EXPECT_EQ(tree(c.line), c.tree) << c.line;
    EXPECT_EQ(tokens("1.5e"), (std::vector<int>{MK_NUMBER, MK_IDENT}));
    // With no digit after the sign, the scanner gives back both the e and the +, which then come
    // out as tokens of their own.
    EXPECT_EQ(tokens("1.5e+x"), (std::vector<int>{MK_NUMBER, MK_IDENT, MK_PLUS, MK_IDENT}));
    // A sign is never part of a number, which is why -2 ** 2 is parsed through the unary minus.
    EXPECT_EQ(tokens("-3"), (std::vector<int>{MK_MINUS, MK_NUMBER}));
    EXPECT_EQ(tokens("a**b//c*/"),
              (std::vector<int>{MK_IDENT, MK_POWER, MK_IDENT, MK_CONCAT, MK_IDENT, MK_TIMES,
                                MK_DIVIDE}));
    // The longest operator is taken first, from the left: ** and then a single *.
    EXPECT_EQ(tokens("***"), (std::vector<int>{MK_POWER, MK_TIMES}));
}

TEST(MacroParse, Strings)
{
    // Inside double quotes a backslash is removed only before a quote or another backslash; before
    // any other character it stays. A missing closing quote is not an error.
    const TreeCase cases[] = {
        {"x = \"a\\\"b\"", "262[x](273:'a\"b')"},      // a\"b gives a"b
        {"x = \"a\\nb\"", "262[x](273:'a\\nb')"},      // a\nb keeps four characters
        {"x = \"a\\\\b\"", "262[x](273:'a\\b')"},      // a\\b gives a\b
        {"x = 'a\\b\\'", "262[x](273:'a\\b\\')"},      // single quotes keep backslashes
        {"x = 'It''s'", "ERROR"},                      // two strings in a row
        {"x = 'open", "262[x](273:'open')"},           // ends with the line
        {"x = \"open\\", "262[x](273:'open\\')"},
        {"x = '!' ! c", "262[x](273:'!')"},
        {"x = \"a\xff", "262[x](273:'a')"},            // byte 255 ends a string
    };
    for (const TreeCase &c : cases)
        EXPECT_EQ(tree(c.line), c.tree) << c.line;

    // 300 characters keep their first 255.
    std::string t = tree("x = '" + std::string(300, 'q') + "'");
    // The other 45 characters are read and dropped. If they were left in the line, they would
    // follow the string as a second token and the result would be an error.
    EXPECT_EQ(t, "262[x](273:'" + std::string(255, 'q') + "')");
}

TEST(MacroParse, DroppedCharactersAndLineEnd)
{
    // Characters the scanner has no use for are skipped without an error, so the statement parses
    // as if they were not there.
    EXPECT_EQ(tree("x = a;"), "262[x](272:a)");
    EXPECT_EQ(tree("\tx\t=\t$1"), "262[x](274:1)");
    EXPECT_EQ(tree("x = 1 \xff garbage +"), "262[x](274:1)");  // byte 255 ends the line
    // The explicit length of 8 keeps the zero byte and the text after it in the string. The plus
    // would be a syntax error if it were read, so the result shows that the zero ends the line.
    EXPECT_EQ(tree(std::string("x = 1\0 +", 8)), "262[x](274:1)");
    // The literal is split because a hex escape takes all the hex digits that follow and would
    // swallow the 1.
    EXPECT_EQ(tree("x = \xe9" "1"), "262[x](274:1)");  // bytes 128-254 are dropped
}

TEST(MacroParse, SyntaxErrors)
{
    // Empty and comment-only lines are errors at this level, so a caller has to pass over them
    // before parsing. An empty argument list is accepted in an expression, as in x = f(), but not
    // after call. Assignment is not an expression, which rules out x = y = 1, and print is a
    // keyword that cannot be used as a function.
    const char *bad[] = {
        "",  "! only a comment", "a + b", "callbeep", "x = y = 1", "x = f(1,)", "x = f(,1)",
        "call f()", "call f(1", "x = (1", "x = 1)", "x = print(1)", "print", "print ()",
        "x = 1 y = 2", "call", "call 1", "x =", "= 1", "x = 1 2", "x = f(1)(2)", "* comment",
        "x = call f", "print 1)", "call f(1) 2", "x = ()", "1 = x",
    };
    for (const char *line : bad)
        EXPECT_EQ(tree(line), "ERROR") << line;
}

TEST(MacroParse, TokenBufferLimit)
{
    // The longest token is 199 characters, and the limit covers numbers as well as names.
    std::string id199(199, 'a'), id200(200, 'a');
    EXPECT_EQ(tree("x = " + id199), "262[x](272:" + id199 + ")");
    EXPECT_EQ(tree("x = " + id200), "ERROR");
    // If the failed token were read as the end of the line, x = 1 would be accepted and the rest
    // silently lost.
    EXPECT_EQ(tree("x = 1 " + id200), "ERROR");  // never taken as the end of the line
    EXPECT_EQ(tree("x = " + std::string(199, '1')), "262[x](274:inf)");
    EXPECT_EQ(tree("x = " + std::string(200, '1')), "ERROR");
}

TEST(MacroParse, StackLimit)
{
    // Each open parenthesis stays on the parser's stack until it is closed, so the depth that fits
    // is fixed: 145 parses and 146 does not.
    auto nested = [](int n) { return "x = " + repeat("(", n) + "1" + repeat(")", n); };
    EXPECT_NE(tree(nested(145)), "ERROR");
    EXPECT_EQ(tree(nested(146)), "ERROR");

    auto minuses = [](int n) { return "x = " + repeat("-", n) + "1"; };
    EXPECT_NE(tree(minuses(146)), "ERROR");
    EXPECT_EQ(tree(minuses(147)), "ERROR");

    auto chain = [](const char *op, int operands) {
        std::string s = "x = 1";
        for (int i = 1; i < operands; ++i)
            s += std::string(op) + "1";
        return s;
    };
    // A right-associative chain cannot be reduced before its last operand, so each step leaves an
    // operand and an operator waiting. 74 operands leave 73 such pairs, 146 entries, the same
    // number as the 146 minus signs that still fit above.
    EXPECT_NE(tree(chain("**", 74)), "ERROR");
    EXPECT_EQ(tree(chain("**", 75)), "ERROR");
    EXPECT_NE(tree(chain("//", 74)), "ERROR");
    EXPECT_EQ(tree(chain("//", 75)), "ERROR");
    EXPECT_NE(tree(chain("+", 500)), "ERROR");  // left-associative: reduced as it goes

    auto args = [](int n) {
        std::string s = "call f(1";
        for (int i = 1; i < n; ++i)
            s += ",1";
        return s + ")";
    };
    // The list is also built from its right end, so each argument and its comma wait on the stack
    // until the closing parenthesis.
    EXPECT_NE(tree(args(73)), "ERROR");
    EXPECT_EQ(tree(args(74)), "ERROR");
}

TEST(MacroParse, ReadCount)
{
    // The position the syntax-error box reports: characters taken from the
    // line when the parse stopped (one look-ahead character after a token).
    MacroLexer lexer = {};
    Macro_SetLine(&lexer, "x = 1 2 + 3", 11);
    EXPECT_EQ(MAC_Parse(&lexer), 1);
    // The unexpected 2 is the seventh character, and the space after it was already read to find
    // the end of the number, which makes 8.
    EXPECT_EQ(Macro_LineReadCount(&lexer), 8u);
    // The same lexer is used again after a failed parse; setting a line starts the count afresh.
    // Here the line ends right after the 1, so there is no further character to count and the
    // result is 6.
    Macro_SetLine(&lexer, "x = (1", 6);
    EXPECT_EQ(MAC_Parse(&lexer), 1);
    EXPECT_EQ(Macro_LineReadCount(&lexer), 6u);
    MacroLex_Free(&lexer);
}

} // namespace
