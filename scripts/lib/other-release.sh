# shellcheck shell=bash
# The tier "other-release": the Linux, Wayland and Windows (mingw) tiers again on the other supported
# Debian release (scripts/lib/releases), in a clean root of it made by mmdebstrap from the mirror
# this machine's apt uses, entered in namespaces of its own (mount and pid): the host is not
# changed, and when the root's first process ends, the kernel ends every process left in it. The
# root holds every package that ensure_packages installs on that release; it is kept between runs
# in $MORVANE_ROOTS (/var/cache/morvane/roots by default) as <release>-<hash of its package list>,
# and made again when that list changes. The tiers run on a copy of the clone's tracked files
# (build/<release>/, whose build folder is kept for the next run), built by the release's own
# compilers; the root itself is mounted read-only. Sourced by scripts/test after tiers.sh, and by
# scripts/release.

: "${root:?}"  # the repository's top folder

# The supported release that this machine does not run.
other_release() {
  local host; host=$(host_release)
  known_releases | grep -vx "$host" | head -n 1
}

# The address of the Debian archive that this machine's apt sources (in ETC, /etc by default) name
# for its own release.
apt_mirror() {  # host-release [etc]
  local file etc=${2:-/etc}
  for file in "$etc"/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    # deb822 stanzas, separated by blank lines: the URIs of the first one whose Suites has it.
    awk -v suite="$1" -v RS= '{
      uri = ""; found = 0
      n = split($0, lines, "\n")
      for (i = 1; i <= n; i++) {
        split(lines[i], w, /[ \t]+/)
        if (w[1] == "URIs:") uri = w[2]
        if (w[1] == "Suites:") for (j = 2; j in w; j++) if (w[j] == suite) found = 1
      }
      if (found && uri != "") { print uri; exit }
    }' "$file"
  done
  cat "$etc/apt/sources.list" "$etc"/apt/sources.list.d/*.list 2>/dev/null \
    | awk -v suite="$1" '$1 == "deb" { sub(/\[[^]]*\] */, ""); if ($3 == suite) print $2 }'
}

# The packages of the clean roots that the released package is installed in (installs.sh): apt's
# own, and the X server and tools that start the program and watch it click.
install_check_packages=(xvfb xdotool xinput)

# Makes the release's root unless it is there (under a lock, so that runs side by side make it
# once), removes that release's roots of older package lists, and prints the root's folder. KIND
# "install" is a clean root for installing the package in.
ensure_root() {  # release [kind]
  local release=$1 kind=${2:-tests} roots=${MORVANE_ROOTS:-/var/cache/morvane/roots} list hash prefix old dir mirror
  if [ "$kind" = install ]; then
    list=$(printf '%s\n' "${install_check_packages[@]}" | sort -u); prefix="$release-install-"; old="$prefix*"
  else
    list=$(release_packages "$release") || return 1; prefix="$release-"; old="$release-[0-9a-f]*"
  fi
  hash=$(sha256sum <<<"$list" | cut -c1-12)
  dir="$roots/$prefix$hash"
  mkdir -p "$roots" || { echo "cannot make $roots (set MORVANE_ROOTS to a folder that can hold 5 GB)" >&2; return 1; }
  (
    flock 9
    [ -f "$dir/.ready" ] && exit 0
    command -v mmdebstrap >/dev/null || { echo "mmdebstrap is not installed" >&2; exit 1; }
    mirror=$(apt_mirror "$(host_release)" | head -n 1)
    [ -n "$mirror" ] || { echo "no Debian mirror for $(host_release) in /etc/apt/sources*" >&2; exit 1; }
    echo "making a $release root in $dir from $mirror (once for this package list)" >&2
    local partial="$roots/partial.${dir##*/}"
    rm -rf "$partial"
    mmdebstrap --quiet --variant=apt --include="$(paste -sd, <<<"$list")" "$release" "$partial" "$mirror" >&2 \
      || { rm -rf "$partial"; echo "mmdebstrap could not make the $release root" >&2; exit 1; }
    mkdir "$partial/work" && touch "$partial/.ready" || exit 1
    # The same release's roots of other package lists are not used again.
    find "$roots" -mindepth 1 -maxdepth 1 -name "$old" -exec rm -rf {} +
    mv "$partial" "$dir"
  ) 9>"$roots/lock.$prefix" || return 1
  echo "$dir"
}

# Runs a command as root inside the root, in mount and pid namespaces of their own: the root
# read-only (or, with --layer, writable through a layer in memory that is dropped at the end), fresh
# /dev, /proc, /tmp, /run, /var/tmp and /root, and WORK (read-write) at /work. The environment is
# new. When unshare ends, its child, the namespace's first process, gets SIGTERM and passes it on
# to the command; once it ends, so does everything inside. The namespace is inside the run's own,
# so the run's end ends it too.
in_root() {  # [--layer] root work command...
  local layer=""
  [ "$1" = --layer ] && { layer=$(mktemp -d); shift; }
  local dir=$1 work=$2; shift 2
  unshare --mount --pid --fork --mount-proc --propagation private --kill-child=SIGTERM \
    bash -c "$(declare -f enter_root); enter_root \"\$@\"" enter_root "$dir" "$work" "$layer" "$@"
  local status=$?
  [ -n "$layer" ] && rmdir "$layer"
  return "$status"
}

# The namespace's first process (in_root): the mounts, then the command as a child, with SIGTERM
# passed on to it.
enter_root() {  # root work layer-or-empty command...
  set -e
  local dir=$1 work=$2 layer=$3 env=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8)
  shift 3
  if [ -n "$layer" ]; then
    mount -t tmpfs tmpfs "$layer"; mkdir "$layer/changes" "$layer/scratch" "$layer/root"
    mount -t overlay overlay -o "lowerdir=$dir,upperdir=$layer/changes,workdir=$layer/scratch" "$layer/root"
    dir=$layer/root
    cp --remove-destination /etc/resolv.conf "$dir/etc/resolv.conf"  # apt reaches the mirror as the machine does
  else
    mount --bind "$dir" "$dir"  # a mount point, so that mounts nested inside it work
    mount -o remount,bind,ro "$dir"
  fi
  mount -t proc proc "$dir/proc"
  mount --rbind /sys "$dir/sys"
  mount -t tmpfs -o mode=755 tmpfs "$dir/dev"
  local node
  for node in null zero full random urandom tty fuse; do
    [ -e "/dev/$node" ] || continue
    touch "$dir/dev/$node"; mount --bind "/dev/$node" "$dir/dev/$node"
  done
  mkdir "$dir/dev/pts" "$dir/dev/shm"
  mount -t devpts -o newinstance,ptmxmode=0666 devpts "$dir/dev/pts"
  ln -s pts/ptmx "$dir/dev/ptmx"; ln -s /proc/self/fd "$dir/dev/fd"
  ln -s /proc/self/fd/0 "$dir/dev/stdin"; ln -s /proc/self/fd/1 "$dir/dev/stdout"; ln -s /proc/self/fd/2 "$dir/dev/stderr"
  mount -t tmpfs -o mode=1777 tmpfs "$dir/dev/shm"
  mount -t tmpfs -o mode=1777 tmpfs "$dir/tmp"
  mount -t tmpfs -o mode=1777 tmpfs "$dir/var/tmp"
  mount -t tmpfs -o mode=755 tmpfs "$dir/run"
  mount -t tmpfs -o mode=700 tmpfs "$dir/root"
  mount --bind "$work" "$dir/work"
  set +e
  chroot "$dir" env -i "${env[@]}" "$@" &
  local child=$!
  trap 'kill -TERM "$child" 2>/dev/null' TERM
  wait "$child"; local status=$?
  # A wait that SIGTERM interrupted: once more, for the command's own end.
  kill -0 "$child" 2>/dev/null && { wait "$child"; status=$?; }
  exit "$status"
}

# The copy of the clone's files for the release, in build/<release>/: made anew from the tracked
# files and the new ones git does not ignore, as they are in the working tree, the copy's own build
# folder kept from its last run.
refresh_copy() {  # folder
  local copy=$1
  rm -rf "$copy.new"; mkdir -p "$copy.new"
  if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$root" && git ls-files -z --cached --others --exclude-standard | tar --null --ignore-failed-read -cf - -T - 2>/dev/null)
  else  # a copy itself (a run inside such a root): all but its build folder
    tar -C "$root" --exclude=./build --exclude=./.git -cf - .
  fi | tar -xf - -C "$copy.new" || return 1
  [ -d "$copy/build" ] && mv "$copy/build" "$copy.new/build"
  rm -rf "$copy"; mv "$copy.new" "$copy"
}

# A root's release as the tiers' names give it: "debian13".
release_name() {  # root
  # shellcheck source=/dev/null
  echo "debian$(. "$1/etc/os-release" && echo "$VERSION_ID")"
}

# The tiers run on the other release, whose counts come back named by it ("linux-debian13: ..."),
# and then the released package's installs.
# Any failure of that run outside those tiers' counts (a build that failed, the run ended early)
# is counted too, and a root that cannot be made is one failure.
other_release_tier() {
  local release dir name copy log
  release=$(other_release)
  [ -n "$release" ] || { echo "FAILED: no other release than $(host_release) in scripts/lib/releases"; failed=$((failed + 1)); return; }
  if ! dir=$(ensure_root "$release"); then
    echo "FAILED: no $release root could be made, so its tiers did not run"; failed=$((failed + 1)); return
  fi
  name=$(release_name "$dir")
  copy="$root/build/$release"
  log="${log_dir:?}/other-release-$name.log"
  refresh_copy "$copy" || { echo "FAILED: could not copy the clone's files to $copy"; failed=$((failed + 1)); return; }
  echo "== the Linux, Wayland and Windows tiers on $name ($dir; log: ${log#"$root/"})"
  # The commit's time, for the package's members (there is no git history in the copy).
  local epoch; epoch=$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)
  # Its three builds with a quarter of the cores each: at full width beside the host's builds (and
  # another run on the machine), a fresh clone's run filled all 24 GB of a machine with 15 cores.
  local jobs=$(($(nproc) / 4)); [ "$jobs" -ge 2 ] || jobs=2
  in_root "$dir" "$copy" env SOURCE_DATE_EPOCH="$epoch" MORVANE_TEST_TIERS="linux wayland mingw" \
    CMAKE_BUILD_PARALLEL_LEVEL="$jobs" /work/scripts/test >"$log" 2>&1 </dev/null
  count_other_run "$name" "$log"
  # After that run: on a newer release the package is built in the copy that it used.
  package_installs_everywhere
}

# Adds the counts of the run that LOG holds, each tier's line renamed by the release.
count_other_run() {  # name log
  local name=$1 log=$2 tier p f total_p=0 total_f=0 summary
  grep -E '^FAILED|^ended by|^the .* tier ended without|^ *[0-9]+ - .* \((Failed|Timeout|SEGFAULT|Subprocess)' "$log" | head -n 30
  while read -r tier p _ f _; do
    echo "${tier%:}-$name: $p passed, $f failed"
    total_p=$((total_p + p)); total_f=$((total_f + f))
  done < <(grep -E '^(linux|wayland|mingw): [0-9]+ passed, [0-9]+ failed$' "$log")
  summary=$(tail -n 1 "$log")
  if [[ "$summary" =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]]; then
    p=${BASH_REMATCH[1]} f=${BASH_REMATCH[2]}
    [ "$f" -gt "$total_f" ] && echo "$name: $((f - total_f)) more failures outside those tiers (see its log)"
  else
    echo "FAILED: the run on $name ended without its summary line: $summary"; p=$total_p f=$((total_f + 1))
  fi
  passed=$((passed + p)); failed=$((failed + f))
}

# The released Linux package (built on the oldest release, release.sh) installed by apt in a clean
# root of every supported release, each in a layer of its own that is dropped afterwards, where the
# installed program is started and seen to click (tests/tools/install_and_click.sh). Each release
# counts as one check.
package_installs_everywhere() {
  local out="$root/build/installs" deb release name
  rm -rf "$out"; mkdir -p "$out"
  if ! deb=$(release_package_linux_on_oldest "$root/build/release-linux" "$out" 2>"$out/build.log"); then
    tail -n 20 "$out/build.log"; count_check "the released package could be built" false; return
  fi
  cp "$root/tests/tools/install_and_click.sh" "$out/"
  for release in $(known_releases); do
    (
      dir=$(ensure_root "$release" install) || exit 1
      echo "release: $(release_name "$dir")"
      in_root --layer "$dir" "$out" bash /work/install_and_click.sh "/work/${deb##*/}"
    ) >"$out/$release.log" 2>&1 &
  done
  wait
  for release in $(known_releases); do
    name=$(sed -n 's/^release: //p' "$out/$release.log"); name=${name:-$release}
    grep -E '^(installed|FAILED)' "$out/$release.log"
    count_check "the released package installs with apt on $name, starts and clicks" grep -q '^ok: ' "$out/$release.log"
  done
}
