#!/usr/bin/env bash
# Builds the Debian package from the release build, build/release/septet_VERSION_ARCH.deb,
# after the set-up and build that scripts/setup.sh makes.
#
#   scripts/package.sh           make the package
#   scripts/package.sh install   make it and install it with apt-get (through sudo when
#                                you are not root): then `septet` is on the PATH and in
#                                the desktop's list of applications
#   scripts/package.sh check     make it and check it as CI does: lintian finds no error,
#                                and the package unpacked into a fresh directory runs
#                                the whole of sticky headless from there, finding its
#                                letter pictures with no setting
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-build}
case "$mode" in
  build | install | check) ;;
  *)
    echo "usage: scripts/package.sh [install|check]" >&2
    exit 2
    ;;
esac

"$here/scripts/setup.sh" release
cd "$here/build/release"
rm -f septet_*.deb
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! timeout 600 cpack -G DEB >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
debs=(septet_*.deb)
deb=${debs[0]}
echo "package: build/release/$deb"

case "$mode" in
  install)
    if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
    "${sudo[@]}" apt-get install -y --reinstall "$PWD/$deb"
    ;;
  check)
    # Errors fail; warnings and notes are shown.
    timeout 600 lintian --fail-on error "$deb"
    unpacked=$(mktemp -d)
    trap 'rm -f "$log"; rm -rf "$unpacked"' EXIT
    dpkg -x "$deb" "$unpacked"
    for file in usr/bin/septet usr/share/septet/GLYPHS.RAN usr/share/man/man1/septet.1.gz \
      usr/share/applications/septet.desktop usr/share/icons/hicolor/48x48/apps/septet.png \
      usr/share/icons/hicolor/256x256/apps/septet.png; do
      [ -e "$unpacked/$file" ] || { echo "package: $file is missing" >&2; exit 1; }
    done
    # sticky's four sections paged through, each back to its menu, 5 to leave it and
    # Escape to leave the collection's menu: a whole program, with its letter pictures,
    # run where nothing of the build can be seen. A script used up early ends with 3, an
    # error with 1.
    keys="1$(printf ' %.0s' {1..10})2$(printf ' %.0s' {1..13})3$(printf ' %.0s' {1..8})4$(printf ' %.0s' {1..5})5\\e"
    mkdir "$unpacked/run"
    status=0
    output=$(cd "$unpacked/run" && env -u SEPTET_DATA_DIR timeout 120 "$unpacked/usr/bin/septet" sticky --headless \
      --keys "$keys") || status=$?
    if [ "$status" -ne 0 ] || [ "$output" != "chain: MENU" ]; then
      echo "package: the unpacked septet did not run sticky to its end (exit code $status): $output" >&2
      exit 1
    fi
    echo "package: lintian found no error; the unpacked septet ran sticky to its end"
    ;;
esac
