/*
 * Keeps names in a linked list whose nodes own their copies; pushing puts the newest name at
 * position 0 and shifts the others up by one, so callers must keep the returned head.
 */
#include "core/base/NameList.h"

#include <cstdlib>
#include <cstring>

#include "core/feedback/MSG.h"

NameList *NameList_Push(const char *name, NameList *next)
{
    if (!name)
        return nullptr;
    size_t len = std::strlen(name);
    NameList *node = static_cast<NameList *>(std::malloc(sizeof *node));
    char *copy = static_cast<char *>(std::malloc(len + 1));
    // Both allocations are tested together; free accepts null, so whichever one succeeded is
    // released.
    if (!node || !copy) {
        std::free(node);
        std::free(copy);
        MSG_SystemError(MSG_LastError(), IDS_NOMALLOC, static_cast<unsigned>(sizeof *node + len + 1));
        return nullptr;
    }
    std::memcpy(copy, name, len + 1);
    node->name = copy;
    node->next = next;
    return node;
}

int NameList_IndexOf(const char *name, const NameList *list)
{
    if (!name)
        return -1;
    for (int i = 0; list; list = list->next, ++i)
        if (std::strcmp(list->name, name) == 0)
            return i;
    return -1;
}

NameList *NameList_PopFree(NameList *node)
{
    if (!node)
        return nullptr;
    // The link is read before the node is freed, which lets NameList_FreeAll walk the list through
    // the return value.
    NameList *next = node->next;
    std::free(node->name);
    std::free(node);
    return next;
}

const char *NameList_Get(const NameList *list, int index)
{
    if (index < 0)
        return nullptr;
    for (; list && index > 0; list = list->next)
        --index;
    return list ? list->name : nullptr;
}

void NameList_FreeAll(NameList *list)
{
    while (list)
        list = NameList_PopFree(list);
}
