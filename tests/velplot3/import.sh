#!/bin/sh
# Whole-program tests of velplot3's interactive import, its dialogs driven
# from outside: a text file is proposed as Text Matrix; chosen as Text
# Columns it goes through its layout and column dialogs into a grid, after
# which the next text file is proposed as Text Columns; a 100-byte file read
# as 10 x 10 bytes shows "Trying to read" and imports with skip 0, and with
# skip 1 is refused and makes no dataset.
#   import.sh <wine state dir> <velplot3.exe.so> <vp_probe.exe.so>
set -u
state=$1; prog=$2; probe=$3
. "$(dirname "$0")/lib.sh"

CB_SETCURSEL=0x14e; BM_SETCHECK=0xf1
mkdir -p "$work/files"
printf 'east north level\n0 0 1\n1 0 2\n0 1 3\n1 1 4\n' >"$work/files/cols.txt"
printf '4 3\n1 2 3 4\n5 6 7 8\n9 10 11 12\n' >"$work/files/plain.txt"
/usr/bin/python3 -c "open('$work/files/b100.bin','wb').write(bytes(range(100)))"

start import "$(winpath "$work/files/cols.txt")"
probe find Veltrix_Frame 30000 >/dev/null || bad "import: no frame"
probe dialog "Import File Format" 30000 || bad "columns: no format dialog"
t=$(probe gettext "Import File Format" 8194)
[ "$t" = "Text Matrix" ] && ok "columns: a text file is proposed as Text Matrix" || bad "columns: proposed '$t'"
probe postchild "#32770" 8194 $CB_SETCURSEL 2 0
probe press "Import File Format" 1
probe dialog "Text Columns" 10000 || bad "columns: no Text Columns dialog"
probe settext "Text Columns" 9734 1; probe settext "Text Columns" 9735 4; probe settext "Text Columns" 9736 3
probe postchild "#32770" 9731 $BM_SETCHECK 1 0
probe press "Text Columns" 1
probe dialog "Select Column(s)" 10000 || bad "columns: no Select Column(s) dialog"
t=$(probe gettext "Select Column(s)" 802)
[ "$t" = "3 columns, 4 rows" ] && ok "columns: Select Column(s) shows '$t'" || bad "columns: dimensions '$t'"
probe press "Select Column(s)" 1
probe mdichild Veltrix_Frame level 30000 >/dev/null && ok "columns: grid dataset 'level'" || bad "columns: no dataset level"

probe post Veltrix_Frame 0x111 2 && probe filedlg 15000 0 "$(winpath "$work/files/plain.txt")" || bad "proposal: no Open dialog"
probe dialog "Import File Format" 30000 || bad "proposal: no format dialog"
t=$(probe gettext "Import File Format" 8194)
[ "$t" = "Text Columns" ] && ok "proposal: after a Text Columns import '$t'" || bad "proposal: '$t'"
probe press "Import File Format" 2
probe nobox 1500 >/dev/null && ok "proposal: Cancel ends the import without a box" || bad "proposal: a box after Cancel"

# Binary Matrix 10 x 10 of the 100-byte file, skip 0 and then skip 1.
for skip in 0 1; do
  probe post Veltrix_Frame 0x111 2 && probe filedlg 15000 0 "$(winpath "$work/files/b100.bin")" || bad "binary: no Open dialog"
  probe dialog "Import File Format" 30000 || bad "binary: no format dialog"
  probe postchild "#32770" 8194 $CB_SETCURSEL 1 0
  probe press "Import File Format" 1
  probe dialog "Binary Matrix" 10000 || bad "binary: no Binary Matrix dialog"
  probe postchild "#32770" 8450 $CB_SETCURSEL 1 0
  probe settext "Binary Matrix" 8456 10; probe settext "Binary Matrix" 8455 10; probe settext "Binary Matrix" 8453 $skip
  a=$(probe gettext "Binary Matrix" 8459); t=$(probe gettext "Binary Matrix" 8460)
  [ "$a|$t" = "100 Bytes|10$skip Bytes" ] && ok "binary skip $skip: lengths '$a', '$t'" || bad "binary skip $skip: lengths '$a', '$t'"
  probe press "Binary Matrix" 1
  if [ $skip -eq 0 ]; then
    probe mdichild Veltrix_Frame b100_bin 30000 >/dev/null && ok "binary skip 0: dataset b100_bin" || bad "binary skip 0: no dataset"
  else
    box=$(probe box 10000)
    [ "$box" = "File Import|Cannot read more bytes than the file contains.  Import aborted." ] \
      && ok "binary skip 1: refused" || bad "binary skip 1: box '$box'"
    probe nobox 1500 >/dev/null || bad "binary skip 1: a further box"
    probe mdichild Veltrix_Frame b100_bin2 1000 >/dev/null && bad "binary skip 1: a dataset was made" \
      || ok "binary skip 1: no dataset"
  fi
done
finish_new import 2

echo "$passes passed, $fails failed"
[ $fails -eq 0 ]
