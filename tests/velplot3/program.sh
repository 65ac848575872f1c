#!/bin/sh
# Whole-program tests of velplot3: each case starts a copy of the program in
# a fresh folder (its preferences and libraries live beside it), checks what
# it shows through vp_probe, closes it and checks the exit code.
#   program.sh <wine state dir> <velplot3.exe.so> <vp_probe.exe.so>
set -u
state=$1; prog=$2; probe=$3
run=$(dirname "$0")/../wine/run.sh
fails=0; passes=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ok()   { passes=$((passes+1)); echo "ok: $*"; }
bad()  { fails=$((fails+1)); echo "FAILED: $*"; }
probe(){ sh "$run" "$state" "$probe" "$@"; }

# start <case name> [args...]: the program runs in the background; its pid in $pid.
start() {
  name=$1; shift
  dir="$work/$name"; mkdir -p "$dir"; cp "$prog" "$dir/velplot3.exe.so"
  (cd "$dir" && exec sh "$run" "$state" "$dir/velplot3.exe.so" "$@") >"$dir/out.log" 2>&1 &
  pid=$!
}
# finish <case>: closes the frame and expects exit code 0.
finish() {
  probe close Veltrix_Frame || { bad "$1: no frame to close"; kill $pid 2>/dev/null; return; }
  i=0; while kill -0 $pid 2>/dev/null && [ $i -lt 200 ]; do sleep 0.1; i=$((i+1)); done
  if kill -0 $pid 2>/dev/null; then bad "$1: still running after WM_CLOSE"; kill $pid; return; fi
  wait $pid; code=$?
  [ $code -eq 0 ] && ok "$1: exit code 0" || bad "$1: exit code $code"
}

# 1. Plain start: frame " Veltrix" of class Veltrix_Frame with its MDI client.
start plain
title=$(probe find Veltrix_Frame 30000)
[ "$title" = " Veltrix" ] && ok "plain: frame title" || bad "plain: frame title '$title'"
cls=$(probe child Veltrix_Frame 32639)
[ "$cls" = "MDIClient" ] || [ "$cls" = "MDICLIENT" ] && ok "plain: MDI client 32639" || bad "plain: MDI client '$cls'"
probe nobox 500 >/dev/null && ok "plain: no box" || bad "plain: a box appeared"
finish plain

# 2. Command lines that name no file open nothing.
for args in "   " "-x y"; do
  start "noarg$(echo "$args" | tr -dc 'a-z')" "$args"
  probe find Veltrix_Frame 30000 >/dev/null || bad "cmdline '$args': no frame"
  probe nobox 1500 >/dev/null && ok "cmdline '$args': opens nothing" || bad "cmdline '$args': a box appeared"
  finish "cmdline '$args'"
done

# 3. A path is handed to the open routine, which reports it cannot open it.
start missing 'Z:\no\such file.dat'
box=$(probe box 30000)
case "$box" in
  *"Unable to import file"*) ok "missing file: open routine reports '$box'";;
  *) bad "missing file: box '$box'";;
esac
finish missing

echo "$passes passed, $fails failed"
[ $fails -eq 0 ]
