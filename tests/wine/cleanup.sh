#!/bin/sh
# Test fixture end: stops the wine server and the private Xvfb.
state=$1
export WINEPREFIX="$state/prefix"
wineserver -k 2>/dev/null || true
if [ -f "$state/xvfb.pid" ]; then
  kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
  rm -f "$state/xvfb.pid" "$state/display"
fi
exit 0
