// ClrFile: colour-table files, HDF palettes and raw 768-byte files.
//
// An HDF file (first four bytes 0e 03 13 01) holds any number of 8-bit
// palettes (tag 201), 768 bytes each, red, green and blue interleaved; a
// palette is named by its HDF label, else "<base>_<n>" with the file's base
// name (extension included) and its number from 0. Export appends a palette
// and writes no label. Any other file is raw: 256 red bytes, 256 green, 256
// blue (planar), named after the file's base name; only the first 768 bytes
// are read. HDF files pass the program's structure check before HDF4 opens
// them; exports replace the file only once the new content is complete.
// Paths are the program's own (Windows form under Wine); they go through
// FILE_NativePath here. The routines report nothing: callers do.
#pragma once

enum { CLR_RAW_BYTES = 768 };

// Adds the tables of the file to the library (CLR_AddTable, flags 0): 0 on
// success (the last add's result), -1 when the file cannot be opened or
// read, is a raw file shorter than 768 bytes, an HDF file that fails the
// structure check, holds no palette or whose palette cannot be read. Tables
// of an HDF file added before a failure stay.
int CLR_LoadFile(const char *path);
// Writes the named table as a 768-byte planar file: 0 when all 768 bytes
// are in place, -1 when the name is unknown or the write fails (the old file
// is then kept).
int CLR_WriteRaw(const char *name, const char *path);
// Appends the named table to the HDF file as an 8-bit palette (the file is
// created when missing): 0 ok, -1 when the name is unknown, an existing file
// is not a sound HDF file, or the write fails (the old file is kept).
int CLR_WriteHdfPalette(const char *name, const char *path);
// 0 when the file's first four bytes are the HDF magic, -1 otherwise or
// when it cannot be opened.
int CLR_IsHdfFile(const char *path);
// Number of palettes (tag 201) in the HDF file; -1 when it cannot be opened
// or fails the structure check.
int CLR_CountHdfPalettes(const char *path);
// Reads the palette of that reference from the HDF file into rgb (768
// bytes, interleaved): 0, -1 when there is none or the file is refused.
int CLR_ReadHdfPalette(const char *path, int reference, unsigned char *rgb);
