#include "plot/select/win/Pending.h"

// Every plot entry point that stood here is built now, in its own module.
