#!/usr/bin/env bash
# The long fuzzing run, for a machine left alone: every harness for an hour each (or the given
# seconds). The test command runs the same harnesses for a few seconds each.
#   fuzz/long_run.sh [SECONDS_PER_HARNESS]
exec "$(dirname "$0")/run.sh" "${1:-3600}"
