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

# The released Linux package is built on the oldest release that the project supports (the first
# of scripts/lib/releases): one built on a newer release depends on its libraries' newer names
# (libgtk-3-0t64) and does not install on the older one, while the older one's installs on both. On
# a newer machine it is built in a root of that release (scripts/lib/other-release.sh), from a copy
# of this tree in build/<release>/. Prints the package's path.
release_package_linux_on_oldest() {  # build dir, out dir
  local oldest; oldest=$(known_releases | head -n 1)
  if [ "$(host_release)" = "$oldest" ]; then release_package_linux "$@"; return; fi
  local dir copy="$root/build/$oldest" epoch
  dir=$(ensure_root "$oldest") || die "no $oldest root to build the Linux package in"
  refresh_copy "$copy" || die "could not copy the sources to $copy"
  epoch=$(release_epoch) || exit 1
  rm -rf "$copy/build/release-deb"
  in_root "$dir" "$copy" env SOURCE_DATE_EPOCH="$epoch" bash -c 'root=/work; cd /work \
    && source scripts/lib/common.sh && source scripts/lib/release.sh && mkdir -p build/release-deb \
    && release_package_linux /work/build/release-linux /work/build/release-deb' >&2 </dev/null \
    || die "building the Linux package in the $oldest root failed"
  local debs=("$copy"/build/release-deb/morvane_*.deb)
  [ -f "${debs[0]}" ] || die "the $oldest root made no .deb"
  cp "${debs[0]}" "$2/" && echo "$2/${debs[0]##*/}"
}

# OUT/SHA256SUMS: the sums of every package in OUT.
release_write_sums() {  # out dir
  (cd "$1" && shopt -s nullglob && sha256sum -- *.zip *.deb >SHA256SUMS)
}

# A copy of this tree's sources in DEST: a git checkout of the same commit (so that it knows the
# commit's time) with the tree's uncommitted changes on top; outside git, the files without build/.
release_copy_sources() {  # dest
  local dest=$1
  if ! git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
    mkdir -p "$dest" && (cd "$root" && tar --exclude=./build -cf - .) | tar -xf - -C "$dest"; return
  fi
  git clone -q --no-checkout "$root" "$dest" && git -C "$dest" fetch -q "$root" HEAD \
    && git -C "$dest" checkout -q --detach FETCH_HEAD || return 1
  (cd "$root" && git ls-files -z -co --exclude-standard | tar --null --ignore-failed-read -cf - -T - 2>/dev/null) \
    | tar -xf - -C "$dest" || return 1
  (cd "$root" && git ls-files -z -d) | (cd "$dest" && xargs -0 -r rm -f)
}

# release_package_windows as a user of its own, the owner of the files it packs: the zip must not
# say who packed it. Without root, packed as the calling user.
release_package_windows_as_another_user() {  # build dir, out dir, source
  local build=$1 out=$2 source=$3 packer=4242
  mkdir -p "$out"
  if [ "$(id -u)" -ne 0 ]; then
    echo "not root: the second zip is packed by the same user" >&2
    release_package_windows "$build" "$out" "$source"; return
  fi
  chown -R "$packer:$packer" "$build" "$out" "$source/dist"
  export -f die release_version release_epoch release_package_windows
  SOURCE_DATE_EPOCH=$(release_epoch) setpriv --reuid="$packer" --regid="$packer" --clear-groups \
    bash -c 'release_package_windows "$@"' _ "$build" "$out" "$source"
}

# Two release builds, one from this tree and one from the copy of it in build/reproducible, one
# after the other under different time zones and umasks, packed by different users: their programs
# and zips must be the same bytes.
reproducible_builds_agree() {
  local base="$root/build/reproducible" copy="$root/build/reproducible/copy-of-the-sources"
  (umask 022; export TZ=UTC
   release_build_program "$base/a" >/dev/null
   release_package_windows "$base/a" "$base/a-out" >/dev/null) || return 1
  (umask 077; export TZ=Pacific/Kiritimati
   release_build_program "$base/second-build" "$copy" >/dev/null
   release_package_windows_as_another_user "$base/second-build" "$base/second-out" "$copy" >/dev/null) \
    || return 1
  local zip_a zip_b same=0
  zip_a=$(ls "$base"/a-out/*.zip); zip_b=$(ls "$base"/second-out/*.zip)
  sha256sum "$base/a/morvane.exe" "$base/second-build/morvane.exe" "$zip_a" "$zip_b"
  cmp "$base/a/morvane.exe" "$base/second-build/morvane.exe" || same=1
  cmp "$zip_a" "$zip_b" || same=1
  return $same
}

# The Linux package built both ways a user is told to: scripts/release's from this tree, and the
# README's cmake and cpack presets in the copy (the program's target alone, not its tests), under
# other time zones and umasks, and without SOURCE_DATE_EPOCH where the copy has the commit's time:
# the same .deb.
linux_packages_agree() {
  local base="$root/build/reproducible" copy="$root/build/reproducible/copy-of-the-sources"
  (umask 022; export TZ=UTC
   release_package_linux "$base/linux-a" "$base/a-out" >/dev/null) || return 1
  (umask 077; export TZ=Pacific/Kiritimati; cd "$copy"
   [ -d .git ] && unset SOURCE_DATE_EPOCH
   cmake --preset linux >/dev/null && cmake --build --preset linux --target morvane >/dev/null \
     && cpack --preset linux >/dev/null) || { echo "the presets' build and cpack in $copy failed"; return 1; }
  local deb_a deb_b
  deb_a=$(ls "$base"/a-out/*.deb); deb_b=$(ls "$copy"/build/linux/morvane_*.deb)
  sha256sum "$deb_a" "$deb_b"
  cmp "$deb_a" "$deb_b" || { diff <(dpkg-deb -c "$deb_a") <(dpkg-deb -c "$deb_b") | head -n 20; return 1; }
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
  rm -rf "$root/build/reproducible"; mkdir -p "$root/build/reproducible"
  release_copy_sources "$root/build/reproducible/copy-of-the-sources" || echo "copying the sources failed"
  count_check "two release builds in two folders, packed by two users, give the same program and zip" \
    reproducible_builds_agree
  count_check "the zip holds the program, README.txt in CRLF and matching SHA256SUMS" \
    release_zip_is_complete "$(ls "$root"/build/reproducible/a-out/*.zip 2>/dev/null | head -n 1)" "$root/build/reproducible/a"
  count_check "scripts/release and the README's cmake and cpack presets, in two folders, give the same .deb" \
    linux_packages_agree
}
