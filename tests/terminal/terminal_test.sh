#!/usr/bin/env bash
# The game in a real terminal: tmux runs `vorlan --terminal`, plays keys into it with send-keys
# and reads its screen with capture-pane. The 33 rows shown must equal the headless run of the
# same keys, a few cells must have the game's colours (24-bit and 256-colour), F12 must end the
# game with status 0 and a usable terminal, a signal and a crash must give the terminal back too,
# and a small terminal must show the size message until it is enlarged.
#   tests/terminal/terminal_test.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
program="$(cd "$1" && pwd)/vorlan"
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
work="$(mktemp -d)"
socket="$work/tmux.socket"
tmx() { tmux -S "$socket" -f /dev/null "$@"; }
cleanup() {
  tmx kill-server 2>/dev/null || true
  # A game the test lost (one that did not end when its terminal went away) is not left running.
  pkill -KILL -f -- "^$program --terminal" 2>/dev/null || true
  sleep 0.2
  [ -n "${KEEP_TERMINAL_TEST:-}" ] && echo "kept $work" || rm -rf "$work" 2>/dev/null || true
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in "$work"/*/Log.txt; do echo "--- $f"; tail -n 20 "$f"; done
  exit 1
}

# The keys, each with its key-script token: a new game, arrows, the navigation keys, digits, the
# keypad (application mode, as tmux sends it), Shift with an arrow to run, "." and 5 to rest, a
# spell and Escape, the menu, F-keys, the quit question answered "n".
keys=(
  "Down <Down>" "Enter <Enter>"
  "Up <Up>" "Left <Left>" "Down <Down>" "Right <Right>"
  "Home <Home>" "End <End>" "PageUp <PgUp>" "NPage <PgDn>"
  "8 8" "4 4" "KP2 <Down>" "KP6 <Right>" "KP7 <Home>" "KP5 <Clear>"
  "S-Left <S-Left>" ". <idle>" "5 <S-KP5>"
  "F1 <F1>" "Escape <Esc>"
  "Space <Space>" "Right <Right>" "Escape <Esc>"
  "q q" "n n" "a a"
)
script=""
for k in "${keys[@]}"; do script+="${k#* } "; done

# new_game NAME WIDTH HEIGHT OPTION ENV...: the game in folder NAME in a fresh tmux window.
new_game() {
  local name="$1" width="$2" height="$3" option="$4"
  shift 4
  mkdir -p "$work/$name"
  cp -r "$root/data" "$work/$name/"
  # The shell records the exit status and the terminal's modes after the game.
  tmx new-session -d -s "$name" -x "$width" -y "$height" \
    "cd '$work/$name' && env $* TERM=tmux-256color '$program' $option --seed 5 --dump-screen dump.txt 2>err.txt;
     echo \$? >status.txt; stty -a >stty.txt; echo 'shell after the game'; exec sleep 600"
}

wait_for() {  # wait_for NAME TEXT: until the pane shows TEXT (30 s)
  for _ in $(seq 300); do
    tmx capture-pane -p -t "$1" | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  fail "$1: '$2' never appeared: $(tmx capture-pane -p -t "$1")"
}

wait_status() {  # wait_status NAME: until the game has ended
  for _ in $(seq 300); do
    [ -s "$work/$1/status.txt" ] && return 0
    sleep 0.1
  done
  fail "$1: the game did not end"
}

# The terminal is given back: no alternate screen, a cursor, echo and line editing on.
check_restored() {
  local name="$1"
  wait_for "$name" "shell after the game"
  [ "$(tmx display -p -t "$name" '#{alternate_on}')" = 0 ] || fail "$name: still on the alternate screen"
  [ "$(tmx display -p -t "$name" '#{cursor_flag}')" = 1 ] || fail "$name: the cursor is hidden"
  grep -qE '(^| )echo( |$)' "$work/$name/stty.txt" || fail "$name: echo is off after the game"
  grep -qE '(^| )icanon( |$)' "$work/$name/stty.txt" || fail "$name: line editing is off after the game"
}

# The same keys through a key script, headless: what the terminal must show.
mkdir -p "$work/headless"
cp -r "$root/data" "$work/headless/"
printf '%s\n' "$script" >"$work/headless/keys.txt"
(cd "$work/headless" && "$program" --headless --seed 5 --keys keys.txt --dump-screen dump.txt)
grep -q 'F1-Magic missile' "$work/headless/dump.txt" || fail "the headless run did not reach play"
head -n 33 "$work/headless/dump.txt" | sed 's/ *$//' >"$work/headless/rows.txt"

# 1. The keys in a 24-bit colour terminal of 100 x 40.
new_game play 100 40 --terminal COLORTERM=truecolor
wait_for play "New Game"
for k in "${keys[@]}"; do
  tmx send-keys -t play "${k%% *}"
  sleep 0.15
done
sleep 1
tmx capture-pane -p -t play | head -n 33 | sed 's/ *$//' >"$work/play/rows.txt"
diff -u "$work/headless/rows.txt" "$work/play/rows.txt" >"$work/play/rows.diff" ||
  fail "the terminal shows other rows than the headless run of the same keys: $(cat "$work/play/rows.diff")"
# The status bar names the spells in colour 8 (80, 80, 80).
tmx capture-pane -p -e -t play >"$work/play/colours.txt"
grep -F 'F1-Magic missile' "$work/play/colours.txt" | grep -qF $'\e[38;2;80;80;80m' ||
  fail "the spell names are not in 24-bit (80, 80, 80): $(grep -F 'F1-Magic' "$work/play/colours.txt" | cat -v)"
tmx send-keys -t play F12
wait_status play
[ "$(cat "$work/play/status.txt")" = 0 ] || fail "F12 ended the game with status $(cat "$work/play/status.txt")"
check_restored play
grep -q '\[Debug\] The End' "$work/play/Log.txt" || fail "no '[Debug] The End' in the log"
echo "ok: the keys show the headless screen, in 24-bit colour; F12 ends with 0"

# 2. 256 colours (no COLORTERM): the title's name is colour 6 (165, 97, 0), nearest 130.
new_game colours 80 33 --terminal COLORTERM=
wait_for colours "Vorlan Didir"
tmx capture-pane -p -e -t colours | grep -F 'Vorlan Didir' | grep -qF $'\e[38;5;130m' ||
  fail "the title is not in colour 130: $(tmx capture-pane -p -e -t colours | grep -F 'Vorlan Didir' | cat -v)"
# A signal ends the game as F12 does, and the terminal is given back.
kill -TERM "$(pgrep -f -P "$(tmx display -p -t colours '#{pane_pid}')" "$program" | head -n 1)"
wait_status colours
check_restored colours
echo "ok: 256 colours; SIGTERM gives the terminal back"

# A crash gives the terminal back as well.
new_game crash 80 33 --terminal
wait_for crash "New Game"
kill -SEGV "$(pgrep -f -P "$(tmx display -p -t crash '#{pane_pid}')" "$program" | head -n 1)"
wait_status crash
[ "$(cat "$work/crash/status.txt")" != 0 ] || fail "crash: the game ended with status 0"
check_restored crash
echo "ok: a crash gives the terminal back"

# 3. Without a graphical display the terminal is chosen by itself. A terminal of 60 x 20: the size
# message, then the title once it is enlarged.
new_game small 60 20 "" -u DISPLAY -u WAYLAND_DISPLAY
wait_for small "Vorlan Didir needs 80 x 33; the terminal is 60 x 20"
tmx resize-window -t small -x 90 -y 35
wait_for small "New Game"
tmx send-keys -t small F12
wait_status small
[ "$(cat "$work/small/status.txt")" = 0 ] || fail "small: status $(cat "$work/small/status.txt")"
check_restored small
grep -q 'no display' "$work/small/err.txt" && fail "small: the no-display message was shown"
# A signal while the game waits for a larger terminal ends it there.
new_game small-term 60 20 --terminal
wait_for small-term "Vorlan Didir needs 80 x 33; the terminal is 60 x 20"
kill -TERM "$(pgrep -f -P "$(tmx display -p -t small-term '#{pane_pid}')" "$program" | head -n 1)"
wait_status small-term
check_restored small-term
echo "ok: chosen without a display; a small terminal shows the size message, waits for a resize, and a signal ends the wait"

# A terminal that goes away without telling the game (it runs in a session of its own, so no
# hangup signal reaches it) ends the game too, in play and while it waits for a larger size.
for size in "100 40 New Game" "60 20 Vorlan Didir needs"; do
  read -r width height shown <<<"$size"
  name="gone-$width"
  mkdir -p "$work/$name"
  cp -r "$root/data" "$work/$name/"
  tmx new-session -d -s "$name" -x "$width" -y "$height" \
    "cd '$work/$name' && TERM=tmux-256color exec setsid -w '$program' --terminal --seed $width 2>err.txt"
  wait_for "$name" "$shown"
  tmx kill-session -t "$name"
  for _ in $(seq 100); do
    pgrep -f -- "^$program --terminal --seed $width" >/dev/null || break
    sleep 0.1
  done
  pgrep -f -- "^$program --terminal --seed $width" >/dev/null && fail "$name: the game went on after its terminal was gone"
done
echo "ok: a terminal gone without a signal ends the game"
echo "4 passed, 0 failed"
