#!/usr/bin/env bash
# Times every analysis's whole run in the program (windows on and off; bench_standard_tests for
# regression and ANOVA, bench_peer_runs for the others) beside what a user would pick instead,
# at a base and a larger size, side by side in one run, and prints one table (peers_table.py):
# - regression and ANOVA: R's coin approximate tests and a numpy loop of permutations;
# - chi-square: R's chisq.test with a simulated p-value, and numpy;
# - species diversity by individuals: vegan's rrarefy, and numpy;
# - the others: numpy (peers_numpy_runs.py);
# - co-occurrence: swap_vegan.sh, whose lines may join the table through $PEER_TIMES.
# Peer times are medians of three (one when a run takes more than 10 s), the program's medians
# of three repetitions. `make bench-peers` runs it; it needs R with coin and vegan and numpy
# (scripts/install-deps.sh bench-peers), which `make test` does not.
# Usage: run_peers.sh [BUILD_DIR] (default build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
repetitions=3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PEER_TIMES="$work/times.txt"
: >"$PEER_TIMES"

# The system's Python, where the Debian package puts numpy.
python=${PYTHON:-/usr/bin/python3}
# The peers on one thread of their BLAS, as the comparison is made. The OpenBLAS core type
# some machines pin for old builds slows a current numpy: the peers run without it.
export OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 MKL_NUM_THREADS=1
numpy() { env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE "$python" "$@"; }
"$python" "$here/peers_data.py" "$work" 1000 4000
"$python" "$here/peers_data.py" "$work" --runs
echo "load: $(uptime)"
Rscript "$here/peers_coin.R" "$work" 10000 $repetitions 1000 4000 | tee -a "$PEER_TIMES"
numpy "$here/peers_numpy.py" "$work" 10000 $repetitions 1000 4000 | tee -a "$PEER_TIMES"
Rscript "$here/peers_r_runs.R" "$work" $repetitions | tee -a "$PEER_TIMES"
numpy "$here/peers_numpy_runs.py" "$work" $repetitions | tee -a "$PEER_TIMES"
echo "load: $(uptime)"
for program in bench_standard_tests bench_peer_runs; do
  filter=.
  # The offscreen platform notes every window raised, a line a run: left out.
  [ "$program" = bench_standard_tests ] && filter='^BM_(Regression|Anova)Run'
  QT_QPA_PLATFORM=offscreen "$build/bench/$program" --benchmark_filter="$filter" \
    --benchmark_repetitions=$repetitions --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$work/$program.json" 2> >(grep -v "does not support raise" >&2)
done
echo "load: $(uptime)"
# Co-occurrence beside vegan; its rows join the table where it writes them to $PEER_TIMES.
bash "$here/swap_vegan.sh" "$build"
# Every co-occurrence null model with a vegan counterpart on BCI, in a table of its own.
bash "$here/cooccurrence_vegan.sh" "$build"
echo "load: $(uptime)"
"$python" "$here/peers_table.py" "$PEER_TIMES" "$work/bench_standard_tests.json" "$work/bench_peer_runs.json"
