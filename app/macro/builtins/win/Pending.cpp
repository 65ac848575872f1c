#include "macro/builtins/win/Pending.h"

#include "core/feedback/MSG.h"

