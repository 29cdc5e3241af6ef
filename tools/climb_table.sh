#!/bin/sh
# Measures the difficulty in the real game: the careful climber (vorlan --climb SEED careful)
# plays seeds 1 to SEEDS for each pair of levelstart/levelprogress values, and the novice (who
# only puts on his kit and fights what he meets) plays the same seeds; prints one table a pair:
# victories, floors reached, deaths by location, turns and wall time per climb, and how often
# the novice survives the Entrance.
#
# usage: tools/climb_table.sh [-b BUILD_DIR] [-f FIRST] [-n LAST] [-j JOBS] [-k DIR]
#                             [-p careful|novice|both] [START PROGRESS]...
#   defaults: build, seeds 1 to 200, 2 parallel processes (run at nice 10), both players, the
#   shipped pair. With -k the summary lines are kept in DIR (careful_START_PROGRESS.txt,
#   novice_START_PROGRESS.txt) and the table counts every seed kept there, so a long
#   measurement can be made in pieces on a busy machine.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
first=1
seeds=200
jobs=2
keep=
players=both
while getopts b:f:n:j:k:p: opt; do
  case $opt in
    b) build=$OPTARG ;;
    f) first=$OPTARG ;;
    n) seeds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    k) keep=$OPTARG ;;
    p) players=$OPTARG ;;
    *) sed -n 's/^# \{0,1\}//p' "$0" | sed -n '7,12p' >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
game="$build/vorlan"
if [ ! -x "$game" ]; then
  echo "climb_table: no game at $game (build it first)" >&2
  exit 1
fi
if [ $# -eq 0 ]; then
  start=$(sed -n 's/^levelstart=//p' "$root/data/config.ini")
  progress=$(sed -n 's/^levelprogress=//p' "$root/data/config.ini")
  set -- "$start" "$progress"
fi
if [ $(($# % 2)) -ne 0 ]; then
  echo "climb_table: give the values in pairs: START PROGRESS ..." >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One game folder per process: every climb writes the floor it builds into the folder.
play() { # style start progress -> one summary line a seed, in seed order
  style=$1
  w=0
  while [ $w -lt "$jobs" ]; do
    dir="$work/game$w"
    rm -rf "$dir"
    mkdir -p "$dir"
    cp -R "$root/data" "$dir/data"
    printf '[test]\ngameid=0\n\n[difficulty]\nlevelstart=%s\nlevelprogress=%s\n' "$2" "$3" >"$dir/data/config.ini"
    (
      cd "$dir"
      seed=$((first + w))
      while [ $seed -le "$seeds" ]; do
        # A climb that fails (a crash) still gives its line, so no seed goes missing.
        nice -n 10 "$game" --climb $seed "$style" ||
          echo "seed=$seed result=failed location='-' floor=0/0 floors=0 turns=0 level=0 fallbacks=0 seconds=0"
        seed=$((seed + jobs))
      done
    ) >"$work/out$w" &
    w=$((w + 1))
  done
  wait
  cat "$work"/out* | sort -t= -k2 -n
}

# The lines of both players for a pair, merged with the kept ones (one line a seed).
collect() { # style start progress
  : >"$work/$1"
  if [ "$players" = both ] || [ "$players" = "$1" ]; then play "$1" "$2" "$3" >"$work/$1"; fi
  if [ -n "$keep" ]; then
    mkdir -p "$keep"
    kept="$keep/$1_$2_$3.txt"
    touch "$kept"
    cat "$kept" "$work/$1" | sort -t= -k2 -n -u >"$work/$1.all"
    cp "$work/$1.all" "$kept"
    cp "$work/$1.all" "$work/$1"
  fi
}

while [ $# -ge 2 ]; do
  began=$(date +%s)
  collect careful "$1" "$2"
  collect novice "$1" "$2"
  ended=$(date +%s)
  echo "levelstart=$1 levelprogress=$2, $(wc -l <"$work/careful") careful and $(wc -l <"$work/novice") novice climbs, $jobs processes, $((ended - began)) s"
  awk '
    { for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
      where = $0; sub(/.*location=./, "", where); sub(/. floor=.*/, "", where) }
    FILENAME ~ /novice$/ {
      if (v["result"] == "failed") novicesFailed++
      else { novices++; if (where != "Entrance") survived++ }
      next }
    { n++; turns += v["turns"]; secs += v["seconds"]; level += v["level"]; fall += v["fallbacks"]
      floors[v["floors"]]++
      if (v["result"] == "victory") won++
      else if (v["result"] == "death") dead[where " " v["floor"]]++
      else unfinished++ }
    END {
      if (n > 0) {
        printf "  careful climber: %d victories of %d (%.0f %%), %d unfinished or failed; mean level at the end %.1f\n",
          won, n, 100 * won / n, unfinished, level / n
        printf "  turns per climb %.0f, wall time per climb %.2f s; fallbacks to the plain walker %d\n",
          turns / n, secs / n, fall
        printf "  floors reached:"
        for (f = 1; f <= 16; f++) if (floors[f]) printf " %d:%d", f, floors[f]
        printf "\n  deaths by location:"
        for (d in dead) printf " %s:%d;", d, dead[d]
        printf "\n"
      }
      if (novices > 0)
        printf "  novice (kit on, fights what he meets): survived the Entrance in %d of %d (%.1f %%)\n",
          survived, novices, 100 * survived / novices
      if (novicesFailed > 0) printf "  novice games that failed (no result): %d\n", novicesFailed
    }' "$work/careful" "$work/novice"
  shift 2
done
