#!/usr/bin/env bash
# Idempotent set-up: installs what a fresh Debian 12 machine lacks, then configures and
# builds the given CMake preset (default: release). Both user commands call this, and
# fuzz/run.sh with the fuzz preset (clang and libFuzzer, from clang and libclang-rt-dev).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${1:-release}

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev zlib1g-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  console-setup-linux
  xvfb xdotool x11-apps
  clang-format
  clang libclang-rt-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

cd "$here"
# Warnings are errors where SEPTET_WERROR=ON says so (CI); elsewhere a newer compiler's
# new warning must not stop a user's build.
cmake --preset "$preset" -DSEPTET_WERROR="${SEPTET_WERROR:-OFF}" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
