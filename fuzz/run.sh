#!/usr/bin/env bash
# Runs every fuzz target over a corpus seeded from the shipped data files.
#   fuzz/run.sh BUILD_DIR SECONDS         each target for SECONDS (the CI smoke run)
#   fuzz/run.sh BUILD_DIR SECONDS RUNS    each target until RUNS executions or SECONDS
# Fails on the first crash, leak, failed check or input that runs longer than FUZZ_TIMEOUT
# seconds (default one); the input that did it is left in BUILD_DIR/findings.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
seconds="$2"
runs="${3:--1}"
work="$build/corpus"
findings="$build/findings"
mkdir -p "$work" "$findings"

seed() {  # seed TARGET FILE...: copies files into the target's corpus
  local target="$1"
  shift
  mkdir -p "$work/$target"
  for f in "$@"; do cp "$f" "$work/$target/seed-$(basename "$f")"; done
}

data="$root/data"
seed ini "$data/config.ini" "$data/DXData/font10x18.ini"
seed text_map "$root"/fuzz/corpus/text_map/*
seed text_art "$data"/ascii/*.txt
seed key_script "$root"/fuzz/corpus/key_script/*
seed dialogue "$data/talk.lua" "$root"/fuzz/corpus/dialogue/*
# Recordings are long; the reader's seeds are the shortest few of the committed ones.
mkdir -p "$work/recording"
for f in $(ls -S "$root"/tests/replays/*.rec 2>/dev/null | tail -n 3); do cp "$f" "$work/recording/seed-$(basename "$f")"; done
# The saved-game reader's seeds are the bodies of real saves (fuzz/corpus/save, made by
# tools/make_save_seeds.sh: a new save format needs new seeds).
seed save "$root"/fuzz/corpus/save/*
# The template builder takes two seed bytes before the template text.
mkdir -p "$work/template_map"
{ printf '\001\000'; cat "$data/GenMap.txt"; } >"$work/template_map/seed-GenMap"
# The font target takes the length of the .ini, the .ini, then the bitmap.
mkdir -p "$work/font"
ini="$data/DXData/font10x18.ini"
for bmp in "$data/DXData/font10x18.bmp" "$data/DXData/mouse.bmp"; do
  { printf "\\$(printf '%03o' "$(stat -c %s "$ini")")"; cat "$ini" "$bmp"; } >"$work/font/seed-$(basename "$bmp")"
done

status=0
for target in ${TARGETS:-ini text_map template_map text_art font key_script dialogue recording save}; do
  max_len=8192
  [ "$target" = font ] && max_len=65536
  [ "$target" = save ] && max_len=400000
  echo "== ${target}_fuzz"
  log="$build/${target}_fuzz.log"
  if "$build/${target}_fuzz" "$work/$target" -max_total_time="$seconds" -runs="$runs" -timeout="${FUZZ_TIMEOUT:-1}" \
      -rss_limit_mb=2048 -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$findings/${target}-" \
      >"$log" 2>&1; then
    grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::average_exec_per_sec)' "$log" || true
  else
    echo "${target}_fuzz failed; the end of $log:"
    tail -n 40 "$log"
    status=1
  fi
done
exit $status
