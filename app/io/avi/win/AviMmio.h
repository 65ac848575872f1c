// AviMmio: the film writer's byte sink on the Windows multimedia file
// routines (mmioOpen, mmioSeek, mmioWrite, mmioFlush, mmioClose).
#pragma once

struct AviSink;

// Opens (creates or empties) the file at nativePath, turned into its
// Windows form, for writing. 1 with *sink filled, 0 on failure.
int AVI_MmioSink(AviSink *sink, const char *nativePath);
// Makes AVI_MakeFromHdf write through AVI_MmioSink.
void AviMmio_Install(void);
