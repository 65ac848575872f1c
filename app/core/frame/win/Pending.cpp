#include "core/frame/win/Pending.h"
