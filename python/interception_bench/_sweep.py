"""Runs over a grid, as interception-sweep runs them: sweeps of a law's gains
against the turn speeds, envelopes over the starting heights, comparisons of
laws and targets. The core reads each keyword with the programs' grammar
and limits, runs the cells on the chosen engine and threads with the GIL
released, and keeps the result, whose columns the table takes without a
copy and whose CSV to_csv() writes."""

from __future__ import annotations

from collections.abc import Callable

from . import _core
from ._table import make_table, to_csv

__all__ = ["sweep", "envelope", "compare", "to_csv"]

Progress = Callable[[int, int], object]


def _run(kind: str, keywords: dict, progress: Progress | None):
    """The run of sweep(), envelope() or compare() (`kind`): its keywords
    read and checked by the core, which runs it and keeps its result; the
    table over the result's columns."""
    result = _core.run_sweep(kind, keywords, progress)
    given = {name: value for name, value in keywords.items() if value is not None}
    return make_table(result.columns(), {"seed": result.seed, "keywords": given,
                                         "comments": result.comments(), "run": result})


def sweep(*, law: str | None = None, target: str | None = None, gains=None,
          coefficients=None, turn_speeds=None, params=None, axes=None,
          engagements: int | None = None,
          seed: int | None = None, engine: str | None = None, threads: int | None = None,
          plugins=None, progress: Progress | None = None):
    """A sweep of a law's gains against the turn speeds, as
    ``interception-sweep`` runs it: many engagements per cell, how often and
    how fast X captures P.

    Parameters
    ----------
    law : str, optional
        The guidance law (--law), e.g. "pn"; see laws().
    target : str, optional
        How P moves (--target), e.g. "weave:amplitude=3,period=90".
    gains, coefficients, turn_speeds : str, number or sequence, optional
        The axes (--gains, --coefficients, --turn-speeds): "from:to:step",
        one value, or a sequence of evenly spaced values.
    params : mapping, optional
        Engagement parameters (--param NAME=RANGE or NAME=VALUE): a range
        makes a further axis of the grid, e.g. {"noise": "0:2:1"}, a
        single value fixes the parameter for every cell, e.g. {"lag": 2}.
    axes : mapping, optional
        params= by its former name (--axis); not beside params=.
    engagements, seed, engine, threads : optional
        --engagements per cell, --seed (drawn from the system when None:
        the table's metadata tells which), --engine ("scalar", "avx2", ...),
        --threads (one per core when None). Results depend on neither the
        engine nor the threads.
    plugins : path or sequence of paths, optional
        Plugins to load first (--plugin).
    progress : callable, optional
        progress(done, total) in engagements, called a few times a second
        on the calling thread.

    Returns
    -------
    pandas.DataFrame or numpy.ndarray
        The program's CSV as a table (see to_csv()), its metadata holding
        "seed", "keywords" (those given), "comments", "decimals" and
        "run" (the result, which to_csv() writes).

    Raises
    ------
    ValueError
        With the program's message for a value it refuses, naming the
        keyword.
    TypeError
        For a value of a type the keyword never takes.
    KeyboardInterrupt
        On Ctrl+C, within a fraction of a second.
    """
    return _run("sweep", dict(law=law, target=target, gains=gains, coefficients=coefficients,
                              turn_speeds=turn_speeds, params=params, axes=axes,
                              engagements=engagements, seed=seed, engine=engine,
                              threads=threads, plugins=plugins), progress)


def envelope(*, law: str | None = None, target: str | None = None, gains=None,
             coefficients=None, turn_speeds=None, heights=None, params=None, axes=None,
             engagements: int | None = None, seed: int | None = None, engine: str | None = None,
             threads: int | None = None, plugins=None, progress: Progress | None = None):
    """The engagement envelope, as ``interception-sweep --envelope`` runs it:
    at one gain and one turn speed, a cell for every pair of starting heights
    of P and X.

    Parameters
    ----------
    gains, coefficients, turn_speeds : str or number, optional
        The one gain (--gains or --coefficients; the law's starting gain
        when None) and turn speed (--turn-speeds).
    heights : str or sequence, optional
        The starting heights (--heights), "from:to:step" in whole scene
        units.

    The other parameters, the result and the errors are sweep()'s.
    """
    return _run("envelope", dict(law=law, target=target, gains=gains, coefficients=coefficients,
                                 turn_speeds=turn_speeds, heights=heights, params=params,
                                 axes=axes, engagements=engagements, seed=seed, engine=engine,
                                 threads=threads, plugins=plugins), progress)


def compare(*, law=None, target=None, gains=None, turn_speeds=None, over=None, params=None,
            axes=None, engagements: int | None = None, seed: int | None = None,
            engine: str | None = None, threads: int | None = None, plugins=None,
            progress: Progress | None = None):
    """The comparison of laws and targets, as ``interception-sweep --compare``
    runs it: for every law, target and turn speed (or level of over=), the
    law's best gain chosen on one set of engagements and its capture rate
    measured on a second.

    Parameters
    ----------
    law : str or sequence of str, optional
        The laws (--law a,b); every law when None.
    target : str or sequence of str, optional
        The targets, --target once per item; every target when None.
    gains, turn_speeds : str, number or sequence, optional
        --gains and --turn-speeds.
    over : mapping, optional
        What it runs over instead of the turn speeds (--over NAME=RANGE),
        one entry, e.g. {"noise": "0:4:1"}.
    params : mapping, optional
        Parameters fixed for every cell (--param NAME=VALUE).
    axes : mapping, optional
        params= by its former name (--axis); not beside params=.

    The other parameters, the result and the errors are sweep()'s; the
    table's "comments" are the CSV's two lines that say how the figures
    come about.
    """
    return _run("compare", dict(law=law, target=target, gains=gains, turn_speeds=turn_speeds,
                                over=over, params=params, axes=axes, engagements=engagements,
                                seed=seed, engine=engine, threads=threads, plugins=plugins),
                progress)
