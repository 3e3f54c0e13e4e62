"""The data sets the program's benchmarks run on, written as CSV files the peers read.

data_N.csv: a group label, X (the row number) and Y (noise), as bench/bench_standard_tests.cpp
fills its grid. The other files hold what bench/bench_peer_runs.cpp fills its grid with, from
the same generator, without titles: plain numbers, one grid row a line.

Usage: peers_data.py FOLDER N... (regression and ANOVA rows), or peers_data.py FOLDER --runs
for the files of the whole runs at their two sizes."""
import sys

MASK = (1 << 64) - 1


class Lcg:
    """The benchmarks' generator: a 64-bit LCG, its top 53 bits."""

    def __init__(self, seed):
        self.s = seed

    def next(self):
        self.s = (self.s * 6364136223846793005 + 1442695040888963407) & MASK
        return self.s >> 11

    def noise(self):
        return self.next() / 9007199254740992.0


def rows(n, groups=8):
    g = Lcg(12345)
    for r in range(1, n + 1):
        yield f"g{r % groups}", r, g.noise() * 100


def write(path, table):
    with open(path, "w") as f:
        for row in table:
            f.write(",".join(repr(v) for v in row) + "\n")


def guilds(species, sites):
    # Column 0 the guild (1..5 by turns), then a third of the sites occupied.
    g = Lcg(12345)
    return [[(r - 1) % 5 + 1] + [1 if g.noise() < 1 / 3 else 0 for _ in range(sites)] for r in range(1, species + 1)]


def niche(species, states):
    g = Lcg(12345)

    def value():
        v = g.next() % 12
        return 0 if v < 3 else v - 2
    return [[value() for _ in range(states)] for _ in range(species)]


def samples(species, plots):
    g = Lcg(12345)

    def value():
        v = g.next() % 9
        return 0 if v < 3 else v - 3
    return [[value() for _ in range(plots)] for _ in range(species)]


def runs(n):
    g = Lcg(99)
    out = []
    for _ in range(n):
        x = 1 + g.next() % 1000
        out.append([x, 1 if g.next() % 3 == 0 else 0])
    return out


def points(n):
    g = Lcg(12345)
    out = []
    for _ in range(n):
        size = 1 + g.noise() * 100
        out.append([size, 1 + g.noise() * 50])
    return out


def one_column(n, value):
    return [[value()] for _ in range(n)]


def write_runs(folder):
    for n in (100, 400):
        g = Lcg(12345)
        write(f"{folder}/size_overlap_{n}.csv", one_column(n, lambda: 1 + 99 * g.noise()))
    for s, c in ((200, 50), (400, 100)):
        write(f"{folder}/guilds_{s}x{c}.csv", guilds(s, c))
        write(f"{folder}/samples_{s}x{c}.csv", samples(s, c))
    for s in (200, 400):
        write(f"{folder}/niche_{s}x100.csv", niche(s, 100))
    for n in (50, 100):
        g = Lcg(12345)
        write(f"{folder}/chi_square_{n}x{n}.csv", [[g.next() % 21 for _ in range(n)] for _ in range(n)])
    for n in (10000, 40000):
        write(f"{folder}/runs_{n}.csv", runs(n))
    for n in (1000, 4000):
        write(f"{folder}/points_{n}.csv", points(n))
    for s in (200, 400):
        g = Lcg(12345)
        write(f"{folder}/individuals_{s}.csv", one_column(s, lambda: 1 + g.next() % 50))


if __name__ == "__main__":
    folder = sys.argv[1]
    if sys.argv[2:] == ["--runs"]:
        write_runs(folder)
        sys.exit(0)
    for n in map(int, sys.argv[2:]):
        with open(f"{folder}/data_{n}.csv", "w") as f:
            f.write("group,x,y\n")
            for g, x, y in rows(n):
                f.write(f"{g},{x},{y!r}\n")
