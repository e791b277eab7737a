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

# What clang-tidy reads: each file's own compile command, or, in a build that batches a target's
# sources into one translation unit each (CMAKE_UNITY_BUILD), the batches that include the files.
# A batch is parsed once for all its files, which is where most of clang-tidy's time goes; the
# header filter below covers the included sources, so each is checked as when alone. Every file
# must be found in one way or the other.
mapfile -t entries < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json")
declare -A wanted=() covered=()
for f in "${files[@]}"; do wanted[$root/$f]=1; done
units=()
for e in "${entries[@]}"; do
  if [ -n "${wanted[$e]:-}" ]; then
    units+=("$e")
    covered[$e]=1
  elif [[ $e == */Unity/unity_* ]]; then
    batch=0
    while IFS= read -r inc; do
      if [ -n "${wanted[$inc]:-}" ]; then
        covered[$inc]=1
        batch=1
      fi
    done < <(sed -n 's/^#include "\(.*\)"$/\1/p' "$e")
    [ "$batch" -eq 1 ] && units+=("$e")
  fi
done
for f in "${files[@]}"; do
  if [ -z "${covered[$root/$f]:-}" ]; then
    echo "tidy: $f is not in $build/compile_commands.json (reconfigure $build)" >&2
    exit 1
  fi
done
regexes=()
for u in "${units[@]}"; do
  regexes+=("^${u//./\\.}\$")
done
# A batch is made of included sources, which is what bugprone-suspicious-include reports; the
# same rule for our own files (no source includes a .cpp) is kept by scripts/check-includes.sh.
# The checks are handed over, since clang-tidy looks for .clang-tidy beside the file it reads, and a
# batch lies in the build tree, which may be outside the sources.
run-clang-tidy -p "$build" -j "${LIGOVKA_TIDY_JOBS:-2}" -quiet -config="$(cat .clang-tidy)" \
  -checks=-bugprone-suspicious-include \
  -header-filter="^$root/($folders)/" "${regexes[@]}" >"$build/tidy.log" 2>&1 || {
  # run-clang-tidy asks for colours; the log is read as plain text.
  sed 's/\x1b\[[0-9;]*m//g' "$build/tidy.log" |
    grep -v '^clang-tidy\|^[0-9]* warnings\? generated\|^Suppressed\|^Use -header-filter\|^$' >&2
  echo "tidy: findings above (whole output in $build/tidy.log)" >&2
  exit 1
}
echo "clang-tidy: ok (${#files[@]} files in ${#units[@]} translation units)"
