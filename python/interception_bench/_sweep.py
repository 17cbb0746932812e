"""Runs over a grid, as interception-sweep runs them: sweeps of a law's gains
against the turn speeds, envelopes over the starting heights, comparisons of
laws and targets. Each goes through the program's option parser and its
runner, on the chosen engine and threads with the GIL released, and comes
back as the table of the program's CSV."""

from __future__ import annotations

from collections.abc import Callable

from . import _core
from ._options import OptionList, keywords_in_errors
from ._table import parse_csv, to_csv

__all__ = ["sweep", "envelope", "compare", "to_csv"]

PROGRAM = "interception-sweep"

Progress = Callable[[int, int], object]


def _add_common(options: OptionList, engagements, seed, engine, threads, plugins) -> None:
    options.number("engagements", engagements, integral=True)
    options.number("seed", seed, integral=True)
    options.text("engine", engine)
    options.number("threads", threads, integral=True)
    options.repeated("plugins", plugins, option="plugin", paths=True)


def _add_params(options: OptionList, params, axes, ranges: bool = True) -> None:
    """params= as --param NAME=VALUE|RANGE, or axes= as --axis, its former
    name, which the program takes alike; not both."""
    if params is not None and axes is not None:
        raise TypeError("params, axes: axes= is params= by its former name; give one of them")
    options.declare("params", "param")
    options.declare("axes", "axis")
    if axes is not None:
        options.assignments("axes", axes, option="axis", ranges=ranges)
    else:
        options.assignments("params", params, option="param", ranges=ranges)


def _run(options: OptionList, progress: Progress | None):
    if progress is not None and not callable(progress):
        raise TypeError(f"progress: expected a callable progress(done, total), got "
                        f"{type(progress).__name__}")
    arguments = options.arguments
    with keywords_in_errors(options):
        text, seed = _core.run_sweep(arguments, progress)
    return parse_csv(text, {"seed": seed, "arguments": arguments})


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
        "seed", "arguments", "comments" and "decimals".

    Raises
    ------
    ValueError
        With the program's message for a value it refuses.
    TypeError
        For a value of a type no option takes.
    KeyboardInterrupt
        On Ctrl+C, within a fraction of a second.
    """
    options = OptionList(PROGRAM)
    options.text("law", law)
    options.text("target", target)
    options.range("gains", gains)
    options.range("coefficients", coefficients)
    options.range("turn_speeds", turn_speeds)
    _add_params(options, params, axes)
    _add_common(options, engagements, seed, engine, threads, plugins)
    return _run(options, progress)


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
    options = OptionList(PROGRAM)
    options.flag("envelope")
    options.text("law", law)
    options.text("target", target)
    options.range("gains", gains)
    options.range("coefficients", coefficients)
    options.range("turn_speeds", turn_speeds)
    options.range("heights", heights)
    _add_params(options, params, axes)
    _add_common(options, engagements, seed, engine, threads, plugins)
    return _run(options, progress)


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
    options = OptionList(PROGRAM)
    options.flag("compare")
    options.names("law", law)
    options.repeated("target", target)
    options.range("gains", gains)
    options.range("turn_speeds", turn_speeds)
    options.assignments("over", over)
    _add_params(options, params, axes, ranges=False)
    _add_common(options, engagements, seed, engine, threads, plugins)
    return _run(options, progress)
