#!/usr/bin/env bash
# The AppStream metadata as the validator of this machine's AppStream reads it, strictly and with
# its pedantic hints: exactly the hints listed here, each for its reason, and no other.
set -uo pipefail
metainfo=$1
# The component's name uses the reserved top-level domain .invalid, which the validator does not know.
expected=("I cid-maybe-not-rdns invalid.morvane.morvane")
# The developer element came with AppStream 1.0 (in place of developer_name, which 1.0 calls
# deprecated); the validator of 0.16 does not know it yet.
version=$(appstreamcli --version | sed -n 's/^AppStream version: //p')
dpkg --compare-versions "${version:-0}" lt 1.0 && expected+=("I unknown-tag developer")

indent() { printf '%s\n' "$1" | sed 's/^/  /'; }
output=$(appstreamcli validate --no-net --strict --pedantic "$metainfo" 2>&1)
echo "AppStream $version:"; indent "$output"
# "I: invalid.morvane.morvane:4: cid-maybe-not-rdns invalid.morvane.morvane" -> "I cid-maybe-not-rdns ..."
hints=$(printf '%s\n' "$output" | sed -nE 's/^([EWIP]): [^ ]+ (.*)$/\1 \2/p' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$hints" = "$wanted" ] && { echo "the hints are the expected ones"; exit 0; }
echo "expected hints:"; indent "$wanted"
echo "found:"; indent "$hints"
exit 1
