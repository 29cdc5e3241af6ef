#!/bin/sh
# The long random-input soak: FRAMES frames (10,000,000 by default) in CHUNK-frame runs with
# seeds from SEED up, each in a fresh copy of the shipped data. Stops at the first invariant
# failure or crash and prints its seed and frame; otherwise prints the total.
#
# usage: tools/long_soak.sh [BUILD_DIR] [FRAMES] [SEED] [CHUNK]
# Use the sanitized build (cmake -DVORLAN_SANITIZE=ON) to catch memory faults as well.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
total=${2:-10000000}
seed=${3:-1000}
chunk=${4:-500000}
game="$build/vorlan"
[ -x "$game" ] || { echo "long_soak: no game at $game" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
done_frames=0
start=$(date +%s)
while [ "$done_frames" -lt "$total" ]; do
  n=$chunk
  [ $((total - done_frames)) -lt "$n" ] && n=$((total - done_frames))
  rm -rf "$work/game"
  mkdir -p "$work/game"
  cp -R "$root/data" "$work/game/data"
  if ! (cd "$work/game" && SDL_VIDEODRIVER=dummy "$game" --soak "$seed" "$n"); then
    echo "long_soak: FAILED at seed $seed after $done_frames frames of earlier runs" >&2
    exit 1
  fi
  done_frames=$((done_frames + n))
  seed=$((seed + 1))
  echo "long_soak: $done_frames of $total frames, $(( $(date +%s) - start )) s"
done
echo "long_soak: $done_frames frames without a failure"
