#!/usr/bin/env bash
# Fails the game's heap allocations one at a time: runs vantrel-allocfail (a copy of the game whose n-th
# allocation of the engine's and the game's own fails) for every n over start-up and shut-down, or, with
# --paths, once for each distinct road to an allocation (the first n that takes it). Each run must end cleanly:
# a failed start with exit code 1, the failed-start message and a whole log, or a normal start and end with
# exit code 0 and a whole log; no crash, no escaped exception, no sanitizer report (leaks included), no hang.
#
#   bash scripts/allocfail.sh [--paths] [BUILD_FOLDER]     (default: every n, build/linux-asan)
#
# Without a display the runs happen on a virtual one. Prints one line per failing run and a summary; exits
# non-zero when a run failed.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=every
if [[ "${1:-}" == "--paths" ]]; then
  mode=paths
  shift
fi
build=${1:-build/linux-asan}
game="$build/Tests/AllocationFailure/vantrel-allocfail"
if [[ ! -x "$game" || ! -d "$build/data" ]]; then
  echo "allocfail: no vantrel-allocfail in $build (build that target first)" >&2
  exit 2
fi
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" bash "$0" $([[ $mode == paths ]] && echo --paths) "$build"
fi
export LIBGL_ALWAYS_SOFTWARE=${LIBGL_ALWAYS_SOFTWARE:-1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp}
unset VANTREL_AUTOPLAY VANTREL_FAIL_ALLOCATION VANTREL_ALLOCATION_LIST
game=$(cd "$(dirname "$game")" && pwd)/vantrel-allocfail
time_limit=60

run=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-allocfail.XXXXXX")
trap 'rm -rf "$run"' EXIT
ln -s "$(cd "$build/data" && pwd)" "$run/data"
# Settings that take Lua through loading, running and reading; no replays, so every run starts alike.
printf 'resolutionWidth = 1024\nresolutionHeight = 768\nrecordReplays = false\n' >"$run/settings.ini"

# One run with the n-th allocation failing (0: none); leaves its log, output and exit code in $run.
run_game() {
  rm -f "$run/tevrak.log"
  code=0
  (cd "$run" && VANTREL_FAIL_ALLOCATION=$1 timeout -s KILL "$time_limit" "$game" >"$run/stdout.txt" 2>"$run/stderr.txt") \
    || code=$?
}

# What went wrong with the run just made, or nothing.
judge() {
  local n=$1
  if ((code == 137)); then
    echo "it didn't end within ${time_limit} s"
  elif ((code != 0 && code != 1)); then
    echo "exit code $code"
  elif grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|terminate called' "$run/stderr.txt"; then
    echo "the sanitizers or the C++ run-time reported it"
  elif [[ ! -f "$run/tevrak.log" || "$(tail -n 1 "$run/tevrak.log")" != "Closing log file" ]]; then
    echo "the log is not whole"
  elif ((code == 1)) && ! grep -qx 'Application initialization failed!' "$run/tevrak.log"; then
    echo "exit code 1 without the failed-start message in the log"
  elif ((code == 0)) && ! grep -qx 'The application was successfully initialized' "$run/tevrak.log"; then
    echo "exit code 0 without a successful start in the log"
  elif ((n > 0)) && ! grep -q "allocation $n failed at" "$run/stderr.txt"; then
    echo "allocation $n was never made"
  fi
}

run_game 0
fault=$(judge 0)
if [[ -n "$fault" || $code -ne 0 ]]; then
  echo "allocfail: the run without a failed allocation went wrong: ${fault:-exit code $code}" >&2
  tail -n 30 "$run/tevrak.log" "$run/stderr.txt" >&2 || true
  exit 1
fi
# The list of every allocation counted: "n site path phase".
(cd "$run" && VANTREL_ALLOCATION_LIST="$run/allocations.txt" "$game" >/dev/null 2>&1) || true
total=$(wc -l <"$run/allocations.txt")
start_up=$(grep -c ' s$' "$run/allocations.txt" || true)
sites=$(cut -d' ' -f2 "$run/allocations.txt" | sort -u | wc -l)
paths=$(cut -d' ' -f3 "$run/allocations.txt" | sort -u | wc -l)
echo "allocfail: $total allocations ($start_up in start-up, $((total - start_up)) in shut-down) at $sites sites" \
     "reached by $paths paths"
if [[ $mode == paths ]]; then
  choices=$(awk '!seen[$3]++ { print $1 }' "$run/allocations.txt")
else
  choices=$(seq 1 "$total")
fi

passed=0
failed=0
declare -A outcomes=()
for n in $choices; do
  run_game "$n"
  fault=$(judge "$n")
  if [[ -n "$fault" ]]; then
    failed=$((failed + 1))
    site=$(awk -v n="$n" '$1 == n { print $2 }' "$run/allocations.txt")
    where=$(addr2line -e "$game" -f -C -i "$(printf '0x%x' $((site - 1)))" 2>/dev/null | paste -sd' ' || true)
    echo "FAILED n=$n (vantrel+$site, $where): $fault"
    grep -m 3 -E 'ERROR|runtime error|terminate called|what\(\)' "$run/stderr.txt" | sed 's/^/    /' || true
  else
    passed=$((passed + 1))
    outcome=$([[ $code == 0 ]] && echo "normal start and end" || echo "failed start")
    outcomes[$outcome]=$((${outcomes[$outcome]:-0} + 1))
  fi
done
for outcome in "${!outcomes[@]}"; do
  echo "allocfail: ${outcomes[$outcome]} clean runs ended in a $outcome"
done
echo "allocfail: $passed passed, $failed failed"
((failed == 0))
