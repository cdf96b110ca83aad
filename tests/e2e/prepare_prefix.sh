#!/usr/bin/env bash
# Makes the project's Wine prefix template once; every end-to-end test then works on a copy.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/common.sh"
prepare_wine_template
[ -f "$root/build/wine/template/.ready" ] || die "no Wine prefix template in $root/build/wine/template"
echo "Wine prefix template: $root/build/wine/template"
