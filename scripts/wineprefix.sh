#!/bin/sh
# Makes the wine prefix named by WINEPREFIX ready for the window programs:
# creates it when missing and puts wine's own fonts into its Fonts folder.
# A 64-bit-only wine stops its first start at the 32-bit half (no
# syswow64\rundll32.exe) before it installs those fonts; without them
# every caption button draws its Marlett letters ("0 1 r") in another face.
set -eu
: "${WINEPREFIX:?WINEPREFIX must be set}"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >"${WINEBOOT_LOG:-/dev/null}" 2>&1 || true
  wineserver -w || true
fi
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ ! -f "$fonts/marlett.ttf" ]; then
  for d in /usr/share/wine/fonts /usr/local/share/wine/fonts /opt/wine*/share/wine/fonts; do
    if [ -f "$d/marlett.ttf" ]; then
      mkdir -p "$fonts"
      cp -n "$d"/* "$fonts"/ 2>/dev/null || true
      break
    fi
  done
fi
