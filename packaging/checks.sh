# The counted checks of the package tests, sourced by each: check runs one, report ends the test with the count.
passes=0
failures=0
check() { # check DESCRIPTION COMMAND...: runs the command, reports a failure and goes on
  local what=$1; shift
  if "$@"; then
    echo "ok: $what"; passes=$((passes + 1))
  else
    echo "FAILED: $what" >&2; failures=$((failures + 1))
  fi
}
report() { # report NAME: says how many checks passed and failed, and fails if any did
  echo "$1: $passes passed, $failures failed"
  [ $failures -eq 0 ]
}
