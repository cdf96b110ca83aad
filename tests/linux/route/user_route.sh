#!/usr/bin/env bash
# The Linux program's own route, checked without installing or building anything:
#   install_list    what `ensure_packages linux` (scripts/run linux) would install on a machine that
#                   has nothing, with and without a display: the program's build, the display's
#                   tools only when no DISPLAY is set, and nothing of the Windows build (Wine,
#                   mingw-w64, clang, GoogleTest)
#   release_preset  the linux-release preset configures with no GoogleTest sources at all and its
#                   build holds the program and no test
# Usage: user_route.sh install_list|release_preset SOURCE_DIR SCRATCH_DIR
set -uo pipefail
check=$1 root=$2 scratch=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Every command and package looks missing; apt-get only writes down what it was asked to install.
# ensure_packages ends in die (its commands are still missing afterwards), which prints the list.
install_list() {  # display-or-empty
  DISPLAY=$1 bash -c '
    root=$0; source "$root/scripts/lib/common.sh"
    list=$(mktemp); exec 3>&1
    command() { if [ "$1" = -v ] && [ "$2" != apt-get ]; then return 1; fi; builtin command "$@"; }
    dpkg-query() { return 1; }
    id() { echo 0; }
    apt-get() { local a; for a in "$@"; do case $a in -*|install|update) ;; *) echo "$a" >>"$list" ;; esac; done; }
    die() { sort -u "$list" >&3; rm -f "$list"; exit 0; }
    ensure_packages linux >/dev/null
    echo "ensure_packages linux came back without installing anything" >&3' "$root"
}

check_install_list() {
  local with without windows_build='wine|mingw|clang|lld|googletest'
  without=$(install_list "")
  with=$(install_list ":99")
  echo "without a display: $(tr '\n' ' ' <<<"$without")"
  echo "with a display:    $(tr '\n' ' ' <<<"$with")"
  local pkg
  for pkg in cmake ninja-build g++ pkg-config libgtk-3-dev libxtst-dev; do
    grep -qx "$pkg" <<<"$without" || fail "$pkg is not installed without a display"
    grep -qx "$pkg" <<<"$with" || fail "$pkg is not installed with a display"
  done
  for pkg in xvfb openbox xdotool imagemagick x11-utils; do
    grep -qx "$pkg" <<<"$without" || fail "$pkg (the display that scripts/run starts) is not installed without a display"
    grep -qx "$pkg" <<<"$with" && fail "$pkg is installed although a display is set"
  done
  grep -Ei "$windows_build" <<<"$without"$'\n'"$with" | sed 's/^/FAIL: installed for the Linux program: /' \
    && failures=$((failures + 1))
}

check_release_preset() {
  rm -rf "$scratch"
  # The preset's own folder stays untouched: the same configuration into a scratch folder.
  (cd "$root" && cmake --preset linux-release -B "$scratch" -DGTEST_SOURCE=/nonexistent/googletest) >"$scratch.log" 2>&1 \
    || { cat "$scratch.log"; fail "linux-release does not configure without GoogleTest's sources"; return; }
  local targets; targets=$(ninja -C "$scratch" -t targets all)
  grep -q '^morvane: CXX_EXECUTABLE_LINKER' <<<"$targets" || fail "linux-release builds no morvane"
  grep -i 'gtest' <<<"$targets" | head -3 | sed 's/^/FAIL: GoogleTest in the build: /' | grep . && failures=$((failures + 1))
  grep '^tests/' <<<"$targets" | head -3 | sed 's/^/FAIL: a test in the build: /' | grep . && failures=$((failures + 1))
  rm -rf "$scratch" "$scratch.log"
}

"check_$check"
[ "$failures" -eq 0 ] && echo "passed: $check"
[ "$failures" -eq 0 ]
