"""One cell's engagements, one engagement tick by tick.

``outcomes()`` runs a cell's engagements as interception-sweep's cell (or
interception-sweep --envelope's) runs them and keeps every engagement's
outcome, which the programs only aggregate. ``trace()`` and ``Engagement``
replay one of those engagements as interception-trace does: the same cell,
the same bits. The core reads the keywords with the programs' grammar and
limits; the tables take its arrays without a copy.
"""

from __future__ import annotations

import math
import numbers

import numpy as np

from . import _core
from ._table import make_table

try:
    import pandas as _pandas
except ImportError:  # structured arrays then
    _pandas = None

__all__ = ["outcomes", "trace", "Engagement"]


def _given(keywords: dict) -> dict:
    """The keywords the caller gave: those not None."""
    return {name: value for name, value in keywords.items() if value is not None}


def _available_memory() -> int:
    """Bytes of memory the machine has available for a new table (the
    kernel's MemAvailable)."""
    return _core.available_memory()


def _outcome_table(outcomes, metadata: dict):
    """The core's table as a DataFrame (metadata in .attrs) over its column
    arrays, or as its structured array (metadata in .dtype.metadata) without
    pandas: neither copies the rows."""
    if _pandas is not None:
        frame = _pandas.DataFrame(dict(outcomes), copy=False)
        frame.attrs.update(metadata)
        return frame
    return outcomes.view(np.dtype(outcomes.dtype, metadata=metadata))


def outcomes(*, law=None, target=None, gain=None, coefficient=None, turn_speed=None,
             params=None, start=None, estimate=False, engagements=1000, seed=None,
             engine=None, threads=None, plugins=None, progress=None):
    """Every engagement of one cell, as the sweep's cell runs them.

    The cell is named as interception-trace names it; its engagements 0 to
    ``engagements - 1`` draw what they draw in interception-sweep's cell with
    the same seed, so aggregating them gives the sweep's row for the cell.

    Parameters
    ----------
    law, target : str, optional
        --law and --target, e.g. ``"pn"``, ``"weave:period=90"``.
    gain, coefficient, turn_speed : float or str, optional
        The cell's gain (-g, or the lead law's -c) and turn speed (-t).
    params : mapping, optional
        Engagement parameters, as --param: ``{"noise": 2}``.
    start : (float, float) or str, optional
        An envelope's cell: P's and X's starting heights (--start P,X).
    estimate : bool
        The cell as a comparison's second set of engagements runs it (--estimate).
    engagements : int
        The cell's engagements, 1 to 1000000000 (the sweep's -n). The
        table takes 41 bytes an engagement; a count whose table would not
        fit in the memory available is refused before anything runs.
    seed : int, optional
        --seed; drawn from the system when None (see the table's metadata).
    engine : str, optional
        --engine: scalar, sse2, avx2 or avx512 (default the CPU's best).
    threads : int, optional
        --threads (default one per core).
    plugins : path or sequence of paths, optional
        --plugin, once per file.
    progress : callable, optional
        ``progress(done, total)``, called a few times a second.

    Returns
    -------
    pandas.DataFrame or numpy.ndarray
        One row per engagement: engagement (int64), captured (bool), ticks
        (int64), miss_distance (float64, the closest approach of an escape,
        NaN for a capture), target_start_y and interceptor_start_y (float64).
        Metadata: ``{"seed": int, "keywords": {...}}``, the keywords given
        (the seed drawn when none was).

    Raises
    ------
    ValueError
        A bad value, with the programs' message naming the keyword; a
        table larger than the memory available.
    TypeError
        A value of a type the keyword never takes.
    KeyboardInterrupt
        Ctrl+C: the run stops within a fraction of a second, at any size,
        and its memory is freed.
    """
    if seed is None:
        seed = _core.system_seed()
    keywords = dict(law=law, target=target, gain=gain, coefficient=coefficient,
                    turn_speed=turn_speed, params=params, start=start, estimate=estimate,
                    seed=seed, engagements=engagements, engine=engine, threads=threads,
                    plugins=plugins)
    table = _core.cell_outcomes(keywords, progress, records=_pandas is None,
                                available_memory=_available_memory())
    return _outcome_table(table, {"seed": int(seed), "keywords": _given(keywords)})


def trace(*, law=None, target=None, gain=None, coefficient=None, turn_speed=None, params=None,
          start=None, estimate=False, seed=None, engagement=0, plugins=None):
    """One engagement tick by tick, as interception-trace writes it.

    The same options as ``interception-trace`` (see :func:`outcomes` for
    them); ``seed`` is required, as the program requires --seed, and
    ``engagement`` is the 0-based index within the cell (--engagement).

    Returns
    -------
    pandas.DataFrame or numpy.ndarray
        The program's CSV columns: tick, p_x, p_y, x_x, x_y, heading, aim_x,
        aim_y, distance, the seeker's columns when the seeker is not ideal,
        and event ("captured" or "escaped" on the last row). ``to_csv()``
        writes it back byte for byte as the program writes it. Metadata:
        ``{"seed", "keywords", "summary", "title", "comments", "decimals",
        "run"}``: the keywords given, the program's line on standard error,
        its picture's title, and the recorded engagement that to_csv()
        writes.

    Raises
    ------
    ValueError, TypeError
        As for :func:`outcomes`.
    """
    keywords = dict(law=law, target=target, gain=gain, coefficient=coefficient,
                    turn_speed=turn_speed, params=params, start=start, estimate=estimate,
                    seed=seed, engagement=engagement, plugins=plugins)
    result = _core.trace(keywords)
    return make_table(result.columns(), {"seed": result.seed, "keywords": _given(keywords),
                                         "summary": result.summary, "title": result.title,
                                         "comments": [], "run": result})


class Engagement:
    """One engagement to step through tick by tick, as in a notebook.

    The engagement interception-trace replays for the same options (see
    :func:`trace`), computed on the core's one-lane path when it is made;
    stepping it gives trace()'s rows one by one. Before the first step it
    stands at the start: tick 0, both points where they start, no aim.

    Examples
    --------
    >>> run = Engagement(law="pn", seed=42)
    >>> while not run.step(10):
    ...     print(run.tick, run.distance)
    """

    def __init__(self, *, law=None, target=None, gain=None, coefficient=None, turn_speed=None,
                 params=None, start=None, estimate=False, seed=None, engagement=0,
                 plugins=None):
        result = _core.trace(dict(law=law, target=target, gain=gain, coefficient=coefficient,
                                  turn_speed=turn_speed, params=params, start=start,
                                  estimate=estimate, seed=seed, engagement=engagement,
                                  plugins=plugins))
        self._rows = {name: values for name, values, _ in result.columns()}
        self._count = len(self._rows["tick"])
        self._target_start = tuple(result.target_start)
        self._interceptor_start = tuple(result.interceptor_start)
        self._start_heading = float(result.start_heading)
        self._captured = bool(result.captured)
        self._summary = str(result.summary)
        self._seed = int(result.seed)
        self._engagement = int(result.engagement)
        self._tick = 0

    def step(self, n: int = 1) -> bool:
        """Runs `n` ticks (fewer when the engagement ends first).

        Returns
        -------
        bool
            Whether the engagement has ended.
        """
        if not isinstance(n, numbers.Integral) or isinstance(n, bool):
            raise TypeError(f"n: expected an integer, got {type(n).__name__}")
        if n < 1:
            raise ValueError(f"n: {n} is below 1")
        self._tick = min(self._count, self._tick + int(n))
        return self.ended

    def _value(self, name: str) -> float:
        return float(self._rows[name][self._tick - 1])

    def _point(self, x: str, y: str) -> tuple[float, float]:
        return (self._value(x), self._value(y))

    @property
    def tick(self) -> int:
        """Ticks run: 0 at the start, the tick count once it ended."""
        return self._tick

    @property
    def target(self) -> tuple[float, float]:
        """P (x, y) after its step (at the start: where it starts)."""
        return self._point("p_x", "p_y") if self._tick else self._target_start

    @property
    def interceptor(self) -> tuple[float, float]:
        """X (x, y) after its step (at the start: where it starts)."""
        return self._point("x_x", "x_y") if self._tick else self._interceptor_start

    @property
    def heading(self) -> float:
        """X's heading after the turn, degrees."""
        return self._value("heading") if self._tick else self._start_heading

    @property
    def aim(self) -> tuple[float, float] | None:
        """Where the law predicted P this tick; None at the start."""
        return self._point("aim_x", "aim_y") if self._tick else None

    @property
    def distance(self) -> float:
        """The true distance from X before its step to P after its own (at
        the start: between the two starting points)."""
        if self._tick:
            return self._value("distance")
        return math.dist(self._target_start, self._interceptor_start)

    @property
    def ended(self) -> bool:
        """Whether X captured P or P escaped."""
        return self._tick == self._count

    @property
    def captured(self) -> bool:
        """Whether it ended in a capture."""
        return self.ended and self._captured

    @property
    def escaped(self) -> bool:
        """Whether it ended with P escaping past the right edge."""
        return self.ended and not self._captured

    @property
    def seed(self) -> int:
        """The seed it runs with (--seed)."""
        return self._seed

    @property
    def engagement(self) -> int:
        """The engagement's 0-based index within its cell (--engagement)."""
        return self._engagement

    @property
    def summary(self) -> str:
        """How it ends, as interception-trace prints it."""
        return self._summary

    @property
    def state(self) -> dict:
        """The present tick as trace()'s row: tick, p_x, p_y, x_x, x_y,
        heading, aim_x, aim_y, distance, event."""
        (p_x, p_y), (x_x, x_y) = self.target, self.interceptor
        aim = self.aim or (math.nan, math.nan)
        event = ""
        if self.ended:
            event = "captured" if self._captured else "escaped"
        return {"tick": self._tick, "p_x": p_x, "p_y": p_y, "x_x": x_x, "x_y": x_y,
                "heading": self.heading, "aim_x": aim[0], "aim_y": aim[1],
                "distance": self.distance, "event": event}

    def __repr__(self) -> str:
        if self.captured:
            status = "captured"
        elif self.escaped:
            status = "escaped"
        else:
            status = "running"
        (p_x, p_y), (x_x, x_y) = self.target, self.interceptor
        return (f"<Engagement seed={self._seed} engagement={self._engagement} "
                f"tick={self._tick} {status}: P ({p_x:.2f}, {p_y:.2f}), "
                f"X ({x_x:.2f}, {x_y:.2f}), distance {self.distance:.2f}>")
