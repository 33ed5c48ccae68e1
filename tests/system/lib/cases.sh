# shellcheck shell=bash
# The cases of a system suite, counted one way in every suite: each case prints one line, PASS
# or FAIL with its name (and, for a failure, the reason where there is one), and the suite ends
# with "N passed, M failed". Sourced by suite.sh, and on its own by the suites that drive no
# game window (the package, the sound servers, the fresh machine).

passed=0
failed=0

# pass NAME / fail NAME [REASON]: one case's result, printed and counted.
pass() {
  echo "PASS  $1"
  passed=$((passed + 1))
}
fail() {
  echo "FAIL  $1${2:+: $2}"
  failed=$((failed + 1))
}

# run_case NAME COMMAND...: runs one case, prints PASS or FAIL with its name and counts it;
# returns the case's status. check is run_case unless a suite defines its own around it.
run_case() {
  local name=$1
  shift
  if "$@"; then
    pass "$name"
  else
    fail "$name"
    return 1
  fi
}
check() { run_case "$@"; }

# cases_summary: the suite's last line; returns non-zero when any case failed.
cases_summary() {
  echo "$passed passed, $failed failed"
  ((failed == 0))
}
