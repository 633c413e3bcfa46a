#!/usr/bin/env bash
# Builds Vantrel and runs every test: the whole suite in the debug build and under Address and
# UndefinedBehavior sanitizers, the tests that use threads under ThreadSanitizer, and the whole suite of the
# Windows cross build under Wine. Tests that open windows run on a private virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan.supp"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
# Mesa's software rasterizer: the same pixels on every machine, no GPU needed.
export LIBGL_ALWAYS_SOFTWARE=1

run_suite() {
  local preset=$1 target=$2; shift 2
  echo "=== ${preset}: configure and build"
  cmake --preset "$preset" -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
  cmake --build --preset "$preset" -j "$jobs" --target "$target"
  echo "=== ${preset}: test"
  xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
    ctest --test-dir "build/${preset}" --output-on-failure -j "$jobs" --timeout 300 "$@"
}

# The headless duel must print the same bytes on both platforms.
compare_duel_runners() {
  local linux_sim=build/linux-debug/Tools/vantrel-sim/vantrel-sim
  local windows_sim=build/windows/Tools/vantrel-sim/vantrel-sim.exe
  echo "=== vantrel-sim: Linux and Windows outputs of --demo --frames 7200"
  "$linux_sim" --demo --frames 7200 >build/vantrel-sim.linux.txt &&
    cmake/wine-run.sh "$windows_sim" --demo --frames 7200 >build/vantrel-sim.windows.txt &&
    cmp build/vantrel-sim.linux.txt build/vantrel-sim.windows.txt &&
    echo "vantrel-sim: both print the same $(wc -l <build/vantrel-sim.linux.txt) lines"
}

status=0
run_suite linux-debug all || status=1
bash scripts/soak.sh 60 build/linux-debug || status=1
run_suite linux-asan all || status=1
run_suite linux-tsan threaded_tests -L threads || status=1
bash scripts/fuzz.sh --ci || status=1
# A test under Wine that fails is run once more: Wine's own loader now and then trips an assertion as a
# finished test program exits on a busy machine; a test that fails twice still fails the run.
run_suite windows all --repeat until-pass:2 || status=1
compare_duel_runners || status=1
echo "=== the Debian package of the linux-debug build: its files and checks, and the game from its launcher"
bash packaging/test-package.sh build/linux-debug || status=1
# Wine's server and the programs it keeps for the prefix end with the run.
WINEPREFIX="$PWD/build/windows/wine-prefix" wineserver -k 2>/dev/null || true
exit $status
