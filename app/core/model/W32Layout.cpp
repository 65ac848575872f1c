/*
 * Lets a test compare the record layouts this translation unit sees with its own.
 */
#include "core/model/W32Layout.h"

void W32Layout_Native(size_t out[W32_LAYOUT_COUNT]) { W32Layout_Fill(out); }
