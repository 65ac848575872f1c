// MacroNode: allocation, freeing and shaping of macro nodes.
#include "macro/lang/MacroNode.h"

#include "macro/lang/MacroStatus.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Builds, reshapes, frees and prints the nodes that serve both as parse tree and as values. The
// functions that give a node a new value release the old one through drop_value, so a node can
// turn from number to string, view or owned array without leaking; its name and children stay.
// Those that need storage allocate it before dropping the old value, and on failure leave the
// number 0 with an error status. Freeing walks the tree in a loop, while the diagnostic printout
// recurses and therefore limits its depth.
const char *MacroKind_Name(uint32_t kind)
{
    switch (kind) {
    case MK_END: return "end";
    case MK_PLUS: return "plus";
    case MK_MINUS: return "minus";
    case MK_TIMES: return "times";
    case MK_POWER: return "power";
    case MK_DIVIDE: return "divide";
    case MK_ASSIGN: return "assign";
    case MK_CONCAT: return "concatenate";
    case MK_LPAREN: return "(";
    case MK_RPAREN: return ")";
    case MK_FUNCALL: return "function call";
    case MK_ARGLINK: return "argument link";
    case MK_ARGPAIR: return "argument pair";
    case MK_COMMA: return "comma";
    case MK_CALL: return "call";
    case MK_PRINT: return "print";
    case MK_IDENT: return "identifier";
    case MK_STRING: return "string";
    case MK_NUMBER: return "number";
    case MK_NEGATE: return "negation";
    case MK_ARRAY: return "array";
    case MK_ARRAY_ANY: return "array of any shape";
    default: return "?";
    }
}

MacroNode *MacroNode_New(uint32_t kind, MacroNode *child1, MacroNode *child2)
{
    MacroNode *n = static_cast<MacroNode *>(std::calloc(1, sizeof(MacroNode)));
    if (!n)
        return nullptr;
    n->kind = kind;
    n->child1 = child1;
    n->child2 = child2;
    // Dimensions of 1 make MacroNode_Count give 1, not 0, for a node that holds no array.
    n->cols = n->rows = n->layers = 1;
    return n;
}

// Frees the value storage (text, owned array) and forgets a view.
static void drop_value(MacroNode *n)
{
    // Kind, status, name and children are left alone, so a caller that keeps the node must set the
    // kind next. Every freed pointer is nulled, which makes a second call harmless.
    std::free(n->text);
    n->text = nullptr;
    if (n->owns) {
        std::free(n->data);
        std::free(n->colscale);
        std::free(n->rowscale);
        std::free(n->layerscale);
    }
    n->owns = 0;
    n->data = n->colscale = n->rowscale = n->layerscale = nullptr;
    n->source = nullptr;
    n->cols = n->rows = n->layers = 1;
    n->number = 0.0f;
}

void MacroNode_Free(MacroNode *node)
{
    // Without recursion: a long chain of left-associative operators makes a
    // tree as deep as the line is long. While the node has a first child,
    // rotate that child up (the node becomes its second child); a node
    // without a first child is freed and its second child taken next.
    while (node) {
        // Example: A(B(C,D),E) becomes B(C,A(D,E)), then C(-,B(-,A(D,E))). C and B are now freed
        // in turn, and A is reached with D still to rotate. No node is lost, because the left
        // child's old second child moves into the slot it came from. Each node must have a single
        // parent, or it would be freed twice.
        MacroNode *left = node->child1;
        if (left) {
            node->child1 = left->child2;
            left->child2 = node;
            node = left;
            continue;
        }
        // The second child must be read before the node's memory is released.
        MacroNode *next = node->child2;
        drop_value(node);
        std::free(node->name);
        std::free(node);
        node = next;
    }
}

void MacroNode_FreeChildren(MacroNode *node)
{
    if (!node)
        return;
    MacroNode_Free(node->child1);
    MacroNode_Free(node->child2);
    // The node itself lives on, so stale pointers here would make a later MacroNode_Free release
    // the children again.
    node->child1 = node->child2 = nullptr;
}

void MacroNode_SetNumber(MacroNode *node, float value)
{
    // Status is not cleared here, so the failure paths may set it after this call, and an earlier
    // error survives a new value.
    drop_value(node);
    node->kind = MK_NUMBER;
    node->number = value;
}

int MacroNode_SetString(MacroNode *node, const char *text, long length)
{
    // An explicit length is taken as it is: the text need not be NUL-terminated, and NUL bytes
    // inside it are copied too.
    size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    char *copy = static_cast<char *>(std::malloc(n + 1));
    if (!copy) {
        MacroNode_SetNumber(node, 0.0f);
        node->status = MS_NO_MEMORY;
        return MS_NO_MEMORY;
    }
    std::memcpy(copy, text, n);
    copy[n] = '\0';
    // The old value goes only after the copy is made, so `text` may point into this node's own
    // string.
    drop_value(node);
    node->kind = MK_STRING;
    node->text = copy;
    return 0;
}

void MacroNode_SetView(MacroNode *node, int cols, int rows, float *data, float *colscale,
                       float *rowscale, Dataset *source)
{
    // This runs before the new pointers are stored, so they must not be storage this node owns,
    // which would be freed here. It also clears the layer scale, which a view never sets. The
    // viewed storage must outlive the node's use of it.
    drop_value(node);
    node->kind = MK_ARRAY;
    node->owns = 0;
    node->cols = cols;
    node->rows = rows;
    node->layers = 1;
    node->data = data;
    node->colscale = colscale;
    node->rowscale = rowscale;
    node->source = source;
}

int64_t MacroNode_Count(const MacroNode *node)
{
    if (!node || node->cols < 0 || node->rows < 0 || node->layers < 0)
        return 0;
    // The cast comes first so that the product is formed in 64 bits: 50000 x 50000 x 1 is
    // 2,500,000,000, more than a 32-bit int holds.
    return static_cast<int64_t>(node->cols) * node->rows * node->layers;
}

// malloc of `count` floats, null when the count is negative or the byte size
// would not fit in size_t.
static float *alloc_floats(int64_t count)
{
    // The limit is half of what size_t could express in bytes, so the multiplication below cannot
    // wrap.
    if (count < 0 || static_cast<uint64_t>(count) > SIZE_MAX / sizeof(float) / 2)
        return nullptr;
    // A count of 0 still asks for one float, because malloc(0) may return null and callers take
    // null as failure.
    return static_cast<float *>(std::malloc(static_cast<size_t>(count ? count : 1) * sizeof(float)));
}

static float *copy_floats(const float *src, int count)
{
    float *p = alloc_floats(count);
    if (p && count > 0)
        std::memcpy(p, src, static_cast<size_t>(count) * sizeof(float));
    return p;
}

int MacroNode_CopyShape(MacroNode *result, const MacroNode *array)
{
    // Read everything first: result and array may share nothing, but the
    // result's old value goes before the new storage is set.
    const int cols = array->cols, rows = array->rows, layers = array->layers;
    // The values are left uninitialised; the caller has to fill them before anything reads them.
    float *data = alloc_floats(MacroNode_Count(array));
    float *cs = array->colscale ? copy_floats(array->colscale, cols) : nullptr;
    float *rs = array->rowscale ? copy_floats(array->rowscale, rows) : nullptr;
    float *ls = array->layerscale ? copy_floats(array->layerscale, layers) : nullptr;
    // A null scale copy is a failure only if the source has that scale. Freeing all four is fine
    // in either case, since free ignores null.
    if (!data || (array->colscale && !cs) || (array->rowscale && !rs) ||
        (array->layerscale && !ls)) {
        std::free(data);
        std::free(cs);
        std::free(rs);
        std::free(ls);
        MacroNode_SetNumber(result, 0.0f);
        result->status = MS_NO_MEMORY;
        return MS_NO_MEMORY;
    }
    // These are saved before drop_value, which resets number and source; if `result` and `array`
    // were the same node, they would otherwise be lost.
    const uint32_t kind = array->kind;
    const float value = array->number;
    Dataset *source = array->source;
    drop_value(result);
    result->kind = kind;
    result->number = value;
    result->cols = cols;
    result->rows = rows;
    result->layers = layers;
    // Set even when `array` is a view, since the storage is new. `source` then only records where
    // the array came from.
    result->owns = 1;
    result->data = data;
    result->colscale = cs;
    result->rowscale = rs;
    result->layerscale = ls;
    result->source = source;
    return 0;
}

static void describe(const MacroNode *n, std::string *out, int depth)
{
    if (!n) {
        *out += "-";
        return;
    }
    // The limit bounds the recursion, and so the stack used, on long operator chains.
    if (depth > 200) {  // deep trees are cut short: this is a diagnostic text
        *out += "...";
        return;
    }
    char buf[64];
    switch (n->kind) {
    case MK_NUMBER:
        std::snprintf(buf, sizeof buf, "274:%g", static_cast<double>(n->number));
        *out += buf;
        return;
    case MK_STRING:
        *out += "273:'";
        *out += n->text ? n->text : "";
        *out += "'";
        return;
    case MK_IDENT:
        *out += "272:";
        *out += n->name ? n->name : "";
        return;
    case MK_ARRAY:
    case MK_ARRAY_ANY:
        // The longest output, with four full-width numbers, is 47 characters and fits the buffer.
        std::snprintf(buf, sizeof buf, "%u[%dx%dx%d]", n->kind, n->cols, n->rows, n->layers);
        *out += buf;
        return;
    default:
        break;
    }
    *out += std::to_string(n->kind);
    if (n->name && n->kind != MK_IDENT) {
        *out += "[";
        *out += n->name;
        *out += "]";
    }
    if (n->child1 || n->child2) {
        *out += "(";
        // A missing first child prints as "-" to keep the second in its place, as in
        // "268(-,272:a)"; a missing second child is omitted, as in "275(272:a)".
        describe(n->child1, out, depth + 1);
        if (n->child2) {
            *out += ",";
            describe(n->child2, out, depth + 1);
        }
        *out += ")";
    }
}

std::string MacroNode_Describe(const MacroNode *node)
{
    std::string s;
    describe(node, &s, 0);
    return s;
}
