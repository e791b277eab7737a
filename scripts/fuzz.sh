#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer; only the core besides them) and runs each for the given number
# of seconds (default 600), as many at once as there are cores, starting from the seeds in
# fuzz/corpus.
# Inputs found on the way are kept in build-fuzz/corpus; a failure leaves its input in
# build-fuzz/artifacts and ends the script with an error. `scripts/fuzz.sh --build` only builds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
dir=build-fuzz

# The core's sources are compiled in batches (a unity build), as in the test build.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DLIGOVKA_FUZZ=ON -DLIGOVKA_BENCH=OFF \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 >/dev/null
cmake --build "$dir" -j"$(nproc)"
[ "$seconds" = --build ] && exit 0

mkdir -p "$dir/artifacts"
# One target a core at a time: each fuzzer runs in one thread.
fuzz_one() {
  local target=$1 log="$dir/fuzz_$1.log"
  local seeds=()
  mkdir -p "$dir/corpus/$target"
  [ -d "fuzz/corpus/$target" ] && seeds=("fuzz/corpus/$target")
  if ! ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    "$dir/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -max_len=4096 \
    -artifact_prefix="$dir/artifacts/$target-" "$dir/corpus/$target" "${seeds[@]}" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "fuzz_$target failed; the input is in $dir/artifacts" >&2
    return 1
  fi
  echo "== fuzz_$target, $seconds s: $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') inputs"
}
# Every fuzz/fuzz_NAME.cpp is a target; its seeds, if any, are in fuzz/corpus/NAME.
mapfile -t targets < <(cd fuzz && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//')
parallel=${LIGOVKA_FUZZ_JOBS:-$(nproc)}
failed=0
for ((i = 0; i < ${#targets[@]}; i += parallel)); do
  pids=()
  for target in "${targets[@]:i:parallel}"; do
    fuzz_one "$target" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
done
exit $failed
