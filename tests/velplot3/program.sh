#!/bin/sh
# Whole-program tests of velplot3: each case starts a copy of the program in
# a fresh folder (its preferences and libraries live beside it), checks what
# it shows through vp_probe, closes it and checks the exit code.
#   program.sh <wine state dir> <velplot3.exe.so> <vp_probe.exe.so> [<vp_maclib>]
set -u
state=$1; prog=$2; probe=$3; maclib=${4:-}
. "$(dirname "$0")/lib.sh"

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

# 3. A path is handed to the open routine: the import cannot open it, and
#    the open routine adds its own box.
start missing 'Z:\no\such file.dat'
box=$(probe box 30000)
[ "$box" = "File Import|Unable to open the specified file." ] && ok "missing file: import reports '$box'" \
  || bad "missing file: box '$box'"
box=$(probe box 5000)
[ "$box" = "Veltrix|Unable to import file" ] && ok "missing file: open routine reports '$box'" \
  || bad "missing file: second box '$box'"
finish missing

# 4. First start in an empty folder writes prefs.qvn (header and 132 lines,
#    CR LF) and macros.qvn with the four samples; a second start reads both
#    back and leaves them as they were.
start first
probe find Veltrix_Frame 30000 >/dev/null || bad "first start: no frame"
probe nobox 1000 >/dev/null && ok "first start: no box" || bad "first start: a box appeared"
finish "first start"
d="$work/first"
if [ -f "$d/prefs.qvn" ]; then
  lines=$(tr -cd '\n' <"$d/prefs.qvn" | wc -c)
  crs=$(tr -cd '\r' <"$d/prefs.qvn" | wc -c)
  [ "$lines" -eq 138 ] && [ "$crs" -eq 138 ] && ok "first start: prefs.qvn has 138 CR LF lines" \
    || bad "first start: prefs.qvn has $lines LF and $crs CR"
  head -c 28 "$d/prefs.qvn" | od -c | grep -q '\*  *\\r  *\\n  *\*' && ok "first start: prefs header" || bad "first start: prefs header"
  grep -q '^color_table = "Rainbow"' "$d/prefs.qvn" && grep -q '^surface_skirt = -1' "$d/prefs.qvn" \
    && ok "first start: prefs defaults" || bad "first start: prefs defaults"
else
  bad "first start: no prefs.qvn"
fi
if [ -n "$maclib" ]; then
  names=$("$maclib" list "$d/macros.qvn" | sort | tr '\n' ' ')
  [ "$names" = "Grayscale_Image Import_Weather MakeSaddleData MakeWaves " ] && ok "first start: four sample macros" \
    || bad "first start: macros '$names'"
fi
if command -v hdp >/dev/null 2>&1; then
  [ "$(hdp list -d -t 8005 "$d/macros.qvn" | grep -c ' 8005 ')" -eq 4 ] && ok "first start: hdp lists 4 macro texts" \
    || bad "first start: hdp list of macros.qvn"
fi
cp "$d/prefs.qvn" "$work/prefs.first"; cp "$d/macros.qvn" "$work/macros.first"
start first
probe find Veltrix_Frame 30000 >/dev/null || bad "second start: no frame"
probe nobox 1000 >/dev/null && ok "second start: no box" || bad "second start: a box appeared"
finish "second start"
cmp -s "$d/prefs.qvn" "$work/prefs.first" && ok "second start: prefs.qvn unchanged" || bad "second start: prefs.qvn changed"
cmp -s "$d/macros.qvn" "$work/macros.first" && ok "second start: macros.qvn unchanged" || bad "second start: macros.qvn changed"

# 5. A preferences file of another version is moved to prefs.bak (in the
#    current folder) and written anew, keeping its values.
mkdir -p "$work/version"
printf 'image_title = "kept"\r\npriv_versionid = "x"\r\n' >"$work/version/prefs.qvn"
cp "$work/version/prefs.qvn" "$work/prefs.version"
start version
probe find Veltrix_Frame 30000 >/dev/null || bad "other version: no frame"
probe nobox 1000 >/dev/null && ok "other version: no box" || bad "other version: a box appeared"
finish "other version"
cmp -s "$work/version/prefs.bak" "$work/prefs.version" && ok "other version: old file kept as prefs.bak" \
  || bad "other version: prefs.bak"
grep -q '^image_title = "kept"' "$work/version/prefs.qvn" && ok "other version: value kept" || bad "other version: value lost"

# 6. A preferences file whose line fails shows the syntax box and is
#    rewritten the same way (the rewritten file then runs cleanly).
mkdir -p "$work/failing"
printf 'image_h = 300\r\nx = = 1\r\nimage_v = 400\r\n' >"$work/failing/prefs.qvn"
start failing
box=$(probe box 30000)
case "$box" in
  *"Syntax error in line:"*"x = = 1"*) ok "failing prefs: syntax box";;
  *) bad "failing prefs: box '$box'";;
esac
probe nobox 3000 >/dev/null || bad "failing prefs: a further box"   # start-up goes on after the box
finish "failing prefs"
[ -f "$work/failing/prefs.bak" ] && grep -q '^image_h = 300' "$work/failing/prefs.qvn" \
  && grep -q '^image_v = 200' "$work/failing/prefs.qvn" && ok "failing prefs: rewritten" || bad "failing prefs: not rewritten"

# 7. A Startup_Macro stored in macros.qvn runs at start-up, and a stored
#    macro runs by name (its failing line shows the syntax box).
if [ -n "$maclib" ]; then
  mkdir -p "$work/startup"
  "$maclib" store "$work/startup/macros.qvn" Startup_Macro 'call Second_Macro' &&
  "$maclib" store "$work/startup/macros.qvn" Second_Macro '* run by name\nsecond = = 1' &&
  "$maclib" store "$work/startup/macros.qvn" Aa_Menu 'menu = = 1' || bad "startup: library not written"
  start startup
  box=$(probe box 30000)
  case "$box" in
    *"second = = 1"*) ok "startup: Startup_Macro ran Second_Macro by name";;
    *) bad "startup: box '$box'";;
  esac
  # The calling line's own run-time box may follow; dismiss it.
  probe box 3000 >/dev/null
  probe nobox 3000 >/dev/null || bad "startup: a further box"
  # The Macros menu's first item (32544) runs the first macro of the sorted list.
  probe post Veltrix_Frame 0x111 32544 || bad "startup: no frame for the menu command"
  box=$(probe box 30000)
  case "$box" in
    *"menu = = 1"*) ok "startup: menu item &0 ran Aa_Menu";;
    *) bad "startup: menu box '$box'";;
  esac
  probe box 3000 >/dev/null   # the frame's own report of the failed run
  probe box 3000 >/dev/null
  probe nobox 1000 >/dev/null || bad "startup: a box after the menu run"
  finish startup
fi

# 8. Files named on the command line open as datasets, each with its
#    spreadsheet window titled with its name: a text matrix (found by its
#    text, its two header lines kept as notes in a notebook) and a plain PGM.
data=$(cd "$(dirname "$0")/../../app/io/tests/data" && pwd)
start textmatrix "$(winpath "$data/m.txt")"
probe find Veltrix_Frame 30000 >/dev/null || bad "text matrix: no frame"
accept_text_matrix "text matrix"
probe mdichild Veltrix_Frame m_txt 60000 && ok "text matrix: spreadsheet m_txt" || bad "text matrix: no spreadsheet"
probe mdichild Veltrix_Frame m_txt.notebook 5000 && ok "text matrix: notebook m_txt.notebook" \
  || bad "text matrix: no notebook window"
probe nobox 1000 >/dev/null && ok "text matrix: no box" || bad "text matrix: a box appeared"
finish_new "text matrix" 1

start pgm "$(winpath "$data/a.pgm")"
probe find Veltrix_Frame 30000 >/dev/null || bad "pgm: no frame"
probe mdichild Veltrix_Frame a_pgm 60000 && ok "pgm: spreadsheet a_pgm" || bad "pgm: no spreadsheet"
probe nobox 1000 >/dev/null && ok "pgm: opened without a box" || bad "pgm: a box appeared"
finish_new pgm 1

# 9. File > Open (command 2) opens the chosen file and keeps its folder: the
#    second time a bare name is found there (else the dialog itself would
#    say the file does not exist).
mkdir -p "$work/files"
cp "$data/m.txt" "$work/files/first.txt"; cp "$data/m.txt" "$work/files/second.txt"
start fileopen
probe find Veltrix_Frame 30000 >/dev/null || bad "file open: no frame"
# The frame shows before the start-up has made the symbol table: a command
# posted before the splash goes would find its folder reset by the start-up.
probe gone Veltrix_Splash 10000 || bad "file open: the splash stays"
probe post Veltrix_Frame 0x111 2 && probe filedlg 15000 0 "$(winpath "$work/files/first.txt")" \
  || bad "file open: no dialog"
accept_text_matrix "file open"
probe mdichild Veltrix_Frame first_txt 60000 && ok "file open: first_txt opened" || bad "file open: first_txt"
probe post Veltrix_Frame 0x111 2 && probe filedlg 15000 0 second.txt || bad "file open: no second dialog"
accept_text_matrix "file open"
probe mdichild Veltrix_Frame second_txt 60000 && ok "file open: second_txt found in the stored folder" \
  || bad "file open: second_txt"
probe nobox 500 >/dev/null || bad "file open: a box appeared"
finish_new "file open" 2

# 10. A macro opening a file of no known format without dialogs gets the
#     import's box and then the open routine's.
if [ -n "$maclib" ]; then
  mkdir -p "$work/unknown"
  printf '\001\002\003\376\377' >"$work/files/junk.xyz"
  "$maclib" store "$work/unknown/macros.qvn" Startup_Macro \
    "user_interactive = false\nimport_autoidentify = true\ncall open('$(winpath "$work/files/junk.xyz")')" \
    || bad "unknown format: library not written"
  start unknown
  box=$(probe box 30000)
  [ "$box" = "File Import|Unable to identify file format" ] && ok "unknown format: '$box'" || bad "unknown format: box '$box'"
  box=$(probe box 5000)
  [ "$box" = "Veltrix|Unable to import file" ] && ok "unknown format: '$box'" || bad "unknown format: second box '$box'"
  probe nobox 1000 >/dev/null || bad "unknown format: a further box"
  finish "unknown format"
fi

# 11. The frame's command table: an empty command and a forward without a
#    document window report themselves; the kept strips exist from start-up.
start commands
probe find Veltrix_Frame 30000 >/dev/null || bad "commands: no frame"
probe gone Veltrix_Splash 10000 || bad "commands: the splash stays"
probe post Veltrix_Frame 273 43
box=$(probe box 10000)
[ "$box" = "Error!|A system error has occurred. (0x00000000 - 0xff00)
Feature not implemented [CC_OnCommand][0x2b]." ] && ok "commands: empty command 43" || bad "commands: box '$box'"
probe post Veltrix_Frame 273 8
box=$(probe box 10000)
[ "$box" = "Error!|A system error has occurred. (0x00000000 - 0xffff)
CC_Forward: unable to forward message 0x8." ] && ok "commands: forward of 8" || bad "commands: box '$box'"
for id in 0x7f78 0x7f7a 0x7f66 0x7f61; do
  cls=$(probe strip $id)
  [ "$cls" = "Veltrix_GWC" ] && ok "commands: kept strip $id" || bad "commands: strip $id is '$cls'"
done
finish commands

# 12. File > New (command 1) with its dialog answered makes Untitled, then
#    Untitled2; arrow keys and Shift+click move and extend the highlighted
#    selection; closing a modified dataset asks the save question.
new_dataset() {   # new_dataset <expected proposed name>
  probe post Veltrix_Frame 273 1
  probe dialog "New Dataset" 10000 || { bad "new: no dialog"; return; }
  name=$(probe gettext "New Dataset" 513)
  [ "$name" = "$1" ] && ok "new: proposes $1" || bad "new: proposes '$name'"
  probe press "New Dataset" 1
  probe docwin Veltrix_Text "$1" 10000 >/dev/null && ok "new: window $1" || bad "new: no window $1"
}
start sheet
probe find Veltrix_Frame 30000 >/dev/null || bad "sheet: no frame"
probe gone Veltrix_Splash 10000 || bad "sheet: the splash stays"
new_dataset Untitled
new_dataset Untitled2
[ "$(probe doccount Veltrix_Text)" = "2" ] && ok "sheet: two spreadsheets" || bad "sheet: spreadsheets"
sleep 0.5
b0=$(probe highlight Veltrix_Text Untitled2)
set -- $b0
if [ $# -eq 4 ]; then
  x0=$1; y0=$2; w=$(( $3 - $1 )); h=$(( $4 - $2 ))
  probe docpost Veltrix_Text Untitled2 0x100 0x27 0          # WM_KEYDOWN Right
  sleep 0.5
  b1=$(probe highlight Veltrix_Text Untitled2)
  [ "$b1" = "$((x0 + w)) $y0 $((x0 + 2 * w)) $((y0 + h))" ] && ok "sheet: Right moves the cell" || bad "sheet: after Right '$b1' from '$b0'"
  cx=$((x0 + 3 * w + w / 2)); cy=$((y0 + 2 * h + h / 2))
  probe docpost Veltrix_Text Untitled2 0x201 5 $(( cy * 65536 + cx ))   # WM_LBUTTONDOWN, MK_LBUTTON|MK_SHIFT
  probe docpost Veltrix_Text Untitled2 0x202 4 $(( cy * 65536 + cx ))   # WM_LBUTTONUP, MK_SHIFT
  sleep 0.5
  b2=$(probe highlight Veltrix_Text Untitled2)
  [ "$b2" = "$((x0 + w)) $y0 $((x0 + 4 * w)) $((y0 + 3 * h))" ] && ok "sheet: Shift+click extends from the anchor" || bad "sheet: after Shift+click '$b2' from '$b0'"
else
  bad "sheet: no highlighted cell ('$b0')"
fi
probe docpost Veltrix_Text Untitled 0x10 0 0                 # WM_CLOSE
probe dialog " Veltrix" 10000 && ok "sheet: save question" || bad "sheet: no save question"
q=$(probe gettext " Veltrix" 1154)
[ "$q" = "'Untitled'" ] && ok "sheet: question names the dataset" || bad "sheet: question '$q'"
probe press " Veltrix" 2                                      # Cancel
sleep 0.5
probe docwin Veltrix_Text Untitled 1000 >/dev/null && ok "sheet: Cancel keeps the window" || bad "sheet: window gone after Cancel"
# Closing the frame asks for each modified dataset; No to both, then exit 0.
probe close Veltrix_Frame
for n in 1 2; do
  probe dialog " Veltrix" 10000 || { bad "sheet: no question $n at exit"; break; }
  [ "$(probe enabled " Veltrix" 1156)" = "1" ] || bad "sheet: No to All greyed at exit"
  probe press " Veltrix" 1155
  sleep 0.3
done
i=0; while kill -0 $pid 2>/dev/null && [ $i -lt 200 ]; do sleep 0.1; i=$((i+1)); done
if kill -0 $pid 2>/dev/null; then bad "sheet: still running"; kill $pid; else
  wait $pid; code=$?; [ $code -eq 0 ] && ok "sheet: exit code 0" || bad "sheet: exit code $code"; fi

echo "$passes passed, $fails failed"
[ $fails -eq 0 ]
