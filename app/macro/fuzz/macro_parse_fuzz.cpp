// Fuzz target of the macro scanner and parser: the input is one macro line
// (any bytes). Every parse either fails cleanly or yields a tree whose
// nodes are all of the kinds a statement can hold.
#include "macro/lang/MacroLex.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroParse.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

static bool valid_kind(uint32_t k)
{
    return (k >= MK_PLUS && k <= MK_ASSIGN) || k == MK_CONCAT || k == MK_FUNCALL ||
           k == MK_ARGLINK || k == MK_ARGPAIR || k == MK_CALL || k == MK_IDENT ||
           k == MK_STRING || k == MK_NUMBER || k == MK_NEGATE;
}

static void check_node(const MacroNode *n)
{
    if (!valid_kind(n->kind))
        std::abort();
    if ((n->kind == MK_IDENT || n->kind == MK_FUNCALL || n->kind == MK_CALL ||
         n->kind == MK_ASSIGN) && !n->name)
        std::abort();
    if (n->kind == MK_STRING && !n->text)
        std::abort();
}

// Walks the tree without recursion (left-associative chains make trees as
// deep as the line is long).
static void check(const MacroNode *root)
{
    std::vector<const MacroNode *> todo{root};
    while (!todo.empty()) {
        const MacroNode *n = todo.back();
        todo.pop_back();
        if (!n)
            continue;
        check_node(n);
        todo.push_back(n->child1);
        todo.push_back(n->child2);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static MacroLexer lexer;   // one record for the run, as the interpreter keeps it
    if (Macro_SetLine(&lexer, reinterpret_cast<const char *>(data), size) != 0)
        return 0;
    if (MAC_Parse(&lexer) == 0) {
        MacroNode *root = MAC_TakeStatement();
        if (!root || (root->kind != MK_ASSIGN && root->kind != MK_CALL))
            std::abort();
        check(root);
        MacroNode_Free(root);
    }
    return 0;
}
