#!/usr/bin/env bash
# Runs a test program on a virtual X display of its own, which ends with it. Tests that press keys, focus
# windows and read the screen then cannot disturb one another, so ctest runs them side by side, and none of
# them touches the desktop of whoever runs it. Listing a program's tests needs no display.
set -uo pipefail
for argument in "$@"; do
  [[ $argument == --gtest_list_tests ]] && exec "$@"
done
number_file=$(mktemp "${TMPDIR:-/tmp}/tevrak-display.XXXXXX")
# -displayfd lets the server take the first free display number itself, so servers started at the same
# moment never race for one; it writes the number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$number_file" 2>/dev/null &
server=$!
number=
for _ in $(seq 300); do
  read -r number <"$number_file" || true
  [[ -n $number ]] && break
  kill -0 $server 2>/dev/null || break
  sleep 0.05
done
rm -f "$number_file"
if [[ -z $number ]]; then
  echo "own-display: the virtual X server did not start" >&2
  kill $server 2>/dev/null
  exit 1
fi
DISPLAY=:$number "$@"
status=$?
kill $server 2>/dev/null
wait $server 2>/dev/null
exit $status
