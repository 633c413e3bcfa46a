#!/usr/bin/env bash
# Tests the Debian package a player installs: its files, desktop entry, icon, fields and lintian's verdict;
# the launcher's run folder with a stand-in game; then the real game started by the installed launcher with a
# fresh home on a virtual display.
#   packaging/test-package.sh BUILD_DIR [PACKAGE.deb]
# Without a package, one is made from BUILD_DIR with cpack. Needs no root: the package is unpacked into a
# staging root with dpkg-deb.
set -euo pipefail

build=$(cd "${1:?usage: $0 BUILD_DIR [PACKAGE.deb]}" && pwd)
own_display=$(cd "$(dirname "$0")/../cmake" && pwd)/own-display.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel package test.XXXXXX")
# A child still running when a check fails is ended with the test.
cleanup() {
  [ -z "${game_pid:-}" ] || kill "$game_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/checks.sh"

if [ $# -ge 2 ]; then
  deb=$(readlink -f -- "$2")
else
  echo "=== making the package from $build"
  cpack -B "$work/cpack" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; exit 1; }
  deb=$(echo "$work"/cpack/vantrel_*.deb)
fi
[ -f "$deb" ] || { echo "no package at $deb" >&2; exit 1; }

# Odd names on purpose: the launcher must quote every path it builds.
root="$work/staging root \$x 'q'"
dpkg-deb -x "$deb" "$root"

echo "=== the package: $deb"
expected_files=$(
  cd "$build/data" && find . -type f | sed 's|^\./|usr/share/vantrel/data/|'
  printf '%s\n' usr/games/vantrel usr/libexec/vantrel/vantrel usr/share/vantrel/settings.ini \
    usr/share/applications/vantrel.desktop usr/share/icons/hicolor/32x32/apps/vantrel.png \
    usr/share/man/man6/vantrel.6.gz usr/share/doc/vantrel/copyright usr/share/doc/vantrel/changelog.gz
)
actual_files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||')
check "the package holds exactly the game, its data, the launcher, the desktop entry, icon and documents" \
  diff <(sort <<<"$expected_files") <(sort <<<"$actual_files")
check "the launcher and the game are executable, the data is not writable by the player" bash -c '
  [ -x "$1/usr/games/vantrel" ] && [ -x "$1/usr/libexec/vantrel/vantrel" ] &&
    ! dpkg-deb --fsys-tarfile "$2" | tar -tv | grep " ./usr/share/vantrel/" | grep -qv "^[-d]r[-w][-x]r-[-x]r-[-x] root/root"
' _ "$root" "$deb"

check "the copyright file grants the repository's licence" bash -c '
  diff <(sed -n "/^Permission is hereby granted/,\$p" "$1") <(sed -n "/^Permission is hereby granted/,\$p" "$2")
' _ "$root/usr/share/doc/vantrel/copyright" "$(dirname "$0")/../LICENSE"

field() { dpkg-deb -f "$deb" "$1"; }
depends=$(field Depends)
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
check "the fields name the package, its version, architecture and section" test \
  "$(field Package) $(field Version) $(field Architecture) $(field Section)" = \
  "vantrel $version $(dpkg --print-architecture) games"
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
check "the dependencies are the libraries the game links, and OpenGL" bash -c '
  for p in libc6 libstdc++6 libsdl2-2.0-0 libepoxy0 liblua5.4-0 libgl1; do
    grep -qxF "$p" <<<"$1" || { echo "$p is missing from: $2"; exit 1; }
  done' _ "$depends_names" "$depends"
check "no development package is a dependency" bash -c '! grep -q -- "-dev\$" <<<"$1"' _ "$depends_names"
check "lintian finds no error" lintian --fail-on error "$deb"

desktop="$root/usr/share/applications/vantrel.desktop"
check "desktop-file-validate accepts the desktop entry" desktop-file-validate "$desktop"
check "the desktop entry starts the launcher, under Games, with the game's icon" bash -c '
  grep -qx "Exec=vantrel" "$1" && grep -qx "Icon=vantrel" "$1" && grep -qx "Type=Application" "$1" &&
    grep -Eq "^Categories=(.*;)?Game;" "$1"' _ "$desktop"
icon="$root/usr/share/icons/hicolor/32x32/apps/vantrel.png"
check "the icon is a 32 x 32 PNG with transparency" test "$(identify -format '%m %w %h %A' "$icon")" = "PNG 32 32 True"
convert "$icon" rgba:"$work/icon.rgba"
convert "$root/usr/share/vantrel/data/Icons/101.bmp" rgba:"$work/window-icon.rgba"
check "the icon is the window's picture, pixel for pixel" cmp "$work/icon.rgba" "$work/window-icon.rgba"

echo "=== the launcher, with a stand-in game that reports where it runs and what it was given"
# A second installation whose game is the stand-in; the real one is run further down.
stand_in="$work/stand-in root"
cp -a "$root" "$stand_in"
cat >"$stand_in/usr/libexec/vantrel/vantrel" <<'EOF'
#!/bin/sh
pwd
for argument in "$@"; do printf '<%s>\n' "$argument"; done
EOF
launcher="$stand_in/usr/games/vantrel"
odd_home="$work/home of 'a' \"player\" \$HOME"
mkdir -p "$odd_home"

check "with XDG_DATA_HOME set, the run folder is inside it, and the arguments arrive as given" bash -c '
  out=$(env -u HOME XDG_DATA_HOME="$2/xdg" "$1" "two words" "" "*" "--x=\$y" "a'"'"'b") &&
    [ "$out" = "$2/xdg/vantrel
<two words>
<>
<*>
<--x=\$y>
<a'"'"'b>" ]' _ "$launcher" "$odd_home"
check "without it, or with a relative one, the run folder is ~/.local/share/vantrel, made private" bash -c '
  [ "$(env -u XDG_DATA_HOME HOME="$2" "$1")" = "$2/.local/share/vantrel" ] &&
    [ "$(HOME="$2" XDG_DATA_HOME=relative/path "$1")" = "$2/.local/share/vantrel" ] &&
    [ "$(stat -c %a "$2/.local/share/vantrel")" = 700 ]' _ "$launcher" "$odd_home"
run="$odd_home/.local/share/vantrel"
check "the run folder holds the example settings and a link to the installed data" bash -c '
  cmp "$2/usr/share/vantrel/settings.ini" "$3/settings.ini" &&
    [ "$(readlink "$3/data")" = "$(readlink -f "$2/usr/share/vantrel/data")" ]' _ "$launcher" "$stand_in" "$run"
check "an edited settings.ini is never replaced, and data/ follows a game installed elsewhere" bash -c '
  echo "resolutionWidth = 1024" >"$3/settings.ini"
  mv "$2" "$2 moved" && HOME="$4" "$2 moved/usr/games/vantrel" >/dev/null; status=$?; mv "$2 moved" "$2"
  [ $status -eq 0 ] && [ "$(cat "$3/settings.ini")" = "resolutionWidth = 1024" ] &&
    [ "$(readlink "$3/data")" = "$(readlink -f "$2") moved/usr/share/vantrel/data" ]' _ \
  "$launcher" "$stand_in" "$run" "$odd_home"
check "a data folder of the player's own is kept as it is" bash -c '
  mkdir -p "$2/own/vantrel/data" && touch "$2/own/vantrel/data/mine" &&
    XDG_DATA_HOME="$2/own" "$1" >/dev/null 2>"$2/own.err" && [ -f "$2/own/vantrel/data/mine" ] &&
    grep -q "is not a link to the installed data" "$2/own.err"' _ "$launcher" "$work"
check "a run folder that cannot be made is refused with a clear message and exit code 1" bash -c '
  touch "$2/a file"
  XDG_DATA_HOME="$2/a file" "$1" 2>"$2/refused.err"; status=$?
  [ $status -eq 1 ] && grep -qx "vantrel: cannot make the run folder $2/a file/vantrel (or write to it)" "$2/refused.err"' \
  _ "$launcher" "$work"
check "without HOME and XDG_DATA_HOME the launcher says so and ends with exit code 1" bash -c '
  env -u HOME -u XDG_DATA_HOME "$1" 2>"$2/nohome.err"; status=$?
  [ $status -eq 1 ] && grep -q "neither XDG_DATA_HOME nor HOME is set to an absolute path" "$2/nohome.err"' _ "$launcher" "$work"

echo "=== the installed game, started by the launcher with a fresh home on a virtual display"
# Runs the launcher in the background on the display, waits for its window, presses Escape until it ends (a
# window without a window manager may miss the first focus) and prints the exit code; gives up after 60 s.
cat >"$work/play.sh" <<'EOF'
#!/usr/bin/env bash
set -u
"$1" & pid=$!
window=
for _ in $(seq 300); do
  # The window is first named after the back end; the duel names it once the game has started.
  window=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Vantrel  .  You ' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
if [ -z "$window" ]; then echo "no game window appeared" >&2; kill "$pid" 2>/dev/null; wait "$pid"; exit 99; fi
xdotool getwindowname "$window" >"$2"
for _ in 1 2 3 4 5 6 7 8 9 10; do
  xdotool windowfocus --sync "$window" keydown Escape sleep 0.25 keyup Escape >/dev/null 2>&1
  for _ in $(seq 15); do kill -0 "$pid" 2>/dev/null || break 2; sleep 0.2; done
done
kill -0 "$pid" 2>/dev/null && { echo "the game did not end on Escape" >&2; kill "$pid"; }
wait "$pid"
EOF
fresh_home="$work/fresh home"
mkdir "$fresh_home"
play() { # play TITLE_FILE: starts the installed launcher as a player would, in demo mode
  env -u XDG_DATA_HOME HOME="$fresh_home" VANTREL_AUTOPLAY=1 LIBGL_ALWAYS_SOFTWARE=1 \
    "$own_display" bash "$work/play.sh" "$root/usr/games/vantrel" "$1"
}
run="$fresh_home/.local/share/vantrel"
status=0
play "$work/title1" || status=$?
check "the first start ends on Escape with exit code 0" test "$status" -eq 0
# The demo may have scored already when the title is read.
check "its window shows the duel's title" grep -Eq "^Vantrel  \|  You [0-9]+ - [0-9]+ Enemy  \|  .*Layout A" "$work/title1"
check "the run folder appeared with its files" bash -c '
  [ -f "$1/settings.ini" ] && [ -L "$1/data" ] && [ -f "$1/tevrak.log" ] && [ -f "$1/data/Meshes/floor.mesh" ]' _ "$run"
check "the log in the run folder shows demo mode and a clean end" bash -c '
  grep -qx "Vantrel was initialized (demo mode)" "$1/tevrak.log" && grep -qx "Vantrel was cleaned up" "$1/tevrak.log" &&
    [ "$(tail -n 1 "$1/tevrak.log")" = "Closing log file" ]' _ "$run"
# Only the sound server's client library, which SDL asks for a sound device, keeps a file of its own in the home
# (~/.config/pulse), as for any program that plays sound.
check "nothing was written in the home outside the run folder" test \
  "$(cd "$fresh_home" && find . -path ./.local/share/vantrel -prune -o -path ./.config/pulse -prune -o -print |
    grep -vx './.config' | sort | tr '\n' ' ')" = ". ./.local ./.local/share "

printf 'resolutionWidth = 1024\nresolutionHeight = 768\n' >"$run/settings.ini"
status=0
play "$work/title2" || status=$?
check "the second start ends on Escape with exit code 0" test "$status" -eq 0
check "the second start kept the edited settings.ini and the game used it" bash -c '
  [ "$(cat "$1/settings.ini")" = "$(printf "resolutionWidth = 1024\nresolutionHeight = 768")" ] &&
    grep -qx "User settings defined resolution width of 1024" "$1/tevrak.log" &&
    grep -qx "Set main window resolution to 1024 x 768" "$1/tevrak.log"' _ "$run"

report package
