#!/usr/bin/env bash
# Sets up and builds (debug), then runs the whole test suite through ctest. The window
# tests need a display: they start their own Xvfb.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/scripts/setup.sh" debug
cd "$here"
ctest --preset debug -j "$(nproc)" "$@"
