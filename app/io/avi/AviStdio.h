// AviStdio: the stdio byte sink of the film writer.
#pragma once
#include "io/avi/Avi.h"

// Opens (creates or empties) the native path for writing. 1 with *sink
// filled, 0 when the file cannot be opened.
int AVI_StdioSink(AviSink *sink, const char *nativePath);
