/*
 * Holds the display mode values that apply until detection sets them.
 */
#include "core/model/Display.h"

int DisplayDepth = 0;
int UsableColorCount = 256;
