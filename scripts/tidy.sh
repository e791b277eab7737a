#!/usr/bin/env bash
# clang-tidy (the checks of .clang-tidy) over the program's own sources, with the compile
# commands of a configured build tree (default build-test); fails on any finding. Files named
# after the tree are checked alone: scripts/tidy.sh build-test app/UMain.cpp
# The program's sources are every tracked .cpp outside tests/, bench/ and fuzz/, so a new folder
# is checked without a change here. Headers are checked where those folders' files include them;
# Qt's, the system's and the generated ones are not.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
shift || true
root=$PWD

if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: $build/compile_commands.json is missing; configure $build first" >&2
  exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' | grep -Ev '^(tests|bench|fuzz)/')
folders=$(printf '%s\n' "${files[@]}" | grep / | cut -d/ -f1 | sort -u | paste -sd'|' -)
[ $# -gt 0 ] && files=("$@")
regexes=()
for f in "${files[@]}"; do
  regexes+=("^$root/${f//./\\.}\$")
done
run-clang-tidy -p "$build" -j "${LIGOVKA_TIDY_JOBS:-2}" -quiet \
  -header-filter="^$root/($folders)/" "${regexes[@]}" >"$build/tidy.log" 2>&1 || {
  # run-clang-tidy asks for colours; the log is read as plain text.
  sed 's/\x1b\[[0-9;]*m//g' "$build/tidy.log" |
    grep -v '^clang-tidy\|^[0-9]* warnings\? generated\|^Suppressed\|^Use -header-filter\|^$' >&2
  echo "tidy: findings above (whole output in $build/tidy.log)" >&2
  exit 1
}
echo "clang-tidy: ok (${#files[@]} files)"
