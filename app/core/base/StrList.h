// StrList: StringList, a growable list of texts kept in one character pool.
//
// Texts are appended to the pool and never moved except when the pool
// grows, which rebases every index entry; a pointer returned by
// StrList_Get is therefore valid only until the next StrList_Add or
// StrList_AddUnique. Removing an entry does not reclaim its bytes.
// Comparisons are case-sensitive except in StrList_SortNoCase.
#pragma once
#include <cstddef>

struct StringList {
    char *pool;           // text bytes
    size_t pool_size;     // bytes allocated for the pool
    char **index;         // text pointers into the pool
    int index_capacity;   // entries allocated for the index
    size_t used;          // next free byte of the pool (offset)
    int count;            // texts in the list
    size_t total_length;  // sum of the lengths of the texts added
};

// An empty list with room for index_capacity texts and pool_bytes bytes
// (each at least 1). Null when out of memory. StrList_Free releases it.
StringList *StrList_New(int index_capacity, size_t pool_bytes);
// Appends a copy of text, growing the index by 16 entries and the pool by
// max(2 * (length + 1), 512) bytes when needed. 0 ok, -1 for a null list or
// text or when out of memory (the list is then unchanged).
int StrList_Add(StringList *list, const char *text);
// The index of an equal text when one is present; otherwise text is
// appended and 0 is returned (so 0 means appended or found at index 0).
// -1 for null arguments or out of memory.
int StrList_AddUnique(StringList *list, const char *text);
// The text at index, null for a null list or an index outside 0..count-1.
const char *StrList_Get(const StringList *list, int index);
// Index of the first equal text, -1 when absent or for null arguments.
int StrList_Find(const StringList *list, const char *text);
// Removes the entry at index; later entries move down by one. 0, or -1 for
// a bad index or null list.
int StrList_RemoveAt(StringList *list, int index);
// Removes the first text equal to text; 0, or -1 when absent.
int StrList_Remove(StringList *list, const char *text);
// Sorts by a case-insensitive comparison (letters as lower case, other
// bytes by value, a prefix sorts first): order 1 ascending, 2 descending.
// 0, or -1 for another order or a null list.
int StrList_SortNoCase(StringList *list, int order);
// Frees pool, index and record; nothing for null.
void StrList_Free(StringList *list);
