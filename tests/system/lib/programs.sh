# shellcheck shell=bash
# needs_programs PROGRAM...: the programs a suite calls. Sourced by each suite, which names them
# once at its top: the suite stops at once, naming the programs missing and the package that
# would bring each (where this machine knows it), rather than failing later in some case. The
# fresh-machine suite reads these lines to prove that the test set brings every one of them.
needs_programs() {
  local program missing=()
  for program in "$@"; do
    command -v "$program" >/dev/null 2>&1 || missing+=("$program")
  done
  ((${#missing[@]} == 0)) && return 0
  echo "missing programs: ${missing[*]} (scripts/install-deps.sh installs the test set)" >&2
  exit 1
}
