#!/usr/bin/env bash
# Builds Vantrel and runs every test: the whole suite in the debug build and under Address and
# UndefinedBehavior sanitizers, and the tests that use threads under ThreadSanitizer.
# Tests that open windows run on a private virtual X display.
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

status=0
run_suite linux-debug all || status=1
run_suite linux-asan all || status=1
run_suite linux-tsan threaded_tests -L threads || status=1
exit $status
