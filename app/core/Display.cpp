/*
 * Holds two display figures as plain globals, starting at 0 and 256.
 */
#include "core/Display.h"

int DisplayDepth = 0;
int UsableColorCount = 256;
