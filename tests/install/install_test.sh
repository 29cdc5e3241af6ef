#!/usr/bin/env bash
# The game as a player gets it: installed with cmake --install, packaged as a .deb and unpacked,
# and played in the build folder as make run does. Every installed game is started from another
# folder with HOME in a temporary folder and must write nothing but the player's folder.
#   tests/install/install_test.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$1" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/vorlan-install-XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
printf '%s\n' '<Down> <Enter> <Enter> <Right>*3' >"$work/keys"

# Every file under a folder with its size, time and mode: a write shows.
snapshot() { (cd "$1" && find . -printf '%p %s %T@ %m\n' | sort); }

# check_tree PREFIX EXEC_PREFIX: the installed files under PREFIX; the desktop entry starts
# EXEC_PREFIX/games/vorlan.
check_tree() {
  local p="$1" exec_prefix="$2"
  [ -x "$p/games/vorlan" ] || fail "no program at $p/games/vorlan"
  diff <(cd "$root/data" && find . -type f ! -name 'temp*.txt' ! -name '*.tmp' | sort) \
    <(cd "$p/share/games/vorlan-didir/data" && find . -type f | sort) ||
    fail "the installed data differ from data/"
  local desktop="$p/share/applications/vorlan-didir.desktop"
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
  grep -qx 'Categories=Game;RolePlaying;' "$desktop" || fail "the desktop entry's categories"
  grep -qx "Exec=$exec_prefix/games/vorlan" "$desktop" || fail "the desktop entry does not start $exec_prefix/games/vorlan"
  grep -qx 'Icon=vorlan-didir' "$desktop" || fail "the desktop entry's icon"
  for size in 16 22 24 32 48 64 128 256; do
    python3 - "$p/share/icons/hicolor/${size}x${size}/apps/vorlan-didir.png" "$size" <<'EOF' || fail "icon ${size}x${size}"
import struct, sys
data = open(sys.argv[1], "rb").read()
size = int(sys.argv[2])
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", "not a PNG"
assert struct.unpack(">II", data[16:24]) == (size, size), "wrong size"
EOF
  done
  local man="$p/share/man/man6/vorlan.6"
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man" >"$work/man.txt" 2>"$work/man-warnings.txt" || fail "man -l $man"
  [ ! -s "$work/man-warnings.txt" ] || fail "man -l warns: $(cat "$work/man-warnings.txt")"
  for section in NAME SYNOPSIS OPTIONS KEYS FILES ENVIRONMENT; do
    grep -q "^$section" "$work/man.txt" || fail "the manual page has no $section section"
  done
  grep -q 'local/share/vorlan-didir' "$work/man.txt" || fail "the manual page does not name the player's folder"
  # Every option the program knows is in its manual.
  for option in $("$p/games/vorlan" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -q -- "$option" "$work/man.txt" || fail "the manual page does not describe $option"
  done
  grep -q 'License: bitstream-vera' "$p/share/doc/vorlan-didir/copyright" || fail "the copyright file lacks the font's licence"
  grep -q 'Bitstream Vera is a trademark' "$p/share/doc/vorlan-didir/copyright" || fail "the copyright file lacks the font's notice"
}

# play_installed PROGRAM INSTALL_ROOT NAME: two starts from another folder; only the player's
# folder is written.
play_installed() {
  local program="$1" tree="$2" name="$3"
  local home="$work/home-$name" elsewhere="$work/elsewhere-$name"
  local files="$home/.local/share/vorlan-didir"
  mkdir -p "$home" "$elsewhere"
  cp "$work/keys" "$elsewhere/keys"
  # The second start finds the first one's run saved: " Continue" heads the title.
  printf '%s\n' '<Enter> <Right>' >"$elsewhere/keys2"
  local before
  before="$(snapshot "$tree")"
  for start in 1 2; do
    local keys=keys
    [ "$start" = 2 ] && keys=keys2
    (cd "$elsewhere" && env -u XDG_DATA_HOME HOME="$home" "$program" --headless --seed 3 --keys "$keys" \
      --dump-screen dump.txt 2>err.txt) || fail "$name: start $start exited with $?: $(cat "$elsewhere/err.txt")"
    grep -q 'F1-Magic missile' "$elsewhere/dump.txt" || fail "$name: start $start shows no game"
    if [ "$start" = 1 ]; then
      grep -qF "kept in $files" "$elsewhere/err.txt" || fail "$name: the first start does not say where the files are: $(cat "$elsewhere/err.txt")"
    else
      [ ! -s "$elsewhere/err.txt" ] || fail "$name: the second start says: $(cat "$elsewhere/err.txt")"
    fi
    grep -qx "gameid=$start" "$files/config.ini" || fail "$name: start $start is not counted"
  done
  grep -qx 'levelstart=20' "$files/config.ini" || fail "$name: the difficulty did not come along"
  grep -q 'Game ID: 2' "$files/Log.txt" || fail "$name: no log in the player's folder"
  grep -q '\[Save\] run continued' "$files/Log.txt" || fail "$name: the second start did not continue the saved run"
  [ "$(cd "$home" && find . -type f | sort | tr '\n' ' ')" = \
    "./.local/share/vorlan-didir/Log.txt ./.local/share/vorlan-didir/config.ini ./.local/share/vorlan-didir/run.sav ./.local/share/vorlan-didir/temp.txt " ] ||
    fail "$name: other files in HOME: $(cd "$home" && find . -type f)"
  [ "$(cd "$elsewhere" && find . -type f | sort | tr '\n' ' ')" = "./dump.txt ./err.txt ./keys ./keys2 " ] ||
    fail "$name: files left in the working folder: $(cd "$elsewhere" && find . -type f)"
  [ "$before" = "$(snapshot "$tree")" ] || fail "$name: the installed files changed: $(diff <(echo "$before") <(snapshot "$tree"))"
  # XDG_DATA_HOME moves the player's folder.
  (cd "$elsewhere" && XDG_DATA_HOME="$work/xdg-$name" HOME="$home" "$program" --headless --keys keys 2>/dev/null) ||
    fail "$name: start with XDG_DATA_HOME"
  [ -f "$work/xdg-$name/vorlan-didir/Log.txt" ] || fail "$name: XDG_DATA_HOME is not followed"
}

# The committed icons are what their tool makes from the font.
python3 "$root/tools/make_icons.py" --check || fail "the icons are stale: run tools/make_icons.py"

# cmake --install, as make install PREFIX=... does it.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_tree "$work/prefix" "$work/prefix"
play_installed "$work/prefix/games/vorlan" "$work/prefix" prefix

# The Debian package, unpacked and not installed.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >/dev/null
deb="$(ls "$work"/package/vorlan-didir_*.deb)"
dpkg-deb -I "$deb" >"$work/control.txt"
for field in 'Package: vorlan-didir' 'Section: games'; do
  grep -q "^ $field" "$work/control.txt" || fail "the package has no '$field'"
done
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libsdl2-2.0-0 liblua5.4-0 libncursesw6; do
  grep -qw -- "$library" <<<"$depends" || fail "the package does not depend on $library: $depends"
done
dpkg-deb -x "$deb" "$work/unpacked"
check_tree "$work/unpacked/usr" /usr
play_installed "$work/unpacked/usr/games/vorlan" "$work/unpacked" package

# make run plays in the build folder and leaves the checkout as it was.
if command -v git >/dev/null && git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  status="$(git -C "$root" status --porcelain --untracked-files=all)"
  # A run saved by someone playing in the build folder is kept aside and put back.
  kept=""
  if [ -e "$build/save" ]; then
    kept="$build/save.kept-by-install-test"
    rm -rf "$kept"
    mv "$build/save" "$kept"
  fi
  (cd "$build" && HOME="$work/home-build" ./vorlan --headless --seed 3 --keys "$work/keys" \
    --dump-screen "$work/dump-build.txt" 2>/dev/null) || fail "the build folder's game exited with $?"
  grep -q 'F1-Magic missile' "$work/dump-build.txt" || fail "the build folder's game shows no game"
  [ -f "$build/Log.txt" ] && [ -f "$build/data/temp.txt" ] || fail "the build folder's game did not play there"
  [ ! -e "$work/home-build" ] || fail "the build folder's game wrote in HOME"
  [ -f "$build/save/run.sav" ] || fail "the build folder's game saved no run"
  rm -rf "$build/save"
  [ -z "$kept" ] || mv "$kept" "$build/save"
  [ "$status" = "$(git -C "$root" status --porcelain --untracked-files=all)" ] ||
    fail "playing in the build folder changed the checkout: $(git -C "$root" status --porcelain)"
fi
echo "install tree, package and build folder: passed"
