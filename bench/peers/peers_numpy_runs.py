"""The whole runs of bench/bench_peer_runs.cpp as a user would write them in numpy: the same
data (peers_data.py --runs), null model, index and number of iterations, vectorised over
blocks of iterations, each ending with the mean, variance and tail counts of the simulated
values. Prints one line per analysis and size: numpy_ANALYSIS, the size, then the wall seconds
of each repetition (a run of more than 10 s is not repeated).

Usage: peers_numpy_runs.py FOLDER REPETITIONS"""
import sys
import time

import numpy as np


def summary(observed, simulated):
    return (simulated.mean(), simulated.var(ddof=1), (simulated < observed).sum(),
            (simulated == observed).sum(), (simulated > observed).sum())


def blocks(iterations, size):
    for start in range(0, iterations, size):
        yield start, min(size, iterations - start)


def size_overlap(sizes, rng, iterations=30000):
    """Uniform between the data's limits (which every line keeps), log10 sizes, the variance
    of the gaps between neighbours."""
    n = len(sizes)
    lo, hi = sizes.min(), sizes.max()
    observed = np.diff(np.log10(np.sort(sizes))).var(ddof=1)
    out = np.empty(iterations)
    for start, b in blocks(iterations, 2000):
        line = np.empty((b, n))
        line[:, 0], line[:, 1] = lo, hi
        line[:, 2:] = lo + rng.random((b, n - 2)) * (hi - lo)
        line.sort(axis=1)
        out[start:start + b] = np.diff(np.log10(line), axis=1).var(axis=1, ddof=1)
    return summary(observed, out)


def minimal_spreads(group_sizes):
    """The smallest spread between the fullest and the emptiest guild that k + 1 species can
    have, dealt to the guilds in turn."""
    sizes = np.asarray(group_sizes)
    dealt = np.zeros_like(sizes)
    table = []
    g = -1
    for _ in range(sizes.sum()):
        g = (g + 1) % len(sizes)
        while dealt[g] >= sizes[g]:
            g = (g + 1) % len(sizes)
        dealt[g] += 1
        table.append(dealt.max() - dealt.min())
    return np.array(table)


def guild_structure(data, rng, iterations=5000):
    """Guild labels shuffled among the species; the mean and variance over guilds of the mean
    C-score, and the sites whose species are spread over the guilds as evenly as they can be.
    A pair's C-score units do not move with the labels: built once, summed per guild through
    the one-hot labels of a block of iterations."""
    guilds, labels = np.unique(data[:, 0].astype(int), return_inverse=True)
    x = data[:, 1:]
    g_count = len(guilds)
    spreads = minimal_spreads(np.bincount(labels, minlength=g_count))
    site_totals = x.sum(axis=0).astype(int)
    species = len(labels)
    possible = (site_totals > 1) & (site_totals < species - 1)
    wanted = np.where(possible, spreads[np.maximum(site_totals - 1, 0)], -1)
    shared = x @ x.T
    totals = x.sum(axis=1)
    units = (totals[:, None] - shared) * (totals[None, :] - shared)
    occupied = (totals > 0).astype(float)

    def measure(lab):  # lab: (b, species) guild numbers
        b = lab.shape[0]
        # Column i * G + g marks the species of guild g in iteration i.
        onehot = (lab.T[:, :, None] == np.arange(g_count)).reshape(species, b * g_count).astype(float)
        within = np.einsum("sk,sk->k", onehot, units @ onehot).reshape(b, g_count)
        k = (occupied @ onehot).reshape(b, g_count)
        pairs = k * (k - 1)
        indices = np.where(pairs > 0, within / np.maximum(pairs, 1), 0.0)
        counts = (x.T @ onehot).reshape(x.shape[1], b, g_count)
        spread = counts.max(axis=2) - counts.min(axis=2)
        favored = (spread == wanted[:, None]).sum(axis=0)
        return indices.mean(axis=1), indices.var(axis=1, ddof=1), favored

    observed = measure(labels[None, :])
    means, variances, favored = (np.empty(iterations) for _ in range(3))
    for start, b in blocks(iterations, 500):
        shuffled = np.tile(labels, (b, 1))
        rng.permuted(shuffled, axis=1, out=shuffled)
        means[start:start + b], variances[start:start + b], favored[start:start + b] = measure(shuffled)
    return [summary(o[0], s) for o, s in zip(observed, (means, variances, favored))]


def species_overlap(data, rng, iterations=5000):
    """Presences shuffled within every site, then within every species (equiprobable), each
    iteration from the last one's matrix; per group the mean relative overlap (shared sites
    over sites of either) of its species pairs.
    The species sorted by group once (the shuffles treat species alike), each group a slice."""
    labels = data[:, 0].astype(int)
    order = np.argsort(labels, kind="stable")
    # Counts of at most the sites: exact in float32.
    x = data[order, 1:].astype(np.float32)
    ends = np.cumsum(np.unique(labels, return_counts=True)[1])
    groups = list(zip(np.r_[0, ends[:-1]], ends))

    def measure(m):  # m: (b, species, sites)
        totals = m.sum(axis=2)
        indices = np.empty((m.shape[0], len(groups)))
        for i, (first, end) in enumerate(groups):
            g, t = m[:, first:end], totals[:, first:end]
            shared = g @ g.transpose(0, 2, 1)
            union = t[:, :, None] + t[:, None, :] - shared
            # Over the whole square: each pair twice, and 1 for every occupied species.
            relative = (shared / np.maximum(union, 1)).sum(axis=(1, 2), dtype=np.float64)
            k = (t > 0).sum(axis=1)
            pairs = k * (k - 1) / 2
            indices[:, i] = np.where(pairs > 0, (relative - k) / 2 / np.maximum(pairs, 1), 0)
        return indices.mean(axis=1), indices.var(axis=1, ddof=1)

    observed = measure(x[None])
    means, variances = np.empty(iterations), np.empty(iterations)
    m = x.copy()
    # The iterations form a chain, each shuffling the matrix the one before left (the two
    # shuffles do not keep both totals, so a fresh start from the data would be another null
    # model): shuffled one at a time, measured in blocks of about 8 MB.
    for start, b in blocks(iterations, max(1, 2_000_000 // x.size)):
        chain = np.empty((b,) + x.shape, dtype=x.dtype)
        for j in range(b):
            rng.permuted(m, axis=0, out=m)
            rng.permuted(m, axis=1, out=m)
            chain[j] = m
        means[start:start + b], variances[start:start + b] = measure(chain)
    return [summary(o[0], s) for o, s in zip(observed, (means, variances))]


def niche_overlap(x, rng, iterations=1000):
    """Each species' utilisations permuted among its resource states (niche breadth retained,
    zeros reshuffled); the mean and variance of Pianka's index over all species pairs. The index
    does not change with a row's scale and a permutation keeps a row's sum of squares: each row
    scaled to length 1 once, a pair's index is a dot product (float32, far below the digits
    shown)."""
    norms = np.sqrt((x * x).sum(axis=1, keepdims=True))
    unit = (x / np.where(norms > 0, norms, 1)).astype(np.float32)
    upper = np.triu_indices(x.shape[0], 1)

    def measure(u):  # u: (b, species, states)
        pianka = (u @ u.transpose(0, 2, 1))[:, upper[0], upper[1]]
        return pianka.mean(axis=1, dtype=np.float64), pianka.var(axis=1, ddof=1, dtype=np.float64)

    observed = measure(unit[None])
    means, variances = np.empty(iterations), np.empty(iterations)
    # Blocks whose pair matrices take about 8 MB.
    for start, b in blocks(iterations, max(1, 2_000_000 // x.shape[0] ** 2)):
        u = np.tile(unit, (b, 1, 1))
        rng.permuted(u, axis=2, out=u)
        means[start:start + b], variances[start:start + b] = measure(u)
    return [summary(o[0], s) for o, s in zip(observed, (means, variances))]


def chi_square(table, rng, iterations=10000):
    """Tables of the same grand total, each individual in a cell with the chance its row and
    column totals give (a multinomial draw); chi-square against the expected counts."""
    total = table.sum()
    expected = np.outer(table.sum(axis=1), table.sum(axis=0)) / total
    e = expected.ravel()
    observed = (((table.ravel() - e) ** 2) / e).sum()
    out = np.empty(iterations)
    for start, b in blocks(iterations, 500):
        drawn = rng.multinomial(total, e / total, size=b)
        out[start:start + b] = (((drawn - e) ** 2) / e).sum(axis=1)
    return summary(observed, out)


def runs_test(data, rng, iterations=10000):
    """The occupancies permuted over the positions ordered by X; the longest run of occupied
    positions and the mean and variance of the occupied positions' X."""
    order = np.argsort(data[:, 0], kind="stable")
    x = data[order, 0]
    y = data[order, 1] > 0
    n, k = len(y), int(y.sum())

    def measure(v):  # v: (b, positions) bool
        b = v.shape[0]
        # A run of L + 1 ones is a run of L whose next position is occupied: run[:, i] tells
        # whether the L positions from i are all occupied, worked out in place.
        longest = np.zeros(b, np.int64)
        run, length = v.copy(), 0
        while True:
            found = run[:, :n - length].any(axis=1)
            if not found.any():
                break
            longest += found
            length += 1
            np.logical_and(run[:, :n - length], v[:, length:], out=run[:, :n - length])
        ones = x[np.flatnonzero(v).reshape(b, k) - n * np.arange(b)[:, None]]
        mean = ones.sum(axis=1) / k
        return longest, mean, ((ones * ones).sum(axis=1) - k * mean * mean) / (k - 1)

    observed = measure(y[None])
    longest, means, variances = (np.empty(iterations) for _ in range(3))
    for start, b in blocks(iterations, max(1, 2_000_000 // n)):
        v = np.tile(y, (b, 1))
        rng.permuted(v, axis=1, out=v)
        longest[start:start + b], means[start:start + b], variances[start:start + b] = measure(v)
    return [summary(o[0], s) for o, s in zip(observed, (longest, means, variances))]


def macroecology(data, rng, iterations=10000):
    """Y permuted against X (the data's own values); per point set the dispersion over the
    quadrants around the medians, the points below the left triangle's edge and their squared
    distances, the slope, and the points above the upper right boundary and theirs."""
    x, y = data[:, 0], data[:, 1]
    mx, my = np.median(x), np.median(y)
    x0, x1, y0, y1 = x.min(), x.max(), y.min(), y.max()
    cx = (x0 + x1) / 2
    edge = -(y1 - y0) / (x1 - x0) * (x - x1) + y0
    boundary = (y1 - y0) / (x0 - x1) * (x - cx) + y1
    right = (x > mx) + 0.5 * (x == mx)
    left = (x < mx) + 0.5 * (x == mx)
    xc = x - x.mean()
    sxx = xc @ xc

    def measure(v):  # v: (b, points)
        up = (v > my) + 0.5 * (v == my)
        down = (v < my) + 0.5 * (v == my)
        quadrants = np.stack([up @ right, up @ left, down @ left, down @ right], axis=1)
        below = v < edge
        above = v > boundary
        return (quadrants.var(axis=1, ddof=1), below.sum(axis=1), np.where(below, (v - edge) ** 2, 0).sum(axis=1),
                v @ xc / sxx, above.sum(axis=1), np.where(above, (v - boundary) ** 2, 0).sum(axis=1))

    observed = measure(y[None])
    results = [np.empty(iterations) for _ in observed]
    for start, b in blocks(iterations, 250):
        for out, value in zip(results, measure(rng.permuted(np.broadcast_to(y, (b, len(y))), axis=1))):
            out[start:start + b] = value
    return [summary(o[0], s) for o, s in zip(observed, results)]


def default_levels(total, levels):
    """1, then steps of total / levels, alternately rounded and cut off; those below total."""
    out = [1]
    b = 1.0
    step = total / levels
    for k in range(1, levels):
        b = float(np.round(b + step)) if k % 2 else float(int(b + step))
        if b < total:
            out.append(int(b))
    return out


def curve(values):
    return values.mean(axis=1), np.median(values, axis=1), values.var(axis=1, ddof=1), \
        np.quantile(values, [0.025, 0.975], axis=1)


def diversity_individuals(counts, rng, iterations=1000):
    """Rarefaction: at every level, subsamples of that many individuals without replacement and
    their species richness."""
    levels = default_levels(int(counts.sum()), min(len(counts) + 1, 50))
    richness = np.empty((len(levels), iterations))
    for i, n in enumerate(levels):
        drawn = rng.multivariate_hypergeometric(counts, n, size=iterations)
        richness[i] = (drawn > 0).sum(axis=1)
    return curve(richness)


def diversity_samples(x, rng, iterations=1000):
    """Rarefaction over samples: at every level, that many distinct samples pooled; their
    species richness and the individuals drawn."""
    plots = x.shape[1]
    levels = default_levels(plots + 1, min(int(np.round(plots * 0.4)), 50))
    richness = np.empty((len(levels), iterations))
    individuals = np.empty((len(levels), iterations))
    for i, k in enumerate(levels):
        chosen = np.argsort(rng.random((iterations, plots)), axis=1)[:, :k]
        pick = np.zeros((iterations, plots))
        np.put_along_axis(pick, chosen, 1, axis=1)
        tally = pick @ x.T
        richness[i] = (tally > 0).sum(axis=1)
        individuals[i] = tally.sum(axis=1)
    return curve(richness), curve(individuals)


def load(folder, name):
    return np.loadtxt(f"{folder}/{name}.csv", delimiter=",", ndmin=2)


CASES = [
    ("size_overlap", ["100", "400"], lambda f, s: (load(f, f"size_overlap_{s}")[:, 0], size_overlap)),
    ("guild_structure", ["200x50", "400x100"], lambda f, s: (load(f, f"guilds_{s}"), guild_structure)),
    ("species_overlap", ["200x50", "400x100"], lambda f, s: (load(f, f"guilds_{s}"), species_overlap)),
    ("niche_overlap", ["200x100", "400x100"], lambda f, s: (load(f, f"niche_{s}"), niche_overlap)),
    ("chi_square", ["50x50", "100x100"], lambda f, s: (load(f, f"chi_square_{s}").astype(np.int64), chi_square)),
    ("runs_test", ["10000", "40000"], lambda f, s: (load(f, f"runs_{s}"), runs_test)),
    ("macroecology", ["1000", "4000"], lambda f, s: (load(f, f"points_{s}"), macroecology)),
    ("diversity_individuals", ["200", "400"],
     lambda f, s: (load(f, f"individuals_{s}")[:, 0].astype(np.int64), diversity_individuals)),
    ("diversity_samples", ["200x50", "400x100"], lambda f, s: (load(f, f"samples_{s}"), diversity_samples)),
]


def main():
    folder, repetitions = sys.argv[1], int(sys.argv[2])
    only = set(sys.argv[3:])
    for name, sizes, case in CASES:
        if only and name not in only:
            continue
        for size in sizes:
            data, run = case(folder, size)
            times = []
            # A run of more than 10 s is not repeated: its spread is small beside it.
            while len(times) < repetitions and not (times and times[0] > 10):
                rng = np.random.default_rng(11)
                start = time.perf_counter()
                run(data, rng)
                times.append(time.perf_counter() - start)
            print(f"numpy_{name}", size, *times, flush=True)


if __name__ == "__main__":
    main()
