#!/usr/bin/env bash
# The scripts' choice by Debian release, checked without installing anything:
#   - each release listed in scripts/lib/releases gets its own clang, lld and clang-tidy and its own
#     packages, and none of another release's;
#   - the clang toolchain file picks the clang that the scripts install on this machine's release;
#   - the mirror for a root of the other release is the one the apt sources name for this release,
#     in either format of those sources;
#   - the other release's run is counted by its summary line, its tiers' lines named by the
#     release, and what fails outside those tiers is counted too.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/scripts/lib/common.sh"
source "$root/scripts/lib/other-release.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # what expected actual
  if [ "$2" == "$3" ]; then echo "ok: $1"; else echo "FAIL: $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}

# Per release: its packages, and the clang and own packages of every other release.
mapfile -t releases < <(known_releases)
[ "${#releases[@]}" -ge 2 ] || { echo "FAIL: fewer than two releases in scripts/lib/releases"; exit 1; }
declare -A own_of=()
for release in "${releases[@]}"; do
  use_release "$release"
  own_of[$release]="clang-$clang_version lld-$clang_version clang-tidy-$clang_version ${release_own[*]}"
done
for release in "${releases[@]}"; do
  list=$(release_packages "$release")
  for other in "${releases[@]}"; do
    for pkg in ${own_of[$other]}; do
      in_list=no; grep -qx "$pkg" <<<"$list" && in_list=yes
      expected=no; [ "$other" = "$release" ] && expected=yes
      # A package that both releases need is in every list.
      [[ " ${own_of[$release]} " == *" $pkg "* ]] && expected=yes
      check "$pkg in the packages of $release" "$expected" "$in_list"
    done
  done
  grep -qx g++-mingw-w64-x86-64-posix <<<"$list"; check "the common packages in those of $release" 0 $?
done
(release_packages no-such-release) >/dev/null 2>"$work/unknown"
check "an unknown release is refused, naming the known ones" 1 \
  "$(grep -c "knows the Debian releases ${releases[*]} but not 'no-such-release'" "$work/unknown")"

# The toolchain file's clang, read as cmake reads it (without a compiler check).
cat >"$work/toolchain.cmake" <<EOF
include($root/cmake/clang-mingw-w64.cmake)
message(STATUS "compiler=\${CMAKE_CXX_COMPILER} linker=\${CMAKE_EXE_LINKER_FLAGS_INIT}")
EOF
use_release "$(host_release)"
toolchain=$(cmake -P "$work/toolchain.cmake" 2>&1)
check "the toolchain's compiler on $(host_release)" "clang++-$clang_version" \
  "$(sed -nE 's/.*compiler=(\S+).*/\1/p' <<<"$toolchain")"
check "the toolchain's linker on $(host_release)" "-fuse-ld=lld-$clang_version" \
  "$(grep -oE -- '-fuse-ld=\S+' <<<"$toolchain")"

# apt sources, deb822 and one-line, with the security archive's stanza first.
mirror_case() {  # what expected format(deb822|list) content
  local etc="$work/etc-$RANDOM"
  mkdir -p "$etc/apt/sources.list.d"
  if [ "$3" = deb822 ]; then printf '%s\n' "$4" >"$etc/apt/sources.list.d/debian.sources"
  else printf '%s\n' "$4" >"$etc/apt/sources.list"; fi
  check "mirror: $1" "$2" "$(apt_mirror bookworm "$etc" | head -n 1)"
}
mirror_case "deb822, the stanza of the release" http://mirror.example/debian deb822 "Types: deb
URIs: http://security.example/debian-security
Suites: bookworm-security
Components: main

Types: deb
# a comment
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main"
mirror_case "deb822, the release after another suite" http://mirror.example/debian deb822 "Suites: sid bookworm
URIs: http://mirror.example/debian"
mirror_case "one-line, with options" http://mirror.example/debian list "deb http://security.example/debian-security bookworm-security main
deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://mirror.example/debian bookworm main"
mirror_case "no source for the release" "" list "deb http://mirror.example/debian trixie main"

# count_other_run: log lines -> the named counts and the run's totals.
run_case() {  # what expected-lines expected-totals log
  printf '%s\n' "$4" >"$work/run.log"
  local lines
  lines=$(passed=0 failed=0; count_other_run debian13 "$work/run.log"; echo "totals $passed $failed")
  check "run: $1" "$2"$'\n'"totals $3" "$lines"
}
run_case "every tier counted" "linux-debian13: 50 passed, 0 failed
wayland-debian13: 9 passed, 1 failed
mingw-debian13: 300 passed, 2 failed" "359 3" "linux: 50 passed, 0 failed
wayland: 9 passed, 1 failed
mingw: 300 passed, 2 failed
359 passed, 3 failed"
run_case "a failed build outside the tiers' lines" "FAILED: the mingw build
linux-debian13: 50 passed, 0 failed
debian13: 1 more failures outside those tiers (see its log)" "50 1" "FAILED: the mingw build
linux: 50 passed, 0 failed
50 passed, 1 failed"
run_case "a run without its summary" "linux-debian13: 5 passed, 0 failed
FAILED: the run on debian13 ended without its summary line: Killed" "5 1" "linux: 5 passed, 0 failed
Killed"

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
