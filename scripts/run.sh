#!/usr/bin/env bash
# Builds Vantrel (release) and starts the game from a run folder that holds the built data files.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset linux-release >/dev/null
cmake --build --preset linux-release -j "$(nproc)"

game=build/linux-release/Game/vantrel
if [ ! -x "$game" ]; then
  echo "The build did not produce $game." >&2
  exit 1
fi

mkdir -p run
rm -rf run/data && cp -r build/linux-release/data run/data
cd run
if [ -z "${DISPLAY:-}" ]; then
  echo "No display found: running the demo for a few seconds on a virtual display instead." >&2
  VANTREL_AUTOPLAY=1 xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
    ../'"$game"' & pid=$!
    sleep 5
    import -window root screenshot.png
    window=$(xdotool search --onlyvisible --classname vantrel 2>/dev/null | head -n 1)
    if [ -n "$window" ]; then xdotool windowfocus --sync "$window" key Escape; else kill $pid; fi
    wait $pid' || true
  echo "Screenshot: run/screenshot.png; log: run/tevrak.log" >&2
  exit 0
fi
exec ../"$game"
