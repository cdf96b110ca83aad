#!/usr/bin/env bash
# Builds the .deb from the finished build into a folder of its own and reads it back: the program,
# the desktop entry whose Exec and Icon name files of the package, the icons at every hicolor size
# and as SVG, the manual page, the AppStream metadata under its component's name, the copyright and
# changelog, and dependencies on the libraries the program links (found by dpkg-shlibdeps, not
# written by hand).
source "$(dirname "$0")/deb.sh"
failures=0
check() {  # description, command...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
contents=$(dpkg-deb -c "$deb")
depends=$(dpkg-deb -f "$deb" Depends)
version=$(dpkg-deb -f "$deb" Version)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes; Depends: $depends"
holds() { grep -qE "^-[rwx-]{9} root/root .* \./$1\$" <<<"$contents"; }  # path (a regex) under /
check "the program is /usr/bin/morvane" grep -qE '^-rwxr-xr-x .* \./usr/bin/morvane$' <<<"$contents"
check "the desktop entry" holds usr/share/applications/morvane.desktop
check "the manual page morvane(1)" holds usr/share/man/man1/morvane.1.gz
check "the copyright file" holds usr/share/doc/morvane/copyright
check "the changelog" holds usr/share/doc/morvane/changelog.gz
depended=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')  # the package names alone
# Each library by the package that holds it on this machine: the names differ between releases
# (libgtk-3-0 on Debian 12, libgtk-3-0t64 on Debian 13).
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for library in libgtk-3.so.0 libglib-2.0.so.0 libX11.so.6 libXtst.so.6 libstdc++.so.6 libc.so.6; do
  holder=$(dpkg-query -S "*/$multiarch/$library" 2>/dev/null | awk -F: 'NR == 1 {print $1}')
  check "depends on ${holder:-the package of $library} ($library)" grep -qxF "${holder:-none}" <<<"$depended"
done

root="$out/root"
dpkg-deb -x "$deb" "$root"
icons="$root/usr/share/icons/hicolor"
for size in 16 22 24 32 36 48 64 72 96 128 192 256; do
  check "the icon at ${size} x ${size}" grep -q "PNG image data, $size x $size," \
    <<<"$(file "$icons/${size}x${size}/apps/morvane.png" 2>&1)"
done
check "the scalable icon is SVG" grep -q 'SVG Scalable Vector Graphics image' <<<"$(file "$icons/scalable/apps/morvane.svg" 2>&1)"

desktop="$root/usr/share/applications/morvane.desktop"
check "the installed desktop entry is valid" desktop-file-validate "$desktop"
entry() { sed -n "s/^$1=//p" "$desktop"; }  # key of the [Desktop Entry] group
# Exec starts the program by name (looked up in PATH, where the package puts /usr/bin) or by path.
exec_program=$(entry Exec | awk '{print $1}')
[[ $exec_program == /* ]] || exec_program=/usr/bin/$exec_program
check "the desktop entry's Exec ($(entry Exec)) is the packaged program" test -x "$root$exec_program" -a -f "$root$exec_program"
icon=$(entry Icon)
check "the desktop entry's Icon ($icon) is the packaged icon" \
  test -f "$icons/48x48/apps/$icon.png" -a -f "$icons/scalable/apps/$icon.svg"

# Software centres find the metadata by its component's name.
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml 2>/dev/null | head -n 1)
component=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo" 2>/dev/null)
check "the AppStream metadata ($(basename "$metainfo")) is named after its component ($component)" \
  test "$(basename "$metainfo")" = "$component.metainfo.xml"
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo" 2>/dev/null)
check "the metadata launches the packaged desktop entry ($launchable)" test -f "$root/usr/share/applications/$launchable"
newest_release=$(grep -m 1 -o '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
check "the metadata's newest release is the package's version ($newest_release, $version)" test "$newest_release" = "$version"
changelog_version=$(zcat "$root/usr/share/doc/morvane/changelog.gz" | dpkg-parsechangelog -l - -S Version 2>&1)
check "the changelog's newest entry is the package's version ($changelog_version, $version)" test "$changelog_version" = "$version"
check "the manual page names the package's version" grep -q "^\.TH MORVANE 1 .*\"Morvane $version\"" \
  <<<"$(zcat "$root/usr/share/man/man1/morvane.1.gz")"

check "the installed program is stripped" grep -q ', stripped' <<<"$(file "$root/usr/bin/morvane")"
[ "$failures" -eq 0 ]
