#!/usr/bin/env bash
# The real game in a real X window: on a virtual display (Xvfb) with a window manager
# (openbox), real key events (xdotool) play the same keys as a key script, full screen and
# windowed. The game's screen dump must equal the headless run's, the X screenshot must show
# the game's last frame (its --screenshot BMP), and the window manager's close request must end
# the game with "[Debug] The End". No error box may appear. Closing the window in the middle of
# the game keeps the run: the game started again shows " Continue" first and brings back the
# very screen that was closed. Then the window as players use it: pacing, resizing, F11,
# scaling, a held key, the window remembered.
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

# start_game DIR ARGS: the game in folder DIR (its output in $out, else out.txt); sets game
# and window.
start_game() {
  local dir="$1"
  shift
  (cd "$dir" && exec "$program" "$@" --dump-screen dump.txt --screenshot frame.bmp >"${out:-out.txt}" 2>&1) &
  game=$!
  pids+=($game)
  window=""
  for _ in $(seq 300); do
    window="$(xdotool search --onlyvisible --name '^Vorlan Didir$' 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && grep -q '\[Debug\] Main' "$dir/Log.txt" 2>/dev/null && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no game window in $dir"
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  sleep 1
}

# run_mode NAME DISPLAY ARGS: plays the keys in the real game and checks what it did.
run_mode() {
  local name="$1" display="$2" args="$3"
  local dir="$work/$name"
  mkdir -p "$dir"
  cp -r "$root/data" "$dir/"
  export DISPLAY=":$display"
  # shellcheck disable=SC2086  # the mode's options are words
  start_game "$dir" $args --seed 5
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

# end_game DIR: F12 ends the game started by start_game, with status 0.
end_game() {
  xdotool key F12
  for _ in $(seq 600); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game" 2>/dev/null && fail "the game did not end after F12"
  wait "$game" || fail "the game ended with an error: $(cat "$1/${out:-out.txt}")"
}

# resume_mode: the windowed game was closed mid-game; started again, Enter continues the run.
resume_mode() {
  local dir="$work/windowed"
  [ -f "$dir/save/run.sav" ] || fail "resumed: closing the window saved no run"
  mv "$dir/dump.txt" "$dir/dump-closed.txt"
  out=out-resumed.txt start_game "$dir" --windowed
  xdotool key Return
  sleep 1
  out=out-resumed.txt end_game "$dir"
  grep -q '\[Save\] run continued' "$dir/Log.txt" || fail "resumed: the run was not continued"
  diff -u "$dir/dump-closed.txt" "$dir/dump.txt" >"$dir/resumed.diff" ||
    fail "resumed: the screen differs from the one closed: $(cat "$dir/resumed.diff")"
  echo "ok: resumed"
}

# CPU time of process $1 over $2 seconds, in percent of one core (from /proc).
cpu_percent() {
  local a b
  a=$(awk '{print $14 + $15}' "/proc/$1/stat")
  sleep "$2"
  b=$(awk '{print $14 + $15}' "/proc/$1/stat")
  echo $(((b - a) * 100 / ($2 * $(getconf CLK_TCK))))
}

geometry() {  # WIDTHxHEIGHT of window $1
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
  echo "${WIDTH}x${HEIGHT}"
}

# expect_geometry WINDOW SIZE WHAT: the window manager may take a moment.
expect_geometry() {
  local got=""
  for _ in $(seq 50); do
    got="$(geometry "$1")"
    [ "$got" = "$2" ] && return 0
    sleep 0.1
  done
  fail "$3: the window is $got, not $2"
}

# The window as players use it, on a 1280 x 1024 display: pacing (idle CPU, generous bounds for
# a shared machine), resizing after Alt+Enter, F11, scaling to a 700 x 525 window against
# ImageMagick's reduction of the game's own picture, a held key that stops at the first blow,
# and the window remembered at the next start.
player_window() {
  local dir="$work/player" cpu psnr
  mkdir -p "$dir"
  cp -r "$root/data" "$dir/"
  start_game "$dir" --seed 9
  cpu=$(cpu_percent "$game" 3)
  echo "idle on the title: $cpu % of a core"
  [ "$cpu" -le 30 ] || fail "the title screen uses $cpu % of a core while nothing happens"
  xdotool key Down
  sleep 0.3
  xdotool key Return
  sleep 1
  cpu=$(cpu_percent "$game" 3)
  echo "idle in play: $cpu % of a core"
  [ "$cpu" -le 30 ] || fail "play uses $cpu % of a core while waiting for a key"
  expect_geometry "$window" 1280x1024 "full screen at start"
  xdotool key alt+Return
  sleep 1
  xdotool windowsize "$window" 800 600
  expect_geometry "$window" 800x600 "a window reached with Alt+Enter can be resized"
  xdotool key F11
  expect_geometry "$window" 1280x1024 "F11 to full screen"
  xdotool key F11
  expect_geometry "$window" 800x600 "F11 back to the window"
  xdotool windowsize "$window" 700 525
  expect_geometry "$window" 700x525 "a smaller window"
  # Holding Up walks the hero into a monster; the key's repeats stop at the first blow.
  xdotool keydown Up
  sleep 1.5
  xdotool keyup Up
  sleep 1
  xwd -id "$window" -silent >"$dir/small.xwd"
  end_game "$dir"
  convert "$dir/frame.bmp" -resize '700x525!' "$dir/reference.png"
  convert "$dir/small.xwd" "$dir/small.png"
  psnr=$(compare -metric PSNR "$dir/small.png" "$dir/reference.png" null: 2>&1 | cut -d' ' -f1 || true)
  echo "700 x 525 window against ImageMagick's reduction: PSNR $psnr dB"
  awk -v p="$psnr" 'BEGIN { exit !(p + 0 >= 37) }' || fail "the reduced picture is not legible: PSNR $psnr dB"
  # The real run has frames without input between the steps, as these scripts do.
  local k matched="" steps=""
  for k in $(seq 1 16); do
    steps+="<Up> <idle> "
    rm -rf "$work/headless/save"  # a saved run would be offered first
    (cd "$work/headless" && "$program" --headless --seed 9 --keys - --dump-screen "up$k.txt" \
      <<<"<Down> <Enter> <idle> $steps <F12>")
    cmp -s "$work/headless/up$k.txt" "$dir/dump.txt" && matched=$k && break
  done
  [ -n "$matched" ] || fail "the held key's end matches no count of steps up"
  echo "holding Up: $matched steps"
  rm -rf "$work/headless/save"
  (cd "$work/headless" && "$program" --headless --seed 9 --keys - --dump-screen up-on.txt <<<"<Down> <Enter> <Up>*16 <F12>")
  grep -q 'H: 35(35)' "$work/headless/up-on.txt" && fail "the scene has no blows to stop at"
  [ "$matched" -ge 2 ] || fail "the held key did not repeat at all"
  [ "$matched" -le 4 ] || fail "the held key went on after the first blow ($matched steps)"
  grep -q '^fullscreen=0' "$dir/data/config.ini" || fail "the window was not remembered: $(cat "$dir/data/config.ini")"
  grep -q '^width=700' "$dir/data/config.ini" && grep -q '^height=525' "$dir/data/config.ini" ||
    fail "the window's size was not remembered"
  start_game "$dir" --seed 9
  expect_geometry "$window" 700x525 "the window remembered at the next start"
  xdotool windowminimize "$window"
  sleep 1
  cpu=$(cpu_percent "$game" 3)
  echo "minimised: $cpu % of a core"
  [ "$cpu" -le 30 ] || fail "a minimised game uses $cpu % of a core"
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  sleep 1
  end_game "$dir"
  echo "ok: player window"
}

start_display 1024x768
run_mode fullscreen "$display" ""
start_display 1280x1024
run_mode windowed "$display" "--windowed"
resume_mode
player_window
echo "4 passed, 0 failed"
