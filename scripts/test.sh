#!/usr/bin/env bash
# Checks the include layers and the format; builds once with clang, in Debug with AddressSanitizer,
# UndefinedBehaviorSanitizer and warnings as errors, and runs every test in that build (those of
# the server store against a PostgreSQL cluster started for them and removed after, those of
# publishing against an SFTP and an FTPS host started the same way);
# clang-tidy over the program's sources with that build's compile commands; each fuzz target for
# a short while; then the Debian package from its own Release build of the two programs, and its
# checks. Each stage prints when it started.
#
# While the tests run, the benchmarks' build, clang-tidy, the fuzz targets' build and the
# package's build go on beside them, one after the other, at the lowest priority: whatever time
# the tests leave goes to that work instead of being lost, while a busy core still serves the
# tests first. The fuzz targets run afterwards, beside only the package's checks (which mostly
# wait), since each runs for a fixed time and should get a core to itself.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ligovka_install_deps clang-tidy clang-format

# Ninja schedules a target's sources as soon as its own inputs are ready, not after the whole
# target before it: both cores stay busy. A build folder made earlier keeps its generator.
export CMAKE_GENERATOR=Ninja
# CI starts from an empty cache and compiles no file twice: ccache would only add its own work.
if [ -n "${CI:-}" ]; then export CCACHE_DISABLE=1; fi
export QT_QPA_PLATFORM=offscreen
# AddressSanitizer holds freed memory back (its quarantine) to catch a use after the free; by
# default up to 256 MB, and every allocation beyond it takes fresh pages from the kernel, which
# cost here about 3 ms a megabyte. The key derivation of every opened database allocates and
# frees some 50 MB in half a million small blocks, so a program that opens one churned through
# the whole quarantine: with 64 MB a run of the tool took 0.45 s, with 16 MB 0.30 s. A use after
# a free is still caught unless 16 MB of other memory was freed in between (around a key
# derivation not even 64 MB would keep it).
export ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16 UBSAN_OPTIONS=print_stacktrace=1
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
# Line tables are enough for the sanitizers' reports and a backtrace; the full debug information
# would only make every object and every test program's link bigger.
# Each target's sources are compiled in batches (a unity build): the Qt headers, most of what a
# file costs, are read once per batch, and clang-tidy reads the same batches. Without ccache (in
# CI) the tests' QtTest header is precompiled as well; with it, ccache serves them better.
pch=OFF
[ -n "${CCACHE_DISABLE:-}" ] && pch=ON
# clang compiles this build in two thirds of GCC's time (its precompiled header loads in a
# fraction of GCC's); GCC builds the package below, with warnings as errors as well, so both
# compilers see the program.
cmake -S . -B build-test -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DLIGOVKA_WERROR=ON -DLIGOVKA_SANITIZE=ON -DCMAKE_UNITY_BUILD=ON \
  -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 -DLIGOVKA_TEST_PCH=$pch -DLIGOVKA_BENCH_IN_ALL=OFF >/dev/null
cmake --build build-test -j"$jobs"

# The work that goes on beside the tests, one step after the other, each into its own log.
beside() {
  # The benchmarks are not run here; they are built so that a change that breaks one is seen.
  echo "benchmarks' build from $((SECONDS - started)) s" >build-test/beside.log
  cmake --build build-test -j"$jobs" --target benchmarks >build-test/beside-bench.log 2>&1
  echo "clang-tidy from $((SECONDS - started)) s" >>build-test/beside.log
  LIGOVKA_TIDY_JOBS=$jobs scripts/tidy.sh build-test >build-test/beside-tidy.log 2>&1
  echo "fuzz targets' build from $((SECONDS - started)) s" >>build-test/beside.log
  scripts/fuzz.sh --build >build-test/beside-fuzz.log 2>&1
  echo "package's build from $((SECONDS - started)) s" >>build-test/beside.log
  scripts/package.sh >build-test/beside-package.log 2>&1
  echo "all done at $((SECONDS - started)) s" >>build-test/beside.log
}
stage "Tests, beside a throwaway PostgreSQL cluster; clang-tidy and the other builds beside them"
(
  renice -n 19 -p "$BASHPID" >/dev/null
  beside
) &
beside_pid=$!
tests_status=0
# Two tests a core: the tests spend about half their time waiting (for the programs they start,
# the server, the disk, a window's timer), which another test can use; the suite took 614 s two at
# a time and 406 s four at a time, the same CPU time (about 610 s) in both.
scripts/with-server.sh scripts/with-hosts.sh bash -c 'cd build-test && ctest --output-on-failure -j"$1"' tests "$((jobs * 2))" |
  tee build-test/ctest.log || tests_status=$?
stage "Tests done; waiting for clang-tidy and the builds beside them"
beside_status=0
wait "$beside_pid" || beside_status=$?
cat build-test/beside.log
for log in build-test/beside-bench.log build-test/beside-tidy.log build-test/beside-fuzz.log build-test/beside-package.log; do
  [ -f "$log" ] && cat "$log"
done
[ "$tests_status" -eq 0 ] || exit "$tests_status"
[ "$beside_status" -eq 0 ] || exit "$beside_status"

# The package's checks mostly wait (for the X server, for the program to start and answer): they
# go on beside the fuzz targets, into their own log, printed after.
stage "Package checks, beside the fuzz targets"
check_status=0
scripts/check-package.sh build-test >build-test/check-package.log 2>&1 &
check_pid=$!
fuzz_status=0
stage "Fuzzing, 30 seconds a target"
scripts/fuzz.sh 30 || fuzz_status=$?
wait "$check_pid" || check_status=$?
stage "Package checks done"
cat build-test/check-package.log
[ "$fuzz_status" -eq 0 ] || exit "$fuzz_status"
[ "$check_status" -eq 0 ] || exit "$check_status"
stage "Done in $((SECONDS - started)) s"
# The tests' summary closes the run, as the last word on it.
grep -E 'tests passed|tests failed' build-test/ctest.log | tail -n 1
