#!/bin/sh
# Whole-program test of the project file: a dataset with an image window in
# a user colour table and notes typed into its notebook is saved through
# File > Save and the Save As dialog, the program closes; the file is read
# by hdp, then reopened by the command line, by File > Open and by the open
# built-in: the same data bytes (raw floats written before and after), the
# image window, the table (TIFF colour maps compared by PIL) and the notes.
#   saving.sh <wine state dir> <velplot3.exe.so> <vp_probe.exe.so> <vp_maclib>
set -u
state=$1; prog=$2; probe=$3; maclib=$4
. "$(dirname "$0")/lib.sh"
data=$(cd "$(dirname "$0")/../../app/io/tests/data" && pwd)
py=/usr/bin/python3
out="$work/files"; mkdir -p "$out"
project=$(winpath "$out/proj.hdf")
notes="measured at the pier"

# 1. Make and save.
mkdir -p "$work/save"
"$maclib" store "$work/save/macros.qvn" Startup_Macro \
  "call open('$(winpath "$data/m.txt")')\ncall createcolortable(c(zeros(16,48)) + 16*r(zeros(16,48)), \"mysea\")\ncolor_table = \"mysea\"\nw = image('m_txt')\ncall saveas('m_txt', '$(winpath "$out/before.bin")', 16)\ncall saveas(w, '$(winpath "$out/before.tif")', 18)" \
  || bad "save: library not written"
start save
probe find Veltrix_Frame 30000 >/dev/null || bad "save: no frame"
accept_text_matrix save
probe docwin Veltrix_Image m_txt.image1 30000 >/dev/null || bad "save: no image window"
probe post Veltrix_Frame 273 33   # See Notebook
probe doctext Veltrix_Note 15000 "$notes" || bad "save: no notebook to type into"
probe post Veltrix_Frame 273 3    # Save: no project file yet, so the Save As dialog
probe filedlg 15000 1 "$project" || bad "save: no Save As dialog"
i=0; while [ ! -f "$out/proj.hdf" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done
probe nobox 1500 >/dev/null && ok "save: saved without a box" || bad "save: a box while saving"
finish save
[ -f "$out/proj.hdf" ] && ok "save: project file written" || bad "save: no project file"
listing=$(hdp list "$out/proj.hdf" 2>&1)
for tag in 8000 8005 301 700 720; do
  case "$listing" in *"(tag $tag)"*) ok "save: hdp lists tag $tag";; *) bad "save: no tag $tag in '$listing'";; esac
done

# reopened <case>: the windows, the notes, and (from the macro) the data and table.
reopened() {
  probe mdichild Veltrix_Frame m_txt 30000 >/dev/null && ok "$1: spreadsheet m_txt" || bad "$1: no spreadsheet"
  probe docwin Veltrix_Image m_txt.image1 15000 >/dev/null && ok "$1: image window" || bad "$1: no image window"
  got=$(probe doctext Veltrix_Note 15000)
  [ "$got" = "$notes" ] && ok "$1: notes back" || bad "$1: notes '$got'"
}

# 2. The command line.
start cmdline "$project"
probe find Veltrix_Frame 30000 >/dev/null || bad "cmdline: no frame"
reopened cmdline
probe nobox 1000 >/dev/null && ok "cmdline: no box" || bad "cmdline: a box"
finish cmdline

# 3. File > Open.
start fileopen
probe find Veltrix_Frame 30000 >/dev/null || bad "fileopen: no frame"
probe gone Veltrix_Splash 10000 || bad "fileopen: the splash stays"   # the start-up has ended
probe post Veltrix_Frame 273 2
probe filedlg 15000 0 "$project" || bad "fileopen: no Open dialog"
reopened fileopen
finish fileopen

# 4. The open built-in, then the data and the table written again.
mkdir -p "$work/builtin"
"$maclib" store "$work/builtin/macros.qvn" Startup_Macro \
  "call open('$project')\ncall saveas('m_txt', '$(winpath "$out/after.bin")', 16)\ncall saveas('m_txt.image1', '$(winpath "$out/after.tif")', 18)" \
  || bad "builtin: library not written"
start builtin
probe find Veltrix_Frame 30000 >/dev/null || bad "builtin: no frame"
reopened builtin
i=0; while [ ! -f "$out/after.tif" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done
probe nobox 1000 >/dev/null && ok "builtin: no box" || bad "builtin: a box"
finish builtin
cmp -s "$out/before.bin" "$out/after.bin" && [ -s "$out/after.bin" ] && ok "builtin: the same data bytes" \
  || bad "builtin: data bytes differ"
"$py" - "$out/before.tif" "$out/after.tif" <<'PY' && ok "builtin: the same colour table" || bad "builtin: colour table differs"
import sys
from PIL import Image
a, b = (Image.open(p) for p in sys.argv[1:3])
# The user table as createcolortable made it: byte k of the 768 is k & 255.
want = [k & 255 for k in range(768)]
assert a.mode == 'P' and b.mode == 'P'
assert a.getpalette()[:768] == want, a.getpalette()[:12]
assert b.getpalette()[:768] == want, b.getpalette()[:12]
PY

echo "$passes passed, $fails failed"
[ $fails -eq 0 ]
