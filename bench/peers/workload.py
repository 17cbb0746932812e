"""The workload the Python peers share with the sweep's default run.

The default sweep: tracking coefficients 0.00 to 2.00 by 0.10 times turn
speeds 0.5 to 10.0 by 0.5, coefficient-major as the sweep's CSV lists them, a
number of engagements per cell. Each engagement starts as the reset places the
points and runs until the first capture or P's first wrap-around; its ticks
count the tick that captures or wraps.

Each peer prints one line on standard output,

    peer=numba threads=2 cells=420 engagements=420000 ticks=148000000 wall_s=6.1 cpu_s=12.0

and with --csv writes each cell's capture rate in the sweep's column names.
"""

import argparse
import math
import sys
import time

import numpy as np

# The scene and the reset's placement.
SCENE_WIDTH = 1280.0
SCENE_HEIGHT = 880.0
RESET_MARGIN = 50.0
RESET_LOW = RESET_MARGIN                   # both heights uniform in [50, 830)
RESET_HIGH = SCENE_HEIGHT - RESET_MARGIN
TARGET_START_X = 50.0
START_HEADING = 180.0

# P's step: x + 2, y + u * k with u in [0, 1) and k an integer in [-4, 4].
TARGET_STEP_X = 2.0
JITTER_MAX = 4

# X under the lead law.
INTERCEPTOR_SPEED = 3.0
SPEED_DIVISOR = max(INTERCEPTOR_SPEED, 0.1)
BOOST_RANGE = 800.0
CAPTURE_DISTANCE = 10.0
DEGREES_PER_RADIAN = 180.0 / math.pi
RADIANS_PER_DEGREE = math.pi / 180.0


def aim(px, py, last_px, last_py, xx, xy, angle, coefficient):
    """The lead law up to the turn: the distance from X to P (P after its step,
    X before its step), the heading that points X at P's predicted position,
    and the turn to it the short way, in [-180, 180].

    Scalars or arrays alike: the numba peer compiles it into its loop, the
    numpy peer calls it on a cell's arrays.
    """
    velocity_x = px - last_px
    velocity_y = py - last_py
    dist_x = px - xx
    dist_y = py - xy
    distance = np.sqrt(dist_x * dist_x + dist_y * dist_y)
    prediction_time = distance / SPEED_DIVISOR * coefficient
    diff_x = px + velocity_x * prediction_time - xx
    diff_y = py + velocity_y * prediction_time - xy
    ideal_angle = np.arctan2(diff_y, diff_x) * DEGREES_PER_RADIAN
    # The floored remainder: fmod's, plus 360 where it is negative.
    remainder = np.fmod(ideal_angle - angle + 180.0, 360.0)
    remainder = remainder + 360.0 * (remainder < 0.0)
    return distance, ideal_angle, remainder - 180.0


def step(distance, angle):
    """X's step along `angle` (degrees), longer beyond the boost range."""
    rad = angle * RADIANS_PER_DEGREE
    boost = np.maximum(1.0, distance / BOOST_RANGE)
    return np.cos(rad) * INTERCEPTOR_SPEED * boost, np.sin(rad) * INTERCEPTOR_SPEED * boost


def default_grid():
    """The coefficients and the turn speeds, as the sliders' positions divided."""
    coefficients = np.arange(0, 201, 10) / 100.0
    turn_speeds = np.arange(5, 101, 5) / 10.0
    return coefficients, turn_speeds


def cell_gains(cells=None):
    """(coefficient, turn speed) of the grid's first `cells` cells (all when None),
    coefficient-major, as two arrays."""
    coefficients, turn_speeds = default_grid()
    gains = np.array([(c, t) for c in coefficients for t in turn_speeds])[:cells]
    return gains[:, 0].copy(), gains[:, 1].copy()


def parse_arguments(description, seeded):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("-n", "--engagements", type=int, default=1000,
                        help="engagements per cell (default 1000)")
    parser.add_argument("--cells", type=int,
                        help="only the grid's first CELLS cells, for quick runs (default all)")
    parser.add_argument("--csv", metavar="PATH",
                        help="also write each cell's capture rate to PATH")
    if seeded:
        parser.add_argument("--seed", type=int,
                            help="the generator's seed (drawn from the system when absent)")
    arguments = parser.parse_args()
    if arguments.engagements < 1:
        parser.error("--engagements: %d is not a positive count" % arguments.engagements)
    coefficients, turn_speeds = default_grid()
    grid_cells = coefficients.size * turn_speeds.size
    if arguments.cells is not None and not 1 <= arguments.cells <= grid_cells:
        parser.error("--cells: %d is not a count from 1 to %d" % (arguments.cells, grid_cells))
    return arguments


class Clock:
    """Wall time and the process's CPU time (every thread's) since creation."""

    def __init__(self):
        self.wall = time.perf_counter()
        self.cpu = time.process_time()

    def elapsed(self):
        return time.perf_counter() - self.wall, time.process_time() - self.cpu


def report(peer, threads, ticks, captured, wall_s, cpu_s, csv_path, coefficients, turn_speeds):
    """Prints the peer's line; writes the cells' capture rates when asked.

    `ticks` and `captured` hold one row per cell, one column per engagement;
    `coefficients` and `turn_speeds` one entry per cell.
    """
    cells, engagements = ticks.shape
    print("peer=%s threads=%d cells=%d engagements=%d ticks=%d wall_s=%.6f cpu_s=%.6f"
          % (peer, threads, cells, cells * engagements, int(ticks.sum()), wall_s, cpu_s))
    sys.stdout.flush()
    if csv_path:
        with open(csv_path, "w") as csv:
            csv.write("coefficient,turn_speed,engagements,captured,capture_rate,mean_ticks\n")
            for cell, (c, t) in enumerate(zip(coefficients, turn_speeds)):
                hits = captured[cell]
                count = int(hits.sum())
                # As the sweep's mean_ticks: the captures' mean, empty without one.
                mean = "%.2f" % ticks[cell][hits].mean() if count else ""
                csv.write("%.2f,%.1f,%d,%d,%.4f,%s\n"
                          % (c, t, engagements, count, count / engagements, mean))
