#!/usr/bin/env bash
# Builds Vantrel (release) and starts the game from a run folder that holds the built data files.
#   scripts/run.sh                       play (without a display: the demo on a virtual one, with a screenshot)
#   scripts/run.sh --readme-screenshot   make docs/screenshot.png, the README's picture of the demo in play
set -euo pipefail
cd "$(dirname "$0")/.."

mode=play
case "${1:-}" in
  "") ;;
  --readme-screenshot) mode=readme ;;
  *) echo "usage: $0 [--readme-screenshot]" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh
cmake --preset linux-release >/dev/null
cmake --build --preset linux-release -j "$(nproc)"

game=$PWD/build/linux-release/Game/vantrel
if [ ! -x "$game" ]; then
  echo "The build did not produce $game." >&2
  exit 1
fi

mkdir -p run
rm -rf run/data && cp -r build/linux-release/data run/data
cd run

# Plays the demo on a virtual display for a few seconds, keeps a picture of the game's window in $1, then
# ends the game with Escape. The game samples the keys once per frame, so the key is held for a moment, and
# pressed again while the game runs (a window on a display without a window manager may miss a focus).
demo_screenshot() {
  VANTREL_AUTOPLAY=1 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" bash -c '
    "'"$game"'" & pid=$!
    sleep 6
    window=$(xdotool search --all --onlyvisible --pid $pid --name "^Vantrel " 2>/dev/null | head -n 1)
    if [ -n "$window" ]; then
      import -window "$window" "$1"
      for _ in 1 2 3 4 5 6 7 8 9 10; do
        xdotool windowfocus --sync "$window" keydown Escape sleep 0.25 keyup Escape >/dev/null 2>&1
        sleep 1
        kill -0 $pid 2>/dev/null || break
      done
    else
      import -window root "$1"
    fi
    kill $pid 2>/dev/null
    wait $pid' _ "$1"
}

if [ "$mode" = readme ]; then
  # The picture shows the frame-data display too: the demo runs in a folder of its own that turns it on, so the
  # player's own settings.ini stays as it is.
  rm -rf readme full-screenshot.png && mkdir readme && ln -s ../data readme/data
  echo "frameData = true" >readme/settings.ini
  (cd readme && demo_screenshot ../full-screenshot.png) || true
  [ -f full-screenshot.png ] || { echo "No screenshot was taken; see run/readme/tevrak.log." >&2; exit 1; }
  mkdir -p ../docs
  # Small enough to keep in the repository: a quarter of the picture's area, 64 colours, no metadata.
  convert full-screenshot.png -resize 50% -colors 64 -strip PNG8:../docs/screenshot.png
  echo "README screenshot: docs/screenshot.png ($(stat -c %s ../docs/screenshot.png) bytes)" >&2
  exit 0
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "No display found: running the demo for a few seconds on a virtual display instead." >&2
  demo_screenshot screenshot.png || true
  echo "Screenshot: run/screenshot.png; log: run/tevrak.log" >&2
  exit 0
fi
exec "$game"
