"""Puts the peers' times beside the program's: medians of the repetitions, and the ratio peer
time / program time (above 1: the program is faster). Reads the peers' lines (name, rows,
seconds...) from the first file and Google Benchmark's JSON of bench_standard_tests from the
second."""
import json
import statistics
import sys


def main():
    peers = {}
    with open(sys.argv[1]) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 3:
                peers[(parts[0], int(parts[1]))] = statistics.median(map(float, parts[2:]))
    with open(sys.argv[2]) as f:
        report = json.load(f)
    program = {}
    for b in report["benchmarks"]:
        if b.get("aggregate_name", "median") != "median":
            continue
        name = b["run_name"] if "run_name" in b else b["name"]
        test, _, rows = name.split("/")[0], None, int(name.split("/")[1])
        program[(test, rows)] = b["real_time"] / 1000.0  # ms -> s
    print(f"{'test':<12}{'rows':>6}{'program s':>11}{'windows off s':>15}{'windows share':>15}"
          f"{'coin s':>9}{'coin/prog':>11}{'numpy s':>9}{'numpy/prog':>12}")
    for test, run in (("regression", "BM_RegressionRun"), ("anova", "BM_AnovaRun")):
        for rows in sorted({r for (_, r) in peers}):
            suffix = "_10000" if test == "regression" else "_10000_8Groups"
            on = program.get((run + "WithWindows" + suffix, rows))
            off = program.get((run + suffix, rows))
            coin = peers.get(("coin_" + test, rows))
            numpy = peers.get(("numpy_" + test, rows))
            share = f"{(on - off) / on:.1%}" if on and off else "-"

            def cell(v, width):
                return f"{v:>{width}.3f}" if v is not None else f"{'-':>{width}}"

            def ratio(peer, width):
                return f"{peer / on:>{width}.2f}" if peer and on else f"{'-':>{width}}"
            print(f"{test:<12}{rows:>6}{cell(on, 11)}{cell(off, 15)}{share:>15}"
                  f"{cell(coin, 9)}{ratio(coin, 11)}{cell(numpy, 9)}{ratio(numpy, 12)}")


if __name__ == "__main__":
    main()
