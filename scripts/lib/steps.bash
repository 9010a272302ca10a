# SPDX-License-Identifier: MIT
# Sourced by scripts/demo and scripts/test: runs each step quietly, one line per step, its output
# appended to one log; on a failure, or with VERBOSE=1, the output itself.
#   steps_begin NAME LOG    the script's name for its lines, and the log file (made afresh)
#   step LABEL COMMAND...   run COMMAND; on failure print the end of the log and exit with its status

steps_begin() {
  steps_name=$1
  steps_log=$2
  mkdir -p "$(dirname "$steps_log")"
  : >"$steps_log"
}

step() {
  local label=$1
  shift
  echo "$steps_name: $label"
  echo "==== $label: $*" >>"$steps_log"
  local status=0
  if [ "${VERBOSE:-0}" = 1 ]; then
    "$@" 2>&1 | tee -a "$steps_log" || status=${PIPESTATUS[0]}
    [ "$status" -eq 0 ] || echo "$steps_name: \"$label\" failed (status $status)" >&2
  else
    "$@" >>"$steps_log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
      echo "$steps_name: \"$label\" failed (status $status); the end of $steps_log:" >&2
      tail -n 40 "$steps_log" >&2
    fi
  fi
  [ "$status" -eq 0 ] || exit "$status"
}
