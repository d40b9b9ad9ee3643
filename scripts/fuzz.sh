#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, replays the inputs kept in fuzz/regressions/, then runs each
# harness for SECONDS (default 30) from a seed corpus made from examples/. Fails on any
# sanitizer report, failed check, crash or hang; the input that caused it is kept in
# build-fuzz/artifacts/.
#
#   scripts/fuzz.sh [SECONDS] [HARNESS...]
#
# Harnesses: line_reader_fuzz line_parser_fuzz time_texts_fuzz scan_save_fuzz (default all).
# The corpus grows in build-fuzz/corpus/HARNESS and is reused by the next run, so longer runs
# continue where the last one stopped. ZFS_FUZZ_BUILD names another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
harnesses=("$@")
if ((${#harnesses[@]} == 0)); then
  harnesses=(line_reader_fuzz line_parser_fuzz time_texts_fuzz scan_save_fuzz)
fi
dir=${ZFS_FUZZ_BUILD:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZFS_CORE_ONLY=ON \
  -DZFS_BUILD_BENCH=OFF -DZFS_BUILD_FUZZ=ON -DZFS_SANITIZE=address,undefined >/dev/null
cmake --build "$dir" -j "$(nproc)" --target zfs_fuzzers

# Seeds from the bundled examples: single lines and heads of files, so that nothing large
# is copied. Remade every run; the grown corpus is kept apart from them.
seeds="$dir/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{line_reader_fuzz,line_parser_fuzz,time_texts_fuzz,scan_save_fuzz} "$dir/artifacts"
for file in examples/*; do
  name=$(basename "$file")
  head -c 3000 "$file" >"$seeds/line_reader_fuzz/$name"
  head -n 8 "$file" >"$seeds/line_parser_fuzz/$name"
  head -n 1 "$file" | tr -d '\r' >"$seeds/line_parser_fuzz/$name.line"
  head -n 1 "$file" | tr -d '\r' | awk -F'[\t,]' '{ printf "%s\t%s\t", $2, $3 }' >"$seeds/time_texts_fuzz/$name"
done
# Settings byte (verify, Monitor files), bin length row, then three files cut by 0x1E.
{
  printf '\001\013'
  head -n 12 examples/Monitor1.txt
  printf '\036'
  head -n 12 examples/Monitor5.csv
  printf '\036'
  head -n 6 examples/MonitorLC.txt
} >"$seeds/scan_save_fuzz/examples"

scratch=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/zfs-fuzz-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export ZFS_FUZZ_SCRATCH="$scratch"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=0
summary=""
for harness in "${harnesses[@]}"; do
  binary="$dir/fuzz/$harness"
  regressions="fuzz/regressions/$harness"
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    echo "== $harness: replaying $(ls "$regressions" | wc -l) kept inputs"
    "$binary" "$regressions"/* >"$dir/artifacts/$harness.replay.log" 2>&1 || {
      cat "$dir/artifacts/$harness.replay.log"
      echo "== $harness: a kept input fails again"
      failed=1
      continue
    }
  fi
  echo "== $harness: fuzzing for $seconds s"
  mkdir -p "$dir/corpus/$harness"
  log="$dir/artifacts/$harness.log"
  if "$binary" -max_total_time="$seconds" -timeout=60 -print_final_stats=1 \
    -artifact_prefix="$dir/artifacts/$harness-" "$dir/corpus/$harness" "$seeds/$harness" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    summary+=$(printf '%-18s %8s s %12s inputs' "$harness" "$seconds" "${runs:-?}")$'\n'
  else
    tail -n 60 "$log"
    echo "== $harness: finding; the input is in $dir/artifacts/"
    failed=1
  fi
done
printf '%s' "$summary"
exit $failed
