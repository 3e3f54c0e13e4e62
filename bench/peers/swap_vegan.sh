#!/usr/bin/env bash
# The independent swap on BCI beside vegan (swap_vegan.R): the same number of simulated
# matrices, three runs of each, medians; the program's whole run with its windows shown (from
# the bench program bench_independent_swap, built by `make bench` or its own target).
# Needs r-cran-vegan (scripts/install-deps.sh bench-peers). Usage: bench/peers/swap_vegan.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
bench="$build/bench/bench_independent_swap"
matrices=500  # as the bench program's whole run
data="$(mktemp /tmp/zorvan_bci_XXXXXX.txt)"
trap 'rm -f "$data"' EXIT
echo "load: $(uptime)"
peer=()
for i in 1 2 3; do
  if [ "$i" = 1 ]; then peer+=("$(Rscript "$here/swap_vegan.R" "$matrices" "$data")")
  else peer+=("$(Rscript "$here/swap_vegan.R" "$matrices")"); fi
done
ours="$(ZORVAN_BCI_FILE="$data" QT_QPA_PLATFORM=offscreen "$bench" \
  --benchmark_filter='BM_IndependentSwapRun/species:225/iterations:500/windows:1' \
  --benchmark_repetitions=3 --benchmark_format=csv 2>/dev/null |
  awk -F, '/_median"?,/ { print $3 / 1000 }')"
median() { printf '%s\n' "$@" | sort -g | sed -n 2p; }
v="$(median "${peer[@]}")"
echo "vegan oecosimu swap, thin 30000, $matrices matrices: ${peer[*]} s (median $v s)"
echo "program, independent swap, windows shown: median $ours s"
awk -v v="$v" -v o="$ours" 'BEGIN { printf "ratio (vegan / program): %.1f\n", v / o }'
