# The release: the program built by the release compiler (mingw-w64 g++, the mingw toolchain
# file), packed with its README.txt, LICENSE.txt and SHA256SUMS into
# build/release/morvane-<version>-win64.zip.
# Everything in it is made byte for byte the same from the same commit, wherever and whenever it is
# built: the program carries no link time (cmake/windows.cmake), and the zip's file times are the
# commit's time. Used by scripts/release, and by scripts/test to check that two builds agree.
# shellcheck shell=bash

: "${root:?}"  # the repository's top folder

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

# The copyright line of LICENSE, "Copyright (c) <year> <holder>", when it names the year and holder
# of the package's copyright file and the package's licence is MIT; else says where they differ.
release_copyright_line() {
  local holder licence
  holder=$(sed -n 's/^Copyright: //p' "$root/res/linux/copyright" | head -n 1)
  licence=$(sed -n 's/^License: //p' "$root/res/linux/copyright" | head -n 1)
  if [ "$licence" != MIT ] || [ "$(head -n 1 "$root/LICENSE")" != "MIT License" ]; then
    echo "the package's licence is \"$licence\", LICENSE's \"$(head -n 1 "$root/LICENSE")\"" >&2; return 1
  fi
  grep -qx "Copyright (c) $holder" "$root/LICENSE" \
    || { echo "LICENSE has no line \"Copyright (c) $holder\" (res/linux/copyright)" >&2; return 1; }
  echo "Copyright (c) $holder"
}

# Packs the program of BUILD and the README and LICENSE of SOURCE (default: this tree) into
# OUT/morvane-<version>-win64.zip; prints the zip's path.
release_package_windows() {  # build dir, out dir [source]
  local build=$1 out=$2 source=${3:-$root} version epoch
  version=$(release_version "$build")
  [ -n "$version" ] || die "no project version in $build/CMakeCache.txt"
  epoch=$(release_epoch)
  local stage="$out/stage-win64" zipfile="$out/morvane-$version-win64.zip"
  rm -rf "$stage"; mkdir -p "$stage"
  cp "$build/morvane.exe" "$stage/morvane.exe"
  # For Windows users: CRLF line ends, the version filled in; the licence as a text file that
  # Notepad opens.
  sed -e "s/@VERSION@/$version/" -e 's/$/\r/' "$source/dist/README.txt" >"$stage/README.txt"
  sed -e 's/$/\r/' "$source/LICENSE" >"$stage/LICENSE.txt"
  (cd "$stage" && sha256sum morvane.exe README.txt LICENSE.txt >SHA256SUMS)
  # Fixed modes and times; no owner, no extra time fields (-X), no folder entries (-D), a fixed
  # order. zip writes local times: in UTC, the same everywhere.
  chmod 0755 "$stage/morvane.exe"; chmod 0644 "$stage/README.txt" "$stage/LICENSE.txt" "$stage/SHA256SUMS"
  touch -d "@$epoch" "$stage"/*
  rm -f "$zipfile"
  (cd "$stage" && TZ=UTC zip -q -X -D -9 "$zipfile" morvane.exe README.txt LICENSE.txt SHA256SUMS) \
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

# The sizes and versions that README.md and docs/*.md quote are read from the release's files, never
# typed: each stands between <!-- quote:NAME --> and <!-- /quote --> on one line, NAME one that
# release_quoted_values prints, and scripts/release fills them in. Outside those marks the
# documents name no size of a file, and no other version of the program or its packages.

# A size as the documents write it: "341.5 KiB (349,696 bytes)".
release_size_text() {  # bytes
  local grouped; grouped=$(sed ':a; s/\([0-9]\)\([0-9]\{3\}\)\($\|,\)/\1,\2\3/; ta' <<<"$1")
  awk -v b="$1" -v g="$grouped" 'BEGIN { printf "%.1f KiB (%s bytes)\n", b / 1024, g }'
}

# "NAME value" lines, one for each figure the documents may quote, from the release's program, zip
# and package. Not the .deb's own size: its members carry the commit's time, so each commit
# compresses to a few bytes more or less; what it installs is the same.
release_quoted_values() {  # exe, zip, deb
  local exe=$1 zip=$2 deb=$3 version program installed
  version=$(basename "$deb" | sed -n 's/^morvane_\(.*\)_amd64\.deb$/\1/p')
  program=$(dpkg-deb --fsys-tarfile "$deb" | tar -tvf - ./usr/bin/morvane | awk '{ print $3 }')
  installed=$(dpkg-deb -f "$deb" Installed-Size)
  [ -n "$version" ] && [ -n "$program" ] && [ -n "$installed" ] && [ -f "$exe" ] && [ -f "$zip" ] \
    || { echo "no figures to quote from $exe, $zip and $deb" >&2; return 1; }
  echo "version $version"
  echo "zip-name $(basename "$zip")"
  echo "deb-name $(basename "$deb")"
  echo "exe-size $(release_size_text "$(stat -c %s "$exe")")"
  echo "zip-size $(release_size_text "$(stat -c %s "$zip")")"
  echo "linux-program-size $(release_size_text "$program")"
  echo "installed-size $installed KiB"
}

# DOCUMENT with every quote filled in from VALUES (release_quoted_values' lines), on stdout; fails
# on a quote of a name that VALUES lacks.
release_fill_quotes() {  # values file, document
  perl -e '
    open(my $v, "<", $ARGV[0]) or die "$ARGV[0]: $!\n";
    my %value; while (<$v>) { chomp; my ($k, $x) = split(/ /, $_, 2); $value{$k} = $x; }
    open(my $d, "<", $ARGV[1]) or die "$ARGV[1]: $!\n";
    my $unknown = 0;
    while (my $line = <$d>) {
      $line =~ s{(<!-- quote:([A-Za-z0-9-]+) -->)(.*?)(<!-- /quote -->)}{
        exists $value{$2} ? "$1$value{$2}$4" : do { print STDERR "$ARGV[1]:$.: no figure named $2\n"; $unknown = 1; "$1$3$4" }
      }ge;
      print $line;
    }
    exit $unknown;' "$1" "$2"
}

# The lines of DOCUMENT that, outside the quotes, name a size of a file or a version of the program
# other than VERSION; fails when there is one.
release_unquoted_figures() {  # document, version
  perl -e '
    my ($doc, $version) = @ARGV; my $found = 0;
    open(my $d, "<", $doc) or die "$doc: $!\n";
    while (my $line = <$d>) {
      (my $rest = $line) =~ s{<!-- quote:[A-Za-z0-9-]+ -->.*?<!-- /quote -->}{}g;
      my @why;
      push @why, "a size" if $rest =~ /\b\d[\d,.]*\s*(bytes|KiB|KB|kB|kilobytes)\b/;
      while ($rest =~ /\b(?:morvane[-_]|Morvane |version )(\d+\.\d+\.\d+)(?!\.?\d)/g) { push @why, "version $1" if $1 ne $version }
      if (@why) { print "$doc:$.: ", join(", ", @why), " outside a quote: $line"; $found = 1 }
    }
    exit $found;' "$1" "$2"
}

# release_quoted_values of the program of BUILD and the zip and .deb in OUT, into FILE.
release_values_of() {  # build dir, out dir, file
  local zip deb f
  for f in "$2"/morvane-*-win64.zip; do zip=$f; done
  for f in "$2"/morvane_*_amd64.deb; do deb=$f; done
  release_quoted_values "$1/morvane.exe" "$zip" "$deb" >"$3"
}

# Fills in the quotes of README.md and docs/*.md from the release in OUT (its zip and .deb) and the
# program of BUILD; rewrites only the documents whose figures changed, and names them.
release_write_quotes() {  # build dir, out dir
  local values doc filled
  values=$(mktemp) filled=$(mktemp)
  release_values_of "$1" "$2" "$values" || { rm -f "$values" "$filled"; return 1; }
  for doc in "$root/README.md" "$root"/docs/*.md; do
    [ -f "$doc" ] || continue
    release_fill_quotes "$values" "$doc" >"$filled" || continue
    cmp -s "$filled" "$doc" || { cat "$filled" >"$doc"; echo "figures written into ${doc#"$root"/}"; }
  done
  rm -f "$values" "$filled"
}

# The sizes and versions that README.md and docs/*.md quote are those of the release built in
# BUILD and OUT, and none is quoted outside the marks. The documents quote the release as built on
# the oldest supported release, whose compilers make it; on a newer one (other compilers, other
# sizes) only the versions and the figures outside the marks are checked.
quoted_figures_are_the_builds() {  # build dir, out dir
  local values filled doc bad=0 version oldest compare=1
  values=$(mktemp) filled=$(mktemp)
  release_values_of "$1" "$2" "$values" || { rm -f "$values" "$filled"; return 1; }
  version=$(awk '$1 == "version" { print $2 }' "$values")
  [ "$version" = "$(release_version "$1")" ] || { echo "the package's version $version is not the project's"; bad=1; }
  oldest=$(known_releases | head -n 1)
  if [ "$(host_release)" != "$oldest" ]; then
    echo "the documents quote the sizes of the release built on $oldest; not compared on $(host_release)"
    compare=0
  fi
  for doc in "$root/README.md" "$root"/docs/*.md; do
    [ -f "$doc" ] || continue
    release_fill_quotes "$values" "$doc" >"$filled" || bad=1
    if [ "$compare" -eq 1 ] && ! cmp -s "$filled" "$doc"; then
      echo "${doc#"$root"/} quotes other figures than the build's (scripts/release writes them):"
      diff "$doc" "$filled" | head -n 20; bad=1
    fi
    release_unquoted_figures "$doc" "$version" || bad=1
  done
  rm -f "$values" "$filled"
  return $bad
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
# say who packed it. Without root, packed as the calling user. The packer gets copies of what it
# packs (the program, the build's cache for the version, the README and LICENSE) in a folder of
# its own under /tmp, which every user can enter: the clone may sit in a folder that only its owner
# can enter (mode 0700, as /root and Debian 12's home folders are), and no other user could read it
# there.
release_package_windows_as_another_user() {  # build dir, out dir, source
  local build=$1 out=$2 source=$3 packer=4242
  mkdir -p "$out"
  if [ "$(id -u)" -ne 0 ]; then
    echo "not root: the second zip is packed by the same user" >&2
    release_package_windows "$build" "$out" "$source"; return
  fi
  local own; own=$(mktemp -d /tmp/morvane-packer.XXXXXX) || return 1
  mkdir -p "$own/build" "$own/source/dist" "$own/out"
  local zipfile status=1
  if cp "$build/morvane.exe" "$build/CMakeCache.txt" "$own/build/" && cp "$source/dist/README.txt" "$own/source/dist/" \
    && cp "$source/LICENSE" "$own/source/" \
    && chown -R "$packer:$packer" "$own"; then
    export -f die release_version release_epoch release_package_windows
    if zipfile=$(SOURCE_DATE_EPOCH=$(release_epoch) setpriv --reuid="$packer" --regid="$packer" --clear-groups \
      bash -c 'release_package_windows "$@"' _ "$own/build" "$own/out" "$own/source") && cp "$zipfile" "$out/"; then
      echo "$out/$(basename "$zipfile")"; status=0
    fi
  fi
  rm -rf "$own"
  return "$status"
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
# version and the licence's copyright line in its VERSIONINFO, README.txt and LICENSE.txt (the
# tree's LICENSE) with CRLF line ends, and SHA256SUMS that match the three.
release_zip_is_complete() {  # zip, build dir
  local zipfile=$1 build=$2 version dir
  version=$(release_version "$build")
  dir="$root/build/reproducible/unpacked"
  rm -rf "$dir"; mkdir -p "$dir"
  unzip -q "$zipfile" -d "$dir" || return 1
  local listing; listing=$(cd "$dir" && LC_ALL=C ls -A | tr '\n' ' ')
  [ "$listing" = "LICENSE.txt README.txt SHA256SUMS morvane.exe " ] || { echo "the zip holds: $listing"; return 1; }
  [ "$(basename "$zipfile")" = "morvane-$version-win64.zip" ] || { echo "zip name: $zipfile"; return 1; }
  cmp "$dir/morvane.exe" "$build/morvane.exe" || return 1
  strings -el "$dir/morvane.exe" | grep -qx "$version.0" \
    || { echo "no version $version.0 in the program's VERSIONINFO"; return 1; }
  local copyright; copyright=$(release_copyright_line) || return 1
  [ "$(strings -el "$dir/morvane.exe" | grep -A1 -x LegalCopyright | tail -n 1)" = "$copyright. MIT License." ] \
    || { echo "the program's LegalCopyright is not \"$copyright. MIT License.\": $(strings -el "$dir/morvane.exe" | grep -A1 -x LegalCopyright)"; return 1; }
  local text lines crlf
  for text in README.txt LICENSE.txt; do
    lines=$(wc -l <"$dir/$text"); crlf=$(grep -c $'\r$' "$dir/$text")
    [ "$lines" -gt 0 ] && [ "$crlf" -eq "$lines" ] && [ "$(tail -c 2 "$dir/$text" | od -An -c | tr -d ' ')" = '\r\n' ] \
      || { echo "$text: $crlf of $lines lines end in CRLF"; return 1; }
  done
  grep -q "^Morvane $version"$'\r$' "$dir/README.txt" || { echo "README.txt names no version $version"; return 1; }
  tr -d '\r' <"$dir/LICENSE.txt" | cmp - "$root/LICENSE" || { echo "LICENSE.txt is not the tree's LICENSE"; return 1; }
  [ "$(cut -d' ' -f3 "$dir/SHA256SUMS" | tr '\n' ' ')" = "morvane.exe README.txt LICENSE.txt " ] \
    || { echo "SHA256SUMS lists: $(cut -d' ' -f3 "$dir/SHA256SUMS")"; return 1; }
  (cd "$dir" && sha256sum --quiet -c SHA256SUMS)
}

reproducible_tier() {
  lower_priority
  rm -rf "$root/build/reproducible"; mkdir -p "$root/build/reproducible"
  release_copy_sources "$root/build/reproducible/copy-of-the-sources" || echo "copying the sources failed"
  count_check "two release builds in two folders, packed by two users, give the same program and zip" \
    reproducible_builds_agree
  count_check "the zip holds the program with its version and copyright, README.txt and LICENSE.txt in CRLF and matching SHA256SUMS" \
    release_zip_is_complete "$(ls "$root"/build/reproducible/a-out/*.zip 2>/dev/null | head -n 1)" "$root/build/reproducible/a"
  count_check "scripts/release and the README's cmake and cpack presets, in two folders, give the same .deb" \
    linux_packages_agree
  count_check "the sizes and versions in README.md and docs/ are the release build's" \
    quoted_figures_are_the_builds "$root/build/reproducible/a" "$root/build/reproducible/a-out"
}
