#!/bin/sh
# Makes the seeds of the saved-game fuzz target: the state bodies of two real saves (a run on
# its first floor and one on the magic stairs), without the header, whose checksums would stop
# every mutation at the door.
#
# usage: tools/make_save_seeds.sh [BUILD_DIR]     (default: build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out="$root/fuzz/corpus/save"
mkdir -p "$out"
rm -f "$out"/*
n=0
for keys in '<Down> <Enter> <Right>*3' '<Down>*2 <Enter> <F8> <Enter>'; do
  n=$((n + 1))
  rm -rf "$work/game"
  mkdir -p "$work/game"
  cp -R "$root/data" "$work/game/data"
  (cd "$work/game" && echo "$keys" | SDL_VIDEODRIVER=dummy "$build/vorlan" --headless --seed "$n" --keys - >/dev/null)
  # The header: magic (8), format (4), version length (1) and text, data checksum (8), body
  # size (4), body checksum (8).
  save="$work/game/save/run.sav"
  skip=$((8 + 4 + 1 + $(od -An -tu1 -j12 -N1 "$save" | tr -d ' ') + 8 + 4 + 8))
  tail -c +$((skip + 1)) "$save" >"$out/state-$n"
done
ls -l "$out"
