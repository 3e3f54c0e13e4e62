"""A numpy loop of permutations on the benchmark data, as a user would write it: per resample,
the Y values (regression: slope, intercept and r) or the group labels (ANOVA: the pseudo-F)
permuted and the statistic taken with numpy. Prints one line per test: name, rows, then the
wall seconds of each repetition."""
import sys
import time

import numpy as np


def regression(x, y, resamples, rng):
    xc = x - x.mean()
    sxx = xc @ xc
    out = np.empty((resamples, 3))
    for i in range(resamples):
        yp = rng.permutation(y)
        yc = yp - yp.mean()
        slope = (xc @ yc) / sxx
        out[i] = slope, yp.mean() - slope * x.mean(), (xc @ yc) / np.sqrt(sxx * (yc @ yc))
    return out


def anova(groups, y, resamples, rng):
    k = groups.max() + 1
    n = len(y)
    ga = y.mean()
    out = np.empty(resamples)
    for i in range(resamples):
        g = rng.permutation(groups)
        counts = np.bincount(g, minlength=k)
        means = np.bincount(g, weights=y, minlength=k) / counts
        ssb = (counts * (means - ga) ** 2).sum()
        ssw = ((y - means[g]) ** 2).sum()
        out[i] = (ssb / (k - 1)) / (ssw / (n - k))
    return out


def main():
    folder, resamples, repetitions = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    for n in map(int, sys.argv[4:]):
        data = np.genfromtxt(f"{folder}/data_{n}.csv", delimiter=",", names=True, dtype=None, encoding="ascii")
        x = data["x"].astype(float)
        y = data["y"].astype(float)
        groups = np.unique(data["group"], return_inverse=True)[1]
        for name, run in (("numpy_regression", lambda: regression(x, y, resamples, rng)),
                          ("numpy_anova", lambda: anova(groups, y, resamples, rng))):
            times = []
            for _ in range(repetitions):
                rng = np.random.default_rng(11)
                start = time.perf_counter()
                run()
                times.append(time.perf_counter() - start)
            print(name, n, *times)


if __name__ == "__main__":
    main()
