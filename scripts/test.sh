#!/usr/bin/env bash
# Sets up and builds, then runs the whole test suite through ctest. The preset is
# debug unless given (asan: AddressSanitizer and UBSan). The window tests need a
# display: they start their own Xvfb.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${1:-debug}
"$here/scripts/setup.sh" "$preset"
cd "$here"
ctest --preset "$preset" -j "$(nproc)"
