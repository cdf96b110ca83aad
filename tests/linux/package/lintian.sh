#!/usr/bin/env bash
# Debian's package checker on the .deb of the finished build: not one hint at any level, pedantic
# ones included (the package's own overrides, with their reasons, hold).
source "$(dirname "$0")/deb.sh"
lintian --display-info --pedantic --fail-on error,warning,info,pedantic "$deb" 2>&1 \
  | grep -v '^running with root privileges is not recommended!$'
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] && echo "lintian: no hint on $(basename "$deb")"
exit "$status"
