// Entry points of core modules that are not built yet. Each returns the
// success value its callers expect, so the start-up runs end to end; the
// module that builds one moves its declaration to its own header and
// deletes the stub from Pending.cpp.
#pragma once

struct Plan;

int FMT_InitList(void);      // known number formats; 1 ok
int close_all_plans(void);   // 0 when every window closed, non-zero when refused
