#!/bin/sh
# Whole-program tests of velplot3's mouse tools driven by real pointer
# input: xdotool moves and clicks the pointer of the test run's own X
# server, so the events reach the program through the X server and wine as
# a user's would. What the program shows is read back from the screen
# through vp_probe.
#   tools.sh <wine state dir> <velplot3.exe.so> <vp_probe.exe.so>
set -u
state=$1; prog=$2; probe=$3
. "$(dirname "$0")/lib.sh"
data=$(cd "$(dirname "$0")/../../app/io/tests/data" && pwd)
if ! command -v xdotool >/dev/null 2>&1; then
  echo "xdotool is not installed (scripts/deps.sh installs it): the pointer tests cannot run"
  exit 1
fi
export DISPLAY=":$(head -n1 "$state/display")"

# screen <class> <title> <client x> <client y>: sets sx, sy to the screen point.
screen() {
  set -- $(probe docscreen "$1" "$2") "$3" "$4"
  [ $# -eq 6 ] || { sx=0; sy=0; return 1; }
  sx=$(($1 + $5)); sy=$(($2 + $6))
}
# The pointer leaves the windows so that nothing of it is read back.
away() { xdotool mousemove 1270 1010; sleep 0.5; }
# on <class> <title>: brings the window to the top and lets it repaint.
on() { probe docactivate "$1" "$2"; sleep 0.5; }

start tools "$(winpath "$data/m.txt")"
probe find Veltrix_Frame 30000 >/dev/null || bad "tools: no frame"
accept_text_matrix tools
probe mdichild Veltrix_Frame m_txt 60000 >/dev/null || bad "tools: no spreadsheet m_txt"
probe gone Veltrix_Splash 10000 || bad "tools: the splash stays"
probe post Veltrix_Frame 273 21
probe docwin Veltrix_Image m_txt.image1 15000 >/dev/null || bad "tools: no image window"
sleep 0.5

# 1. Select tool (the image's default, 4 x 3 cells over the 200 x 200 image
#    at 120, 50): a click on the last cell selects it and the spreadsheet
#    follows; a click on the first cell; a drag from the first to the last
#    selects them all.
click_cell() {
  on Veltrix_Image m_txt.image1
  screen Veltrix_Image m_txt.image1 "$1" "$2"
  xdotool mousemove $sx $sy click 1
  away; on Veltrix_Text m_txt
  probe highlight Veltrix_Text m_txt
}
last=$(click_cell 315 245)
first=$(click_cell 125 55)
set -- $first; f_l=${1:-0}; f_t=${2:-0}; f_r=${3:-0}; f_b=${4:-0}
set -- $last; l_l=${1:-0}; l_t=${2:-0}; l_r=${3:-0}; l_b=${4:-0}
if [ "$first" != none ] && [ "$last" != none ] && [ $l_l -gt $f_r ] && [ $l_t -ge $f_b ] \
   && [ $((l_r - l_l)) -eq $((f_r - f_l)) ] && [ $((l_b - l_t)) -eq $((f_b - f_t)) ]; then
  ok "select: a click selects the one cell under the pointer ('$first', '$last')"
else
  bad "select: clicks highlight '$first' and '$last'"
fi
on Veltrix_Image m_txt.image1
screen Veltrix_Image m_txt.image1 125 55; x0=$sx; y0=$sy
screen Veltrix_Image m_txt.image1 315 245
xdotool mousemove $x0 $y0 mousedown 1 mousemove $((x0 + 40)) $((y0 + 50)) mousemove $sx $sy mouseup 1
away; on Veltrix_Text m_txt
all=$(probe highlight Veltrix_Text m_txt)
[ "$all" = "$f_l $f_t $l_r $l_b" ] && ok "select: a drag selects the cells from the first to the last" \
  || bad "select: the drag highlights '$all', not '$f_l $f_t $l_r $l_b'"

# 2. Resize tool: the bottom-right handle dragged by (+50, +30) makes the
#    image 250 x 230, so it covers a point that lay beside it.
on Veltrix_Image m_txt.image1
probe docpost Veltrix_Image m_txt.image1 273 60 0
away
beside=$(probe docpixel Veltrix_Image m_txt.image1 345 265)
screen Veltrix_Image m_txt.image1 320 250
xdotool mousemove $sx $sy mousedown 1 mousemove $((sx + 20)) $((sy + 10)) mousemove $((sx + 50)) $((sy + 30)) mouseup 1
away
covered=$(probe docpixel Veltrix_Image m_txt.image1 345 265)
[ "$beside" = ffffff ] && [ -n "$covered" ] && [ "$covered" != ffffff ] \
  && ok "resize: the handle drag grows the image over the point beside it ($covered)" \
  || bad "resize: the point beside the image is '$beside' before and '$covered' after the drag"
probe docpost Veltrix_Image m_txt.image1 273 57 0

# 3. Fiddle tool, white paint: a drag changes the picture on screen; Restore
#    brings it back pixel for pixel.
on Veltrix_Image m_txt.image1
probe docpost Veltrix_Image m_txt.image1 273 59 0
probe docpost Veltrix_Image m_txt.image1 273 119 0
away
before=$(probe docsum Veltrix_Image m_txt.image1)
screen Veltrix_Image m_txt.image1 180 190
xdotool mousemove $sx $sy mousedown 1 mousemove $((sx + 10)) $((sy + 5)) mousemove $((sx + 30)) $((sy + 10)) mouseup 1
away
painted=$(probe docsum Veltrix_Image m_txt.image1)
probe docpost Veltrix_Image m_txt.image1 273 116 0
away
restored=$(probe docsum Veltrix_Image m_txt.image1)
[ -n "$before" ] && [ "$painted" != "$before" ] && ok "fiddle: the drag changes the picture" \
  || bad "fiddle: the picture stays '$before'"
[ -n "$before" ] && [ "$restored" = "$before" ] && ok "fiddle: Restore gives the picture back pixel for pixel" \
  || bad "fiddle: after Restore '$restored', before '$before'"

# 4. Surface window, Rotate tool: a drag with Shift held moves the grip
#    point and leaves the picture as it was; a plain drag turns the surface.
probe docactivate Veltrix_Text m_txt
probe post Veltrix_Frame 273 25
probe docwin Veltrix_Surf m_txt.surface1 15000 >/dev/null || bad "tools: no surface window"
on Veltrix_Surf m_txt.surface1
away
before=$(probe docsum Veltrix_Surf m_txt.surface1)
surf_drag() {
  screen Veltrix_Surf m_txt.surface1 250 200
  xdotool mousemove $sx $sy $1 mousedown 1 mousemove $((sx + 20)) $((sy + 5)) mousemove $((sx + 60)) $((sy + 20)) mouseup 1 $2
  away
}
surf_drag "keydown shift" "keyup shift"
grip=$(probe docsum Veltrix_Surf m_txt.surface1)
surf_drag "" ""
turned=$(probe docsum Veltrix_Surf m_txt.surface1)
[ -n "$before" ] && [ "$grip" = "$before" ] && ok "surface: a Shift drag turns nothing" \
  || bad "surface: the Shift drag changed the picture"
[ -n "$before" ] && [ "$turned" != "$before" ] && ok "surface: a drag turns the surface" \
  || bad "surface: the drag left the picture as it was"

probe nobox 500 >/dev/null && ok "tools: no box" || bad "tools: a box appeared"
finish_new tools 1
echo "tools: $passes passed, $fails failed"
[ $fails -eq 0 ]
