"""The data sets the program's benchmarks (bench/bench_standard_tests.cpp) run on, written as
CSV files the peers read: a group label, X (the row number) and Y (noise), at the sizes given."""
import sys

MASK = (1 << 64) - 1


def rows(n, groups=8):
    s = 12345
    for r in range(1, n + 1):
        s = (s * 6364136223846793005 + 1442695040888963407) & MASK
        y = (s >> 11) / 9007199254740992.0 * 100
        yield f"g{r % groups}", r, y


if __name__ == "__main__":
    folder = sys.argv[1]
    for n in map(int, sys.argv[2:]):
        with open(f"{folder}/data_{n}.csv", "w") as f:
            f.write("group,x,y\n")
            for g, x, y in rows(n):
                f.write(f"{g},{x},{y!r}\n")
