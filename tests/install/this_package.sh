#!/usr/bin/env bash
# The Debian package of the test build, in OUT_DIR.
#   this_package.sh BUILD_DIR OUT_DIR
exec bash "$(dirname "$(realpath "$0")")/make_package.sh" "$@"
