"""Puts the peers' times beside the program's in one table: per analysis and size, the program's
whole run with its windows on and off, the fastest peer, its time and the ratio peer time /
program time with the windows on (above 1: the program is faster). Times are medians of the
repetitions.

Usage: peers_table.py TIMES JSON...

TIMES holds one line per measurement, which any peer script may append to (run_peers.sh passes
the file to them as $PEER_TIMES):
  PEER_ANALYSIS SIZE SECONDS...            a peer's runs (say "numpy_chi_square 50x50 0.9 0.8")
  program ANALYSIS SIZE ON_SECONDS [OFF_SECONDS]   the program's, timed outside Google Benchmark
Each JSON is Google Benchmark's report of bench_standard_tests or bench_peer_runs."""
import json
import re
import statistics
import sys

ORDER = ["regression", "anova", "size_overlap", "guild_structure", "species_overlap", "niche_overlap", "chi_square",
         "runs_test", "macroecology", "diversity_individuals", "diversity_samples"]

# bench_standard_tests' whole runs: name -> (analysis, windows on).
STANDARD = {"BM_RegressionRun_10000": ("regression", False), "BM_RegressionRunWithWindows_10000": ("regression", True),
            "BM_AnovaRun_10000_8Groups": ("anova", False), "BM_AnovaRunWithWindows_10000_8Groups": ("anova", True)}


def snake(name):
    return re.sub(r"(?<!^)(?=[A-Z])", "_", name).lower()


def program_entry(run_name):
    """(analysis, size, windows on) of a whole-run benchmark, or None."""
    parts = [p for p in run_name.split("/") if p != "manual_time"]
    if parts[0] in STANDARD:
        analysis, on = STANDARD[parts[0]]
        return analysis, parts[1], on
    if not parts[0].startswith("BM_PeerRun_"):
        return None
    analysis = snake(parts[0][len("BM_PeerRun_"):])
    args = dict(p.split(":", 1) for p in parts[1:])
    on = args.pop("windows") != "0"
    values = list(args.values())
    size = f"{values[0]}x{values[0]}" if analysis == "chi_square" else "x".join(values)
    return analysis, size, on


def main():
    peers, program = {}, {}
    with open(sys.argv[1]) as f:
        for line in f:
            parts = line.split()
            if len(parts) < 3:
                continue
            if parts[0] == "program":
                seconds = [float(v) for v in parts[3:5]]
                program[(parts[1], parts[2], True)] = seconds[0]
                if len(seconds) > 1:
                    program[(parts[1], parts[2], False)] = seconds[1]
                continue
            peer, _, analysis = parts[0].partition("_")
            peers.setdefault((analysis, parts[1]), {})[peer] = statistics.median(map(float, parts[2:]))
    for path in sys.argv[2:]:
        with open(path) as f:
            report = json.load(f)
        for b in report["benchmarks"]:
            if b.get("aggregate_name", "median") != "median" or b.get("error_occurred"):
                continue
            entry = program_entry(b.get("run_name", b["name"]))
            if entry:
                unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b.get("time_unit", "ns")]
                program[entry] = b["real_time"] * unit

    keys = sorted({(a, s) for (a, s, _) in program} | set(peers),
                  key=lambda k: (ORDER.index(k[0]) if k[0] in ORDER else len(ORDER), k[0],
                                 [int(v) if v.isdigit() else 0 for v in k[1].split("x")]))

    def cell(v, width, digits=3):
        return f"{v:>{width}.{digits}f}" if v is not None else f"{'-':>{width}}"

    print(f"{'analysis':<23}{'size':>9}{'on s':>9}{'off s':>9}{'windows s':>11}  {'fastest peer':<14}{'peer s':>9}"
          f"{'peer/on':>9}")
    for analysis, size in keys:
        on = program.get((analysis, size, True))
        off = program.get((analysis, size, False))
        candidates = peers.get((analysis, size), {})
        name, best = min(candidates.items(), key=lambda kv: kv[1]) if candidates else ("-", None)
        ratio = best / on if best and on else None
        print(f"{analysis:<23}{size:>9}{cell(on, 9)}{cell(off, 9)}{cell(on - off if on and off else None, 11)}  "
              f"{name:<14}{cell(best, 9)}{cell(ratio, 9, 2)}")


if __name__ == "__main__":
    main()
