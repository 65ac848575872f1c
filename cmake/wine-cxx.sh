#!/bin/sh
# Compile or link launcher for Win32 targets: CMake hands us the native
# compiler's path first; drop it and let winelib's driver do the work.
shift
exec wineg++ "$@"
