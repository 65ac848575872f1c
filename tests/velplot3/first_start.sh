#!/bin/sh
# What a newcomer sees after scripts/run.sh, checked on the test run's own
# display: velplot3's sample project (made by velplot3 itself through
# scripts/sample.sh) opens with its raster image, contour plot and surface
# plot, and mirel shows surge's last snapshot of the sample bay with the
# settings kept beside the sample. Each window is read back from the screen
# and held to what it should show.
#   first_start.sh <wine state dir> <velplot3.exe.so> <vp_probe.exe.so> <vp_maclib>
#                  <surge> <mirel.exe.so>
set -u
state=$1; prog=$2; probe=$3; maclib=$4; surge=$5; mirel=$6
. "$(dirname "$0")/lib.sh"
top=$(cd "$(dirname "$0")/../.." && pwd)
export DISPLAY=":$(head -n1 "$state/display")" WINEPREFIX="$state/prefix"
py=/usr/bin/python3

# shot <name> <x y w h>: the screen rectangle saved as $work/<name>.png.
shot() {
  "$py" -c "
import sys
from PIL import ImageGrab
x, y, w, h = map(int, sys.argv[3:7])
ImageGrab.grab(bbox=(x, y, x + w, y + h), xdisplay=sys.argv[1]).save(sys.argv[2])" \
    "$DISPLAY" "$work/$1.png" $2
}
# expect <name> <rule>: the picture $work/<name>.png passes the rule
# (colours: many distinct colours; lines: dark lines on white; surface:
# the grey backstop and dark mesh lines; bay: no colour covers most of it).
expect() {
  "$py" - "$work/$1.png" "$2" <<'EOF'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGB')
px = list(im.getdata())
n = len(px)
counts = {}
for p in px:
    counts[p] = counts.get(p, 0) + 1
distinct = len(counts)
top = max(counts.values()) / n
dark = sum(1 for r, g, b in px if r + g + b < 150) / n
white = counts.get((255, 255, 255), 0) / n
grey = sum(1 for r, g, b in px if abs(r - g) < 8 and abs(g - b) < 8 and 80 < r < 200) / n
rule = sys.argv[2]
ok = {'colours': distinct >= 40,
      'lines': dark > 0.01 and white > 0.5,
      'surface': grey > 0.02 and dark > 0.005,
      'bay': distinct >= 40 and top < 0.5}[rule]
print(f'{sys.argv[1]}: {distinct} colours, most common {top:.2f}, dark {dark:.3f}, white {white:.2f}, grey {grey:.3f}')
sys.exit(0 if ok else 1)
EOF
}

# 1. velplot3: the sample project, saved by the program from its macro.
WINEPREFIX="$state/prefix" sh "$top/scripts/sample.sh" "$prog" "$maclib" "$work/waves.hdf" \
  && ok "first start: velplot3 saved its sample project" || bad "first start: no sample project"
if [ -f "$work/waves.hdf" ]; then
  start first "$(winpath "$work/waves.hdf")"
  probe find Veltrix_Frame 30000 >/dev/null || bad "first start: no frame"
  for w in waves_txt waves_txt.image1 waves_txt.contour1 waves_txt.surface1; do
    probe mdichild Veltrix_Frame "$w" 60000 >/dev/null && ok "first start: $w is back" || bad "first start: no $w"
  done
  probe gone Veltrix_Splash 10000 || bad "first start: the splash stays"
  probe post Veltrix_Frame 273 40   # Windows > Tile, as run.sh does
  sleep 2
  for row in "Veltrix_Image waves_txt.image1 colours" "Veltrix_Cont waves_txt.contour1 lines" \
             "Veltrix_Surf waves_txt.surface1 surface"; do
    set -- $row
    box=$(probe docscreen "$1" "$2")
    if [ -n "$box" ]; then
      shot "$2" "$box"
      expect "$2" "$3" && ok "first start: $2 shows its picture" || bad "first start: $2 does not look right"
    else
      bad "first start: $2 not on screen"
    fi
  done
  # Drawing a contour plot marks its dataset modified (as the program
  # does), so closing may ask whether to save it: No.
  probe close Veltrix_Frame || bad "first start: no frame to close"
  probe dialog " Veltrix" 5000 >/dev/null 2>&1 && probe press " Veltrix" 1155
  i=0; while kill -0 $pid 2>/dev/null && [ $i -lt 200 ]; do sleep 0.1; i=$((i+1)); done
  if kill -0 $pid 2>/dev/null; then bad "first start: still running after WM_CLOSE"; kill $pid; else ok "first start: velplot3 closes"; fi
fi

# 2. mirel on surge's last snapshot of the bay, with the sample's settings,
#    from a copy of the program in the run's folder (as run.sh does).
bay="$work/bay"
cp -r "$top/surge/sample" "$bay"
(cd "$bay" && "$surge" >"$bay/surge.log" 2>&1) && ok "first start: surge ran the bay" || bad "first start: surge failed"
last=$(ls "$bay"/output/e*.dat 2>/dev/null | tail -n 1)
if [ -n "$last" ]; then
  cp "$mirel" "$bay/mirel.exe.so"
  (cd "$bay" && LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 exec sh "$run" "$state" "$bay/mirel.exe.so" "$(winpath "$last")") \
    >"$bay/mirel.log" 2>&1 &
  mpid=$!
  id=""
  i=0
  while [ -z "$id" ] && [ $i -lt 60 ]; do
    sleep 1; i=$((i + 1))
    id=$(xdotool search --onlyvisible --name '^Mirel - ' 2>/dev/null | head -n 1 || true)
  done
  if [ -n "$id" ]; then
    sleep 5
    eval "$(xdotool getwindowgeometry --shell "$id")"
    # The picture area: below the menus and tool bars, inside the borders.
    shot bay "$((X + 20)) $((Y + 100)) $((WIDTH - 60)) $((HEIGHT - 160))"
    expect bay bay && ok "first start: mirel shows the bay's surge" || bad "first start: mirel's picture has too few colours (the flags take the scale)"
  else
    bad "first start: no mirel window"
  fi
  kill $mpid 2>/dev/null
  sleep 1
fi

echo "$passes passed, $fails failed"
[ $fails -eq 0 ]
