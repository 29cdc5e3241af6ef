#!/usr/bin/env bash
# Installs the Debian packages the project needs; skips what is already there.
#   scripts/install-deps.sh          what building and playing need (make run, make install, make package)
#   scripts/install-deps.sh --test   that and everything the tests, benchmarks and fuzz targets need
set -euo pipefail
pkgs=(g++ make cmake pkg-config libsdl2-dev liblua5.4-dev libncurses-dev)
if [ "${1:-}" = "--test" ]; then
  pkgs+=(libgtest-dev googletest libbenchmark-dev libtcod-dev valgrind fonts-dejavu-core python3
    # the real window under a virtual X display, with a window manager, key events and screenshots
    xvfb xdotool wmctrl openbox x11-apps x11-utils imagemagick
    # the terminal game in tmux
    tmux
    # the install tree and the Debian package: the desktop entry's checker, the manual reader, git
    desktop-file-utils man-db git
    # the fuzz targets (libFuzzer comes with clang's runtime)
    clang libclang-rt-dev)
elif [ $# -gt 0 ]; then
  echo "usage: scripts/install-deps.sh [--test]" >&2
  exit 2
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
