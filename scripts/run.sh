#!/usr/bin/env bash
# Sets up and builds (release) what a user runs, the menu, the programs and their data,
# not the tests or benchmarks, then starts the collection's menu in a window, or the
# program named as the first argument. Further arguments go to the program. The build
# shows one line of progress on a terminal; a failed build shows its log.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ ! -x "$here/build/release/launcher/septet" ]; then
  echo "run: the first build takes a minute or two" >&2
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$here/scripts/setup.sh" release septet_programs >"$log" 2>&1 &
build=$!
if [ -t 2 ]; then
  while kill -0 "$build" 2>/dev/null; do
    progress=$(grep -o '^\[ *[0-9]*%\]' "$log" | tail -n 1 || true)
    [ -n "$progress" ] && printf '\rrun: building %s' "$progress" >&2
    sleep 0.3
  done
fi
status=0
wait "$build" || status=$?
[ -t 2 ] && printf '\r\033[K' >&2
if [ "$status" -ne 0 ]; then
  cat "$log" >&2
  exit "$status"
fi
exec "$here/build/release/launcher/septet" "$@"
