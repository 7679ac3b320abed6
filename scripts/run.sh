#!/usr/bin/env bash
# Sets up and builds (release), then starts the collection's menu in a window, or the
# program named as the first argument. Further arguments go to the program. The first
# build shows its progress; later starts stay quiet unless the build fails.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ -x "$here/build/release/launcher/septet" ]; then
  log=$(mktemp)
  trap 'rm -f "$log"' EXIT
  if ! "$here/scripts/setup.sh" release >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
  fi
else
  "$here/scripts/setup.sh" release >&2
fi
exec "$here/build/release/launcher/septet" "$@"
