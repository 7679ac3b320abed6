#!/usr/bin/env bash
# Formats the C++ sources with the project's .clang-format; with --check, changes
# nothing and fails when a file is not formatted (CI runs it so).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
# The format is that of clang-format 14 (Debian 12's): other versions lay out a few
# constructs differently, so the check says which one it ran.
wanted=14
if ! command -v clang-format >/dev/null; then
  echo "format: clang-format is missing: install the package clang-format (version $wanted)" >&2
  exit 1
fi
version=$(clang-format --version | grep -o 'version [0-9]*' | grep -o '[0-9]*$' || true)
if [ "$version" != "$wanted" ]; then
  echo "format: clang-format $version found; the project's format is clang-format $wanted's" >&2
  [ "${1:-}" = "--check" ] && exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run --Werror "${files[@]}"
else
  clang-format -i "${files[@]}"
fi
