#!/usr/bin/env bash
# The real game in a real X window: on a virtual display (Xvfb) with a window manager
# (openbox), real key events (xdotool) play the same keys as a key script, full screen and
# windowed. The game's screen dump must equal the headless run's, the X screenshot must show
# the game's last frame (its --screenshot BMP), and the window manager's close request must end
# the game with "[Debug] The End". No error box may appear. Closing the window in the middle of
# the game keeps the run: the game started again shows " Continue" first and brings back the
# very screen that was closed.
#   tests/x11/window_test.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
program="$(cd "$1" && pwd)/vorlan"
# A sanitized game still stops at its first fault, but its leak check stays off here: the
# display libraries that SDL loads for a real X display (the desktop bus among them) leave
# blocks behind, some from libraries unloaded before the check, whose stacks cannot be told from
# the game's own. The game's leaks are checked in the headless runs of the test suite.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "${KEEP_X_TEST:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in "$work"/*/Log.txt; do echo "--- $f"; tail -n 30 "$f"; done
  exit 1
}

# The keys, each with its key-script token: a new game, arrows, the keypad with NumLock on and
# off, Shift with arrows and keypad to run and rest, a spell key, the menu, Enter and Escape,
# and last Shift with the main-row 5 (rest) and 8 (run up), which type "%" and "*".
# "+" holds Shift around the key for a few frames, as a hand does.
keys=(
  "Down <Down>" "Return <Enter>"
  "Up <Up>" "Left <Left>" "Down <Down>" "Right <Right>"
  "Num_Lock <idle>" "KP_8 <KP8>" "KP_4 <KP4>" "KP_2 <KP2>" "KP_6 <KP6>"
  "+KP_8 <S-KP8>" "+KP_5 <S-KP5>"
  "Num_Lock <idle>" "KP_8 <Up>" "KP_2 <Down>" "+KP_5 <S-KP5>"
  "+Left <S-Left>" "+Down <S-Down>"
  "F1 <F1>" "Escape <Esc>"
  "space <Space>" "Escape <Esc>" "Escape <Esc>"
  "Return <Enter>"
  "+5 <S-5>" "+8 <S-8>"
)

script=""
for k in "${keys[@]}"; do script+="${k#* } "; done

display=""
start_display() {  # start_display WIDTHxHEIGHT: a fresh X display with a window manager
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  display="$(head -n 1 "$work/display")"
  [ -n "$display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  : >"$work/display"
  DISPLAY=":$display" openbox >"$work/openbox-$display.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do
    DISPLAY=":$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
}

# Plays the keys into the running game in folder $1 on the current DISPLAY.
send_keys() {
  for k in "${keys[@]}"; do
    local key="${k%% *}"
    if [ "${key:0:1}" = "+" ]; then
      xdotool keydown Shift_L
      sleep 0.2
      xdotool key "${key:1}"
      sleep 0.2
      xdotool keyup Shift_L
    else
      xdotool key "$key"
    fi
    sleep 0.25
    if [ -n "$(xdotool search --name '^(Error|RAVOD: Fatal Error)$' 2>/dev/null)" ]; then
      fail "an error box appeared after $key"
    fi
  done
}

# run_mode NAME DISPLAY ARGS: plays the keys in the real game and checks what it did.
run_mode() {
  local name="$1" display="$2" args="$3"
  local dir="$work/$name"
  mkdir -p "$dir"
  cp -r "$root/data" "$dir/"
  export DISPLAY=":$display"
  (cd "$dir" && exec "$program" $args --seed 5 --dump-screen dump.txt --screenshot frame.bmp >out.txt 2>&1) &
  local game=$!
  pids+=($game)
  local window=""
  for _ in $(seq 100); do
    window="$(xdotool search --onlyvisible --name '^Vorlan Didir$' 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && grep -q '\[Debug\] Main' "$dir/Log.txt" 2>/dev/null && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "$name: no game window"
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  sleep 0.5
  send_keys
  sleep 0.5
  if [ "$name" = fullscreen ]; then
    xwd -root -silent >"$dir/shot.xwd"
    xdotool key F12
  else
    xwd -id "$window" -silent >"$dir/shot.xwd"
    # The window manager's close request (openbox closes the active window on Alt+F4).
    xdotool key alt+F4
  fi
  local status=0
  for i in $(seq 600); do
    kill -0 "$game" 2>/dev/null || break
    # On a busy machine the key may reach the window manager before the window has the focus;
    # then the close request goes straight to the window manager (_NET_CLOSE_WINDOW).
    if [ "$name" = windowed ] && { [ "$i" = 100 ] || [ "$i" = 250 ]; }; then
      echo "$name: the game still runs $((i / 10)) s after the close request; asking the window manager directly"
      wmctrl -i -c "$window" || true
    fi
    sleep 0.1
  done
  kill -0 "$game" 2>/dev/null && fail "$name: the game did not end"
  wait "$game" || status=$?
  [ "$status" = 0 ] || fail "$name: the game ended with status $status: $(cat "$dir/out.txt")"
  grep -q '\[Debug\] The End' "$dir/Log.txt" || fail "$name: no '[Debug] The End' in the log"
  grep -q '\[Debug\] WM_DESTROY' "$dir/Log.txt" || fail "$name: Escape was not seen"
  grep -q '\[EDFatalError\]' "$dir/Log.txt" && fail "$name: the surface layer reported an error"
  if [ "$name" = windowed ]; then
    grep -q '\[Debug\] WM_CLOSE' "$dir/Log.txt" || fail "$name: the close request was not seen"
  fi
  diff -u "$work/headless/dump.txt" "$dir/dump.txt" >"$dir/dump.diff" ||
    fail "$name: the screen differs from the headless run of the same keys: $(cat "$dir/dump.diff")"
  python3 "$root/tests/x11/compare_shot.py" "$dir/shot.xwd" "$dir/frame.bmp" || fail "$name: screenshot"
  echo "ok: $name"
}

# The same keys through the key script, headless: what the real keys must have done.
mkdir -p "$work/headless"
cp -r "$root/data" "$work/headless/"
printf '%s<F12>\n' "$script" >"$work/headless/keys.txt"
(cd "$work/headless" && "$program" --headless --seed 5 --keys keys.txt --dump-screen dump.txt)
grep -q 'F1-Magic missile' "$work/headless/dump.txt" || fail "the headless run did not reach play"
# Shift + main-row 5 rested last, and Shift + main-row 8 ran as Shift + Up does.
sed -n 5,6p "$work/headless/dump.txt" | sed 's/ *$//' | tr '\n' '/' | grep -qx 'Rest/Resting 1/' ||
  fail "Shift + 5 did not rest: $(sed -n 1,6p "$work/headless/dump.txt")"
mkdir -p "$work/headless-up"
cp -r "$root/data" "$work/headless-up/"
printf '%s<F12>\n' "${script/<S-8>/<S-Up>}" >"$work/headless-up/keys.txt"
(cd "$work/headless-up" && "$program" --headless --seed 5 --keys keys.txt --dump-screen dump.txt)
cmp -s "$work/headless/dump.txt" "$work/headless-up/dump.txt" || fail "Shift + 8 did not run as Shift + Up"

# resume_mode: the windowed game was closed mid-game; started again, Enter continues the run.
resume_mode() {
  local dir="$work/windowed"
  [ -f "$dir/save/run.sav" ] || fail "resumed: closing the window saved no run"
  mv "$dir/dump.txt" "$dir/dump-closed.txt"
  (cd "$dir" && exec "$program" --windowed --dump-screen dump.txt >out-resumed.txt 2>&1) &
  local game=$!
  pids+=($game)
  local window=""
  for _ in $(seq 100); do
    window="$(xdotool search --onlyvisible --name '^Vorlan Didir$' 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && grep -q '\[Debug\] Main' "$dir/Log.txt" 2>/dev/null && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "resumed: no game window"
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  sleep 0.5
  xdotool key Return
  sleep 1
  xdotool key F12
  for _ in $(seq 600); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game" 2>/dev/null && fail "resumed: the game did not end"
  wait "$game" || fail "resumed: the game ended with an error: $(cat "$dir/out-resumed.txt")"
  grep -q '\[Save\] run continued' "$dir/Log.txt" || fail "resumed: the run was not continued"
  diff -u "$dir/dump-closed.txt" "$dir/dump.txt" >"$dir/resumed.diff" ||
    fail "resumed: the screen differs from the one closed: $(cat "$dir/resumed.diff")"
  echo "ok: resumed"
}

start_display 1024x768
run_mode fullscreen "$display" ""
start_display 1280x1024
run_mode windowed "$display" "--windowed"
resume_mode
echo "3 passed, 0 failed"
