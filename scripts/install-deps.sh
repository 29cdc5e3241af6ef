#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; skips what is already there.
set -euo pipefail
pkgs=(g++ make cmake pkg-config libsdl2-dev liblua5.4-dev libgtest-dev googletest libbenchmark-dev libtcod-dev valgrind fonts-dejavu-core
  # the real window under a virtual X display, with a window manager, key events and screenshots
  xvfb xdotool wmctrl openbox x11-apps x11-utils python3
  # the fuzz targets (libFuzzer comes with clang's runtime)
  clang libclang-rt-dev)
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
