// Macro: lines, statements, evaluation, identifiers and assignment.
#include "macro/lang/Macro.h"

#include "core/base/Num.h"
#include "core/symbols/Sym.h"
#include "macro/lang/Builtin.h"
#include "macro/lang/MacroHost.h"
#include "macro/lang/MacroLex.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroParse.h"
#include "macro/lang/MacroStatus.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

static int g_nesting = 0;  // Macro_ExecBuffer runs in progress
// The scanner record of every run: nested runs share it, so a failing
// statement that ran other macro text reports the last line run there.
static MacroLexer g_lexer;

MacroLexer *Macro_Lexer(void) { return &g_lexer; }

int Macro_ExecBuffer(const char *text, size_t length)
{
    if (!text)
        return 0;
    if (g_nesting >= MACRO_MAX_NESTING)
        return MS_CANNOT_COMPLETE;
    ++g_nesting;
    int status = 0;
    size_t i = 0;
    while (i < length) {
        // A comment line: "*" or "!" in the line's first byte.
        if (text[i] == '*' || text[i] == '!')
            while (i < length && text[i] != '\r' && text[i] != '\n')
                ++i;
        while (i < length && (text[i] == ' ' || text[i] == '\t' || text[i] == '\0'))
            ++i;
        if (i >= length)
            break;
        if (text[i] == '\r' || text[i] == '\n') {
            ++i;  // one byte, so CR LF, LF and CR all end a line
            continue;
        }
        const size_t start = i;
        while (i < length && text[i] != '\r' && text[i] != '\n')
            ++i;
        if (Macro_SetLine(&g_lexer, text + start, i - start) != 0) {
            status = MS_NO_MEMORY;
            break;
        }
        status = Macro_ExecLine();
        if (status != 0)
            break;
    }
    --g_nesting;
    return status;
}

int Macro_ExecText(const char *text) { return text ? Macro_ExecBuffer(text, std::strlen(text)) : 0; }

int Macro_ExecLine(void)
{
    size_t length = 0;
    const char *line;
    Macro_RewindLine(&g_lexer);
    if (MAC_Parse(&g_lexer) != 0) {
        line = Macro_CurrentLine(&g_lexer, &length);
        MacroHost_SyntaxError(line, length, Macro_LineReadCount(&g_lexer));
        return MS_SYNTAX;
    }
    MacroNode *statement = MAC_TakeStatement();
    Macro_ExecStatement(statement);
    const int status = statement->status;
    if (status != 0) {
        // The current line is now the line most recently parsed: for a
        // statement that ran other macro text, the last line run there.
        line = Macro_CurrentLine(&g_lexer, &length);
        MacroHost_RuntimeError(status, line, length);
    }
    MacroNode_Free(statement);
    return status;
}

void Macro_ExecStatement(MacroNode *statement)
{
    if (statement->child1) {
        Macro_EvalTree(statement->child1, statement);
        if (statement->status != 0)
            return;
    }
    switch (statement->kind) {
    case MK_ASSIGN: {
        MacroNode *value = statement->child1;
        if (Macro_IsDatasetName(statement->name)) {
            statement->status = MS_NAME_CONFLICT;
            return;
        }
        int refused = 0;
        if (MacroNode_IsString(value))
            refused = Sym_SetString(statement->name, value->text);
        else if (MacroNode_IsNumber(value))
            refused = Sym_SetFloat(statement->name, value->number);
        else if (MacroNode_IsArray(value))
            statement->status = Macro_AssignDataset(statement->name, value);
        // A value of no kind (a stored macro called as a function) assigns nothing.
        if (refused)
            statement->status = MS_CANNOT_COMPLETE;  // a locked symbol or a full table
        return;
    }
    case MK_CALL:
        Macro_ExecCall(statement, statement->child1);
        return;
    default:
        statement->status = MS_CANNOT_COMPLETE;
        return;
    }
}

void Macro_EvalTree(MacroNode *root, MacroNode *parent)
{
    // Post-order without recursion: a chain of left-associative operators
    // makes a tree as deep as its line is long.
    struct Frame {
        MacroNode *node;
        MacroNode *parent;
        int state;  // 0 second child next, 1 first child next, 2 the node itself
    };
    std::vector<Frame> stack;
    try {
        stack.reserve(32);
        stack.push_back(Frame{root, parent, 0});
        while (!stack.empty()) {
            Frame &f = stack.back();
            MacroNode *n = f.node;
            if (f.state == 0) {
                f.state = 1;
                if (n->child2) {
                    stack.push_back(Frame{n->child2, n, 0});
                    continue;
                }
            }
            if (f.state == 1) {
                f.state = 2;
                if (n->status == 0 && n->child1) {
                    stack.push_back(Frame{n->child1, n, 0});
                    continue;
                }
            }
            MacroNode *up = f.parent;
            stack.pop_back();
            if (n->status != 0) {  // a child failed: its status is already here
                if (up)
                    up->status = n->status;
                continue;
            }
            Macro_EvalNode(n, up);
            if (!up)
                continue;
            up->status = n->status;
            if (up->status == 0 && MacroHost_BeginWorking())
                up->status = MS_USER_INTERRUPT;
        }
    } catch (const std::bad_alloc &) {
        if (parent)
            parent->status = MS_NO_MEMORY;
    }
}

static const char *operator_name(uint32_t kind)
{
    switch (kind) {
    case MK_NEGATE: return "uminus";
    case MK_PLUS: return "plus";
    case MK_MINUS: return "minus";
    case MK_TIMES: return "times";
    case MK_DIVIDE: return "divide";
    case MK_POWER: return "pow";
    case MK_CONCAT: return "cat";
    default: return nullptr;
    }
}

void Macro_EvalNode(MacroNode *node, MacroNode *parent)
{
    switch (node->kind) {
    case MK_NUMBER:
    case MK_STRING:
    case MK_ARGLINK:
    case MK_ARGPAIR:
    case MK_ARRAY:
        return;
    case MK_IDENT:
        Macro_ResolveIdentifier(node);
        return;
    case MK_FUNCALL: {
        MacroNode *slots[MACRO_MAX_ARGS + 1];
        Macro_CollectArgs(node->child1, slots, MACRO_MAX_ARGS + 1);
        do_function(node->name, node, slots);
        MacroNode_FreeChildren(node);
        return;
    }
    default:
        break;
    }
    const char *op = operator_name(node->kind);
    if (!op) {
        node->status = MS_INTERNAL;
        return;
    }
    MacroNode *slots[3] = {node->child1, node->child2, nullptr};
    do_function(op, node, slots);
    MacroNode_FreeChildren(node);
}

void Macro_CollectArgs(MacroNode *list, MacroNode **slots, int count)
{
    for (int i = 0; i < count; ++i)
        slots[i] = nullptr;
    const int max = count - 1 < MACRO_MAX_ARGS ? count - 1 : MACRO_MAX_ARGS;
    int n = 0;
    MacroNode *node = list;
    while (node && n < max) {
        if (node->kind == MK_ARGLINK) {
            slots[n++] = node->child1;
            node = node->child2;
            continue;
        }
        if (node->kind == MK_ARGPAIR) {
            slots[n++] = node->child1;
            if (node->child2 && n < max)
                slots[n++] = node->child2;
        } else {
            slots[n++] = node;  // a single value in place of a list
        }
        break;
    }
}

void Macro_ResolveIdentifier(MacroNode *node)
{
    if (Macro_BindDataset(node))
        return;
    const char *text = Sym_GetString(node->name);
    if (!text) {
        node->status = MS_IDENT_NOT_FOUND;
        return;
    }
    MacroNode_SetString(node, text);  // -102 in the node when out of memory
}

int Macro_BindDataset(MacroNode *node)
{
    MacroDatasetView v{};
    if (!node->name || !MacroHost_FindDataset(node->name, &v))
        return 0;
    MacroNode_SetView(node, v.cols, v.rows, v.data, v.colscale, v.rowscale, v.dataset);
    return 1;
}

bool Macro_IsDatasetName(const char *name)
{
    return name && MacroHost_FindDataset(name, nullptr) != 0;
}

int Macro_AssignDataset(const char *name, MacroNode *array)
{
    if (Macro_IsDatasetName(name))
        return 0;  // nothing happens onto an existing dataset
    return MacroHost_AssignDataset(name, array);
}

void Macro_ExecCall(MacroNode *statement, MacroNode *args)
{
    MacroNode *slots[MACRO_MAX_ARGS + 1];
    Macro_CollectArgs(args, slots, MACRO_MAX_ARGS + 1);
    const int answer = do_function(statement->name, statement, slots);
    // Asked once more only when the first lookup found no stored macro: a
    // macro that itself ended with -105 is not run a second time.
    if (statement->status == MS_FUNCTION_NOT_FOUND && answer == DOFN_ABSENT) {
        int found = 0;
        if (MacroHost_RunStoredMacro(statement->name, &found) == 0)
            statement->status = 0;
    }
}

void Macro_Loop(MacroNode *result, float start, float end, float step, const char *name)
{
    const float rounds = std::fabs((end - start) / step);
    void *scope = MacroHost_ProgressPush(1, "Executing macro loop");
    MacroHost_ProgressRange(0, 100, float_to_int_sat(rounds));
    int status = 0;
    const bool down = end <= start;
    if (down ? step >= 0.0f : step <= 0.0f) {
        status = MS_CANNOT_COMPLETE;
    } else {
        float index = start;
        for (int round = 0; down ? index >= end : index <= end; ++round) {
            char text[96], number[64];
            format_number(number, sizeof number, "%g", index);
            std::snprintf(text, sizeof text, "Executing macro loop: %s", number);
            MacroHost_ProgressText(text);
            Sym_SetFloat("loop_index", index);
            result->status = 0;
            do_function(name, result, nullptr);
            status = result->status;
            if (status == 0 && MacroHost_ProgressTick(round + 1))
                status = MS_USER_INTERRUPT;
            if (status != 0)
                break;
            const float next = index + step;
            if (next == index) {
                // The 32-bit index no longer moves (2^24 + 1 is not a
                // float): the loop could never end.
                status = MS_CANNOT_COMPLETE;
                break;
            }
            index = next;
        }
    }
    MacroHost_ProgressPop(scope);
    result->status = status;
}

int Macro_ExecFile(const char *path)
{
    FILE *f = MacroHost_OpenMacroFile(path);
    if (!f)
        return MS_FILE_NOT_FOUND;
    if (std::fseek(f, 0, SEEK_END) != 0) {
        std::fclose(f);
        return MS_FILE_ACCESS;
    }
    const long size = std::ftell(f);
    if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return MS_FILE_ACCESS;
    }
    char *text = static_cast<char *>(std::malloc(static_cast<size_t>(size) + 1));
    if (!text) {
        std::fclose(f);
        return MS_NO_MEMORY;
    }
    const size_t got = std::fread(text, 1, static_cast<size_t>(size), f);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        std::free(text);
        return MS_FILE_ACCESS;
    }
    // Read as text: CR LF becomes LF.
    size_t n = 0;
    for (size_t i = 0; i < got; ++i) {
        if (text[i] == '\r' && i + 1 < got && text[i + 1] == '\n')
            continue;
        text[n++] = text[i];
    }
    text[n] = '\0';
    int status = n == 0 ? MS_FILE_ACCESS : Macro_ExecText(text);
    std::free(text);
    return status;
}
