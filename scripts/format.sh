#!/usr/bin/env bash
# Formats the C++ sources with the project's .clang-format; with --check, changes
# nothing and fails when a file is not formatted (CI runs it so).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
if ! command -v clang-format >/dev/null; then
  echo "format: clang-format is missing: install the package clang-format" >&2
  exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run --Werror "${files[@]}"
else
  clang-format -i "${files[@]}"
fi
