#!/usr/bin/env bash
# Measures what a frame costs: builds the release, runs the frame benchmark (the game in demo mode against a
# bare renderer drawing the same frames), the key-to-picture latency benchmark (the real game, uncapped and capped
# at 60 frames a second) and the micro-benchmarks, checks that running frames allocate nothing, and writes a
# short markdown report with the figures and the machine they were taken on.
# Usage: scripts/bench.sh [--frames N] [--rounds N]   (passed on to vantrel-frame-bench)
# Without a display the benchmarks run on a virtual one with Mesa's software renderer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset linux-release >/dev/null
cmake --build --preset linux-release -j "$(nproc)" --target vantrel-frame-bench vantrel-latency-bench vantrel_frame_benchmark \
  vantrel_duel_benchmark tevrak_mixer_benchmark vantrel_game_frame_allocation_tests vantrel

build=$PWD/build/linux-release
report=$PWD/build/bench-report.md
run_dir=$PWD/build/bench-run
rm -rf "$run_dir" && mkdir -p "$run_dir" && ln -s "$build/data" "$run_dir/data"

on_display() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else
    LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$@"
  fi
}

# The game plays its sounds all the while, through SDL's disk driver into /dev/null: a device that takes a buffer
# every 10 ms as a sound card would, on any machine.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-disk} SDL_DISKAUDIOFILE=${SDL_DISKAUDIOFILE:-/dev/null}
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
echo "=== frame benchmark (the game against a bare renderer)" >&2
frame_output=$(cd "$run_dir" && on_display "$build/Tools/vantrel-frame-bench/vantrel-frame-bench" "$@")
echo "$frame_output"
# Presses go through the system's own input path into the game's window; a folder of its own for each run, the
# capped one with the frame-rate cap in its settings.
# Usage: latency FOLDER DATA SETTINGS PROGRAM [ARGUMENT...]
latency() {
  local folder=$1 data=$2 settings=$3; shift 3
  mkdir -p "$folder" && ln -s "$data" "$folder/data"
  [ -z "$settings" ] || printf '%s' "$settings" >"$folder/settings.ini"
  local before; before=$(cut -d' ' -f1-3 /proc/loadavg)
  local output; output=$(cd "$folder" && on_display "$@")
  echo "$output"
  echo "Load average before: $before; after: $(cut -d' ' -f1-3 /proc/loadavg)."
}
capped_settings="maxFrameRate = 60
"
latency_bench=$build/Tools/vantrel-latency-bench/vantrel-latency-bench
echo "=== key-to-picture latency, uncapped" >&2
latency_uncapped=$(latency "$run_dir/latency-uncapped" "$build/data" "" "$latency_bench")
echo "$latency_uncapped"
echo "=== key-to-picture latency, capped at 60 frames a second" >&2
latency_capped=$(latency "$run_dir/latency-capped" "$build/data" "$capped_settings" "$latency_bench")
echo "$latency_capped"
# The Windows build, when one is present, runs the same comparison under Wine against a bare Direct3D 11
# renderer. It is not built here: that takes long, and Wine is not always installed.
windows_build=""
for candidate in "$PWD/build/windows-release" "$PWD/build/windows"; do
  if [ -f "$candidate/Tools/vantrel-frame-bench/vantrel-frame-bench.exe" ] && command -v wine >/dev/null; then
    windows_build=$candidate && break
  fi
done
windows_output=""
if [ -n "$windows_build" ]; then
  echo "=== frame benchmark of the Windows build under Wine ($windows_build)" >&2
  windows_run_dir=$PWD/build/bench-run-windows
  rm -rf "$windows_run_dir" && mkdir -p "$windows_run_dir" && ln -s "$windows_build/data" "$windows_run_dir/data"
  wine_run=$PWD/cmake/wine-run.sh
  windows_output=$(cd "$windows_run_dir" && on_display "$wine_run" \
    "$windows_build/Tools/vantrel-frame-bench/vantrel-frame-bench.exe" "$@")
  echo "$windows_output"
fi
# Its latency benchmark too, when that was built: presses through SendInput, the box copied from the back buffer.
windows_latency_uncapped=""
windows_latency_capped=""
windows_latency_bench=$windows_build/Tools/vantrel-latency-bench/vantrel-latency-bench.exe
if [ -n "$windows_build" ] && [ -f "$windows_latency_bench" ]; then
  echo "=== key-to-picture latency of the Windows build under Wine, uncapped" >&2
  windows_latency_uncapped=$(latency "$windows_run_dir/latency-uncapped" "$windows_build/data" "" "$wine_run" \
    "$windows_latency_bench")
  echo "$windows_latency_uncapped"
  echo "=== key-to-picture latency of the Windows build under Wine, capped at 60 frames a second" >&2
  windows_latency_capped=$(latency "$windows_run_dir/latency-capped" "$windows_build/data" "$capped_settings" \
    "$wine_run" "$windows_latency_bench")
  echo "$windows_latency_capped"
fi
echo "=== micro-benchmarks" >&2
# One output file per benchmark: the CSV writer wants the same counters in every row.
micro() {
  local program=$1 name=$2
  (cd "$build" && on_display "$program" --benchmark_filter="^$name(/|\$)" --benchmark_out="$run_dir/$name.csv" \
    --benchmark_out_format=csv --benchmark_repetitions=3 --benchmark_report_aggregates_only=true) >&2
}
for name in SubmitFrame DrawSceneFrame LoopIteration FrameHandOver; do
  micro Tests/Game/vantrel_frame_benchmark $name
done
for name in SimulationStep SimulationStepWithPrinting StepStateSaved SimulationStepWithStateSaved; do
  micro Tests/Game/vantrel_duel_benchmark $name
done
for name in MixOneSecondOfEveryVoice MixOneSecondOfEveryVoiceResampled; do
  micro Tests/Audio/tevrak_mixer_benchmark $name
done
# What a minute of play costs the machine: the game's demo for a while, uncapped and capped at 60 frames a second,
# in processor seconds (user and system, all threads) scaled to a minute.
echo "=== processor time of the demo, uncapped and capped" >&2
play_seconds=30
cpu_per_minute() {
  local folder=$run_dir/cpu-$1
  rm -rf "$folder" && mkdir -p "$folder" && ln -s "$build/data" "$folder/data" && printf '%s' "$2" >"$folder/settings.ini"
  (cd "$folder" && TIMEFORMAT='%U %S' && { time VANTREL_AUTOPLAY=1 on_display timeout "$play_seconds" \
    "$build/Game/vantrel" >/dev/null 2>&1 || true; } 2>"$folder/time.txt")
  awk -v seconds="$play_seconds" '{ printf "%.1f", ($1 + $2) * 60 / seconds }' "$folder/time.txt"
}
cpu_uncapped=$(cpu_per_minute uncapped "")
cpu_capped=$(cpu_per_minute capped "maxFrameRate = 60
")
echo "processor seconds a minute of play: uncapped $cpu_uncapped, capped at 60 $cpu_capped" >&2
echo "=== allocations while frames run" >&2
if (cd "$build" && on_display ctest -R FrameAllocation --output-on-failure >&2); then allocations=passed; else
  allocations=FAILED; fi
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# A micro-benchmark's median CPU time with its unit, and a per-item counter of it in nanoseconds.
median() { awk -F, '{ gsub(/"/, "") } $1 ~ /_median$/ { print $4 " " $5 }' "$run_dir/$1.csv"; }
counter() {
  awk -F, -v column="$2" '
    { gsub(/"/, "") }
    $1 == "name" { for (i = 1; i <= NF; ++i) if ($i == column) c = i }
    $1 ~ /_median$/ { printf "%.3g", $c * 1e9 }' "$run_dir/$1.csv"
}
value() { echo "$frame_output" | awk -v label="$1" 'index($0, label) == 1 { print $(NF - 1) }'; }
ratio=$(echo "$frame_output" | awk '/^engine\/bare ratio/ { print $3 }')
first_frame=$(value "process start to first presented frame")
# A latency run's median or 90th percentile of press to picture, in milliseconds: as the game presented it, or
# as the window's pixels showed it on the display.
latency_figure() { echo "$1" | awk -v column="$2" '/^press to picture \(ms\)/ { print $(4 + column) }'; }
screen_figure() { echo "$1" | awk -v column="$2" '/^press to window.s pixels \(ms\)/ { print $(5 + column) }'; }
meets() { awk -v a="$1" -v b="$2" -v op="$3" 'BEGIN { ok = op == ">=" ? a >= b : op == "<=" ? a <= b : a < b; print ok ? "met" : "not met" }'; }

if [ -n "${DISPLAY:-}" ]; then display="the session's own ($DISPLAY)"; else
  display="a virtual one (Xvfb) with Mesa's software renderer"; fi
cpu=$(lscpu | awk -F: '/^Model name/ { gsub(/^ +/, "", $2); print $2; exit }')
{
  echo "# Vantrel frame benchmark report"
  echo
  echo "$(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git rev-parse --short HEAD)."
  echo "Machine: $cpu, $(nproc) cores, $(free -g | awk '/^Mem:/ { print $2 }') GiB," \
       "$(. /etc/os-release && echo "$PRETTY_NAME"), Linux $(uname -r)."
  echo "Display: $display. Load average before: $load_before; after: $load_after."
  echo
  echo "## Targets"
  echo
  echo "| target | measured | |"
  echo "|---|---|---|"
  echo "| engine/bare frames per second ≥ 0.95, sound on (SDL's $SDL_AUDIODRIVER driver) | $ratio | $(meets "$ratio" 0.95 ">=") |"
  echo "| process start to first presented frame < 200 ms | $first_frame ms | $(meets "$first_frame" 200 "<") |"
  echo "| one simulation step ≪ 1 µs | $(median SimulationStep) | $(meets "$(median SimulationStep | cut -d' ' -f1)" 1000 "<") |"
  echo "| one step's state saved for a step back < 1 µs | $(median StepStateSaved) | $(meets "$(median StepStateSaved | cut -d' ' -f1)" 1000 "<") |"
  echo "| one frame's submission (35 draw calls) < 10 µs | $(median SubmitFrame) | $(meets "$(median SubmitFrame | cut -d' ' -f1)" 10000 "<") |"
  echo "| no heap allocation while frames run (both threads) | test $allocations | $([ "$allocations" = passed ] && echo met || echo "not met") |"
  echo "| one second of sound mixed, every voice busy (the game's sounds) < 1 ms | $(median MixOneSecondOfEveryVoice) | $(meets "$(median MixOneSecondOfEveryVoice | awk '{ print $2 == "ms" ? $1 * 1e6 : $2 == "us" ? $1 * 1e3 : $1 }')" 1000000 "<") |"
  latency_row() {
    local measured; measured=$(latency_figure "$2" "$4")
    echo "| key press to picture, $1, $3 ≤ $5 ms (the window's pixels: $(screen_figure "$2" "$4") ms) | $measured ms | $(meets "$measured" "$5" "<=") |"
  }
  latency_row uncapped "$latency_uncapped" median 1 11
  latency_row uncapped "$latency_uncapped" "90th percentile" 2 17
  latency_row "capped at 60" "$latency_capped" median 1 18
  if [ -n "$windows_latency_uncapped" ]; then
    latency_row "uncapped, Windows build under Wine" "$windows_latency_uncapped" median 1 11
    latency_row "uncapped, Windows build under Wine" "$windows_latency_uncapped" "90th percentile" 2 17
    latency_row "capped at 60, Windows build under Wine" "$windows_latency_capped" median 1 18
  fi
  if [ -n "$windows_output" ]; then
    windows_ratio=$(echo "$windows_output" | awk '/^engine\/bare ratio/ { print $3 }')
    echo "| engine/bare frames per second ≥ 0.95, Windows build under Wine | $windows_ratio | $(meets "$windows_ratio" 0.95 ">=") |"
  fi
  echo
  echo "## The game against a bare renderer"
  echo
  echo '```'
  echo "$frame_output"
  echo '```'
  echo
  echo "## Key press to picture"
  echo
  echo "The light attack pressed 60 times through the display's test extension (XTest) at random moments; each time is from"
  echo "the press to the first presented frame whose pixels show the attack (the box around the arm copied as the frame is"
  echo "presented and read once its time is taken), and, the second way, to the first moment the window's pixels that the"
  echo "display holds show it (read every half millisecond on a connection of their own while the key is held)."
  echo
  echo '```'
  echo "$latency_uncapped"
  echo
  echo "$latency_capped"
  echo '```'
  echo
  if [ -n "$windows_output" ]; then
    echo "## The Windows build under Wine against a bare Direct3D 11 renderer"
    echo
    echo "Build: ${windows_build#"$PWD"/}; Wine: $(wine --version)."
    echo
    echo '```'
    echo "$windows_output"
    echo '```'
    echo
  fi
  if [ -n "$windows_latency_uncapped" ]; then
    echo "## Key press to picture, the Windows build under Wine"
    echo
    echo "The same presses through SendInput into the game's window; the box is copied from the Direct3D 11 back buffer"
    echo "as the frame is presented and read once its time is taken, and read from the window through GDI the second way."
    echo
    echo '```'
    echo "$windows_latency_uncapped"
    echo
    echo "$windows_latency_capped"
    echo '```'
    echo
  fi
  echo "## Processor time a minute of play"
  echo
  echo "The demo for $play_seconds s, all threads' user and system time (with a virtual display, its X server's too) scaled to a minute (on a machine with" \
       "$(nproc) cores a minute holds $(( $(nproc) * 60 )) processor seconds):"
  echo
  echo "| frames | processor seconds a minute |"
  echo "|---|---|"
  echo "| uncapped | $cpu_uncapped |"
  echo "| capped at 60 a second (\`maxFrameRate = 60\`) | $cpu_capped |"
  echo
  echo "## Micro-benchmarks (medians of 3 repetitions)"
  echo
  echo "| benchmark | CPU time |"
  echo "|---|---|"
  for name in SubmitFrame DrawSceneFrame SimulationStep SimulationStepWithPrinting StepStateSaved \
    SimulationStepWithStateSaved MixOneSecondOfEveryVoice MixOneSecondOfEveryVoiceResampled; do
    echo "| $name | $(median $name) |"
  done
  echo
  echo "The loop's bookkeeping per iteration: $(counter LoopIteration per_iteration) ns;" \
       "one frame handed from the loop thread to the main thread and back: $(counter FrameHandOver per_frame) ns" \
       "of real time."
} >"$report"
echo "Report: $report" >&2
