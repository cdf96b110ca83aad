# docs/benchmarks.md, written by scripts/bench from the results of its last full run
# (build/bench-results/ and build/bench-results-linux/) into the frame bench/benchmarks.md.in: the
# run's date, commit, machine and load, and the tables. The files' sizes are not the run's: the
# frame quotes them (<!-- quote:NAME -->), and they are filled in from the release build, as in
# README.md (scripts/lib/release.sh). Sourced by scripts/bench once the results' folders are set:
# write_benchmarks_doc runs in print_table, whose v it uses.
# shellcheck shell=bash

: "${root:?}" "${out:?}" "${linux_bench_out:?}"  # the top folder, the Windows and the Linux results

bench_doc_frame=$root/bench/benchmarks.md.in
bench_doc=$root/docs/benchmarks.md

bench_fact() {  # key -> the rest of its line in the run's facts.txt
  awk -v k="$1" '$1 == k { $1 = ""; sub(/^ /, ""); print; exit }' "$out/facts.txt" 2>/dev/null
}

# The run: when, what and where, as the bench recorded it.
bench_doc_run() {
  local commit short changes=""
  commit=$(bench_fact commit); short=${commit:0:7}
  [ "$(bench_fact changes)" = yes ] && changes=", with uncommitted changes on top"
  echo "- **Commit**: \`${short:-n/a}\` of $(bench_fact commit_time)$changes; \`git log $short..HEAD -- src res\` lists what changed in the programs since."
  local line; while IFS= read -r line; do echo "- $line"; done <"$out/run.txt"
  echo "- **Machine**: $(bench_fact cpu), $(bench_fact cores) cores, $(bench_fact memory_gib) GiB of memory; Linux $(bench_fact kernel); $(bench_fact os)."
  echo "- **Software**: $(bench_fact wine); $(bench_fact mingw_gxx); GTK $(bench_fact gtk); mutter $(bench_fact package_mutter), gnome-shell $(bench_fact package_gnome-shell), kwin-wayland $(bench_fact package_kwin-wayland), xdg-desktop-portal $(bench_fact package_xdg-desktop-portal) with xdg-desktop-portal-gnome $(bench_fact package_xdg-desktop-portal-gnome) and xdg-desktop-portal-kde $(bench_fact package_xdg-desktop-portal-kde)."
}

# A table without its rows of file sizes (the Sizes section has the release's).
bench_doc_table() {  # table.md
  if [ -s "$1" ]; then grep -v -E '\| (File size|Binary \(stripped\)[^|]*) \|' "$1"; else echo "(no results: $1)"; fi
}

write_benchmarks_doc() {
  local parts; parts=$(mktemp -d)
  bench_doc_run >"$parts/run"
  bench_doc_table "$out/table.md" >"$parts/windows-table"
  echo "Tick offsets of this run, in ms, tick 1 to $(v ticks ticks.txt): $(v offsets ticks.txt | sed 's/,/, /g')." >"$parts/windows-ticks"
  print_linux_table >/dev/null 2>&1
  echo "- The Linux benchmarks of the same run: $(sed "s/^Measured/measured/" "$linux_bench_out/run.txt" 2>/dev/null || echo "none")." >"$parts/linux-run"
  bench_doc_table "$linux_bench_out/table.md" >"$parts/linux-table"
  lt() { awk -v k="$1" '$1 == k { print $2 }' "$linux_bench_out/ticks.txt" 2>/dev/null | sed 's/,/, /g'; }
  echo "Tick offsets of this run, in ms, tick 1 to $(lt ticks): $(lt offsets); the bare timerfd program's: $(lt timer_offsets)." \
    >"$parts/linux-ticks"
  mkdir -p "$(dirname "$bench_doc")"
  awk -v dir="$parts" '
    function put(f,   line) { while ((getline line < (dir "/" f)) > 0) print line; close(dir "/" f) }
    $0 == "@RUN@" { put("run"); next }
    $0 == "@WINDOWS_TABLE@" { put("windows-table"); next }
    $0 == "@WINDOWS_TICKS@" { put("windows-ticks"); next }
    $0 == "@LINUX_RUN@" { put("linux-run"); next }
    $0 == "@LINUX_TABLE@" { put("linux-table"); next }
    $0 == "@LINUX_TICKS@" { put("linux-ticks"); next }
    { print }' "$bench_doc_frame" >"$bench_doc"
  rm -rf "$parts"
  echo "Written: ${bench_doc#"$root"/}"
  # The sizes, from the release build when there is one.
  if [ -f "$root/build/release-program/morvane.exe" ] && compgen -G "$root/build/release/morvane_*_amd64.deb" >/dev/null; then
    release_write_quotes "$root/build/release-program" "$root/build/release"
  else
    echo "No release build: scripts/release fills in the sizes in ${bench_doc#"$root"/}"
  fi
}
