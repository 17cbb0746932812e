#!/usr/bin/python3
"""A study of two guidance laws, as a script.

First the lead law alone over a small grid of its tracking coefficient and the
turn speed, each turn speed's best coefficient measured again on fresh draws; then the lead law against proportional navigation over the
seeker's noise, each law's best gain at every level against every target; a
figure of both, and a few findings read off the two tables.

    PYTHONPATH=build/python python3 examples/python/study.py study.png

The same seed gives the same tables, bit for bit, on any machine. The study
reads its tables with pandas (python3-pandas, which the package recommends)
and draws with matplotlib (python3-matplotlib).
"""

import argparse

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt

import interception_bench as bench

TURN_SPEED = 2.0


def sweep_findings(grid, fresh) -> list[str]:
    """At each turn speed the best coefficient of `grid` (the smallest of any
    tied with it), and its capture rate on `fresh`: the same grid on draws of
    another seed. The best of many rates on one set of draws is biased upward;
    measured again on draws that did not choose it, it is not. A turn speed
    reaches 99 % when the fresh rate's 95 % interval starts there."""
    best = grid.loc[grid.groupby("turn_speed")["capture_rate"].idxmax()]
    lines = []
    reaching = []
    for row in best.itertuples():
        at = grid[grid["turn_speed"] == row.turn_speed]
        tied = int((at["capture_rate"] == row.capture_rate).sum()) - 1
        again = fresh[(fresh["turn_speed"] == row.turn_speed)
                      & (fresh["coefficient"] == row.coefficient)].iloc[0]
        lines.append(f"lead law, turn speed {row.turn_speed:.1f}: best coefficient "
                     f"{row.coefficient:.2f} captures {again.capture_rate:.3f} on fresh draws"
                     f" (95 % from {again.capture_rate_low:.2f})"
                     + (f", tied with {tied} more" if tied else ""))
        if again.capture_rate_low >= 0.99:
            reaching.append(row.turn_speed)
    lines.append(f"lead law: from turn speed {min(reaching):.1f} its best coefficient reaches 99 %"
                 if reaching else
                 "lead law: no turn speed of the grid shows 99 % at this many engagements")
    return lines


def comparison_findings(comparison) -> list[str]:
    """Against each target, both laws' best capture rates at the least and the most noise."""
    lines = []
    for target, rows in comparison.groupby("target", sort=False):
        ends = []
        for noise in (rows["noise"].min(), rows["noise"].max()):
            at = rows[rows["noise"] == noise].set_index("law")["capture_rate"]
            ends.append(f"noise {noise:g}: lead {at['lead']:.3f}, pn {at['pn']:.3f}")
        lines.append(f"{target}: " + "; ".join(ends))
    return lines


def plot(grid, comparison, path: str) -> None:
    """The sweep as a heatmap beside the laws' best capture rates over the noise."""
    figure, (left, right) = plt.subplots(1, 2, figsize=(11, 4.2), layout="constrained")
    rates = grid.pivot(index="coefficient", columns="turn_speed", values="capture_rate")
    image = left.imshow(rates.to_numpy(), origin="lower", aspect="auto", vmin=0, vmax=1,
                        cmap="viridis")
    left.set_xticks(range(len(rates.columns)), [f"{v:.1f}" for v in rates.columns])
    left.set_yticks(range(len(rates.index)), [f"{v:.2f}" for v in rates.index])
    left.set_xlabel("turn speed (degrees per tick)")
    left.set_ylabel("tracking coefficient")
    left.set_title("Lead law: capture rate")
    figure.colorbar(image, ax=left, label="capture rate")

    # A colour per target, a line style per law.
    styles = {"lead": "-", "pn": "--"}
    colours = {target: f"C{i}" for i, target in enumerate(comparison["target"].unique())}
    for (law, target), rows in comparison.groupby(["law", "target"], sort=False):
        right.plot(rows["noise"], rows["capture_rate"], styles.get(law, ":"), marker="o",
                   color=colours[target], label=f"{law} vs {target}")
    right.set_xlabel("seeker noise σ (units)")
    right.set_ylabel("best gain's capture rate")
    right.set_ylim(0, 1.02)
    right.set_title(f"Best gain over the seeker's noise, turn speed {TURN_SPEED:.1f}")
    right.legend(fontsize="small", ncols=2)
    figure.savefig(path, dpi=100)
    plt.close(figure)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("figure", help="the PNG file to write")
    parser.add_argument("--seed", type=int, default=2026, help="the runs' seed (default 2026)")
    parser.add_argument("-n", "--engagements", type=int, default=200,
                        help="engagements per cell (default 200)")
    arguments = parser.parse_args()

    seed, engagements = arguments.seed, arguments.engagements

    # The lead law's capture rate over its coefficient and the turn speed.
    grid = bench.sweep(law="lead", coefficients="0:2:0.25", turn_speeds="0.5:3:0.5",
                       engagements=engagements, seed=seed)
    # The same grid on draws of another seed, to measure the chosen gains on.
    fresh = bench.sweep(law="lead", coefficients="0:2:0.25", turn_speeds="0.5:3:0.5",
                        engagements=engagements, seed=seed + 1)
    # Each law's best gain and its capture rate at every level of the seeker's
    # noise, against every target.
    comparison = bench.compare(law=["lead", "pn"], over={"noise": "0:4:1"},
                               turn_speeds=TURN_SPEED, engagements=engagements, seed=seed)
    plot(grid, comparison, arguments.figure)

    print(f"seed {grid.attrs['seed']}, {engagements} engagements per cell")
    for line in sweep_findings(grid, fresh) + comparison_findings(comparison):
        print(line)
    print(f"figure written to {arguments.figure}")


if __name__ == "__main__":
    main()
