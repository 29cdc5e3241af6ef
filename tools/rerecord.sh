#!/bin/sh
# Makes the test recordings and the floor catalog anew after a rule was changed on purpose:
# every tests/replays/NAME.plan is played by the autopilot into tests/replays/NAME.rec, and
# tests/floors/seed_NN.txt is dumped for seeds 1 to 50. `git diff` then shows what changed.
#
# usage: tools/rerecord.sh [BUILD_DIR]     (default: build; the game must be built there)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
game="$build/vorlan"
floors=16
if [ ! -x "$game" ]; then
  echo "rerecord: no game at $game (build it first: cmake --build $build --target vorlan)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each run gets a fresh copy of the shipped data, so no run sees another's files.
fresh_folder() {
  rm -rf "$work/game"
  mkdir -p "$work/game"
  cp -R "$root/data" "$work/game/data"
}

status=0
for plan in "$root"/tests/replays/*.plan; do
  name=$(basename "$plan" .plan)
  fresh_folder
  out="$root/tests/replays/$name.rec"
  if ! (cd "$work/game" && SDL_VIDEODRIVER=dummy "$game" --headless --plan "$plan" --record "$out" >/dev/null); then
    echo "rerecord: $name: the game failed" >&2
    status=1
    continue
  fi
  turns=$(grep -c '^t ' "$out" || true)
  summary=$(grep '^t ' "$out" | tail -n 1 | cut -d' ' -f4-)
  echo "$name: $turns turns; last: $summary"
  if [ "$turns" -lt 300 ]; then
    echo "rerecord: $name: only $turns turns (at least 300 wanted): lengthen its plan" >&2
    status=1
  fi
done

mkdir -p "$root/tests/floors"
fresh_folder
for seed in $(seq 1 50); do
  file="$root/tests/floors/seed_$(printf %02d "$seed").txt"
  (cd "$work/game" && "$game" --dump-floors "$seed" "$floors") >"$file"
done
echo "floor catalog: seeds 1 to 50, $floors floors each"
exit $status
