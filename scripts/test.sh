#!/usr/bin/env bash
# Builds Vantrel and runs every test: the whole suite in the optimised build and under Address and
# UndefinedBehavior sanitizers (with the allocation-failure runs), the tests that use threads under
# ThreadSanitizer, the fuzz targets, a one-minute soak, the whole suite of the Windows cross build under Wine,
# the headless duel on both platforms and the Debian package.
#
#   bash scripts/test.sh           everything
#   bash scripts/test.sh --quick   the debug build's suite alone, for the edit-compile-test loop
#
# The builds run one after another, each on every core; a suite starts as soon as its build is done and runs
# beside the builds that follow, since its tests mostly wait (on windows, on Wine, on the game's frames).
# Each Linux test that needs a display gets a virtual one of its own (cmake/own-display.sh), so those run side
# by side too. Every step's output goes to build/test-logs/ and is printed whole when the step ends; a summary
# of the steps and their times closes the run.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=false
case "${1:-}" in
  --quick) quick=true ;;
  "") ;;
  *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh

jobs=$(nproc)
# Mesa's software rasterizer: the same pixels on every machine, no GPU needed. Each game draws on its own thread,
# without the rasterizer's helpers: the suites run many games side by side, each drawing as fast as it can, and
# helper threads only made them take more of the cores from one another and from the builds.
export LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=0
logs=build/test-logs
rm -rf "$logs"
mkdir -p "$logs"
run_start=$SECONDS

# The processor seconds the machine has spent busy and in all since it started, from /proc/stat.
machine_cpu() {
  awk -v hz="$(getconf CLK_TCK)" '/^cpu /{total = 0; for (i = 2; i <= NF; i++) total += $i;
    printf "%d %d\n", (total - $5 - $6) / hz, total / hz}' /proc/stat
}
read -r run_busy_start run_total_start < <(machine_cpu)

# step NAME COMMAND...: runs the command with its output in $logs/NAME.log, prints that log when it ends, and
# records the result, the time taken and the processor time the command and the programs it waited for used.
step() {
  local name=$1; shift
  local start=$SECONDS code=0
  echo "=== ${name}: started at $((start - run_start)) s"
  ( "$@"; status=$?; times >"$logs/$name.times"; exit $status ) >"$logs/$name.log" 2>&1 || code=$?
  local took=$((SECONDS - start))
  # The second line of times: the user and system time of the finished children, as "1m2.345s 0m6.789s".
  local cpu
  cpu=$(sed -n 2p "$logs/$name.times" 2>/dev/null |
    awk '{t = 0; for (i = 1; i <= 2; i++) {split($i, p, /[ms]/); t += p[1] * 60 + p[2]}; printf "%d", t}')
  {
    echo "=== ${name}: output"
    cat "$logs/$name.log"
    echo "=== ${name}: $([[ $code == 0 ]] && echo passed || echo "FAILED (exit code $code)") in ${took} s"
  } >"$logs/$name.report"
  # Steps end side by side: one report is printed whole before the next.
  flock "$logs/.print" cat "$logs/$name.report"
  printf '%s %s %s %s\n' "$name" "$code" "$took" "${cpu:-0}" >"$logs/$name.result"
}

build() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
}

# The Linux suites mostly wait (for windows, frames and child programs), each display test on a display of its
# own: three tests a core keep the cores busy, fewer under the sanitizers, whose games draw slower. A test that
# fails is run once more (the test presets): one that presses real keys can miss them when the machine is
# swamped; a test that fails twice fails the run.
linux_suite() {
  local per_core=3
  case $1 in
    linux-asan) per_core=2 ;;
    linux-tsan) per_core=1 ;;
  esac
  ctest --preset "$1" -j $((per_core * jobs))
}

windows_suite() {
  # Programs under Wine share one server and list of windows: they take turns on one virtual display. The
  # server the build's programs left running knows no display, so it is ended first, and the suite's first
  # program starts one on the suite's display.
  WINEPREFIX="$PWD/build/windows/wine-prefix" wineserver -k 2>/dev/null || true
  WINEPREFIX="$PWD/build/windows/wine-prefix" wineserver -w 2>/dev/null || true
  cmake/own-display.sh ctest --preset windows -j "$jobs"
}

# The headless duel must print the same bytes on both platforms, and write the same sound track.
compare_duel_runners() {
  local linux_sim=build/linux-release/Tools/vantrel-sim/vantrel-sim
  local windows_sim=build/windows/Tools/vantrel-sim/vantrel-sim.exe
  local script=build/vantrel-sim.script.txt
  printf '%s\n' '0-299 MoveRight Held' '120 LightAttack Pressed' '200 HeavyAttack Pressed' '260 Jump Pressed' \
    '330 Dodge Pressed' '400 SwapLayout Pressed' '1900 Restart Pressed' >"$script"
  echo "vantrel-sim: Linux and Windows outputs of --demo --frames 7200 and of a script, with their sound tracks"
  "$linux_sim" --demo --frames 7200 --wav build/vantrel-sim.linux.wav >build/vantrel-sim.linux.txt
  cmake/wine-run.sh "$windows_sim" --demo --frames 7200 --wav build/vantrel-sim.windows.wav \
    >build/vantrel-sim.windows.txt
  "$linux_sim" --script "$script" --frames 2400 --wav build/vantrel-sim.script.linux.wav \
    --record build/vantrel-sim.script.linux.replay >build/vantrel-sim.script.linux.txt
  cmake/wine-run.sh "$windows_sim" --script "$script" --frames 2400 --wav build/vantrel-sim.script.windows.wav \
    --record build/vantrel-sim.script.windows.replay >build/vantrel-sim.script.windows.txt
  cmp build/vantrel-sim.linux.txt build/vantrel-sim.windows.txt
  cmp build/vantrel-sim.linux.wav build/vantrel-sim.windows.wav
  cmp build/vantrel-sim.script.linux.txt build/vantrel-sim.script.windows.txt
  cmp build/vantrel-sim.script.linux.wav build/vantrel-sim.script.windows.wav
  # Their replays of the script, with every check's state and chain, are the same bytes.
  cmp build/vantrel-sim.script.linux.replay build/vantrel-sim.script.windows.replay
  # The checksums of the duel's whole state, which replays compare, agree at every step too.
  "$linux_sim" --demo --frames 7200 --checksums >build/vantrel-sim.checksums.linux.txt
  cmake/wine-run.sh "$windows_sim" --demo --frames 7200 --checksums >build/vantrel-sim.checksums.windows.txt
  cmp build/vantrel-sim.checksums.linux.txt build/vantrel-sim.checksums.windows.txt
  echo "vantrel-sim: both print the same $(wc -l <build/vantrel-sim.linux.txt) lines and write the same" \
    "$(wc -c <build/vantrel-sim.linux.wav)-byte sound track for the demo; both agree on the script, its replay" \
    "and the state's checksum at every step"
}

summary() {
  local status=0 name code took cpu busy total
  read -r busy total < <(machine_cpu)
  busy=$((busy - run_busy_start))
  total=$((total - run_total_start))
  echo "=== summary (whole run: $((SECONDS - run_start)) s; the machine's processors were busy" \
    "$((busy * 100 / (total > 0 ? total : 1)))% of it, ${busy} processor seconds)"
  printf '%-28s %-7s %7s %9s\n' step result time "processor time"
  for result in "$logs"/*.result; do
    read -r name code took cpu <"$result"
    printf '%-28s %-7s %5s s %7s s\n' "$name" "$([[ $code == 0 ]] && echo passed || echo FAILED)" "$took" "$cpu"
    [[ $code == 0 ]] || status=1
  done
  return $status
}

if $quick; then
  step linux-debug-build build linux-debug
  [[ "$(cut -d' ' -f2 "$logs/linux-debug-build.result")" == 0 ]] && step linux-debug-suite linux_suite linux-debug
  summary
  exit
fi

# Wine's server and the programs it keeps for the prefix end with the run.
trap 'WINEPREFIX="$PWD/build/windows/wine-prefix" wineserver -k 2>/dev/null || true' EXIT

built() { [[ "$(cut -d' ' -f2 "$logs/$1-build.result")" == 0 ]]; }

# The optimised build the players run (and the package is made of): the README's run command builds it, so after
# that it costs next to nothing here. Its suite is the debug build's; the debug code's checks run under the
# sanitizers.
step linux-release-build build linux-release
if built linux-release; then
  {
    step linux-release-suite linux_suite linux-release
    step soak bash scripts/soak.sh 60 build/linux-release
    step package bash packaging/test-package.sh build/linux-release
  } &
fi
step windows-build build windows
if built windows; then
  {
    step windows-suite windows_suite
    built linux-release && step vantrel-sim-both compare_duel_runners
  } &
fi
step linux-asan-build build linux-asan
built linux-asan && step linux-asan-suite linux_suite linux-asan &
step linux-tsan-build build linux-tsan
# The games under ThreadSanitizer draw slowest of all: their suite runs before the fuzzing takes the cores, not beside it.
built linux-tsan && step linux-tsan-suite linux_suite linux-tsan
step fuzz bash scripts/fuzz.sh --ci
wait
summary
