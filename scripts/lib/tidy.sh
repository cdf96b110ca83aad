# The release's clang-tidy over the programs' sources (src/), with the checks of .clang-tidy: the Windows
# program's files with the compile commands of a clang configure of its own (build/tidy), the Linux
# front-end's with those of a linux configure (build/tidy-linux); nothing is built in either. Any
# finding fails the check; scripts/test counts it as one test.
# shellcheck shell=bash

: "${root:?}"  # the repository's top folder

# The .cpp files under src/ that the build whose compile commands are DB compiles, less SKIP's.
tidy_sources() {  # db [skip-db]
  local db=$1 skip=${2:-} file
  while IFS= read -r file; do
    [ -n "$skip" ] && grep -qF "\"file\": \"$root/$file\"" "$skip" && continue
    grep -qF "\"file\": \"$root/$file\"" "$db" && echo "$root/$file"
  done < <(cd "$root" && find src -name '*.cpp' | sort)
}

run_clang_tidy() {
  local windows="$root/build/tidy" linux="$root/build/tidy-linux"
  cmake -S "$root" -B "$windows" -G Ninja --toolchain "$root/cmake/clang-mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null || { echo "configuring $windows failed"; return 1; }
  cmake -S "$root" -B "$linux" -G Ninja -DMORVANE_LINUX=ON -DCMAKE_BUILD_TYPE=Release >/dev/null \
    || { echo "configuring $linux failed"; return 1; }
  local on_windows on_linux unchecked
  on_windows=$(tidy_sources "$windows/compile_commands.json")
  on_linux=$(tidy_sources "$linux/compile_commands.json" "$windows/compile_commands.json")
  [ -n "$on_windows" ] && [ -n "$on_linux" ] || { echo "no sources of src/ in the compile commands"; return 1; }
  unchecked=$(cd "$root" && find src -name '*.cpp' | sort | while read -r f; do
    grep -qxF "$root/$f" <<<"$on_windows"$'\n'"$on_linux" || echo "$f"; done)
  [ -z "$unchecked" ] || { echo "in neither build, so not checked: $unchecked"; return 1; }
  echo "clang-tidy over $(wc -l <<<"$on_windows") files of the Windows build and $(wc -l <<<"$on_linux") of the Linux build"
  # --quiet leaves only the findings; without one, clang-tidy still counts the warnings it
  # suppressed in system headers on stderr, which says nothing about our code.
  local status=0
  xargs -P 8 -n 2 "clang-tidy-${clang_version:?}" -p "$windows" --quiet <<<"$on_windows" 2>/dev/null || status=1
  xargs -P 8 -n 2 "clang-tidy-${clang_version:?}" -p "$linux" --quiet <<<"$on_linux" 2>/dev/null || status=1
  return $status
}

tidy_tier() {
  lower_priority
  count_check "clang-tidy over src/ finds nothing" run_clang_tidy
}
