#!/bin/sh
# mirel run as a whole under wine, driven by vp_probe:
#   mirel_program.sh <state dir> <mirel.exe.so> <vp_probe.exe.so> <data dir> <ControlTable.def>
# 1. a sample data file on the command line: the caption names it; the
#    picture saved in the five formats is read back by third-party readers;
#    reload with nothing loaded asks for the file; the pointer read-out
#    maps the picture's edges to the data range;
# 2. scattered points: the mesh question answered Yes, the mesh drawn;
#    a file without data: "Mirel - nodata" and the loader's message;
# 3. two files: the batch dialog writes two BMPs, then an AVI that ffprobe
#    reads as rawvideo pal8 with two frames at 1 fps;
# 4. a metafile picture (RBusewmf, then OK and the redraw question) saved
#    as BMP renders a fresh bitmap with the same pixels, and as EMF;
# 5. "設定の保存" writes the dialog's defaults; a second start restores a
#    saved change; Cancel in the settings dialog changes nothing.
set -u
state=$1 mirel=$2 probe=$3 data=$4 table=$5
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
run="$(dirname "$0")/../../../tests/wine/run.sh"
[ -f "$run" ] || run="$(cd "$(dirname "$0")/../../.." && pwd)/tests/wine/run.sh"
work=$(mktemp -d /tmp/mirel-program.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/data"
# The program's folder holds its INI file: run a private copy.
cp "$mirel" "$work/bin/mirel.exe.so"
cp "$data"/wave.dat "$data"/wave2.dat "$data"/bad.dat "$data"/scatter.dat "$work/data/"
exe="$work/bin/mirel.exe.so"
win() { printf 'Z:%s' "$1" | tr '/' '\\'; }
probe() { sh "$run" "$state" "$probe" "$@"; }
fail() { echo "FAIL: $*"; exit 1; }
PY=
for p in /usr/bin/python3 python3; do
  if "$p" -c 'import PIL' 2>/dev/null; then PY=$p; break; fi
done
[ -n "$PY" ] || fail "python3 with PIL is needed"

start() {  # start mirel with arguments, in the background
  sh "$run" "$state" "$exe" "$@" >"$work/mirel.log" 2>&1 &
  pid=$!
}
finish() {  # close the main window and wait for the program to end
  probe close TForm1 >/dev/null 2>&1
  i=0
  while kill -0 "$pid" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done
  kill -0 "$pid" 2>/dev/null && fail "mirel did not end"
  wait "$pid"
}
caption_is() {  # waits up to 20 s for the main window's caption
  i=0
  while [ $i -lt 100 ]; do
    got=$(probe find TForm1 2000 | tr -d '\r')
    [ "$got" = "$1" ] && return 0
    sleep 0.2; i=$((i+1))
  done
  fail "caption '$got', expected '$1'"
}

# ---- 1. load from the command line, save in all five formats
wave=$(win "$work/data/wave.dat")
start "$wave"
caption_is "Mirel - $wave"
for f in 1 2 3 4 5; do
  probe post TForm1 0x111 1003 || fail "save command"
  probe filedlg 10000 $f "$(win "$work/pic$f.tmp")" || fail "save dialog $f"
  i=0
  while [ $i -lt 50 ]; do
    ls "$work"/pic$f.* >/dev/null 2>&1 && break
    sleep 0.1; i=$((i+1))
  done
done
sleep 0.5
probe nobox 300 || fail "unexpected message box after saving"
probe post TForm1 0x111 1005 || fail "copy command"
sleep 0.5
clip=$(probe clip)
echo "$clip" | grep -qx "dib $("$PY" -c "from PIL import Image; print('%dx%d' % Image.open('$work/pic1.bmp').size)") 8" \
  || fail "clipboard: '$clip'"
finish
"$PY" - "$work" <<'PYEOF' || fail "saved pictures"
import struct, sys
from PIL import Image
d = sys.argv[1]
bmp = Image.open(d + '/pic1.bmp'); rle = Image.open(d + '/pic2.bmp'); png = Image.open(d + '/pic5.png')
assert bmp.mode == 'P' and rle.mode == 'P' and png.mode == 'P', (bmp.mode, rle.mode, png.mode)
assert rle.info.get('compression') == 1, 'pic2.bmp is not RLE8'
assert bmp.size == rle.size == png.size and bmp.size[0] >= 100, (bmp.size, rle.size, png.size)
ref = list(bmp.convert('RGB').getdata())
assert ref == list(rle.convert('RGB').getdata()), 'RLE pixels differ'
assert ref == list(png.convert('RGB').getdata()), 'PNG pixels differ'
assert len(set(ref)) > 50, 'the picture holds no colour map'
wmf = open(d + '/pic3.wmf', 'rb').read()
assert struct.unpack('<I', wmf[:4])[0] == 0x9AC6CDD7, 'no placeable header'
check = 0
for i in range(0, 20, 2):
    check ^= struct.unpack('<H', wmf[i:i + 2])[0]
assert check == struct.unpack('<H', wmf[20:22])[0], 'placeable checksum'
assert struct.unpack('<H', wmf[22:24])[0] in (1, 2), 'no metafile header after the placeable one'
emf = open(d + '/pic4.emf', 'rb').read()
assert struct.unpack('<I', emf[:4])[0] == 1 and emf[40:44] == b' EMF', 'no EMR_HEADER'
print('pictures ok', bmp.size)
PYEOF

# ---- 1b. reload (Ctrl+N) with nothing loaded shows the open dialog; read-out
start
caption_is "Mirel - nodata"
probe post TForm1 0x111 1003 || fail "save command"
box=$(probe boxu 10000) || fail "no message for a save without a picture"
case "$box" in *"イメージがありません"*) ;; *) fail "message '$box'" ;; esac
probe post TForm1 0x111 1041 || fail "reload command"
probe filedlg 20000 0 "$wave" || fail "no open dialog"
caption_is "Mirel - $wave"
readout() {  # pointer at picture pixel ($1, $2): the text of status panel 0
  probe postchild TForm1 2002 0x200 0 $(( ($2 << 16) | $1 )) || fail "mouse move"
  sleep 0.3
  probe childtext TForm1 2001 | tr -d '\r'
}
# wave.dat spans X 0..15; the drawing area starts after the 30-pixel margin
# and is 300 pixels wide.
for case in "30 X=0" "329 X=15" "180 X=7.53"; do
  set -- $case
  got=$(readout "$1" 100)
  [ "$got" = "$2" ] || fail "read-out at x=$1: '$got', expected '$2'"
done
finish

# ---- 2. scattered points: the mesh question (a dialog of the program's own)
scatter=$(win "$work/data/scatter.dat")
start "$scatter"
probe click 6 20000 || fail "no mesh question"
caption_is "Mirel - $scatter"
probe post TForm1 0x111 1003 || fail "save command"
probe filedlg 20000 1 "$(win "$work/mesh.bmp")" || fail "save dialog"
i=0
while [ ! -f "$work/mesh.bmp" ] && [ $i -lt 100 ]; do sleep 0.2; i=$((i+1)); done
probe nobox 300 || fail "unexpected message box after the mesh"
finish
"$PY" - "$work/mesh.bmp" <<'PYEOF' || fail "mesh picture"
import sys
from PIL import Image
im = Image.open(sys.argv[1])
idx = list(im.getdata())
# Gradient slots inside the hull, background (slot 201) outside it.
assert sum(1 for v in idx if v < 200) > 1000 and idx.count(201) > 1000, 'no filled mesh'
print('mesh ok')
PYEOF

# ---- 2b. a file without data
bad=$(win "$work/data/bad.dat")
start "$bad"
box=$(probe boxu 20000) || fail "no message box for the bad file"
case "$box" in
  *"ファイルにデータが含まれていません"*) ;;
  *) fail "message '$box'" ;;
esac
caption_is "Mirel - nodata"
finish

# ---- 3. batch: two BMPs, then an AVI
wave2=$(win "$work/data/wave2.dat")
start "$wave" "$wave2"
probe click 307 20000 || fail "no batch dialog"
i=0
while [ ! -f "$work/data/wave2.bmp" ] && [ $i -lt 100 ]; do sleep 0.2; i=$((i+1)); done
[ -f "$work/data/wave.bmp" ] && [ -f "$work/data/wave2.bmp" ] || fail "BMP series not written"
sleep 0.5
probe nobox 300 || fail "unexpected message box after the BMP series"
finish
cmp -s "$work/data/wave.bmp" "$work/data/wave2.bmp" && fail "both BMPs show the same picture"
start "$wave" "$wave2"
probe click 315 20000 || fail "no batch dialog"
probe filedlg 20000 0 "$(win "$work/movie")" || fail "no AVI file dialog"
i=0
while [ ! -f "$work/movie.avi" ] && [ $i -lt 100 ]; do sleep 0.2; i=$((i+1)); done
sleep 0.5
probe nobox 300 || fail "unexpected message box after the AVI"
finish
info=$(ffprobe -v error -count_frames -select_streams v:0 \
  -show_entries stream=codec_name,pix_fmt,nb_read_frames,r_frame_rate,width,height -of default=nw=1 "$work/movie.avi") \
  || fail "ffprobe cannot read the AVI"
echo "$info"
echo "$info" | grep -qx 'codec_name=rawvideo' || fail "codec"
echo "$info" | grep -qx 'pix_fmt=pal8' || fail "pixel format"
echo "$info" | grep -qx 'nb_read_frames=2' || fail "frame count"
echo "$info" | grep -qx 'r_frame_rate=1/1' || fail "frame rate"
w=$("$PY" -c "from PIL import Image; print('width=%d\nheight=%d' % Image.open('$work/data/wave.bmp').size)")
for line in $w; do echo "$info" | grep -qx "$line" || fail "frame size ($line)"; done

# ---- 4. metafile pictures
table_id() {  # the dialog's control id of a control-table entry
  echo $(( 1000 + $(grep -o '^CONTROL([A-Za-z0-9_]*' "$table" | sed 's/CONTROL(//' | grep -nx "$1" | cut -d: -f1) - 1 ))
}
start "$wave"
caption_is "Mirel - $wave"
probe post TForm1 0x111 1010
probe click "$(table_id RBusewmf)" 10000 || fail "settings dialog"
probe click 1 5000 || fail "OK"
box=$(probe boxu 10000 1) || fail "no redraw question"
case "$box" in *"再描画しますか？"*) ;; *) fail "question '$box'" ;; esac
sleep 1
probe post TForm1 0x111 1003
probe filedlg 20000 1 "$(win "$work/meta.bmp")" || fail "save dialog (bmp)"
i=0
while [ ! -f "$work/meta.bmp" ] && [ $i -lt 100 ]; do sleep 0.2; i=$((i+1)); done
probe post TForm1 0x111 1003
probe filedlg 20000 0 "$(win "$work/meta.emf")" || fail "save dialog (emf)"
i=0
while [ ! -f "$work/meta.emf" ] && [ $i -lt 100 ]; do sleep 0.2; i=$((i+1)); done
probe nobox 300 || fail "unexpected message box after the metafile saves"
finish
"$PY" - "$work" <<'PYEOF' || fail "metafile picture"
import struct, sys
from PIL import Image
d = sys.argv[1]
a = Image.open(d + '/pic1.bmp').convert('RGB'); b = Image.open(d + '/meta.bmp').convert('RGB')
assert a.size == b.size and list(a.getdata()) == list(b.getdata()), 'fresh bitmap differs'
emf = open(d + '/meta.emf', 'rb').read()   # the filter preselected for a metafile: EMF
assert struct.unpack('<I', emf[:4])[0] == 1 and emf[40:44] == b' EMF', 'no EMR_HEADER'
print('metafile ok')
PYEOF

# ---- 5. settings
ini="$work/bin/mirel.ini"
legend=$(table_id CBlegend)
start
caption_is "Mirel - nodata"
probe post TForm1 0x111 1011 || fail "save settings"
i=0
while [ ! -f "$ini" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i+1)); done
finish
[ -f "$ini" ] || fail "no INI file"
for kv in SEcolor=200 SEmar=30 SElegendw=200 SElegendh=15 SEtoko=10 EDvector=100 EDhead=40 SEmaxbmp=4 \
          CBgraph=1 CBlegend=1 CBLabel=1 CBsurface=1 CBDataCheck=1 CBLoadConf=1 RBcartesian=1 RBusebmp=1 \
          SPBGcolor=16777215 SPFGcolor=0 SEsize=300 CBmode=0 EDv=1 EDh=1 \
          LBfontMemfontname=terminal LBfontMemfontsize=6; do
  tr -d '\r' <"$ini" | grep -qx "$kv" || fail "INI lacks $kv"
done
grep -q '^\[mirel.exe\]' "$ini" || fail "INI section"
# A change made with OK and saved comes back at the next start ...
start
caption_is "Mirel - nodata"
probe post TForm1 0x111 1010
probe click $legend 10000 || fail "settings dialog"
probe click 1 5000 || fail "OK"
sleep 0.3
probe post TForm1 0x111 1011
sleep 0.5
finish
tr -d '\r' <"$ini" | grep -qx 'CBlegend=0' || fail "OK did not keep the change"
# ... and Cancel changes nothing.
start
caption_is "Mirel - nodata"
probe post TForm1 0x111 1010
probe click $legend 10000 || fail "settings dialog"
probe click 2 5000 || fail "Cancel"
sleep 0.3
probe post TForm1 0x111 1011
sleep 0.5
finish
tr -d '\r' <"$ini" | grep -qx 'CBlegend=0' || fail "Cancel or the restart lost the saved state"
echo "mirel program: all passed"
