#!/usr/bin/env bash
# Fuzzes every file reader for longer than the test suite does.
#
#   tests/fuzz/run-long.sh [seconds per target] [build folder]
#
# With the libFuzzer build (clang) it runs each libFuzzer target for the given time over a copy of its
# seed corpus, and keeps what it found in build-fuzz/corpus/<target>:
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVANTREL_BUILD_LIBFUZZER=ON
#   cmake --build build-fuzz -j2
#   tests/fuzz/run-long.sh 600 build-fuzz
# Without it (any build folder), it runs the sanitized random drivers of the suite with many more inputs.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
seconds="${1:-60}"
build="${2:-$here/../../build}"
targets=(airport_file recovery_files logbook telemetry summary ini report_injection)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
for t in "${targets[@]}"; do
  fuzzer="$(find "$build" -type f -name "fuzz_${t}" -perm -u+x | head -n1)"
  if [[ -n "$fuzzer" ]]; then
    corpus="$build/corpus/$t"
    mkdir -p "$corpus"
    cp -n "$here/seeds/$t/"* "$corpus/" 2>/dev/null || true
    echo "== $t (libFuzzer, ${seconds}s)"
    "$fuzzer" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 "$corpus" 2>&1 |
      grep -E "stat::number_of_executed_units|ERROR|SUMMARY" || true
  else
    driver="$(find "$build" -type f -name "fuzz_${t}_random" -perm -u+x | head -n1)"
    [[ -n "$driver" ]] || { echo "no fuzz target for $t in $build" >&2; exit 1; }
    echo "== $t (random driver, ${seconds}s)"
    "$driver" 0 "$here/seeds/$t" "$RANDOM" "$seconds"
  fi
done
