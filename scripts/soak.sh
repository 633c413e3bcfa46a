#!/usr/bin/env bash
# Runs the game in demo mode for a while and watches it from /proc once a second: its resident memory, its
# open file descriptors and its threads. Sound plays all the while, through SDL's disk driver into /dev/null
# (another SDL_AUDIODRIVER may be chosen): the driver takes a buffer every 10 ms as a sound card would. Prints a
# summary of the samples (first, last, max) and of the audio buffers that came late (underruns: on a machine
# busy with other work the driver's thread is not always run in time), keeps the samples and the log, and exits
# non-zero when something grew, when the log has an error line, or when the game did not end cleanly when asked
# to.
#
#   bash scripts/soak.sh [SECONDS] [BUILD_FOLDER]     (default: 600 seconds, build/linux-debug)
#
# "Flat" means: the first 10 seconds are warm-up (the driver, the window and the first frames settle); after
# them, the descriptor and thread counts never rise above the largest count seen in the warm-up, and resident
# memory never rises more than 4 MiB above the largest value seen in the warm-up. Without a display the run
# happens on a virtual one.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
build=${2:-build/linux-debug}
warm_up=10
memory_margin_kib=4096

if ! [[ "$seconds" =~ ^[0-9]+$ ]] || ((seconds <= warm_up)); then
  echo "soak: the length must be a whole number of seconds above the warm-up of ${warm_up}" >&2
  exit 2
fi
game="$build/Game/vantrel"
if [[ ! -x "$game" || ! -d "$build/data" ]]; then
  echo "soak: no built game in $build (build the vantrel target first)" >&2
  exit 2
fi
if [[ -z "${DISPLAY:-}" ]]; then
  exec cmake/own-display.sh bash "$0" "$seconds" "$build"
fi
export LIBGL_ALWAYS_SOFTWARE=${LIBGL_ALWAYS_SOFTWARE:-1}

run=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-soak.XXXXXX")
ln -s "$(cd "$build/data" && pwd)" "$run/data"
game=$(cd "$(dirname "$game")" && pwd)/vantrel
# Under the address sanitizer leaks are not its business here (SDL leaves libdbus blocks behind at exit).
( cd "$run" && VANTREL_AUTOPLAY=1 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-disk}" SDL_DISKAUDIOFILE=/dev/null \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    exec "$game" >stdout.txt 2>stderr.txt ) &
pid=$!
trap 'kill -KILL "$pid" 2>/dev/null || true' EXIT

samples="$run/samples.tsv"
echo -e "second\trss_kib\tfds\tthreads" >"$samples"
echo "soak: the demo for ${seconds} s in $run (pid $pid)"
# The status file is read whole in one go: read piecemeal, it is made anew at each offset and a line can be
# lost when the figures change in between. Each sample is labelled with the seconds since the start.
shopt -s nullglob
start=$EPOCHSECONDS
while ((EPOCHSECONDS - start < seconds)); do
  sleep 1
  status=$(cat "/proc/$pid/status" 2>/dev/null) || status=''
  if [[ -z "$status" || "$status" =~ State:[[:space:]]+[ZX] ]]; then
    code=0
    wait "$pid" || code=$?
    echo "soak: the game ended on its own after about $((EPOCHSECONDS - start)) s, with exit code $code" \
         "(128 + n: signal n)" >&2
    tail -n 20 "$run/tevrak.log" "$run/stderr.txt" >&2 || true
    exit 1
  fi
  rss='' threads=''
  [[ "$status" =~ VmRSS:[[:space:]]+([0-9]+) ]] && rss=${BASH_REMATCH[1]}
  [[ "$status" =~ Threads:[[:space:]]+([0-9]+) ]] && threads=${BASH_REMATCH[1]}
  [[ -n "$rss" && -n "$threads" ]] || continue
  fds=("/proc/$pid/fd/"*)
  echo -e "$((EPOCHSECONDS - start))\t${rss}\t${#fds[@]}\t${threads}" >>"$samples"
done

# A terminate signal ends the game as its close button does.
kill -TERM "$pid"
exit_code=0
for ((tick = 0; tick < 150; ++tick)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "soak: the game didn't end within 15 s of SIGTERM" >&2
  exit_code=124
else
  wait "$pid" || exit_code=$?
fi
trap - EXIT

status=0
awk -F'\t' -v warm_up="$warm_up" -v margin="$memory_margin_kib" '
  NR == 1 { next }
  {
    n++
    for (i = 2; i <= 4; ++i) {
      if (n == 1) first[i] = $i
      last[i] = $i
      if (n == 1 || $i > max[i]) max[i] = $i
      if ($1 <= warm_up) { if (!(i in warm) || $i > warm[i]) warm[i] = $i }
      else if (!(i in late) || $i > late[i]) late[i] = $i
    }
  }
  END {
    split("x rss_kib fds threads", name, " ")
    allowed[2] = margin; allowed[3] = 0; allowed[4] = 0
    grew = 0
    printf "%-9s %10s %10s %10s %12s %10s\n", "", "first", "last", "max", "warm-up max", "verdict"
    for (i = 2; i <= 4; ++i) {
      verdict = late[i] > warm[i] + allowed[i] ? "GREW" : "flat"
      if (verdict == "GREW") grew = 1
      printf "%-9s %10d %10d %10d %12d %10s\n", name[i], first[i], last[i], max[i], warm[i], verdict
    }
    exit grew
  }' "$samples" || status=1

# The log has no error form of its own, so its error lines are found by their words.
if grep -inE 'fail|error|couldn.t|can.t|didn.t|isn.t|panick|crash' "$run/tevrak.log"; then
  echo "soak: the log has error lines (above)" >&2
  status=1
fi
audio=$(grep -E '^The audio output played [0-9]+ buffers' "$run/tevrak.log" || true)
if [[ -z "$audio" ]]; then
  echo "soak: the log doesn't say what the audio output played" >&2
  status=1
else
  echo "soak: $audio"
fi
if [[ "$(tail -n 1 "$run/tevrak.log")" != "Closing log file" ]]; then
  echo "soak: the log doesn't end with \"Closing log file\"" >&2
  status=1
fi
if ((exit_code != 0)); then
  echo "soak: the game ended with exit code $exit_code after SIGTERM" >&2
  status=1
fi
echo "soak: samples and log in $run"
if ((status == 0)); then
  echo "soak: flat for ${seconds} s, no error line, clean exit"
fi
exit $status
