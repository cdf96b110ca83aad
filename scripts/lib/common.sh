# Shared by scripts/run, scripts/test and scripts/bench: packages, the Wine prefix, the X display.
# Sourced, not run. Expects $root to be the repository's top folder.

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
)
extra_packages=(wine64 mingw-w64-tools fonts-wine googletest)

ensure_packages() {
  local missing=() cmd pkg
  for cmd in "${!package_of[@]}"; do
    command -v "$cmd" >/dev/null 2>&1 || missing+=("${package_of[$cmd]}")
  done
  [ -d /usr/src/googletest/googletest ] || missing+=(googletest)
  [ -f /usr/share/wine/fonts/tahoma.ttf ] || missing+=(fonts-wine)
  [ -x /usr/lib/wine/wine64 ] || missing+=(wine64)
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  command -v apt-get >/dev/null 2>&1 || die "apt-get is not available; install these packages by hand: ${missing[*]} ${extra_packages[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq || die "apt-get update failed"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" "${extra_packages[@]}" >/dev/null || die "could not install: ${missing[*]}"
  for cmd in "${!package_of[@]}"; do
    command -v "$cmd" >/dev/null 2>&1 || die "'$cmd' is still missing after the install"
  done
}

build_preset() {  # native | mingw
  cmake --preset "$1" >/dev/null || die "configuring the $1 build failed"
  cmake --build --preset "$1" || die "the $1 build failed"
}

# One prepared Wine prefix of the project's own, never the user's ~/.wine; copied per run.
wine_env() {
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
  rm -rf "$prefix"
  cp -a "$root/build/wine/template" "$prefix"
  export WINEPREFIX="$prefix"
}

# The first free X display number from $1 upward.
free_display() {
  local n=${1:-90}
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  echo "$n"
}

# Starts Xvfb and openbox on a new display; sets DISPLAY. Cleaned up by stop_display.
start_display() {  # [first display number]
  local n; n=$(free_display "${1:-90}")
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  local i
  for i in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
  [ -e "/tmp/.X11-unix/X$n" ] || die "Xvfb did not start on :$n"
  export DISPLAY=":$n"
  openbox >/dev/null 2>&1 &
  openbox_pid=$!
  sleep 0.3
}

stop_display() {
  [ -n "${openbox_pid:-}" ] && kill "$openbox_pid" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  openbox_pid=""; xvfb_pid=""
  return 0
}

# One persistent wineserver for the whole run, warmed up so that ctest's processes start fast.
start_wineserver() {
  wineserver -p
  wine cmd /c exit >/dev/null 2>&1 || true
}

stop_wineserver() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
  return 0
}
