#!/bin/sh
# Remakes the README's pictures of the two window programs as run.sh leaves
# them: runs scripts/run.sh on a private X server, waits until both windows
# are up and their contents stop changing, and photographs each window.
#   sh scripts/pictures.sh [output folder, default docs/pictures]
# Writes mirel.png and velplot3.png there (through a temporary name, so a
# failed run keeps the old pictures).
set -eu
cd "$(dirname "$0")/.."
top=$(pwd)
out=${1:-docs/pictures}
mkdir -p "$out" build
py=/usr/bin/python3     # the Debian python, with PIL
sh scripts/deps.sh
command -v xdotool >/dev/null || { echo "pictures.sh needs xdotool"; exit 1; }

disp=":$(( $$ % 300 + 600 ))"
Xvfb "$disp" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
stop() {
  for p in wine-mirel wine-velplot3; do
    [ -d "$top/build/$p" ] && WINEPREFIX="$top/build/$p" wineserver -k 2>/dev/null || true
  done
  kill "$xpid" 2>/dev/null || true
}
trap stop EXIT INT TERM
sleep 1
export DISPLAY="$disp"
sh scripts/run.sh >build/pictures.log 2>&1 &

# window_id <title pattern> <seconds>: the id of the largest visible window so
# named (a program may replace its first window while it starts).
window_id() {
  i=0
  while [ "$i" -lt "$2" ]; do
    best=""; area=0
    for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null || true); do
      eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null || echo WIDTH=0 HEIGHT=0)"
      [ $((WIDTH * HEIGHT)) -gt "$area" ] && { area=$((WIDTH * HEIGHT)); best=$id; }
    done
    [ "$area" -gt 10000 ] && { echo "$best"; return 0; }
    sleep 1; i=$((i + 1))
  done
  return 1
}
# The build and the surge sample run come first; then both programs get
# time to open their files.
window_id '^Mirel - ' 900 >/dev/null || { echo "mirel did not start (see build/pictures.log)"; exit 1; }
window_id 'Veltrix' 300 >/dev/null || { echo "velplot3 did not start (see build/pictures.log)"; exit 1; }
sleep 10
mirel=$(window_id '^Mirel - ' 30); velplot3=$(window_id 'Veltrix' 30)

# One window at a time on screen (there is no window manager to raise
# them): the other waits beyond the screen's right edge.
"$py" - "$disp" "$out" "$mirel" "$velplot3" <<'EOF'
import os, subprocess, sys, time
from PIL import ImageChops, ImageGrab
disp, out, windows = sys.argv[1], sys.argv[2], dict(zip(('mirel', 'velplot3'), sys.argv[3:5]))

def grab(box=None):
    return ImageGrab.grab(bbox=box, xdisplay=disp)

# Both programs have settled when two screens five seconds apart agree.
last, deadline = grab(), time.time() + 120
while time.time() < deadline:
    time.sleep(5)
    now = grab()
    if ImageChops.difference(now, last).getbbox() is None:
        break
    last = now

def move(wid, x, y):
    subprocess.run(['xdotool', 'windowmove', wid, str(x), str(y)], check=True)

for name, wid in windows.items():
    for other in windows.values():
        move(other, 0, 0) if other == wid else move(other, 4000, 0)
    time.sleep(3)
    geo = dict(l.split('=') for l in subprocess.run(
        ['xdotool', 'getwindowgeometry', '--shell', wid], check=True,
        capture_output=True, text=True).stdout.split())
    x, y, w, h = (int(geo[k]) for k in ('X', 'Y', 'WIDTH', 'HEIGHT'))
    tmp = os.path.join(out, name + '.png.tmp')
    grab((x, y, x + w, y + h)).save(tmp, 'PNG')
    os.replace(tmp, os.path.join(out, name + '.png'))
    print(f'{out}/{name}.png: {w} x {h}')
EOF
