#!/usr/bin/env bash
# Sets up and builds (release), then starts the collection's menu in a window, or the
# program named as the first argument. Further arguments go to the program.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/scripts/setup.sh" release >&2
exec "$here/build/release/launcher/septet" "$@"
