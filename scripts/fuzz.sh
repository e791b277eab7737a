#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer; only the core besides them) and gives each the given number of
# seconds of a core (default 600), starting from the seeds in fuzz/corpus. All targets run at
# once, for as long as that takes on this machine's cores: five targets on two cores for 75 s
# each rather than in rounds of two, the last of which would leave a core idle.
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
# Each fuzzer runs in one thread.
fuzz_one() {
  local target=$1 log="$dir/fuzz_$1.log"
  local seeds=()
  mkdir -p "$dir/corpus/$target"
  [ -d "fuzz/corpus/$target" ] && seeds=("fuzz/corpus/$target")
  if ! ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    "$dir/fuzz_$target" -max_total_time="$wall" -print_final_stats=1 -max_len=4096 \
    -artifact_prefix="$dir/artifacts/$target-" "$dir/corpus/$target" "${seeds[@]}" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "fuzz_$target failed; the input is in $dir/artifacts" >&2
    return 1
  fi
  echo "== fuzz_$target, $wall s beside the others: $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') inputs"
}
# Every fuzz/fuzz_NAME.cpp is a target; its seeds, if any, are in fuzz/corpus/NAME.
mapfile -t targets < <(cd fuzz && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//')
cores=${LIGOVKA_FUZZ_JOBS:-$(nproc)}
wall=$seconds
if [ "${#targets[@]}" -gt "$cores" ]; then
  wall=$(((seconds * ${#targets[@]} + cores - 1) / cores))
fi
failed=0
pids=()
for target in "${targets[@]}"; do
  fuzz_one "$target" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit $failed
