#!/bin/sh
# Whole-program tests of velplot3's plot windows: from a dataset opened on
# the command line, the Image menu opens every plot kind with its class and
# numbered title; the windows paint, scroll, answer their commands (or report
# the ones they do not have) and colour-table commands, and close.
#   plots.sh <wine state dir> <velplot3.exe.so> <vp_probe.exe.so> [<vp_maclib>]
set -u
state=$1; prog=$2; probe=$3; maclib=${4:-}
. "$(dirname "$0")/lib.sh"
data=$(cd "$(dirname "$0")/../../app/io/tests/data" && pwd)

start plots "$(winpath "$data/m.txt")"
probe find Veltrix_Frame 30000 >/dev/null || bad "plots: no frame"
accept_text_matrix plots
probe mdichild Veltrix_Frame m_txt 60000 >/dev/null || bad "plots: no spreadsheet m_txt"
probe gone Veltrix_Splash 10000 || bad "plots: the splash stays"

# Image menu: Generate Image, Interpolated Image, Line Graph, Histogram,
# Vector Plot, and a second image.
for row in "21 Veltrix_Image m_txt.image1" "22 Veltrix_Interp m_txt.interpolated1" "23 _Veltrix_Line m_txt.line1" \
           "109 Veltrix_Hist m_txt.histogram1" "26 Veltrix_Vect m_txt.vector1" "21 Veltrix_Image m_txt.image2"; do
  set -- $row
  probe post Veltrix_Frame 273 $1
  title=$(probe docwin $2 $3 15000) && ok "plots: command $1 opens $2 '$title'" || bad "plots: command $1 gives no $2 $3"
done
probe nobox 1500 >/dev/null && ok "plots: opened and painted without a box" || bad "plots: a box while opening"

# A command the histogram does not have.
probe docpost Veltrix_Hist m_txt.histogram1 273 87 0
box=$(probe box 10000)
[ "$box" = "Error!|A system error has occurred. (0x00000000 - 0xff00)
Feature not implemented [Hist_OnCommand][0x57]." ] && ok "plots: histogram answers 87" || bad "plots: 87 gives '$box'"

# Colour tables on the current window (the second image), including ids past
# the built-in tables; and sent to a line graph, which has no table of its own.
for id in 32563 32580 32581 32591; do probe post Veltrix_Frame 273 $id; done
probe docpost _Veltrix_Line m_txt.line1 1326 5 1
probe nobox 1500 >/dev/null && ok "plots: colour-table commands without a box" || bad "plots: a box after colour tables"

# Scrolling by line and page and back; a Show Axes toggle repaints.
for code in 1 3 7 6; do probe docpost Veltrix_Image m_txt.image1 0x114 $code 0; probe docpost Veltrix_Image m_txt.image1 0x115 $code 0; done
probe docpost Veltrix_Image m_txt.image1 273 86 0
probe nobox 1500 >/dev/null && ok "plots: scrolls and repaints" || bad "plots: a box while scrolling"

# Closing: two plots by WM_CLOSE, the rest with their dataset at exit.
for row in "Veltrix_Interp m_txt.interpolated1" "_Veltrix_Line m_txt.line1"; do
  set -- $row
  probe docpost $1 $2 0x10 0 0
  probe docgone $1 $2 10000 && ok "plots: $2 closes" || bad "plots: $2 stays"
done
[ "$(probe doccount Veltrix_Image)" = "2" ] && ok "plots: the images stay" || bad "plots: images"
finish_new plots 1

# The window built-ins, run by a Startup_Macro that opens the same file.
if [ -n "$maclib" ]; then
  mkdir -p "$work/builtins"
  "$maclib" store "$work/builtins/macros.qvn" Startup_Macro \
    "call open('$(winpath "$data/m.txt")')\nw1 = image('m_txt')\nw2 = interpolated('m_txt')\nw3 = line('m_txt')\nw4 = histogram('m_txt')\nw5 = vector('m_txt', 'm_txt', 0)\nw6 = simple('m_txt')" \
    || bad "builtins: library not written"
  start builtins
  probe find Veltrix_Frame 30000 >/dev/null || bad "builtins: no frame"
  accept_text_matrix builtins
  for row in "Veltrix_Image m_txt.image1" "Veltrix_Interp m_txt.interpolated1" "_Veltrix_Line m_txt.line1" \
             "Veltrix_Hist m_txt.histogram1" "Veltrix_Vect m_txt.vector1" "Veltrix_Image m_txt.image2"; do
    set -- $row
    probe docwin $1 $2 30000 >/dev/null && ok "builtins: $2 ($1)" || bad "builtins: no $1 $2"
  done
  probe nobox 1500 >/dev/null && ok "builtins: no box" || bad "builtins: a box appeared"
  finish_new builtins 1
fi

echo "$passes passed, $fails failed"
[ $fails -eq 0 ]
