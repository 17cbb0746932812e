#!/usr/bin/env python3
"""Whether two runs of the default sweep capture at the same rates, cell by
cell, within sampling noise: the sweep's CSV against a peer's --csv, or two
peers against each other.

    compare_rates.py sweep.csv numba.csv [--show CELL ...]

For each cell where both runs expect at least 5 captures and 5 escapes it
takes the two-proportion z-score (pooled rate). Two runs of the same
engagement with independent draws give z-scores near a standard normal: a
mean z^2 near 1, |z| > 2 in about one cell in 22, |z| > 3 in one in 370. A
different law or tick count shows up as many large ones.
"""

import argparse
import csv
import math


def read_cells(path):
    with open(path, newline="") as stream:
        return {(row["coefficient"], row["turn_speed"]): (int(row["captured"]),
                                                         int(row["engagements"]))
                for row in csv.DictReader(stream)}


def z_score(a, b):
    """None where either run expects fewer than 5 captures or 5 escapes at the
    pooled rate: there the normal approximation does not hold (a rate near 0
    or 1 gives large z-scores by chance)."""
    (hits_a, n_a), (hits_b, n_b) = a, b
    pooled = (hits_a + hits_b) / (n_a + n_b)
    if min(n_a, n_b) * min(pooled, 1 - pooled) < 5:
        return None
    variance = pooled * (1 - pooled) * (1 / n_a + 1 / n_b)
    return (hits_a / n_a - hits_b / n_b) / math.sqrt(variance)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("first")
    parser.add_argument("second")
    parser.add_argument("--show", nargs="*", default=[], metavar="COEFFICIENT,TURN",
                        help="cells to print side by side, e.g. 0.80,2.0")
    arguments = parser.parse_args()
    first = read_cells(arguments.first)
    second = read_cells(arguments.second)
    if first.keys() != second.keys():
        parser.error("the two files hold different cells")
    scores = {cell: z_score(first[cell], second[cell]) for cell in first}
    scores = {cell: z for cell, z in scores.items() if z is not None}
    if not scores:
        print("cells: %d, none with 5 captures and 5 escapes expected" % len(first))
        return
    worst = max(scores, key=lambda cell: abs(scores[cell]))
    print("cells: %d, with 5 captures and 5 escapes expected: %d, mean z^2: %.2f, "
          "|z| > 2: %d, |z| > 3: %d, largest |z|: %.2f at %s"
          % (len(first), len(scores), sum(z * z for z in scores.values()) / len(scores),
             sum(abs(z) > 2 for z in scores.values()), sum(abs(z) > 3 for z in scores.values()),
             abs(scores[worst]), ",".join(worst)))
    for text in arguments.show + [",".join(worst)]:
        cell = tuple(text.split(","))
        if cell not in first:
            parser.error("no cell %s" % text)
        (hits_a, n_a), (hits_b, n_b) = first[cell], second[cell]
        z = scores.get(cell)
        print("  %s: %.4f (%d/%d) vs %.4f (%d/%d), z %s"
              % (text, hits_a / n_a, hits_a, n_a, hits_b / n_b, hits_b, n_b,
                 "-" if z is None else "%.2f" % z))


if __name__ == "__main__":
    main()
