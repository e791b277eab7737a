#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer; only the core besides them) and runs each for the given number
# of seconds (default 600), one after another, starting from the seeds in fuzz/corpus.
# Inputs found on the way are kept in build-fuzz/corpus; a failure leaves its input in
# build-fuzz/artifacts and ends the script with an error.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
dir=build-fuzz

cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DLIGOVKA_FUZZ=ON -DLIGOVKA_BENCH=OFF \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$dir" -j"$(nproc)"

mkdir -p "$dir/artifacts"
for target in password ini html search csv; do
  mkdir -p "$dir/corpus/$target"
  echo "== fuzz_$target, $seconds s"
  log="$dir/fuzz_$target.log"
  if ! ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    "$dir/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -max_len=4096 \
    -artifact_prefix="$dir/artifacts/$target-" "$dir/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "fuzz_$target failed; the input is in $dir/artifacts" >&2
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$log" || true
done
