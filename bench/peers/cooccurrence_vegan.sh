#!/usr/bin/env bash
# Co-occurrence on BCI beside vegan, one line per null model that vegan has a counterpart of
# (cooccurrence_vegan.R): the C-score, the same number of simulated matrices, three runs of
# each, medians; the program's whole run with its windows shown (bench_cooccurrence_run,
# BM_CoOccurrenceRunBci, built by `make bench` or its own target).
# Needs r-cran-vegan (scripts/install-deps.sh bench-peers).
# Usage: bench/peers/cooccurrence_vegan.sh [BUILD_DIR [MODELS...]]  (models 0..6, all by default)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
shift || true
models=("$@")
[ "${#models[@]}" -gt 0 ] || models=(0 1 2 3 4 5 6)
bench="$build/bench/bench_cooccurrence_run"
names=("r00 / equiprobable cells" "c0 / fixed species totals" "r0 / fixed plot totals"
       "r1 / proportional species, fixed plots" "swap thin 1 / sequential swap"
       "swap thin 30000 / independent swap" "backtrack / knight's tour")
data="$(mktemp /tmp/zorvan_bci_XXXXXX.txt)"
trap 'rm -f "$data"' EXIT
Rscript "$here/cooccurrence_vegan.R" 0 0 "$data"
median() { printf '%s\n' "$@" | sort -g | sed -n 2p; }
echo "load: $(uptime)"
printf '%-40s %9s %10s %11s %7s\n' "vegan / program model" matrices "vegan s" "program s" ratio
for m in "${models[@]}"; do
  matrices=1000
  [ "$m" -ge 5 ] && matrices=100  # the swap-thinned and filling models take far longer per matrix
  peer=()
  for i in 1 2 3; do peer+=("$(Rscript "$here/cooccurrence_vegan.R" "$m" "$matrices")"); done
  ours="$(ZORVAN_BCI_FILE="$data" QT_QPA_PLATFORM=offscreen "$bench" \
    --benchmark_filter="BM_CoOccurrenceRunBci/model:$m/iterations:$matrices/windows:1/" \
    --benchmark_repetitions=3 --benchmark_format=csv 2>/dev/null |
    awk -F, '/_median"?,/ { print $3 / 1000 }')"
  v="$(median "${peer[@]}")"
  awk -v n="${names[$m]}" -v k="$matrices" -v v="$v" -v o="$ours" \
    'BEGIN { printf "%-40s %9d %10.3f %11.4f %7.1f\n", n, k, v, o, v / o }'
done
