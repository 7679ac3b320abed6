#!/usr/bin/env bash
# The collection as a web page. Installs what a fresh Debian 12 machine lacks (Debian's
# emscripten; to test or measure, also chromium, chromium-driver, python3-selenium and
# python3-pil) with apt-get, through sudo when you are not root; builds what it needs of
# the native release (its tools make the font and the letter file, its headless septet
# is the browser test's reference); then builds the page into build/web/page.
#
#   scripts/web.sh           build the page
#   scripts/web.sh serve     ... and serve it on http://127.0.0.1:PORT/ until Ctrl+C
#   scripts/web.sh test      ... and test it in headless Chromium
#   scripts/web.sh measure   ... and measure its transfer size and its time to the menu
#
# The folder build/web/page is the whole page: copy it to any static web server.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
command=${1:-build}
case "$command" in
  build | serve | test | measure) ;;
  *)
    echo "usage: scripts/web.sh [build|serve|test|measure]" >&2
    exit 2
    ;;
esac

packages=(emscripten)
if [ "$command" = test ] || [ "$command" = measure ]; then
  packages+=(chromium chromium-driver python3-selenium python3-pil)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web: installing ${missing[*]}" >&2
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The native release: the build-time tools, and for the test its headless menu.
native=(psf_to_cpp make_glyphs)
[ "$command" = test ] && native+=(septet)
"$here/scripts/setup.sh" release "${native[@]}"

# Debian's emscripten runs its JavaScript optimizer on the system's Node.js, which finds
# the optimizer's modules (acorn) only among Debian's Node modules.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
cd "$here"
# emcmake says what it runs on standard error: shown only when the configuration fails.
if ! configured=$(emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DSEPTET_WERROR="${SEPTET_WERROR:-OFF}" \
  -DSEPTET_HOST_TOOLS_DIR="$here/build/release/tools" 2>&1); then
  echo "$configured" >&2
  exit 1
fi
cmake --build build/web -j "$(nproc)"
page="$here/build/web/page"
echo "web: the page is in $page" >&2

# The browser tests and the measurement run on Debian's Python, which has selenium.
python=/usr/bin/python3
case "$command" in
  serve) exec "$python" "$here/tests/browser/serve.py" "$page" ;;
  test)
    SEPTET_PAGE_DIR="$page" SEPTET_HEADLESS_SEPTET="$here/build/release/launcher/septet" \
      exec "$python" -m unittest discover -s "$here/tests/browser" -p '*_test.py' -v
    ;;
  measure) SEPTET_PAGE_DIR="$page" exec "$python" "$here/tests/browser/measure_page.py" ;;
esac
