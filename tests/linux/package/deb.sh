# Sourced by the package tests: packs the finished build of $1 into a temporary folder of its own,
# removed at exit, and sets deb to the package's path.
# shellcheck shell=bash
set -uo pipefail
build=$1
out=$(mktemp -d "$build/package-test.XXXXXX")
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/morvane_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "cpack made no morvane_*.deb"; cat "$out/cpack.log"; exit 1; }
