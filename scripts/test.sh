#!/usr/bin/env bash
# Checks the include layers and the format; builds once, in Debug with AddressSanitizer,
# UndefinedBehaviorSanitizer and warnings as errors, and runs every test in that build (those of
# the server store against a PostgreSQL cluster started for them and removed after);
# clang-tidy over the program's sources with that build's compile commands; each fuzz target for
# a short while; then the Debian package from its own Release build of the two programs, and its
# checks. Each stage prints how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ligovka_install_deps clang-tidy clang-format

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
jobs=$(nproc)
started=$SECONDS
stage() {
  echo "== $* (at $((SECONDS - started)) s)"
}

stage "Include layers"
scripts/check-includes.sh
stage "Format"
scripts/format.sh --check

stage "Build with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DLIGOVKA_WERROR=ON -DLIGOVKA_SANITIZE=ON >/dev/null
cmake --build build-test -j"$jobs"
stage "Tests, beside a throwaway PostgreSQL cluster"
scripts/with-server.sh bash -c 'cd build-test && ctest --output-on-failure -j"$1"' tests "$jobs" | tee build-test/ctest.log
stage "clang-tidy"
LIGOVKA_TIDY_JOBS=$jobs scripts/tidy.sh build-test
if command -v clang++ >/dev/null 2>&1; then
  stage "Fuzzing, 30 seconds a target"
  scripts/fuzz.sh 30
fi
stage "Package: one Release build of the two programs, then its checks"
scripts/package.sh
scripts/check-package.sh build-test
stage "Done in $((SECONDS - started)) s"
# The tests' summary closes the run, as the last word on it.
grep -E 'tests passed|tests failed' build-test/ctest.log | tail -n 1
