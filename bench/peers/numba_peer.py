#!/usr/bin/env python3
"""The default sweep as a numba-compiled loop: one engagement per iteration of
a parallel loop over every engagement of every cell.

Draws come from numba's own generators (one per thread, seeded by numba), so
runs differ; capture rates agree with the sweep's within sampling noise. The
compile time is left out: a warm-up call on one cell of two engagements comes
first.
"""

import sys

sys.dont_write_bytecode = True  # leave no cache beside the sources

import numpy as np
from numba import get_num_threads, njit, prange

import workload as w

aim = njit(w.aim)
step = njit(w.step)


@njit
def engagement(coefficient, turn_speed):
    """(ticks, captured) of one engagement from the reset's placement."""
    span = w.RESET_HIGH - w.RESET_LOW
    py = w.RESET_LOW + span * np.random.random()
    xy = w.RESET_LOW + span * np.random.random()
    px = w.TARGET_START_X
    xx = w.SCENE_WIDTH
    angle = w.START_HEADING
    ticks = 0
    while True:
        ticks += 1
        # P's step; past the right edge the engagement ends in an escape.
        u = np.random.random()
        k = np.random.randint(-w.JITTER_MAX, w.JITTER_MAX + 1)
        last_px = px
        last_py = py
        px = px + w.TARGET_STEP_X
        py = py + u * k
        if px > w.SCENE_WIDTH:
            return ticks, False
        # X's step under the lead law.
        distance, ideal_angle, angle_diff = aim(px, py, last_px, last_py, xx, xy, angle,
                                                coefficient)
        if abs(angle_diff) < turn_speed:
            angle = ideal_angle
        elif angle_diff > 0.0:
            angle = angle + turn_speed
        else:
            angle = angle - turn_speed
        dx, dy = step(distance, angle)
        xx = xx + dx
        xy = xy + dy
        # Measured between P after its step and X before its step.
        if distance < w.CAPTURE_DISTANCE:
            return ticks, True


@njit(parallel=True)
def run_grid(coefficients, turn_speeds, ticks, captured):
    """Every engagement of every cell. The gains have one entry per cell; ticks
    and captured one row per cell, one column per engagement."""
    per_cell = ticks.shape[1]
    for i in prange(coefficients.size * per_cell):
        cell = i // per_cell
        n, hit = engagement(coefficients[cell], turn_speeds[cell])
        ticks[cell, i % per_cell] = n
        captured[cell, i % per_cell] = hit


def run(coefficients, turn_speeds, per_cell):
    ticks = np.zeros((coefficients.size, per_cell), dtype=np.int64)
    captured = np.zeros((coefficients.size, per_cell), dtype=np.bool_)
    run_grid(coefficients, turn_speeds, ticks, captured)
    return ticks, captured


def main():
    arguments = w.parse_arguments("The default sweep as a numba-compiled parallel loop.",
                                  seeded=False)
    coefficients, turn_speeds = w.cell_gains(arguments.cells)
    run(coefficients[:1], turn_speeds[:1], 2)  # compiles; not timed
    clock = w.Clock()
    ticks, captured = run(coefficients, turn_speeds, arguments.engagements)
    wall_s, cpu_s = clock.elapsed()
    w.report("numba", get_num_threads(), ticks, captured, wall_s, cpu_s, arguments.csv,
             coefficients, turn_speeds)


if __name__ == "__main__":
    main()
