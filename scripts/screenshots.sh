#!/usr/bin/env bash
# Regenerates the README's screenshots from headless runs of the release build.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin="${SEPTET_BUILD:-$here/build/release}"
out="$here/docs/screenshots"
mkdir -p "$out"
shot() {  # name program keys
  "$bin/$2/$2" --headless --keys "$3" --screenshot "$out/$1.png" >/dev/null || [ $? -eq 3 ]
}
"$bin/launcher/septet" --headless --keys "{down}" --screenshot "$out/menu.png" >/dev/null || [ $? -eq 3 ]
shot keypad keypad 'x1-800-GETHELP\r'
shot keypad-listing keypad 'x 2345\ry'
shot metcalc-heat-index metcalc '495\r60\r'
