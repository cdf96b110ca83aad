#!/usr/bin/env bash
# Builds the .deb from the finished build into a folder of its own and reads it back: the program,
# the desktop file and a 48 x 48 icon under /usr, and dependencies on the libraries the program
# links (found by dpkg-shlibdeps, not written by hand).
set -uo pipefail
build=$1
out=$(mktemp -d "$build/package-test.XXXXXX")
trap 'rm -rf "$out"' EXIT
failures=0
check() {  # description, command...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/morvane_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "cpack made no morvane_*.deb"; cat "$out/cpack.log"; exit 1; }
contents=$(dpkg-deb -c "$deb")
depends=$(dpkg-deb -f "$deb" Depends)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes; Depends: $depends"
check "the program is /usr/bin/morvane" grep -qE '^-rwxr-xr-x .* \./usr/bin/morvane$' <<<"$contents"
check "the desktop file" grep -q '\./usr/share/applications/morvane.desktop$' <<<"$contents"
check "the icon" grep -q '\./usr/share/icons/hicolor/48x48/apps/morvane.png$' <<<"$contents"
depended=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')  # the package names alone
for library in libgtk-3-0 libglib2.0-0 libx11-6 libxtst6 libstdc++6 libc6; do
  check "depends on $library" grep -qxF "$library" <<<"$depended"
done
dpkg-deb -x "$deb" "$out/root"
check "the icon is a 48 x 48 PNG" grep -q 'PNG image data, 48 x 48' <<<"$(file "$out/root/usr/share/icons/hicolor/48x48/apps/morvane.png")"
check "the installed desktop file is valid" desktop-file-validate "$out/root/usr/share/applications/morvane.desktop"
check "the installed program is stripped" grep -q ', stripped' <<<"$(file "$out/root/usr/bin/morvane")"
[ "$failures" -eq 0 ]
