#!/usr/bin/env bash
# Checks the include layers and the format, builds with warnings as errors, runs every test and
# clang-tidy; runs each fuzz target for a short while; builds the Debian package once and checks
# it; then builds and tests again with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ligovka_install_deps clang-tidy clang-format

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DLIGOVKA_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure -j"$jobs")
}

echo "== Include layers"
scripts/check-includes.sh
echo "== Format"
scripts/format.sh --check

echo "== Build and tests"
run_suite build-test
echo "== clang-tidy"
scripts/tidy.sh build-test
if command -v clang++ >/dev/null 2>&1; then
  echo "== Fuzzing, 30 seconds a target"
  scripts/fuzz.sh 30
fi
echo "== Package: one Release build of the two programs, then its checks"
scripts/package.sh
scripts/check-package.sh build-test
echo "== Build and tests with AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build-asan -DLIGOVKA_SANITIZE=ON -DLIGOVKA_BENCH=OFF
