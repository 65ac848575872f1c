/*
 * Keeps texts back to back in one pool, with an index of pointers giving their order. Adding a
 * text first makes room in both blocks, then copies the bytes to the pool's end and appends a
 * pointer. Removing and sorting touch only the pointers, so pool order and list order can differ
 * afterwards. The used offset therefore never goes down, even when the list becomes empty.
 */
#include "core/base/StrList.h"

#include <cstdlib>
#include <cstring>

StringList *StrList_New(int index_capacity, size_t pool_bytes)
{
    if (index_capacity < 1)
        index_capacity = 1;
    if (pool_bytes < 1)
        pool_bytes = 1;
    StringList *list = static_cast<StringList *>(std::calloc(1, sizeof *list));
    if (!list)
        return nullptr;
    list->pool = static_cast<char *>(std::malloc(pool_bytes));
    list->index = static_cast<char **>(std::calloc(static_cast<size_t>(index_capacity), sizeof(char *)));
    // The record came from calloc, so whichever block is missing is a null pointer that
    // StrList_Free can pass to free.
    if (!list->pool || !list->index) {
        StrList_Free(list);
        return nullptr;
    }
    list->pool_size = pool_bytes;
    list->index_capacity = index_capacity;
    return list;
}

// Makes room for one more text of len bytes; 0 ok, -1 out of memory (the
// list is unchanged then).
static int ensure_room(StringList *list, size_t len)
{
    if (list->count + 1 >= list->index_capacity) {
        int cap = list->index_capacity + 16;
        char **index = static_cast<char **>(std::realloc(list->index, static_cast<size_t>(cap) * sizeof(char *)));
        if (!index)
            return -1;
        list->index = index;
        list->index_capacity = cap;
    }
    // With pool_size 16 and used 10, a text of length 5 needs 6 bytes; 16 >= 16 triggers growth by
    // max(12, 512) to 528. As the growth is at least twice the need, one step is enough.
    if (list->used + len + 1 >= list->pool_size) {
        size_t grow = 2 * (len + 1);
        if (grow < 512)
            grow = 512;
        size_t size = list->pool_size + grow;
        char *old = list->pool;
        // A separate block is used rather than realloc because the old address must stay valid
        // while each entry's offset from it is computed; the old pool is freed only after that.
        char *pool = static_cast<char *>(std::malloc(size));
        if (!pool)
            return -1;
        std::memcpy(pool, old, list->used);
        for (int i = 0; i < list->count; ++i)
            list->index[i] = pool + (list->index[i] - old);
        std::free(old);
        list->pool = pool;
        list->pool_size = size;
    }
    return 0;
}

int StrList_Add(StringList *list, const char *text)
{
    if (!list || !text)
        return -1;
    size_t len = std::strlen(text);
    if (ensure_room(list, len) != 0)
        return -1;
    char *dst = list->pool + list->used;
    std::memcpy(dst, text, len + 1);
    list->index[list->count++] = dst;
    list->used += len + 1;
    // Counts characters without terminators. Removal does not subtract from it, so it covers
    // removed texts as well.
    list->total_length += len;
    return 0;
}

int StrList_AddUnique(StringList *list, const char *text)
{
    int at = StrList_Find(list, text);
    if (at >= 0)
        return at;
    return StrList_Add(list, text);
}

const char *StrList_Get(const StringList *list, int index)
{
    if (!list || index < 0 || index >= list->count)
        return nullptr;
    return list->index[index];
}

int StrList_Find(const StringList *list, const char *text)
{
    if (!list || !text)
        return -1;
    for (int i = 0; i < list->count; ++i)
        if (std::strcmp(list->index[i], text) == 0)
            return i;
    return -1;
}

int StrList_RemoveAt(StringList *list, int index)
{
    if (!list || index < 0 || index >= list->count)
        return -1;
    // The count of moved pointers is zero when the last entry is removed.
    std::memmove(list->index + index, list->index + index + 1,
                 static_cast<size_t>(list->count - index - 1) * sizeof(char *));
    --list->count;
    return 0;
}

int StrList_Remove(StringList *list, const char *text)
{
    // An absent text gives index -1, which StrList_RemoveAt rejects, so no separate check is
    // needed.
    return StrList_RemoveAt(list, StrList_Find(list, text));
}

static int lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// <0, 0, >0 as a is before, equal to or after b; a prefix comes first.
static int compare_no_case(const char *a, const char *b)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(a);
    const unsigned char *q = reinterpret_cast<const unsigned char *>(b);
    for (; *p && *q; ++p, ++q) {
        int d = lower(*p) - lower(*q);
        if (d)
            return d;
    }
    // At least one text has ended here. For "ab" against "abc" this gives 0 - 1 = -1, so the
    // prefix sorts first; two ended texts give 0.
    return (*p != 0) - (*q != 0);
}

int StrList_SortNoCase(StringList *list, int order)
{
    if (!list || (order != 1 && order != 2))
        return -1;
    // Bubble sort: the lists are short (menu entries) and it keeps equal
    // texts in their order.
    for (int end = list->count - 1; end > 0; --end) {
        bool swapped = false;
        for (int i = 0; i < end; ++i) {
            int c = compare_no_case(list->index[i], list->index[i + 1]);
            // Both tests are strict, so equal texts are never swapped. After each pass the entry
            // at end is in its final place, and a pass without swaps means the list is sorted.
            if (order == 1 ? c > 0 : c < 0) {
                char *t = list->index[i];
                list->index[i] = list->index[i + 1];
                list->index[i + 1] = t;
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
    return 0;
}

void StrList_Free(StringList *list)
{
    if (!list)
        return;
    std::free(list->pool);
    std::free(list->index);
    std::free(list);
}
