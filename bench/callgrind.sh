#!/usr/bin/env bash
# Instruction counts per call, under callgrind, of the field of view, the rendering of one play
# screen and one whole play frame (ours and libtcod's). Stable on a shared machine, unlike times.
# Usage: bench/callgrind.sh [build folder]   (default: build)
set -euo pipefail
build=${1:-build}
out=$(mktemp -d)
export SDL_VIDEODRIVER=dummy
filter='BM_FovOurs|BM_FovTcodBasic|BM_FovTcodSymmetricShadowcast|BM_TextRenderPlayScreen|BM_TcodRenderPlayScreen/40|BM_FramePlay|BM_FrameMenu'
valgrind --tool=callgrind --callgrind-out-file="$out/cg" "$build/vorlan_bench" \
  --benchmark_filter="$filter" --benchmark_min_time=0.01 >/dev/null 2>"$out/log"
callgrind_annotate --tree=caller --inclusive=yes "$out/cg" >"$out/tree"
# Inclusive instructions of `callee` when called from `caller`, divided by those calls.
per_call() {
  awk -v callee="$1" -v caller="$2" -v label="$3" '
    /^ *[0-9,]+ .*< / { callers[n++] = $0; next }
    /^ *[0-9,]+ .*\* / {
      if (index($0, callee) > 0)
        for (i = 0; i < n; i++)
          if (index(callers[i], caller) > 0) {
            split(callers[i], f, " "); ir = f[1]; gsub(",", "", ir)
            match(callers[i], /\(([0-9,]+)x\)/); calls = substr(callers[i], RSTART + 1, RLENGTH - 3); gsub(",", "", calls)
            if (calls > 0 && !done[label]++) printf "%-44s %12.0f Ir/call  (%s calls)\n", label, ir / calls, calls
          }
      n = 0; next
    }
    { n = 0 }' "$out/tree"
}
per_call "mapComputeFov()" "BM_FovOurs" "field of view, ours"
per_call "TCOD_map_compute_fov" "BM_FovTcodBasic" "field of view, libtcod FOV_BASIC"
per_call "TCOD_map_compute_fov" "BM_FovTcodSymmetricShadowcast" "field of view, libtcod FOV_SYMMETRIC_SHADOWCAST"
per_call "TextRender()" "BM_TextRenderPlayScreen" "TextRender of a play screen (no window)"
per_call "TCOD_tileset_render_to_surface" "BM_TcodRenderPlayScreen" "libtcod render of the same console (80x40)"
per_call "MainFrame()" "Frames(" "whole frame: the game's frame (GameFrame)"
per_call "TextRender()" "Frames(" "  and its drawing and presentation (TextRender)"

rm -rf "$out"
