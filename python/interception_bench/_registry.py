"""The bench's registries: its guidance laws, target motions and engagement
parameters, built-in and from plugins, as the programs' help tables list them."""

from __future__ import annotations

import os

from . import _core

__all__ = ["laws", "targets", "parameters", "load_plugin"]


def laws() -> list[dict]:
    """Every guidance law, the built-in ones then the plugins', in the order
    of their numbers (the names --law takes).

    Returns
    -------
    list of dict
        Per law: "name" (as --law takes it), "title", "description",
        "gains" (a tuple of dicts: "name" as the CSV's column and --axis
        name it, "title", "unit", "minimum", "maximum", "step", "default"
        the starting gain, "sweep" the gains a sweep runs without gains=,
        as "from:to:step"), and "plugin": the plugin's file, or None for a
        built-in law.
    """
    return _core.laws()


def targets() -> list[dict]:
    """Every target motion, the built-in ones then the plugins' (the names
    --target takes).

    Returns
    -------
    list of dict
        Per target: "name", "title", "description", "parameters" (dicts:
        "name" as "weave:amplitude=3" writes it, "unit", "minimum",
        "maximum", "default", "whole" for whole numbers only,
        "description"), and "plugin": the plugin's file, or None.
    """
    return _core.targets()


def parameters() -> list[dict]:
    """Every engagement parameter: the names params= (--param) and
    compare's over= (--over) take.

    Returns
    -------
    list of dict
        Per parameter: "name", "title", "unit", "minimum", "maximum",
        "step" (between two values a range can take), "default" (the
        engagement as the bench runs it), "description", "group" (the
        part of the engagement it belongs to: "geometry", "target",
        "seeker" or "airframe").
    """
    return _core.parameters()


def load_plugin(path: str | os.PathLike) -> None:
    """Loads a plugin's laws and targets, as the programs' --plugin FILE does
    (with those of the directories INTERCEPTION_BENCH_PLUGIN_PATH names).

    A plugin may load at any time: a load waits for the runs in flight (of
    any thread) to end, and a run that starts meanwhile waits for the load.
    Loading the same file again does nothing.

    Parameters
    ----------
    path : str or os.PathLike
        The plugin, a shared library built against the bench's SDK.

    Raises
    ------
    ValueError
        With the programs' message when the file cannot be loaded
        ("path: ...").
    TypeError
        When path is no string or path.
    """
    if not isinstance(path, (str, os.PathLike)):
        raise TypeError(f"path: expected a path, got {type(path).__name__}")
    _core.load_plugin(os.fsencode(path))
