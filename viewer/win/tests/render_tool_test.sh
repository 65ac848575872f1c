#!/bin/sh
# mirel_render run as a whole: a 2 x 2 panel file to BMP and EMF, read back
# with a reader of this script's own; scattered points with "MESH
# AUTOCREATE", a label and embedded settings, whose outside of the mesh's
# hull stays background; a file without data fails with the reader's message
# and exit code 1, leaving no picture. Names keep what they are: a link is
# written through to its target (which keeps its mode), a pipe nobody reads
# is refused and stays a pipe. The tool's own flags fail loudly (a missing
# --ini file, an unknown option), while a data file's INCLUDEINI of a
# missing file reads as no settings; a picture of 50000 pixels a side is
# refused with the program's "too large" message.
#   render_tool_test.sh <wine state dir> <mirel_render.exe.so> <work dir>
set -eu
state=$1 tool=$2 work=$3
run=$(dirname "$0")/../../../tests/wine/run.sh
mkdir -p "$work"
printf '0 1\r\n2 3\r\n' >"$work/panel.txt"
printf 'header only\r\n' >"$work/empty.txt"
# Nine points on a circle of radius 4 around (5, 5) and its centre.
python3 - "$work/mesh.txt" <<'PY'
import math, sys
with open(sys.argv[1], 'w', newline='') as f:
    f.write('MESH AUTOCREATE\r\nLABELS 40,20,"hull"\r\n[MIREL.EXE]\r\nCBlegend=0\r\n')
    pts = [(5 + 4 * math.cos(a * 0.7), 5 + 4 * math.sin(a * 0.7)) for a in range(9)] + [(5, 5)]
    for x, y in pts:
        f.write('%g %g %g\r\n' % (x, y, x + y))
PY
rm -f "$work/panel.bmp" "$work/panel.emf"
export LANG=C.UTF-8
out=$(sh "$run" "$state" "$tool" --set menenpanel=1 --set CBpanel=1 --set CBlegend=0 \
      "$work/panel.txt" "$work/panel.bmp" "$work/panel.emf")
echo "$out"
[ "$out" = "size 360 360" ] || { echo "unexpected size line: $out" >&2; exit 1; }
python3 - "$work/panel.bmp" "$work/panel.emf" <<'PY'
import struct, sys
b = open(sys.argv[1], 'rb').read()
assert b[:2] == b'BM', 'not a BMP'
off, hdr = struct.unpack_from('<II', b, 10)
w, h = struct.unpack_from('<ii', b, 18)
bpp, comp = struct.unpack_from('<HI', b, 28)
assert (w, h, bpp, comp) == (360, 360, 8, 0), (w, h, bpp, comp)
pal = [tuple(b[54 + 4 * i: 54 + 4 * i + 3][::-1]) for i in range(256)]
stride = (w + 3) & ~3
def px(x, y):
    return b[off + (h - 1 - y) * stride + x]
assert pal[0] == (0, 0, 202) and pal[199] == (202, 0, 0) and pal[201] == (255, 255, 255), pal[:1]
got = [px(105, 105), px(255, 105), px(105, 255), px(255, 255)]
assert got == [0, 66, 133, 199], got
e = open(sys.argv[2], 'rb').read()
assert struct.unpack_from('<I', e, 0)[0] == 1 and e[40:44] == b' EMF', 'not an EMF'
l, t, r, bt = struct.unpack_from('<iiii', e, 24)
assert (r - l, bt - t) == (358 * 2540 // 96, 358 * 2540 // 96), (l, t, r, bt)
print('bmp and emf ok')
PY
if sh "$run" "$state" "$tool" "$work/empty.txt" "$work/empty.bmp" 2>"$work/err.txt"; then
  echo "a file without data was rendered" >&2; exit 1
fi
grep -q 'error: X のデータがありません' "$work/err.txt" || { cat "$work/err.txt" >&2; exit 1; }
[ ! -e "$work/empty.bmp" ] || { echo "a failed render left a file" >&2; exit 1; }
out=$(sh "$run" "$state" "$tool" "$work/mesh.txt" "$work/mesh.bmp")
[ "$out" = "size 360 364" ] || { echo "unexpected size line for the mesh: $out" >&2; exit 1; }
python3 - "$work/mesh.bmp" <<'PY'
import struct, sys
b = open(sys.argv[1], 'rb').read()
off = struct.unpack_from('<I', b, 10)[0]
w, h = struct.unpack_from('<ii', b, 18)
stride = (w + 3) & ~3
def px(x, y):
    return b[off + (h - 1 - y) * stride + x]
# Inside the drawing area (30..329) but outside the hull: the corners.
for x, y in [(32, 40), (327, 40), (32, 330), (327, 330)]:
    assert px(x, y) == 201, ('corner', x, y, px(x, y))
assert px(180, 182) < 200, ('centre', px(180, 182))
print('mesh ok')
PY

panel="--set menenpanel=1 --set CBpanel=1"
# A link keeps being a link; its target gets the picture and keeps mode 600.
rm -f "$work/target.bmp" "$work/link.bmp" "$work/pipe.bmp"
printf 'old' >"$work/target.bmp"
chmod 600 "$work/target.bmp"
ln -s target.bmp "$work/link.bmp"
sh "$run" "$state" "$tool" $panel "$work/panel.txt" "$work/link.bmp" >/dev/null
[ -L "$work/link.bmp" ] || { echo "the link was replaced" >&2; exit 1; }
[ "$(head -c 2 "$work/target.bmp")" = "BM" ] || { echo "the link's target was not written" >&2; exit 1; }
[ "$(stat -c %a "$work/target.bmp")" = "600" ] || { echo "the target's mode changed" >&2; exit 1; }
# A pipe nobody reads: refused with the write message, still a pipe.
mkfifo "$work/pipe.bmp"
if sh "$run" "$state" "$tool" $panel "$work/panel.txt" "$work/pipe.bmp" >/dev/null 2>"$work/err.txt"; then
  echo "a pipe nobody reads was written" >&2; exit 1
fi
grep -q 'error: ファイル .*pipe.bmp に書き込めません' "$work/err.txt" || { cat "$work/err.txt" >&2; exit 1; }
[ -p "$work/pipe.bmp" ] || { echo "the pipe was replaced" >&2; exit 1; }
rm -f "$work/pipe.bmp"
# --ini of a missing file fails loudly, writing nothing.
rm -f "$work/ini.bmp"
if sh "$run" "$state" "$tool" $panel --ini "$work/missing.ini" "$work/panel.txt" "$work/ini.bmp" >/dev/null 2>"$work/err.txt"; then
  echo "a missing --ini file was ignored" >&2; exit 1
fi
grep -q 'error: ファイル .*missing.ini を開けません' "$work/err.txt" || { cat "$work/err.txt" >&2; exit 1; }
[ ! -e "$work/ini.bmp" ] || { echo "a failed run left a picture" >&2; exit 1; }
set +e
sh "$run" "$state" "$tool" $panel --bogus "$work/panel.txt" "$work/ini.bmp" >/dev/null 2>"$work/err.txt"
rc=$?
set -e
[ "$rc" = 2 ] || { echo "an unknown option gave exit code $rc" >&2; cat "$work/err.txt" >&2; exit 1; }
# A data file's INCLUDEINI of a missing file: no settings, the picture is made.
printf 'INCLUDEINI nosuch.ini\r\n0 1\r\n2 3\r\n' >"$work/include.txt"
out=$(sh "$run" "$state" "$tool" $panel "$work/include.txt" "$work/include.bmp")
[ "$(head -c 2 "$work/include.bmp")" = "BM" ] || { echo "INCLUDEINI of a missing file stopped the picture: $out" >&2; exit 1; }
# 50000 pixels a side: refused before allocating, with the program's message.
rm -f "$work/huge.bmp"
if sh "$run" "$state" "$tool" $panel --set SEsize=50000 "$work/panel.txt" "$work/huge.bmp" >/dev/null 2>"$work/err.txt"; then
  echo "a picture of 50000 pixels a side was made" >&2; exit 1
fi
grep -q 'error: 作成するイメージが大きすぎます' "$work/err.txt" || { cat "$work/err.txt" >&2; exit 1; }
[ ! -e "$work/huge.bmp" ] || { echo "a refused picture left a file" >&2; exit 1; }
echo ok
