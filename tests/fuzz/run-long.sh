#!/usr/bin/env bash
# Fuzzes every reader for longer than the test suite does, and says how many inputs each target tried.
#
#   tests/fuzz/run-long.sh [seconds per target] [build folder]
#
# With the libFuzzer build (clang) it runs each libFuzzer target for the given time over a copy of its
# seed corpus, and keeps what it found in <build>/corpus/<target>:
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVANTREL_BUILD_LIBFUZZER=ON
#   cmake --build build-fuzz -j2
#   tests/fuzz/run-long.sh 600 build-fuzz
# Without it (any build folder, e.g. build/ after scripts/build), it runs the sanitized random drivers of
# the suite for the given time each. Add -DVANTREL_FUZZ_SANITIZE_CORE=ON to that build to compile the
# readers themselves with the sanitizers. The last line of each target gives the inputs it tried.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
seconds="${1:-60}"
build="${2:-$here/../../build}"
parsers=(airport_file recovery_files logbook telemetry summary ini report_injection)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1

find_exe() { find "$build" -type f -name "$1" -perm -u+x | head -n1; }

# libFuzzer target over its corpus; prints the executed units.
run_libfuzzer() { # name fuzzer seeds
  local corpus="$build/corpus/$1"
  mkdir -p "$corpus"
  [[ -z "$3" ]] || cp -n "$3/"* "$corpus/" 2>/dev/null || true
  echo "== $1 (libFuzzer, ${seconds}s)"
  "$2" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 "$corpus" 2>&1 |
    grep -E "stat::number_of_executed_units|ERROR|SUMMARY" || true
}

for t in "${parsers[@]}"; do
  fuzzer="$(find_exe "fuzz_${t}")"
  if [[ -n "$fuzzer" ]]; then
    run_libfuzzer "$t" "$fuzzer" "$here/seeds/$t"
  else
    driver="$(find_exe "fuzz_${t}_random")"
    [[ -n "$driver" ]] || { echo "no fuzz target for $t in $build" >&2; exit 1; }
    echo "== $t (random driver, ${seconds}s)"
    "$driver" 0 "$here/seeds/$t" "$RANDOM" "$seconds"
  fi
done

# The simulator message dispatcher (CommBus sequences included) and the route readers (flight plan files,
# EFB route texts): generated inputs rather than a seed corpus.
for t in sim_dispatch route; do
  fuzzer="$(find_exe "${t}_fuzzer")"
  if [[ -n "$fuzzer" ]]; then
    run_libfuzzer "$t" "$fuzzer" ""
  else
    driver="$(find_exe "${t}_random")"
    [[ -n "$driver" ]] || { echo "no fuzz target for $t in $build" >&2; exit 1; }
    echo "== $t (random driver, ${seconds}s)"
    "$driver" 0 "$RANDOM" "$seconds"
  fi
done
