// NameList: a singly linked list of owned name copies.
//
// Position 0 is the head. The list is used for the known number formats
// (Fmt) and other short name sets; lookups are case-sensitive.
#pragma once

struct NameList {
    NameList *next;   // following node, null at the end
    char *name;       // owned copy
};

// A new node holding a copy of name in front of next. Out of memory (or a
// null name): null after the "Cannot malloc" message; next is unchanged and
// still owned by the caller.
NameList *NameList_Push(const char *name, NameList *next);
// Position of the first node whose name equals name (case-sensitive), -1
// when absent or when name is null.
int NameList_IndexOf(const char *name, const NameList *list);
// Frees node and its name and returns the node that followed it (null for a
// null node).
NameList *NameList_PopFree(NameList *node);
// The name at position index, null when the list is shorter.
const char *NameList_Get(const NameList *list, int index);
// Frees every node of the list.
void NameList_FreeAll(NameList *list);
