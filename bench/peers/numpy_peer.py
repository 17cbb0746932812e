#!/usr/bin/env python3
"""The default sweep in numpy lockstep: all engagements of a cell as arrays,
one tick for all of them at once, cell after cell on one thread.

An engagement that has ended is masked out: its outcome is kept from its last
tick, its lane runs on unread until the cell's arrays are compacted (whenever
a quarter of them have ended), and its ticks after the end are not counted.
Draws come from numpy's generator (PCG64), seeded by --seed or the system.
"""

import sys

sys.dont_write_bytecode = True  # leave no cache beside the sources

import numpy as np

import workload as w


def run_cell(rng, coefficient, turn_speed, engagements, ticks, captured):
    """Fills ticks and captured (one entry per engagement) for one cell."""
    lane = np.arange(engagements)     # each lane's engagement
    live = np.ones(engagements, dtype=bool)
    py = rng.uniform(w.RESET_LOW, w.RESET_HIGH, engagements)
    xy = rng.uniform(w.RESET_LOW, w.RESET_HIGH, engagements)
    px = np.full(engagements, w.TARGET_START_X)
    xx = np.full(engagements, w.SCENE_WIDTH)
    angle = np.full(engagements, w.START_HEADING)
    tick = 0
    while lane.size:
        tick += 1
        count = lane.size
        # P's step.
        u = rng.random(count)
        k = rng.integers(-w.JITTER_MAX, w.JITTER_MAX + 1, count)
        last_px = px
        last_py = py
        px = px + w.TARGET_STEP_X
        py = py + u * k
        wrapped = px > w.SCENE_WIDTH
        # X's step under the lead law.
        distance, ideal_angle, angle_diff = w.aim(px, py, last_px, last_py, xx, xy, angle,
                                                  coefficient)
        angle = np.where(np.abs(angle_diff) < turn_speed, ideal_angle,
                         np.where(angle_diff > 0.0, angle + turn_speed, angle - turn_speed))
        dx, dy = w.step(distance, angle)
        xx = xx + dx
        xy = xy + dy
        # Captures are measured between P after its step and X before its step.
        capture = (distance < w.CAPTURE_DISTANCE) & ~wrapped
        ended = (capture | wrapped) & live
        if not ended.any():
            continue
        ticks[lane[ended]] = tick
        captured[lane[ended]] = capture[ended]
        live &= ~ended
        remaining = np.count_nonzero(live)
        if remaining * 4 <= count * 3:
            lane, px, py, xx, xy, angle = (a[live] for a in (lane, px, py, xx, xy, angle))
            live = np.ones(remaining, dtype=bool)


def main():
    arguments = w.parse_arguments("The default sweep in numpy lockstep, cell by cell.",
                                  seeded=True)
    coefficients, turn_speeds = w.cell_gains(arguments.cells)
    rng = np.random.default_rng(arguments.seed)
    ticks = np.zeros((coefficients.size, arguments.engagements), dtype=np.int64)
    captured = np.zeros((coefficients.size, arguments.engagements), dtype=bool)
    clock = w.Clock()
    for cell in range(coefficients.size):
        run_cell(rng, coefficients[cell], turn_speeds[cell], arguments.engagements, ticks[cell],
                 captured[cell])
    wall_s, cpu_s = clock.elapsed()
    w.report("numpy", 1, ticks, captured, wall_s, cpu_s, arguments.csv, coefficients,
             turn_speeds)


if __name__ == "__main__":
    main()
