# Shared by the Wayland tier's end-to-end tests and the Wayland benchmarks. Sourced, not run.
#
# Each test has a desktop of its own, run headless: a private session bus (and for gnome-shell a
# private bus standing in for the system bus), XDG folders of its own, a compositor (mutter or
# gnome-shell with xdg-desktop-portal-gnome, or kwin with xdg-desktop-portal-kde), and the desktop
# portal that the bus starts on demand. A recorder window (wlrecorder.py) fills the screen under the
# pointer. The program runs with LC_ALL=de_DE.UTF-8 (HH:MM:SS, so an entry HH:MM fires in its minute)
# and is operated through the accessibility bus. Every process is started here, directly or by the
# private bus's activation, and ended by its process id on every way out (the EXIT trap; TERM, INT
# and HUP end the script through it). Processes started directly also get SIGTERM from the kernel
# should the script itself be killed.
#
# Environment (set by the suite's CMakeLists.txt): MORVANE_BUILD, the linux build folder (default
# build/linux); MORVANE_TEST, the test's name (default: the script's), which names its output folder
# build/linux/tests/wayland/<name>.
# shellcheck shell=bash

source "$(dirname "${BASH_SOURCE[0]}")/../../tools/common.sh"
use_build_folder build/linux
source "$root/tests/linux/tools/program.sh"
tools="$root/tests/wayland/tools"
out="$build/tests/wayland/$test_name"

compositor=""
session_pids=()  # started here, ended in reverse order after the program and the bus's services
runtime_dir=""

# --- results -------------------------------------------------------------------------------------

diagnose() {
  report_programs "${program_pids[@]}"
  report_accessibles
  echo "  portal calls:"; portal_calls | sed 's/^/    /'
  echo "  recorder:"; grep -v '^motion' "$recorder_log" 2>/dev/null | tail -n 20 | sed 's/^/    /'
}

# --- the desktop ---------------------------------------------------------------------------------

# Starts a long-running helper of the session; its output goes to $1.
start_helper() {  # log command [args]
  local log=$1; shift
  setpriv --pdeathsig TERM "$@" >"$log" 2>&1 </dev/null &
  session_pids+=($!)
}

# The process id of the bus name's owner; empty when it has none.
name_pid() { bus_call GetConnectionUnixProcessID "$1" 2>/dev/null | sed -n 's/^(uint32 \([0-9]*\),)$/\1/p'; }
# The bus name of the desktop's service behind the portal.
portal_service() { case $compositor in kwin) echo org.freedesktop.impl.portal.desktop.kde ;; *) echo org.freedesktop.impl.portal.desktop.gnome ;; esac; }

bus_call() { gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus -m "org.freedesktop.DBus.$1" "${@:2}"; }
has_name() { bus_call NameHasOwner "$1" 2>/dev/null | grep -q true; }

# wait_until SECONDS COMMAND [ARGS]: until the command succeeds; 1 if the time runs out.
wait_until() {
  local deadline=$((SECONDS + $1)); shift
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Process ids of every peer of the private session bus but this script: the services it started.
bus_peers() {
  local name pid
  for name in $(bus_call ListNames 2>/dev/null | grep -o "':[0-9.]*'" | tr -d "'"); do
    pid=$(bus_call GetConnectionUnixProcessID "$name" 2>/dev/null | sed -n 's/^(uint32 \([0-9]*\),)$/\1/p')
    [ -n "$pid" ] && [ "$pid" != $$ ] && echo "$pid"
  done | sort -u
}

cleanup() {
  trap - TERM INT HUP
  local pid peers=() helpers=()
  end_processes "${program_pids[@]}"
  for pid in "${program_pids[@]}"; do wait "$pid" 2>/dev/null; done
  if [ -n "$dbus_pid" ]; then
    mapfile -t peers < <(bus_peers)
    for pid in "${peers[@]}"; do [[ " ${session_pids[*]} " == *" $pid "* ]] || helpers+=("$pid"); done
    end_processes "${helpers[@]}"
  fi
  for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do end_processes "${session_pids[i]}"; done
  end_processes $dbus_pid $system_dbus_pid
  wait 2>/dev/null
  if [ -n "$runtime_dir" ]; then
    # The document portal mounts a file system there when something activates it.
    mountpoint -q "$runtime_dir/doc" && fusermount3 -u "$runtime_dir/doc" 2>/dev/null
    rm -rf "$runtime_dir"
  fi
  return 0
}

# The services that the bus starts (the portals, the accessibility bus) get the session's variables.
export_to_activation() {
  local v dict="{"
  for v in XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_CURRENT_DESKTOP \
    XDG_SESSION_TYPE WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_MENU_PREFIX QT_LINUX_ACCESSIBILITY_ALWAYS_ON; do
    dict+="'$v':'${!v}',"
  done
  bus_call UpdateActivationEnvironment "${dict%,}}" >/dev/null || die "the bus took no activation environment"
}

# The compositor stamps each input event when it handles it: behind the machine's other jobs it
# handled a press late and stamped a hold of 103 ms on the bus as 52 ms. So it runs at a higher
# priority, every thread of it (root may; elsewhere nice says it could not and runs it as it is).
start_compositor() {
  local log="$out/compositor.log" raised=(nice -n -10)
  case $compositor in
    mutter | gnome-shell)
      [ "$compositor" = gnome-shell ] && start_system_bus "unix:path=$runtime_dir/system_bus"
      start_helper "$log" "${raised[@]}" "$compositor" --headless --wayland --no-x11 --wayland-display="$WAYLAND_DISPLAY" \
        --virtual-monitor 1024x768
      wait_until 60 has_name org.gnome.Mutter.RemoteDesktop || die "$compositor did not start (see $log)"
      if [ "$compositor" = gnome-shell ]; then
        # It owns its name long before it has started (on a loaded machine, more than 30 s before).
        wait_until 120 gnome_shell_started "$log" || {
          compositor_state "$log"; die "gnome-shell did not start (see $log)"; }
        [ -s "$out/stuck-children.log" ] && cat "$out/stuck-children.log"
        # It starts in the overview, which covers the windows; a window that maps while the overview
        # is still closing never got the pointer.
        wait_until 60 overview_closed || die "gnome-shell did not leave the overview"
      fi ;;
    kwin)
      # The package gives /usr/bin/kwin_wayland a file capability (cap_sys_resource) that this
      # kind of machine's bounding set lacks, so exec fails ("Operation not permitted"); a plain
      # copy runs.
      cp /usr/bin/kwin_wayland "$runtime_dir/kwin_wayland"
      # kwin put the program's window in the middle of the screen, where its pointer rests (it needs
      # no keeper: its seat has a pointer); in the top left corner it leaves the pointer on the recorder.
      printf '[Windows]\nPlacement=ZeroCornered\n' >"$XDG_CONFIG_HOME/kwinrc"
      start_helper "$log" "${raised[@]}" "$runtime_dir/kwin_wayland" --virtual --socket "$WAYLAND_DISPLAY" --width 1024 \
        --height 768 --no-lockscreen --no-global-shortcuts
      wait_until 60 has_name org.kde.KWin || die "kwin did not start (see $log)" ;;
    *) die "no such compositor: $compositor (mutter, gnome-shell or kwin)" ;;
  esac
  # shellcheck disable=SC2034  # for the tests that end it
  compositor_pid=${session_pids[${#session_pids[@]} - 1]}
}

# gnome-shell starts its input method's daemon from a child that runs the shell's JavaScript between
# fork and exec; now and then, on a loaded machine, that child never gets to exec (it waits on a
# lock that another thread of the shell held at the fork), and the shell's start-up waits on it for
# good (its main thread reads the child's pipe). Such a child, still the shell's own program after
# 10 s, is ended: the shell then reports the daemon as not started, as it does when it is missing.
gnome_shell_started() {  # log
  grep -q 'GNOME Shell started' "$1" && return 0
  local shell=${session_pids[${#session_pids[@]} - 1]} child
  local exe; exe=$(readlink "/proc/$shell/exe") || return 1
  for child in $(cat /proc/"$shell"/task/*/children 2>/dev/null); do
    [ "$(readlink "/proc/$child/exe")" = "$exe" ] || continue
    if [ -z "${unexeced_since[$child]:-}" ]; then unexeced_since[$child]=$SECONDS; continue; fi
    if [ $((SECONDS - unexeced_since[$child])) -ge 10 ]; then
      echo "gnome-shell's child $child had not reached exec after 10 s ($(awk '{print $3}' "/proc/$child/stat") $(cat "/proc/$child/wchan")): ended" >>"$out/stuck-children.log"
      kill -KILL "$child"
    fi
  done
  return 1
}
declare -A unexeced_since=()

# What a compositor that has not finished starting is doing: each thread's state and kernel wait,
# the names on the session bus, the end of its log.
compositor_state() {  # log
  local pid=${session_pids[${#session_pids[@]} - 1]} task
  echo "--- $compositor ($pid, $(alive "$pid")), its threads:"
  for task in /proc/"$pid"/task/*; do
    [ -r "$task/stat" ] || continue
    echo "  $(cat "$task/comm") $(awk '{print $3}' "$task/stat") $(cat "$task/wchan" 2>/dev/null)"
  done
  for task in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do
    echo "  child $task $(readlink "/proc/$task/exe") $(awk '{print $3}' "/proc/$task/stat") $(cat "/proc/$task/wchan" 2>/dev/null)"
  done
  echo "--- session bus names: $(bus_call ListNames 2>&1 | grep -o "'[a-zA-Z][^']*'" | tr -d "'" | tr '\n' ' ')"
  echo "--- the end of its log:"; tail -n 30 "$1" | sed 's/^/  /'
}

overview() { gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell -m "org.freedesktop.DBus.Properties.$1" org.gnome.Shell OverviewActive "${@:2}"; }
overview_closed() {
  overview Set '<false>' >/dev/null && sleep 1 && overview Get | grep -q false
}

# Every call of the RemoteDesktop portal and every answer and end of its requests and sessions, as
# the bus carries them, for portal_calls.
start_portal_watch() {
  portal_log="$out/portal-bus.log"
  start_helper "$portal_log" dbus-monitor --session \
    "interface='org.freedesktop.portal.RemoteDesktop'" \
    "type='signal',interface='org.freedesktop.portal.Request',member='Response'" \
    "interface='org.freedesktop.portal.Session'"
  wait_until 10 test -s "$portal_log" || die "dbus-monitor did not start"
}

# One line per portal message: "<Unix ms> <member> <arguments...>", e.g.
# "1766300000123 NotifyPointerButton 272 1" or "1766300000456 Response 0".
portal_calls() {
  awk '
    function flush() { if (member != "") print ms, member args; member = "" }
    /^(method call|signal|method return|error) / {
      flush()
      if ($0 ~ /member=/) { member = $0; sub(/.*member=/, "", member); sub(/[ ;].*/, "", member) }
      t = $0; sub(/.*time=/, "", t); sub(/ .*/, "", t); ms = sprintf("%.0f", t * 1000); args = ""; next
    }
    member != "" && /^ *(u?int32|boolean) / { args = args " " $2 }
    END { flush() }' "${portal_log:-/dev/null}" 2>/dev/null | grep -v ' NameAcquired\| NameLost'
}
count_calls() { portal_calls | grep -c " $1\( \|$\)"; }  # member
# The parent_window of each of the portal's Start calls as the bus carried it, one a line.
start_parents() {
  awk '/member=Start$/ || /member=Start / {s = 1; next} s && /^ *string "/ {sub(/^ *string "/, ""); sub(/"$/, ""); print; s = 0}' \
    "${portal_log:-/dev/null}"
}
# "wayland:<handle>" becomes "wayland:", "x11:<id>" "x11:"; no parent "none".
parent_kind() { start_parents | sed -e 's/^\(wayland:\|x11:\).\+/\1/' -e 's/^$/none/'; }
# The buttons and states of every NotifyPointerButton, in order: "272 1 272 0 ...".
portal_buttons() { portal_calls | awk '$2 == "NotifyPointerButton" {printf "%s%s %s", sep, $3, $4; sep = " "}'; }
# Unix ms of the answer to the portal's first Start that granted it (response 0): the moment the
# program's Start handler goes on to enable the timer. Empty when there is none.
# shellcheck disable=SC2120  # the tests ask for a later Start by its number
consent_ms() { portal_calls | awk -v n="${1:-1}" '$2 == "Start" {s++} s == n && $2 == "Response" {if ($3 == 0) print $1; exit}'; }

# KDE's portal shows a running session as a status item ("Remote Desktop") in the desktop's tray; a
# stand-in tray takes its registration.
start_tray() {
  tray_log="$out/tray.log"
  start_helper "$out/tray.err" "$python" "$tools/tray_watcher.py" "$tray_log"
  wait_until 20 grep -q '^ready' "$tray_log" || die "no stand-in tray started"
}
# The user picks "End" in the menu of the portal's status item, as in KDE's tray.
end_sharing_from_tray() {
  local name path
  read -r _ name path < <(grep '^item ' "$tray_log" | tail -n 1)
  [ -n "${name:-}" ] || { fail "the portal showed no status item"; return; }
  "$python" "$tools/tray_menu.py" "$name" "$path" End >>"$out/tray.err" 2>&1 || fail "the status item has no End"
}

# A stand-in notification server: what the desktop tells its user (KDE's portal sends one).
start_notification_log() {
  notify_log="$out/notifications.log"
  start_helper "$out/notify.err" "$python" "$tools/notification_log.py" "$notify_log"
  wait_until 20 grep -q '^ready' "$notify_log" || die "no notification log started"
}

# begin_session COMPOSITOR: the whole desktop, with the recorder under the pointer.
begin_session() {
  compositor=$1
  begin_output "build the linux preset" "$exe" "$locales/de_DE.UTF-8/LC_TIME"
  trap 'exit 143' TERM INT HUP
  # Short and outside the build folder: the Wayland socket's path has a length limit, and the
  # document portal may mount a file system here.
  runtime_dir=$(mktemp -d /tmp/morvane-wl.XXXXXX)
  chmod 700 "$runtime_dir"
  mkdir -p "$out/xdg/config" "$out/xdg/data" "$out/xdg/cache" "$out/xdg/state"
  export XDG_RUNTIME_DIR=$runtime_dir XDG_CONFIG_HOME=$out/xdg/config XDG_DATA_HOME=$out/xdg/data
  export XDG_CACHE_HOME=$out/xdg/cache XDG_STATE_HOME=$out/xdg/state XDG_SESSION_TYPE=wayland
  export WAYLAND_DISPLAY=wayland-morvane QT_QPA_PLATFORM=wayland
  # On KDE: Plasma 6's kwin shows the portal's consent dialog only with the Plasma menu's prefix set
  # (and plasma-workspace installed), and Qt's windows show on the accessibility bus only when asked
  # to, for the tests to answer them. Plasma 5.27 asks nothing.
  case $compositor in
    kwin) export XDG_CURRENT_DESKTOP=KDE XDG_MENU_PREFIX=plasma- QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ;;
    *) export XDG_CURRENT_DESKTOP=GNOME XDG_MENU_PREFIX="" QT_LINUX_ACCESSIBILITY_ALWAYS_ON="" ;;
  esac
  unset DISPLAY GDK_BACKEND
  # The portal and its desktop back-end, which the bus starts, pass each button event on to the
  # compositor; behind the machine's other jobs they passed a press on 90 ms late and the release
  # at once, and the compositor stamped a hold of 108 ms on the bus as 18 ms. So they run at the
  # compositor's priority (below), with the bus itself.
  bus_priority=(nice -n -10)
  start_session_bus
  export_to_activation
  start_compositor
  start_portal_watch
  start_recorder
  if [ "$compositor" = kwin ]; then start_notification_log; start_tray; fi
  echo "$compositor on $WAYLAND_DISPLAY, session bus $dbus_pid, output in $out"
}

# --- the recorder and the pointer ----------------------------------------------------------------

start_recorder() {
  recorder_log="$out/recorder.log"
  GDK_BACKEND=wayland start_helper "$out/recorder.err" "$python" "$tools/wlrecorder.py" "$recorder_log"
  wait_until 60 grep -q '^ready' "$recorder_log" || die "the recorder did not map (see $out/recorder.err)"
  if [ "$compositor" != kwin ]; then
    # mutter's seat gets a pointer from the keeper's session; the move brings it from the top left
    # corner onto the recorder in the bottom right quarter, clear of the consent dialog and, on
    # mutter, the program's window (both in the middle of the screen); on gnome-shell the program's
    # window covered 216, 166.
    start_helper "$out/keeper.log" "$python" "$tools/pointer_keeper.py" 870 640
    local keeper=$!
    wait_until 30 grep -q '^started' "$out/keeper.log" || die "no pointer keeper (see $out/keeper.log)"
    wait_until 30 grep -q '^seat-pointer' "$recorder_log" || die "the recorder's seat got no pointer"
    kill -USR1 "$keeper"
    wait_until 30 grep -q '^keeping' "$out/keeper.log" || die "the pointer keeper did not move the pointer (see $out/keeper.log)"
    # Nudged until the recorder sees it (mutter 48 tells no client of a session's first motion).
    local nudges=0
    until grep -q '^\(enter\|motion\)' "$recorder_log"; do
      [ "$nudges" -lt 150 ] || die "the pointer did not come onto the recorder ($nudges nudges)"
      kill -USR1 "$keeper"; nudges=$((nudges + 1))
      sleep 0.2
    done
  fi
}

count_of() { grep -c "^$1 " "$recorder_log"; }  # press|release
events_of() { awk '$1 == "press" || $1 == "release" {printf "%s%s", sep, $1; sep=" "}' "$recorder_log"; }
# Waits until the recorder has at least $2 events $1 or the Unix time in ms passes $3.
wait_events() {  # press|release count deadline
  while [ "$(count_of "$1")" -lt "$2" ] && [ "$(now_ms)" -lt "$3" ]; do sleep 0.1; done
}

# check_clicks_at_ticks START TICK...: the recorder's first clicks, one for each tick given (the
# number of intervals after START, Unix ms): each press leaves the program at its tick, as the bus
# carried it to the portal (a busy compositor takes a few hundred ms more to hand it to the window:
# 250 ms seen from kwin at a load average of 90), and that press reaches the window; the release
# follows 100 ms later as the bus carried them and by the compositor's event times, and both come
# where the pointer is. The ranges leave room for a loaded machine, as the X11
# tests do: a dispatch pass that waits for a core lengthens the hold (200 ms once on the bus, the
# 5-minute load average at 67 on 15 cores), and the recorder's low end is wider still, since
# gnome-shell delivered a first press 40 ms late (its hold 87 ms at the recorder, 101 ms on the bus).
check_clicks_at_ticks() {
  local start=$1 i=0 tick line sent sent_unix sent_hold press_unix hold where
  shift
  sent=$(portal_calls | awk '$2 == "NotifyPointerButton" && $4 == 1 {p = $1} $2 == "NotifyPointerButton" && $4 == 0 && p != "" {print p, $1 - p; p = ""}')
  local clicks; clicks=$(awk '
    $1 == "enter" || $1 == "motion" {at = $2 " " $3}
    $1 == "press" {p = $3; pu = $5; pat = at; px = $6 " " $7}
    $1 == "release" && p != "" {print pu, $3 - p, pat == px && px == $6 " " $7 ? "at-pointer" : "elsewhere(" px "/" $6 " " $7 ", pointer " pat ")"; p = ""}
  ' "$recorder_log")
  for tick in "$@"; do
    i=$((i + 1))
    line=$(sed -n "${i}p" <<<"$clicks")
    read -r press_unix hold where <<<"$line"
    read -r sent_unix sent_hold <<<"$(sed -n "${i}p" <<<"$sent")"
    check_range "click $i: press sent after Start (ms), tick $tick" $((tick * 60000 - 100)) $((tick * 60000 + 1500)) \
      $((${sent_unix:-0} - start))
    # dbus-monitor stamps a message when it reads it, which may come after the window's press.
    check_range "click $i: press at the window after it was sent (ms)" -1000 5000 $((${press_unix:-0} - ${sent_unix:-0}))
    check_range "click $i: hold as the bus carried it (ms)" 90 250 "${sent_hold:-}"
    check_range "click $i: hold by the compositor's event times (ms)" 60 250 "${hold:-}"
    check_eq "click $i: where" at-pointer "${where:-none}"
  done
}

# --- the program ---------------------------------------------------------------------------------

# Starts one more instance on the Wayland display and waits for its window on the accessibility
# bus; sets pid.
start_instance() {
  local log="$out/program-$((${#program_pids[@]} + 1)).log"
  setpriv --pdeathsig TERM env LOCPATH="$locales" LC_ALL=de_DE.UTF-8 "$exe" >"$log" 2>&1 </dev/null &
  pid=$!
  program_pids+=("$pid")
  a11y wait "$pid" 60 || die "instance ${#program_pids[@]} is not on the accessibility bus (see $log)"
}

press() { a11y press "$pid" "$1" || fail "no enabled push button $1 to press"; }
add_entry() {  # text
  a11y set-text "$pid" "$1" || fail "the text field can't be written"
  press Add
}

# Whether the desktop (the session's, or the compositor named) asks for consent to a pointer-only
# session: GNOME does, KDE's portal from Plasma 6 on (5.27 grants it at once).
# shellcheck disable=SC2120  # the tests name a desktop other than the session's
desktop_asks() {  # [compositor]
  [ "${1:-$compositor}" != kwin ] && return 0
  local version; version=$(dpkg-query -W -f='${Version}' xdg-desktop-portal-kde 2>/dev/null)
  version=${version#*:}
  [ "${version%%.*}" -ge 6 ] 2>/dev/null
}
# Gives the consent after a Start as a user does, where the desktop asks.
give_consent() {
  desktop_asks || return 0
  "$python" "$tools/consent.py" accept 60 >>"$out/consent.log" 2>&1 || fail "no consent dialog after Start"
}

# Presses Start and gives the consent as a user does where the desktop asks, consent_delay seconds
# after Start (default 0); sets started to the Unix ms at which Start was pressed, when the program
# enables the timer (it asks the desktop beside the running timer), and consented to the moment the
# desktop's answer reached the program.
start_schedule() {
  started=$(now_ms)
  press Start
  if desktop_asks; then
    check_state "Stop enabled while the desktop asks" 1 enabled Stop
    sleep "${consent_delay:-0}"
    give_consent
  fi
  check_state "Stop enabled after Start" 1 enabled Stop
  wait_until 30 answered_start || die "the portal's Start was not answered on the bus"
  # shellcheck disable=SC2034  # for the tests that time the answer
  consented=$(consent_ms)
}
answered_start() { [ -n "$(consent_ms)" ]; }
# The clock prefix (HH:MM) of the moment $1 seconds after started.
minute() { date -d "@$((started / 1000 + $1))" +%H:%M; }
# The entries for the first tick must be typed in the minute before it, and the tick must not come
# near the end of its minute.
check_setup_time() {
  [ "$(minute 0)" != "$(minute 60)" ] && [ "$(minute 61)" == "$(minute 60)" ] ||
    die "setting up took too long: Start was answered at $(date -d "@$((started / 1000))" +%T)"
}

# The first text of the program's message box, waited for up to $1 seconds; empty when none. On
# Wayland GTK draws the box's title bar itself, and its label, the program's title (from the file
# name "morvane"), comes first.
box_text() { a11y wait-alert "$pid" "$1" | sed -n 's/^label=//p' | grep -v -x -e '' -e morvane | head -n 1; }
