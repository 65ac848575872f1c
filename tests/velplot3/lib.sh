# Helpers of the whole-program tests, sourced after the caller set state,
# prog and probe (the wine state folder, velplot3.exe.so, vp_probe.exe.so).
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

winpath() { printf 'Z:%s' "$1" | tr '/' '\\'; }
# finish_new <case> <datasets>: closes the frame, answering No to the save
# question of each new dataset.
finish_new() {
  probe close Veltrix_Frame || { bad "$1: no frame to close"; kill $pid 2>/dev/null; return; }
  n=0
  while [ $n -lt "$2" ]; do
    probe dialog " Veltrix" 10000 || { bad "$1: save question $((n+1)) missing"; break; }
    probe press " Veltrix" 1155
    n=$((n+1)); sleep 0.3
  done
  i=0; while kill -0 $pid 2>/dev/null && [ $i -lt 200 ]; do sleep 0.1; i=$((i+1)); done
  if kill -0 $pid 2>/dev/null; then bad "$1: still running after WM_CLOSE"; kill $pid; return; fi
  wait $pid; code=$?
  [ $code -eq 0 ] && ok "$1: exit code 0" || bad "$1: exit code $code"
}

# accept_text_matrix <case>: answers an interactive text import's format
# and Text Matrix dialogs with OK (the proposed type and the estimate).
accept_text_matrix() {
  probe dialog "Import File Format" 30000 || { bad "$1: no format dialog"; return; }
  probe press "Import File Format" 1
  probe dialog "Text Matrix" 10000 || { bad "$1: no Text Matrix dialog"; return; }
  probe press "Text Matrix" 1
}
