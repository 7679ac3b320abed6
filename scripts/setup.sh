#!/usr/bin/env bash
# Idempotent set-up: installs what a fresh Debian 12 machine lacks, then configures and
# builds the given CMake preset (default: release). Both user commands call this, and
# fuzz/run.sh with the fuzz preset (clang and libFuzzer, from clang and libclang-rt-dev).
#
#   scripts/setup.sh [PRESET] [TARGET...]   the whole build, or only the targets named
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${1:-release}
shift || true
targets=()
for target in "$@"; do targets+=(--target "$target"); done

# The last line: what CPack needs to make the Debian package (scripts/package.sh) and
# lintian to check it.
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev libgif-dev zlib1g-dev libncurses-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  console-setup-linux
  xvfb xdotool x11-apps xclip tmux
  clang-format
  file dpkg-dev lintian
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
# new warning must not stop a user's build. Unset, the build keeps whatever a developer
# configured before (off in a new build tree).
werror=()
[ -n "${SEPTET_WERROR:-}" ] && werror=(-DSEPTET_WERROR="$SEPTET_WERROR")
cmake --preset "$preset" "${werror[@]}" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}"
