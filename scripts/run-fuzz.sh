#!/usr/bin/env bash
# Runs the fuzz targets built in a fuzz tree: run-fuzz.sh BUILD SECONDS [TARGET...].
# Each target (all of BUILD/fuzz/fuzz_* when none is named) runs for SECONDS, one after another,
# on a corpus of its own kept in BUILD/corpus/<target>, seeded with tests/data/<folder> (its
# sub-folders too). An input that crashes it, trips a sanitizer, hangs or exhausts memory is
# copied to tests/data/<folder>/fuzz/<target>/, where the test FuzzRegression.<target> of the
# test program of tests/<folder> runs it from then on. Fails when any target found something.
set -uo pipefail
build=$1
seconds=$2
shift 2
cd "$(dirname "$0")/.."

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$build"/fuzz/fuzz_*; do
    [ -x "$program" ] && targets+=("$(basename "$program" | sed 's/^fuzz_//')")
  done
fi

found=0
for target in "${targets[@]}"; do
  folder=${target%%_*}
  program=$build/fuzz/fuzz_$target
  corpus=$build/corpus/$target
  findings=$build/findings/$target
  mkdir -p "$corpus" "$findings"
  seeds=()
  [ -d "tests/data/$folder" ] && seeds+=("tests/data/$folder")
  echo "== $target: $seconds s"
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$program" "$corpus" "${seeds[@]}" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 >"$findings/log.txt" 2>&1
  status=$?
  grep -E '^(stat::number_of_executed_units|stat::new_units_added|Done )' "$findings/log.txt" || true
  if [ $status -ne 0 ]; then
    found=1
    keep=tests/data/$folder/fuzz/$target
    mkdir -p "$keep"
    for f in "$findings"/crash-* "$findings"/leak-* "$findings"/timeout-* "$findings"/oom-*; do
      [ -f "$f" ] && cp "$f" "$keep/" && echo "   kept $keep/$(basename "$f")"
    done
    grep -m1 -E 'ERROR|runtime error|deadly signal' "$findings/log.txt"
    echo "   log: $findings/log.txt"
  fi
done
exit $found
