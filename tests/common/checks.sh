# Checks that count, for the shell tests: each check passes or fails with its words on standard
# error, and the end prints how many there were and the figures measured. Sourced by a test's
# library, which sets CHECKS_NAME (the test's name in these lines) when the test starts.
#
#   check WHAT COMMAND...     one check that passes when the command succeeds
#   check_eq WHAT EXPECTED ACTUAL
#   pass / fail WHAT          a check decided by the test itself
#   figure NAME VALUE         prints a measured figure and keeps it for the summary line
#   die WHAT                  a failed check that stops the test (exit 1)
#   checks_end                prints the checks and the figures; the test's exit code
CHECKS_NAME=
CHECK_FIGURES=
checks=0
failures=0

pass() { checks=$((checks + 1)); }
fail() {
  checks=$((checks + 1))
  failures=$((failures + 1))
  echo "FAIL: $*" >&2
}
check() {
  local what=$1
  shift
  if "$@"; then pass; else fail "$what"; fi
}
check_eq() {
  if [ "$2" = "$3" ]; then pass; else fail "$1: expected $2, got $3"; fi
}
figure() {
  echo "$CHECKS_NAME: figure $1 = $2"
  CHECK_FIGURES+="${CHECK_FIGURES:+, }$1 $2"
}
die() {
  fail "$*"
  echo "$CHECKS_NAME: $checks checks, $failures failed; stopped" >&2
  exit 1
}
checks_end() {
  echo "$CHECKS_NAME: $checks checks, $failures failed${CHECK_FIGURES:+; $CHECK_FIGURES}"
  [ "$failures" = 0 ]
}
