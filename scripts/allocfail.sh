#!/usr/bin/env bash
# Fails the game's heap allocations one at a time: runs vantrel-allocfail (a copy of the game whose n-th
# allocation of the engine's and the game's own fails) for every n over start-up and shut-down, or, with
# --paths, once for each distinct road to an allocation (the first n that takes it). Two starts are tried: the
# plain one, and one that plays a replay (which reads the command line and the replay file as well). Each run
# must end cleanly: a failed start with exit code 1, the failed-start message and a whole log (or, when the
# command line itself could not be read, its own message and no log), or a normal start and end with exit code
# 0 and a whole log; no crash, no escaped exception, no sanitizer report (leaks included), no hang.
#
#   bash scripts/allocfail.sh [--paths] [BUILD_FOLDER]     (default: every n, build/linux-asan)
#
# Without a display the runs happen on a virtual one. Prints one line per failing run, progress, and a summary;
# exits non-zero when a run failed.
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
  exec cmake/own-display.sh bash "$0" $([[ $mode == paths ]] && echo --paths) "$build"
fi
export LIBGL_ALWAYS_SOFTWARE=${LIBGL_ALWAYS_SOFTWARE:-1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp}
# LeakSanitizer, when it tracks the thread-local storage of the libraries loaded at run time, now and then took a
# wrong block for one (a range from address 0x17ca, say) and its tracer crashed at the exit: a run's leak check
# failed, and the run with it, for no fault of the game's. Our own thread-local storage is scanned all the same.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}intercept_tls_get_addr=0"
# The sound plays through SDL's disk driver into nothing, alike on every machine, sound card or none, and whatever
# files of the sound server's the home holds: every run that gets that far starts and stops the sound output.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
unset VANTREL_AUTOPLAY VANTREL_FAIL_ALLOCATION VANTREL_ALLOCATION_LIST VANTREL_FAIL_ALLOCATION_TRACE
game=$(cd "$(dirname "$game")" && pwd)/vantrel-allocfail
time_limit=60
arguments_message="vantrel: there isn't enough memory to read the command line"

run=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-allocfail.XXXXXX")
trap 'rm -rf "$run"' EXIT
ln -s "$(cd "$build/data" && pwd)" "$run/data"

# Settings that take Lua through loading, running and reading; replays only when asked for.
write_settings() {
  printf 'resolutionWidth = 1024\nresolutionHeight = 768\nrecordReplays = %s\n' "$1" >"$run/settings.ini"
}

# One run with the n-th allocation failing (0: none), the game given the arguments after n; leaves its log,
# output and exit code in $run.
run_game() {
  local n=$1
  shift
  rm -f "$run/tevrak.log"
  code=0
  (cd "$run" && VANTREL_FAIL_ALLOCATION=$n timeout -s KILL "$time_limit" "$game" "$@" \
     >"$run/stdout.txt" 2>"$run/stderr.txt") || code=$?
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
  elif grep -q 'LeakSanitizer has encountered a fatal error' "$run/stderr.txt"; then
    echo "the leak check itself failed, so nothing is known of its leaks"
  elif ((n > 0)) && ! grep -q "allocation $n failed at" "$run/stderr.txt"; then
    echo "allocation $n was never made"
  elif ((code == 1)) && [[ ! -e "$run/tevrak.log" ]] && grep -qxF "$arguments_message" "$run/stderr.txt"; then
    return 0
  elif [[ ! -f "$run/tevrak.log" || "$(tail -n 1 "$run/tevrak.log")" != "Closing log file" ]]; then
    echo "the log is not whole"
  elif ((code == 1)) && ! grep -qx 'Application initialization failed!' "$run/tevrak.log"; then
    echo "exit code 1 without the failed-start message in the log"
  elif ((code == 0)) && ! grep -qx 'The application was successfully initialized' "$run/tevrak.log"; then
    echo "exit code 0 without a successful start in the log"
  fi
}

passed=0
failed=0
allocations=0

# Runs one start of the game, named, with the given arguments: first with no failure, then failing each n.
scenario() {
  local name=$1
  shift
  local list="$run/allocations-$name.txt"
  rm -f "$list"
  VANTREL_ALLOCATION_LIST="$list" run_game 0 "$@"
  local fault
  fault=$(judge 0)
  if [[ -n "$fault" || $code -ne 0 || ! -s "$list" ]]; then
    echo "allocfail: $name: the run without a failed allocation went wrong: ${fault:-exit code $code}" >&2
    tail -n 30 "$run/tevrak.log" "$run/stderr.txt" >&2 || true
    exit 1
  fi
  local total start_up sites paths choices count
  total=$(wc -l <"$list")
  start_up=$(grep -c ' s$' "$list" || true)
  sites=$(cut -d' ' -f2 "$list" | sort -u | wc -l)
  paths=$(cut -d' ' -f3 "$list" | sort -u | wc -l)
  echo "allocfail: $name: $total allocations ($start_up in start-up, $((total - start_up)) in shut-down) at" \
       "$sites sites reached by $paths paths"
  if [[ $mode == paths ]]; then
    choices=$(awk '!seen[$3]++ { print $1 }' "$list")
  else
    choices=$(seq 1 "$total")
  fi
  count=$(wc -w <<<"$choices")
  allocations=$((allocations + total))
  declare -A outcomes=() failed_sites=()
  local done=0 n site where outcome
  for n in $choices; do
    run_game "$n" "$@"
    fault=$(judge "$n")
    site=$(awk -v n="$n" '$1 == n { print $2 }' "$list")
    failed_sites[$site]=1
    if [[ -n "$fault" ]]; then
      failed=$((failed + 1))
      where=$(addr2line -e "$game" -f -C -i "$(printf '0x%x' $((site - 1)))" 2>/dev/null | paste -sd' ' || true)
      echo "FAILED $name n=$n (vantrel+$site, $where): $fault"
      grep -m 3 -E 'ERROR|runtime error|terminate called|what\(\)' "$run/stderr.txt" | sed 's/^/    /' || true
      echo "    the end of its standard error and of its log:"
      tail -n 8 "$run/stderr.txt" "$run/tevrak.log" 2>&1 | sed 's/^/      /' || true
    else
      passed=$((passed + 1))
      outcome=$([[ $code == 0 ]] && echo "a normal start and end" || echo "a failed start")
      outcomes[$outcome]=$((${outcomes[$outcome]:-0} + 1))
    fi
    done=$((done + 1))
    if ((done % 25 == 0 && done < count)); then
      echo "allocfail: $name: $done of $count runs made"
    fi
  done
  if ((${#failed_sites[@]} != sites)); then
    echo "FAILED $name: only ${#failed_sites[@]} of its $sites allocation sites were failed"
    failed=$((failed + 1))
  else
    echo "allocfail: $name: every one of its $sites allocation sites failed at least once"
  fi
  for outcome in "${!outcomes[@]}"; do
    echo "allocfail: $name: ${outcomes[$outcome]} runs ended cleanly in $outcome"
  done
}

write_settings false
scenario start

# A replay of a short run recorded by the game itself, then played.
write_settings true
rm -rf "$run/replays"
run_game 0
recorded=("$run"/replays/*.replay)
if ((code != 0)) || [[ ! -f "${recorded[0]}" ]]; then
  echo "allocfail: the game recorded no replay to play (exit code $code)" >&2
  exit 1
fi
mv "${recorded[0]}" "$run/recorded.replay"
write_settings false
scenario replay --replay recorded.replay

echo "allocfail: $allocations allocations counted over both starts"
echo "allocfail: $passed passed, $failed failed"
((failed == 0))
