#include "core/win/Pending.h"
