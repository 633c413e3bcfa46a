#!/usr/bin/env bash
# Tests the Windows zip a player unpacks: its files, then the packaged game started from the unpacked folder
# under Wine on a virtual display, in demo mode, ended with Escape.
#   packaging/test-windows-zip.sh WINDOWS_BUILD_DIR Vantrel.zip
set -euo pipefail

build=$(cd "${1:?usage: $0 WINDOWS_BUILD_DIR Vantrel.zip}" && pwd)
zip=$(readlink -f -- "${2:?usage: $0 WINDOWS_BUILD_DIR Vantrel.zip}")
wine_run=$(cd "$(dirname "$0")/../cmake" && pwd)/wine-run.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel zip test.XXXXXX")
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/checks.sh"

(cd "$work" && unzip -q "$zip")
folder="$work/Vantrel"
expected=$(cd "$build/data" && find . -type f | sed 's|^\./|data/|'; printf '%s\n' vantrel.exe README.txt LICENSE.txt)
check "the zip holds one folder with the game, its README, its licence and its data" \
  diff <(sort <<<"$expected") <(cd "$folder" && find . -type f | sed 's|^\./||' | sort)

# The game in the build tree's Wine prefix, from its own folder as a double-click starts it.
status=0
(cd "$folder" && WINEPREFIX="$build/wine-prefix" VANTREL_AUTOPLAY=1 LIBGL_ALWAYS_SOFTWARE=1 \
  xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" bash -c '
    "$1" ./vantrel.exe & pid=$!
    window=
    for _ in $(seq 600); do
      window=$(xdotool search --onlyvisible --name "^Vantrel  .  You " 2>/dev/null | head -n 1)
      [ -n "$window" ] && break
      kill -0 $pid 2>/dev/null || break
      sleep 0.2
    done
    if [ -z "$window" ]; then echo "no game window appeared" >&2; kill $pid 2>/dev/null; wait $pid; exit 99; fi
    # Without a window manager the first focus may be refused; the key is held so a frame sees it.
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      xdotool windowfocus --sync "$window" keydown Escape sleep 0.25 keyup Escape >/dev/null 2>&1
      for _ in $(seq 15); do kill -0 $pid 2>/dev/null || break 2; sleep 0.2; done
    done
    kill -0 $pid 2>/dev/null && { echo "the game did not end on Escape" >&2; kill $pid; }
    wait $pid; status=$?
    # Wine keeps its server and helper programs for the prefix; they end with the display.
    wineserver -k 2>/dev/null
    exit $status' _ "$wine_run") || status=$?
check "the packaged game ends on Escape with exit code 0" test "$status" -eq 0
# The Windows log ends its lines with carriage return and line feed.
check "its log, in its own folder, shows demo mode and a clean end" bash -c '
  log=$(tr -d "\r" <"$1") && grep -qx "Vantrel was initialized (demo mode)" <<<"$log" &&
    [ "$(tail -n 1 <<<"$log")" = "Closing log file" ]' _ "$folder/tevrak.log"

report zip
