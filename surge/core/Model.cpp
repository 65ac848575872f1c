#include "core/Model.h"

#include <new>

SurgeState* Model_Create()
{
    try {
        return new SurgeState();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void Model_Reset(SurgeState* s)
{
    *s = SurgeState();
}
