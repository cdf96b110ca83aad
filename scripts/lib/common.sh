# Shared by scripts/run, scripts/test and scripts/bench: packages, the Wine prefix, the X display.
# Sourced, not run. Expects $root to be the repository's top folder (this file's, when unset).
# shellcheck shell=bash

: "${root:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"

die() { echo "error: $*" >&2; exit 1; }

# command -> Debian package that provides it
declare -A package_of=(
  [cmake]=cmake
  [ninja]=ninja-build
  [g++]=g++
  [x86_64-w64-mingw32-g++-posix]=g++-mingw-w64-x86-64-posix
  [x86_64-w64-mingw32-windres]=binutils-mingw-w64-x86-64
  [wine]=wine
  [Xvfb]=xvfb
  [xdotool]=xdotool
  [openbox]=openbox
  [import]=imagemagick
  [xwininfo]=x11-utils
  [xprop]=x11-utils
  [wmctrl]=wmctrl
  [xinput]=xinput
)
extra_packages=(wine64 mingw-w64-tools fonts-wine googletest)
# The Linux program's build, tests and package: checked one by one, since most give no command.
debian_packages=(pkg-config libgtk-3-dev libxtst-dev libxi-dev at-spi2-core python3-gi gir1.2-atspi-2.0 dbus dbus-x11
  locales desktop-file-utils dpkg-dev file weston python3 lintian appstream)
# The Wayland tier and its benchmarks: the headless desktops (mutter, gnome-shell, kwin with Qt's
# Wayland platform), their portals, and the Python bindings the recorder and the helpers use.
# The release's own packages among them come from scripts/lib/releases (use_release).
debian_packages+=(mutter gnome-shell kwin-wayland xdg-desktop-portal xdg-desktop-portal-gnome
  xdg-desktop-portal-kde python3-dbus gir1.2-gtk-3.0 libglib2.0-bin fuse3 procps)
# The release's zip and its commit's time (scripts/release); the second compiler, its linker and the analyser are the
# release's clang (use_release).
package_of+=([zip]=zip [unzip]=unzip [strings]=binutils [git]=git)
# The tests on the other supported release, in a root of its own (scripts/lib/other-release.sh).
package_of+=([mmdebstrap]=mmdebstrap [unshare]=util-linux)
# The check of every shell file (scripts/lib/shellcheck.sh).
package_of+=([shellcheck]=shellcheck)

# The release this machine runs: its codename, as /etc/os-release gives it.
host_release() { (. /etc/os-release && echo "${VERSION_CODENAME:-}"); }

# The releases that scripts/lib/releases lists, one a line.
known_releases() { awk '!/^#/ && NF { print $1 }' "$root/scripts/lib/releases"; }

# Sets clang_version to the release's clang, release_commands to that clang, its linker and
# clang-tidy (command -> package), and release_own to the packages that only the release needs.
use_release() {  # codename
  local line own
  line=$(awk -v r="$1" '$1 == r { $1 = ""; print }' "$root/scripts/lib/releases")
  [ -n "$line" ] || die "this project knows the Debian releases $(known_releases | tr '\n' ' ')but not '$1' (scripts/lib/releases)"
  read -r clang_version own <<<"$line"
  declare -gA release_commands=([clang++-$clang_version]=clang-$clang_version
    [ld.lld-$clang_version]=lld-$clang_version [clang-tidy-$clang_version]=clang-tidy-$clang_version)
  read -r -a release_own <<<"$own"
}

# Every package that ensure_packages (with no argument) installs on the release, one a line.
release_packages() {  # codename
  (use_release "$1" && printf '%s\n' "${package_of[@]}" "${release_commands[@]}" "${debian_packages[@]}" \
    "${release_own[@]}" "${extra_packages[@]}" | sort -u)
}

# The Linux program alone (scripts/run linux, the linux-release preset): its build, and the display
# that scripts/run starts when none is set. No Wine, mingw-w64, clang or GoogleTest.
linux_program_commands=(cmake ninja g++)
linux_program_packages=(pkg-config libgtk-3-dev libxtst-dev)
display_commands=(Xvfb openbox xdotool import xprop)

# With no argument: everything the scripts and every test tier need. "linux": the Linux program's
# build, with the display's tools when no DISPLAY is set.
ensure_packages() {  # [linux]
  local commands=() packages=() extras=() missing=() cmd pkg
  local -A command_package=()
  for cmd in "${!package_of[@]}"; do command_package[$cmd]=${package_of[$cmd]}; done
  if [ "${1:-}" = linux ]; then
    commands=("${linux_program_commands[@]}")
    [ -n "${DISPLAY:-}" ] || commands+=("${display_commands[@]}")
    packages=("${linux_program_packages[@]}")
  else
    use_release "$(host_release)"
    for cmd in "${!release_commands[@]}"; do command_package[$cmd]=${release_commands[$cmd]}; done
    commands=("${!command_package[@]}")
    packages=("${debian_packages[@]}" "${release_own[@]}")
    extras=("${extra_packages[@]}")
    [ -d /usr/src/googletest/googletest ] || missing+=(googletest)
    [ -f /usr/share/wine/fonts/tahoma.ttf ] || missing+=(fonts-wine)
    [ -x /usr/lib/wine/wine64 ] || missing+=(wine64)
  fi
  for cmd in "${commands[@]}"; do
    command -v "$cmd" >/dev/null 2>&1 || missing+=("${command_package[$cmd]}")
  done
  for pkg in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  command -v apt-get >/dev/null 2>&1 || die "apt-get is not available; install these packages by hand: ${missing[*]} ${extras[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq || die "apt-get update failed"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" "${extras[@]}" >/dev/null || die "could not install: ${missing[*]}"
  for cmd in "${commands[@]}"; do
    command -v "$cmd" >/dev/null 2>&1 || die "'$cmd' is still missing after the install"
  done
}

build_preset() {  # native | mingw
  cmake --preset "$1" >/dev/null || die "configuring the $1 build failed"
  cmake --build --preset "$1" || die "the $1 build failed"
}

# One prepared Wine prefix of the project's own, never the user's ~/.wine; copied per run.
wine_env() {
  # Debian 13's Wine 10, its loader and its wineserver alike, aborts at start whenever TMPDIR is
  # set, whatever it names ("free(): invalid pointer", status 134). Without it the prefix's server
  # folder goes under /tmp (wine_server_folder).
  unset TMPDIR
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEARCH=win64
}

prepare_wine_template() {
  wine_env
  local template="$root/build/wine/template"
  [ -f "$template/.ready" ] && return 0
  echo "Preparing a Wine prefix in $template (once)"
  rm -rf "$template"; mkdir -p "$template"
  WINEPREFIX="$template" wineboot -i >/dev/null 2>&1 || die "wineboot could not create the Wine prefix"
  WINEPREFIX="$template" wineserver -w
  cp /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$template/drive_c/windows/Fonts/" \
    || die "could not copy Wine's fonts into the prefix"
  touch "$template/.ready"
}

# A fresh copy of the template for one run: $1 = name. Prints nothing; sets WINEPREFIX.
use_wine_prefix() {
  prepare_wine_template
  local prefix="$root/build/wine/$1"
  remove_wine_prefix "$prefix"
  cp -a "$root/build/wine/template" "$prefix"
  # The copy's wineserver gets a folder of its own. Wine names the folder of a prefix's server in
  # the file "wineserver" (a folder under /tmp) and, within it, by the prefix folder's inode; the
  # template's file would put the servers of all copies in one folder, told apart only by inodes,
  # which a copy made after another's removal takes over at once.
  rm -f "$prefix/wineserver"
  export WINEPREFIX="$prefix"
}

# The folder of the prefix's wineserver, when the prefix has had one.
wine_server_folder() {  # prefix
  local name=""
  [ -r "$1/wineserver" ] && read -r name <"$1/wineserver"
  [[ "$name" =~ ^wine-[A-Za-z0-9]+$ ]] && echo "${TMPDIR:-/tmp}/$name"
}

# Removes a copy of the template and its server's folder, once its wineserver has ended.
remove_wine_prefix() {  # prefix
  [ -d "$1" ] || return 0
  WINEPREFIX="$1" wineserver -k >/dev/null 2>&1
  WINEPREFIX="$1" wineserver -w >/dev/null 2>&1
  local server_folder; server_folder=$(wine_server_folder "$1")
  rm -rf "$1"
  [ -n "$server_folder" ] && rm -rf "$server_folder"
  return 0
}

# Starts Xvfb and openbox on a new display; sets DISPLAY, xvfb_pid and openbox_pid. Cleaned up by
# stop_display. Arguments go to Xvfb (for instance -extension XTEST, a display without it).
#
# Xvfb picks the display number itself (-displayfd with no number) and writes it once it listens.
# The number is unique for as long as that server runs, whatever happens to the /tmp/.X* files:
# on Linux a server also listens on the abstract socket "@/tmp/.X11-unix/Xn", which no other
# server can bind while it is held (a second server on the number fails, and -displayfd moves on
# to the next one), and clients reach a display through that socket first. So every run started
# here, in parallel or not, has a display of its own, and one that answers while our Xvfb still
# runs is ours.
start_display() {
  start_xvfb_and_openbox "$@" || die "openbox did not start on $DISPLAY"
}

start_xvfb_and_openbox() {
  local numbers; numbers=$(mktemp)
  # -noreset: by default the server resets when its last client leaves, and a connection that
  # comes during the reset is refused; the xprop below, polling while openbox connects, was such a
  # last client ("Failed to open the display").
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset "$@" 3>"$numbers" >/dev/null 2>&1 &
  xvfb_pid=$!
  local n=""
  # By the clock, up to 30 s on a loaded machine.
  local deadline=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$deadline" ]; do
    # Only a whole line: read fails on a number whose newline has not been written yet.
    read -r n <"$numbers" 2>/dev/null && [ -n "$n" ] && break
    n=""
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$numbers"
  [ -n "$n" ] || die "Xvfb did not start (Xvfb $xvfb_pid $(alive_or_gone "$xvfb_pid"))"
  export DISPLAY=":$n"
  # Without a window manager Wine draws no frames and every hide costs 2 s.
  local wm_log; wm_log=$(mktemp)
  openbox >"$wm_log" 2>&1 &
  openbox_pid=$!
  deadline=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$deadline" ]; do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && kill -0 "$xvfb_pid" 2>/dev/null; then
      wm_takes_requests "$deadline" && { rm -f "$wm_log"; return 0; }
      echo "openbox on $DISPLAY framed no probe window" >&2
      break
    fi
    kill -0 "$openbox_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "openbox on $DISPLAY (Xvfb $xvfb_pid $(alive_or_gone "$xvfb_pid")): $(cat "$wm_log")" >&2
  rm -f "$wm_log"
  return 1
}

# openbox takes the window manager's part before its start-up is over, and a request that reaches
# it in that time waits in its queue until some later event wakes it: a window mapped then stayed
# unmapped for good on an otherwise quiet display (under load, 9 of 24 displays started at once;
# any change of a root window property freed it at once). So the display is ready once openbox has
# framed a probe window, the root window's property changed every 0.1 s meanwhile; the probe is
# gone again before the display is handed over.
wm_takes_requests() {  # deadline (in $SECONDS)
  local probe framed=1
  xmessage -geometry +0+0 -timeout 60 probe >/dev/null 2>&1 &
  probe=$!
  until xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q '0x'; do
    [ "$SECONDS" -lt "$1" ] && kill -0 "$probe" 2>/dev/null || { framed=0; break; }
    xprop -root -f _MORVANE_WAKE 32c -set _MORVANE_WAKE 1 2>/dev/null
    sleep 0.1
  done
  end_children "$probe"; wait "$probe" 2>/dev/null
  while xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q '0x' && [ "$SECONDS" -lt "$1" ]; do sleep 0.05; done
  xprop -root -remove _MORVANE_WAKE 2>/dev/null
  [ "$framed" -eq 1 ]
}

alive_or_gone() { if kill -0 "$1" 2>/dev/null; then echo running; else echo gone; fi; }

# SIGTERM to each id given; empty ids are passed over. The ids are kept from a start, and the
# system hands an ended process's id out again: so these are called only where the ids can name
# nothing but the caller's own processes, in a process-id namespace of the caller's own (a test,
# x_display.sh, scripts/run, scripts/bench), never from a tier of scripts/test beside other tiers,
# whose displays end with the run's namespace instead.
end_children() {  # pid...
  local pid
  for pid in "$@"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null; done
  return 0
}

stop_display() {
  end_children "${openbox_pid:-}" "${xvfb_pid:-}"
  openbox_pid=""; xvfb_pid=""
  return 0
}

# One persistent wineserver for the whole run, warmed up so that ctest's processes start fast.
# A warm-up that fails leaves the first tests to start Wine's services and desktop themselves: it
# says so, with Wine's last words, and the run goes on. Its output goes to a file: the services it
# starts keep their output open, and a pipe would not end before they do.
start_wineserver() {
  wineserver -p
  local log status; log=$(mktemp)
  wine cmd /c exit >"$log" 2>&1
  status=$?
  if [ "$status" -ne 0 ]; then
    echo "the Wine warm-up in $WINEPREFIX ended with status $status: $(grep -Ev 'wine32|multiarch|add-architecture' "$log" | tail -n 3)" >&2
  fi
  rm -f "$log"
  return 0
}

# For the in-process tests that share a display: Wine draws the frames of the prefix's windows
# itself and no window manager takes them, so none re-places a window while a test reads it. A
# window manager reparents a new window into a frame at the screen's origin before moving the frame
# into place, and Wine, handling its own configure event of the window in that moment, put the form
# at (-3, -22) until the manager's next event. The end-to-end tests check the place under openbox.
unmanaged_windows() {
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 \
    || die "could not set the Wine prefix's windows unmanaged"
}

# The prefix's wineserver and every Wine process on it, waited for until it has written out the
# prefix: a run's namespace ends whatever is left at once when the run ends.
stop_wineserver() {
  [ -n "${WINEPREFIX:-}" ] && { wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; }
  return 0
}
