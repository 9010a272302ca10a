# SPDX-License-Identifier: MIT
# Sourced by scripts/demo and scripts/test: runs each step quietly, one line per step, its output
# appended to one log; on a failure, or with VERBOSE=1, the output itself.
#   steps_begin NAME LOG    the script's name for its lines, and the log file (made afresh)
#   step LABEL COMMAND...   run COMMAND; on failure print what it wrote that tells why (from a
#                           build's first failed command on, else its end) and exit with its status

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
  local status=0 first
  first=$(($(wc -l <"$steps_log") + 1))
  if [ "${VERBOSE:-0}" = 1 ]; then
    "$@" 2>&1 | tee -a "$steps_log" || status=${PIPESTATUS[0]}
    [ "$status" -eq 0 ] || echo "$steps_name: \"$label\" failed (status $status)" >&2
  else
    "$@" >>"$steps_log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
      # A build goes on with other commands after the first that fails: its error is above the end.
      local failed
      failed=$(tail -n "+$first" "$steps_log" | grep -n -m 1 '^FAILED: ' | cut -d: -f1)
      if [ -n "$failed" ]; then
        echo "$steps_name: \"$label\" failed (status $status); from its first failed command, in $steps_log:" >&2
        tail -n "+$((first + failed - 1))" "$steps_log" | head -n 200 >&2
      else
        echo "$steps_name: \"$label\" failed (status $status); the end of $steps_log:" >&2
        tail -n 40 "$steps_log" >&2
      fi
    fi
  fi
  [ "$status" -eq 0 ] || exit "$status"
}
