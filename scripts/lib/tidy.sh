# clang-tidy 14 over the program's sources (src/), with the checks of .clang-tidy and the compile
# commands of a clang configure of its own (build/tidy; nothing is built there). Any finding fails
# the check; scripts/test counts it as one test.

tidy_sources() {  # every .cpp under src/ that the clang build compiles; the others on stderr
  local db=$1 file
  while IFS= read -r file; do
    if grep -qF "\"file\": \"$root/$file\"" "$db"; then echo "$root/$file"
    else echo "not in the Windows build, not checked: $file" >&2; fi
  done < <(cd "$root" && find src -name '*.cpp' | sort)
}

run_clang_tidy() {
  local dir="$root/build/tidy"
  cmake -S "$root" -B "$dir" -G Ninja --toolchain "$root/cmake/clang-mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null || { echo "configuring $dir failed"; return 1; }
  local sources; sources=$(tidy_sources "$dir/compile_commands.json")
  [ -n "$sources" ] || { echo "no sources of src/ in $dir/compile_commands.json"; return 1; }
  echo "clang-tidy over $(wc -l <<<"$sources") files of src/"
  # --quiet leaves only the findings; without one, clang-tidy still counts the warnings it
  # suppressed in system headers on stderr, which says nothing about our code.
  xargs -P 8 -n 2 clang-tidy-14 -p "$dir" --quiet <<<"$sources" 2>/dev/null
}

tidy_tier() {
  lower_priority
  count_check "clang-tidy over src/ finds nothing" run_clang_tidy
}
