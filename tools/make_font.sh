#!/usr/bin/env bash
# Regenerates Data/DXData/font10x18.{bmp,ini} from DejaVu Sans Mono (Debian: fonts-dejavu-core,
# libfreetype-dev) and copies the font's licence beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
ttf=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
out=data/DXData
mkdir -p "$out" build/tools
g++ -O2 -o build/tools/make_font tools/make_font.cpp $(pkg-config --cflags --libs freetype2)
build/tools/make_font "$ttf" "${1:-16}" 10 18 "${2:-14}" "$out/font10x18"
cp /usr/share/doc/fonts-dejavu-core/copyright "$out/font10x18-LICENSE.txt"
