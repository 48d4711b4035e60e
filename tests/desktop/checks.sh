# Sourced by the desktop tests: how they skip, fail and wait.

# A tool the test needs is missing: skipped (exit 77), except under CI, where that is a failure.
skip() {
  echo "$*"
  [ "${CI:-}" = true ] && exit 1
  exit 77
}

# Ends the test as failed; shows $fail_log (the program's standard error) when there is one.
fail() {
  echo "FAIL: $*"
  if [ -n "${fail_log:-}" ] && [ -f "$fail_log" ]; then
    echo "--- $fail_log:"
    cat "$fail_log"
  fi
  exit 1
}

# Runs a command until it succeeds, for up to 15 s; false when it never did.
wait_for() {
  for _ in $(seq 150); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
