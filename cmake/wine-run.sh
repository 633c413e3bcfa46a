#!/usr/bin/env bash
# Runs a Windows program under Wine in the prefix of the build tree it belongs to, making that prefix once.
# Used as the cross build's emulator: by the build for the asset builders and by ctest for the tests.
set -euo pipefail
program=$1; shift
if [ -z "${WINEPREFIX:-}" ]; then
  # The build tree: the nearest folder above the program that holds CMakeCache.txt.
  dir=$(cd "$(dirname "$program")" && pwd)
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  [ -f "$dir/CMakeCache.txt" ] || dir=$(pwd)
  export WINEPREFIX="$dir/wine-prefix"
fi
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -f "$WINEPREFIX/.vantrel-ready" ]; then
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.vantrel-ready" ]; then
      wineboot -i >/dev/null 2>&1 || true
      wineserver -w
      touch "$WINEPREFIX/.vantrel-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
# Wine's own loader now and then trips an assertion as a finished program exits on a busy machine, which turns
# any run into exit code 127; such a run is made once more. Standard error is passed on when the run ends.
errors=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
trap 'rm -f "$errors"' EXIT
for attempt in 1 2; do
  code=0
  wine "$program" "$@" 2>"$errors" || code=$?
  cat "$errors" >&2
  if ((code != 127)) || ! grep -q "^Inconsistency detected by ld.so: dl-fini.c" "$errors"; then
    break
  fi
  echo "wine-run: Wine's loader failed as $program exited; running it once more" >&2
done
exit $code
