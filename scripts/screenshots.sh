#!/usr/bin/env bash
# Regenerates the README's screenshots and recordings from headless runs of the release
# build. A recording shows each screen for as long as it stands on the virtual clock:
# the {wait:MS} steps give the screens that only wait for a key their time.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin="${SEPTET_BUILD:-$here/build/release}"
out="$here/docs/screenshots"
mkdir -p "$out"
# Runs in a directory of its own, so a program's files (stormtrack's track) stay out of
# the tree.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
shot() {  # name program [keys]
  local keys=()
  [ -n "${3:-}" ] && keys=(--keys "$3")
  "$bin/$2/$2" --headless "${keys[@]}" --screenshot "$out/$1.png" >/dev/null || [ $? -eq 3 ]
}
record() {  # name program keys
  "$bin/$2/$2" --headless --keys "$3" --record "$out/$1.gif" >/dev/null || [ $? -eq 3 ]
}
"$bin/launcher/septet" --headless --keys "{down}" --screenshot "$out/menu.png" >/dev/null || [ $? -eq 3 ]
shot keypad keypad 'x1-800-GETHELP\r'
shot keypad-listing keypad 'x 2345\ry'
shot metcalc-heat-index metcalc '495\r60\r'
shot airview-stereo airview 'x\ry\r\r'
shot stormtrack-plot stormtrack '{down}{down}\r16\r72\r18.5\r75\r21\r79.5\r23.5\r84\r25.5\r88\r27\r91\r\r{down}{down}{down}{down}\r'
shot wordquiz wordquiz 'bob\ry   1  1  3  3  1'
shot sticky-vectors sticky '2   '
shot comets-title comets
shot comets-quiz comets '        3 2'
shot comets-orbit comets '        3 2 1   '

# sticky: the introduction's first page, then the two bodies meeting and moving on as one.
record sticky-collision sticky '1{wait:4000} {wait:3000}'
# comets: the lesson up to the orbit, and the orbit narrated point by point.
record comets-orbit comets '        3 2 1   {wait:3000}'
# airview: the EGA stereo pair, then the plane turned in steps of 15 degrees of yaw.
views='x\ry\r\r'
for yaw in 75 90 105 120 135 150 165 180; do views+="{wait:700} y\rp\r\r$yaw\r\r\r\r\r"; done
record airview-stereo-views airview "$views{wait:700}"
