# Runs shellcheck over the repository's shell: every file that git knows of that ends in .sh or
# begins with a shebang naming bash or sh. Sourced by scripts/test after scripts/lib/common.sh.
# shellcheck shell=bash

: "${root:?}"  # the repository's top folder

# The shell files, one a line, as paths from the top folder.
shell_files() {
  local file
  git -C "$root" ls-files | while IFS= read -r file; do
    [ -f "$root/$file" ] || continue  # removed, not yet committed
    case $file in
      *.sh) echo "$file" ;;
      *) head -c 40 "$root/$file" | grep -q '^#!.*\(bash\|sh\)' && echo "$file" ;;
    esac
  done
}

# Prints every warning and error shellcheck finds, one a line (file:line:column: ...), and fails on
# any; also when shellcheck is missing or no shell file is found.
shellcheck_tier() {
  command -v shellcheck >/dev/null || { echo "shellcheck is not installed"; return 1; }
  local files
  mapfile -t files < <(shell_files)
  [ ${#files[@]} -gt 0 ] || { echo "no shell files in $root"; return 1; }
  # From the top folder, where the scripts find the libraries they source by paths from there
  # (.shellcheckrc).
  (cd "$root" && shellcheck -S warning -x -f gcc "${files[@]}")
}
