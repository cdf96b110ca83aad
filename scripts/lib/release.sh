# The release: the program built by the release compiler (mingw-w64 g++, the mingw toolchain
# file), packed with its README.txt and SHA256SUMS into build/release/morvane-<version>-win64.zip.
# Everything in it is made byte for byte the same from the same commit, wherever and whenever it is
# built: the program carries no link time (cmake/windows.cmake), and the zip's file times are the
# commit's time. Used by scripts/release, and by scripts/test to check that two builds agree.

# Configures a Release build of SOURCE (default: this tree) in DIR and builds the program alone.
release_build_program() {  # dir [source]
  local dir=$1 source=${2:-$root}
  cmake -S "$source" -B "$dir" -G Ninja --toolchain "$source/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null || die "configuring the release build in $dir failed"
  cmake --build "$dir" --target morvane || die "the release build in $dir failed"
  [ -f "$dir/morvane.exe" ] || die "the release build made no $dir/morvane.exe"
}

# The project version (CMakeLists.txt's project()), as a configured build folder knows it.
release_version() {  # build dir
  sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt"
}

# The time the files in the zip carry: SOURCE_DATE_EPOCH when set, else the last commit's time.
release_epoch() {
  if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then echo "$SOURCE_DATE_EPOCH"; return; fi
  git -C "$root" log -1 --format=%ct 2>/dev/null \
    || die "no commit time (not a git checkout?); set SOURCE_DATE_EPOCH"
}

# Packs the program of BUILD and the README of SOURCE (default: this tree) into
# OUT/morvane-<version>-win64.zip; prints the zip's path.
release_package_windows() {  # build dir, out dir [source]
  local build=$1 out=$2 source=${3:-$root} version epoch
  version=$(release_version "$build")
  [ -n "$version" ] || die "no project version in $build/CMakeCache.txt"
  epoch=$(release_epoch)
  local stage="$out/stage-win64" zipfile="$out/morvane-$version-win64.zip"
  rm -rf "$stage"; mkdir -p "$stage"
  cp "$build/morvane.exe" "$stage/morvane.exe"
  # For Windows users: CRLF line ends, the version filled in.
  sed -e "s/@VERSION@/$version/" -e 's/$/\r/' "$source/dist/README.txt" >"$stage/README.txt"
  (cd "$stage" && sha256sum morvane.exe README.txt >SHA256SUMS)
  # Fixed modes and times; no owner, no extra time fields (-X), no folder entries (-D), a fixed
  # order. zip writes local times: in UTC, the same everywhere.
  chmod 0755 "$stage/morvane.exe"; chmod 0644 "$stage/README.txt" "$stage/SHA256SUMS"
  touch -d "@$epoch" "$stage"/*
  rm -f "$zipfile"
  (cd "$stage" && TZ=UTC zip -q -X -D -9 "$zipfile" morvane.exe README.txt SHA256SUMS) \
    || die "zip failed"
  rm -rf "$stage"
  echo "$zipfile"
}

# The Linux program's package: a Release build of the linux preset's configuration in DIR, packed
# by CPack (DEB, dependencies from dpkg-shlibdeps) into OUT; prints the package's path.
release_package_linux() {  # build dir, out dir
  local dir=$1 out=$2
  cmake -S "$root" -B "$dir" -G Ninja -DMORVANE_LINUX=ON -DCMAKE_BUILD_TYPE=Release >/dev/null \
    || die "configuring the Linux release build in $dir failed"
  cmake --build "$dir" --target morvane >/dev/null || die "the Linux release build in $dir failed"
  (cd "$dir" && SOURCE_DATE_EPOCH=$(release_epoch) cpack -G DEB -B "$dir/package" >/dev/null) \
    || die "packing the Linux program failed"
  local deb; deb=$(ls "$dir"/package/morvane_*.deb 2>/dev/null | head -n 1)
  [ -n "$deb" ] || die "cpack made no .deb in $dir/package"
  cp "$deb" "$out/"
  echo "$out/$(basename "$deb")"
}

# OUT/SHA256SUMS: the sums of every package in OUT.
release_write_sums() {  # out dir
  (cd "$1" && shopt -s nullglob && sha256sum -- *.zip *.deb >SHA256SUMS)
}

# Two release builds, one from this tree and one from a copy of it in another folder, one after the
# other under different time zones and umasks: their programs and zips must be the same bytes.
reproducible_builds_agree() {
  local base="$root/build/reproducible"
  rm -rf "$base"; mkdir -p "$base/copy-of-the-sources"
  if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$root" && git ls-files -z -co --exclude-standard | tar --null --ignore-failed-read -cf - -T - 2>/dev/null) \
      | tar -xf - -C "$base/copy-of-the-sources" || return 1
  else
    (cd "$root" && tar --exclude=./build -cf - .) | tar -xf - -C "$base/copy-of-the-sources" || return 1
  fi
  (umask 022; export TZ=UTC
   release_build_program "$base/a" >/dev/null
   release_package_windows "$base/a" "$base/a-out" >/dev/null) || return 1
  (umask 077; export TZ=Pacific/Kiritimati
   release_build_program "$base/second-build" "$base/copy-of-the-sources" >/dev/null
   release_package_windows "$base/second-build" "$base/second-out" "$base/copy-of-the-sources" \
     >/dev/null) || return 1
  local zip_a zip_b same=0
  zip_a=$(ls "$base"/a-out/*.zip); zip_b=$(ls "$base"/second-out/*.zip)
  sha256sum "$base/a/morvane.exe" "$base/second-build/morvane.exe" "$zip_a" "$zip_b"
  cmp "$base/a/morvane.exe" "$base/second-build/morvane.exe" || same=1
  cmp "$zip_a" "$zip_b" || same=1
  return $same
}

# The zip holds what a user needs and nothing else: the program built in BUILD, with the project
# version in its VERSIONINFO, README.txt with CRLF line ends, and SHA256SUMS that match both.
release_zip_is_complete() {  # zip, build dir
  local zipfile=$1 build=$2 version dir
  version=$(release_version "$build")
  dir="$root/build/reproducible/unpacked"
  rm -rf "$dir"; mkdir -p "$dir"
  unzip -q "$zipfile" -d "$dir" || return 1
  local listing; listing=$(cd "$dir" && ls -A | tr '\n' ' ')
  [ "$listing" = "README.txt SHA256SUMS morvane.exe " ] || { echo "the zip holds: $listing"; return 1; }
  [ "$(basename "$zipfile")" = "morvane-$version-win64.zip" ] || { echo "zip name: $zipfile"; return 1; }
  cmp "$dir/morvane.exe" "$build/morvane.exe" || return 1
  strings -el "$dir/morvane.exe" | grep -qx "$version.0" \
    || { echo "no version $version.0 in the program's VERSIONINFO"; return 1; }
  local lines crlf; lines=$(wc -l <"$dir/README.txt"); crlf=$(grep -c $'\r$' "$dir/README.txt")
  [ "$lines" -gt 0 ] && [ "$crlf" -eq "$lines" ] && [ "$(tail -c 2 "$dir/README.txt" | od -An -c | tr -d ' ')" = '\r\n' ] \
    || { echo "README.txt: $crlf of $lines lines end in CRLF"; return 1; }
  grep -q "^Morvane $version"$'\r$' "$dir/README.txt" || { echo "README.txt names no version $version"; return 1; }
  [ "$(cut -d' ' -f3 "$dir/SHA256SUMS" | tr '\n' ' ')" = "morvane.exe README.txt " ] \
    || { echo "SHA256SUMS lists: $(cut -d' ' -f3 "$dir/SHA256SUMS")"; return 1; }
  (cd "$dir" && sha256sum --quiet -c SHA256SUMS)
}

reproducible_tier() {
  lower_priority
  count_check "two release builds in two folders give the same program and zip" reproducible_builds_agree
  count_check "the zip holds the program, README.txt in CRLF and matching SHA256SUMS" \
    release_zip_is_complete "$(ls "$root"/build/reproducible/a-out/*.zip 2>/dev/null | head -n 1)" "$root/build/reproducible/a"
}
