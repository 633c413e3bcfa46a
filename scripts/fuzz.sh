#!/usr/bin/env bash
# Builds the libFuzzer targets (the linux-fuzz preset: clang with the address and undefined-behaviour
# sanitizers) and runs each one: first over its whole corpus (the seeds made by the build from the real data
# and Tests/Fuzz/Seeds, and what earlier runs kept in the build folder), then on new inputs for the time given.
# A crash, a leak, undefined behaviour, an input that runs longer than 10 seconds or memory above 2 GiB is a
# finding: the input is kept in <build>/Tests/Fuzz/findings/<target>/ and the script exits 1.
#
#   bash scripts/fuzz.sh [SECONDS] [BUILD_FOLDER]   each target for SECONDS (default 600), build/linux-fuzz
#   bash scripts/fuzz.sh --ci [BUILD_FOLDER]        the test command's short run: 20 seconds each
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=600
if [[ "${1:-}" == "--ci" ]]; then
  seconds=20
  shift
elif [[ -n "${1:-}" ]]; then
  seconds=$1
  shift
fi
build=${1:-build/linux-fuzz}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || ((seconds == 0)); then
  echo "fuzz: the time must be a whole number of seconds above 0" >&2
  exit 2
fi

echo "=== linux-fuzz: configure and build the fuzz targets"
cmake --preset linux-fuzz -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_targets

fuzz_dir=$(cd "$build/Tests/Fuzz" && pwd)
mapfile -t targets <"$fuzz_dir/targets.txt"
# Leaks are findings too; a failed check stops the run at once. The quarantine of freed memory is kept small:
# at its default (256 MB) a settings chunk that builds ever longer texts until its time runs out (live memory
# held at Lua's limit of 64 MB) took the process past 2 GB resident, a finding of the sanitizer's own keeping.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:allocator_may_return_null=0:quarantine_size_mb=32"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Each target runs on one core: as many run side by side as there are cores (FUZZ_JOBS to choose).
jobs=${FUZZ_JOBS:-$(nproc)}
fuzz_one() {
  local target=$1
  local corpus="$fuzz_dir/corpus/$target" findings="$fuzz_dir/findings/$target"
  mkdir -p "$corpus" "$findings"
  # The targets work in a scratch folder of their own, so every path given to them is absolute.
  local code=0
  "$fuzz_dir/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 \
    -print_final_stats=1 -close_fd_mask=1 -artifact_prefix="$findings/" \
    "$corpus" "$fuzz_dir/seeds/$target" >"$fuzz_dir/$target.log" 2>&1 || code=$?
  echo $code >"$fuzz_dir/$target.status"
}

echo "=== fuzz: ${#targets[@]} targets, ${seconds} s each, ${jobs} at a time"
running=0
for target in "${targets[@]}"; do
  rm -f "$fuzz_dir/$target.status"
  fuzz_one "$target" &
  running=$((running + 1))
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

status=0
total_runs=0
for target in "${targets[@]}"; do
  corpus="$fuzz_dir/corpus/$target"
  findings="$fuzz_dir/findings/$target"
  log="$fuzz_dir/$target.log"
  if [[ "$(cat "$fuzz_dir/$target.status" 2>/dev/null)" == 0 ]]; then
    result=ok
  else
    result=FAILED
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  seeds=$(grep -m 1 -o 'INITED.*corp: [0-9]*' "$log" | sed 's/.*corp: //' || true)
  coverage=$(grep -E '^#[0-9]+' "$log" | tail -n 1 | grep -o 'cov: [0-9]* ft: [0-9]*' || true)
  corpus_size=$(find "$corpus" -type f | wc -l)
  total_runs=$((total_runs + ${runs:-0}))
  printf '%-20s %s: %s runs, %s corpus inputs replayed, %s, %s inputs kept\n' "$target" "$result" \
    "${runs:-0}" "${seeds:-0}" "${coverage:-no coverage line}" "$corpus_size"
  if [[ "$result" != ok ]]; then
    echo "--- the end of $log:"
    tail -n 60 "$log"
    echo "--- the input that failed is kept in $findings/"
  fi
done
echo "fuzz: ${total_runs} runs in total"
exit $status
