#!/usr/bin/env bash
# Applies the house format (.clang-format) to every tracked C++ file; with --check it changes
# nothing and fails on the first file that differs.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
if [ "${1:-}" = --check ]; then
  mode=(--dry-run -Werror)
fi
git ls-files -z '*.cpp' '*.h' | xargs -0 -r clang-format "${mode[@]}"
[ "${1:-}" = --check ] && echo "Format: ok"
exit 0
