#!/usr/bin/env bash
# Times the regression and ANOVA runs of the program (whole runs, windows on and off, from
# bench_standard_tests) beside what a user would pick instead: R's coin approximate tests
# (independence_test, oneway_test) and a numpy loop of permutations, with the same number of
# resamples at 1,000 and 4,000 rows, each the median of three. `make bench-peers` runs it; it
# needs R with coin and numpy (scripts/install-deps.sh bench-peers), which `make test` does not.
# Usage: run_peers.sh [bench_standard_tests program] (default build/bench/bench_standard_tests)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../../build/bench/bench_standard_tests}
resamples=10000
repetitions=3
sizes=(1000 4000)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The system's Python, where the Debian package puts numpy.
python=${PYTHON:-/usr/bin/python3}
# numpy on one thread of its BLAS, as the comparison is made.
export OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 MKL_NUM_THREADS=1
"$python" "$here/peers_data.py" "$work" "${sizes[@]}"
echo "load: $(uptime)"
Rscript "$here/peers_coin.R" "$work" $resamples $repetitions "${sizes[@]}" | tee "$work/peers.txt"
"$python" "$here/peers_numpy.py" "$work" $resamples $repetitions "${sizes[@]}" | tee -a "$work/peers.txt"
echo "load: $(uptime)"
QT_QPA_PLATFORM=offscreen "$program" --benchmark_filter='^BM_(Regression|Anova)Run' \
  --benchmark_repetitions=$repetitions --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$work/program.json"
echo "load: $(uptime)"
"$python" "$here/peers_table.py" "$work/peers.txt" "$work/program.json"
