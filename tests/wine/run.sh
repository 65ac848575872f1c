#!/bin/sh
# Runs a winelib program on the test run's Xvfb and wine prefix:
#   run.sh <state dir> <program.exe.so> [args...]
# Extra environment (LANG for the Japanese viewer, say) passes through.
set -eu
state=$1; shift
[ -s "$state/display" ] || { echo "the wine fixture is not running (no $state/display)" >&2; exit 1; }
export WINEPREFIX="$state/prefix" WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
export DISPLAY=":$(head -n1 "$state/display")"
exec wine "$@"
