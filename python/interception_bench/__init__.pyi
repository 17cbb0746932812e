"""Types of the interception bench's Python API."""

import os
from collections.abc import Callable, Mapping, Sequence
from typing import Any, Optional, Union

import numpy
import pandas

__version__: str

# What a run returns: a pandas DataFrame where pandas can be imported, a NumPy
# structured array otherwise.
_Table = Union[pandas.DataFrame, numpy.ndarray]
# An axis's values: "from:to:step", one number, or evenly spaced numbers.
_Range = Union[str, float, Sequence[float]]
# One value of a parameter: a number or its text.
_Value = Union[str, float]
# _Names: "a,b" or a sequence of names.
_Names = Union[str, Sequence[str]]
_Path = Union[str, os.PathLike[str]]
_Paths = Union[_Path, Sequence[_Path]]
# Called as progress(done, total) while a run works.
_Progress = Callable[[int, int], object]

def laws() -> list[dict[str, Any]]: ...
def targets() -> list[dict[str, Any]]: ...
def parameters() -> list[dict[str, Any]]: ...
def load_plugin(path: _Path) -> None: ...

def sweep(
    *,
    law: Optional[str] = None,
    target: Optional[str] = None,
    gains: Optional[_Range] = None,
    coefficients: Optional[_Range] = None,
    turn_speeds: Optional[_Range] = None,
    params: Optional[Mapping[str, _Range]] = None,
    axes: Optional[Mapping[str, _Range]] = None,
    engagements: Optional[int] = None,
    seed: Optional[int] = None,
    engine: Optional[str] = None,
    threads: Optional[int] = None,
    plugins: Optional[_Paths] = None,
    progress: Optional[_Progress] = None,
) -> _Table: ...
def envelope(
    *,
    law: Optional[str] = None,
    target: Optional[str] = None,
    gains: Optional[_Value] = None,
    coefficients: Optional[_Value] = None,
    turn_speeds: Optional[_Value] = None,
    heights: Optional[_Range] = None,
    params: Optional[Mapping[str, _Range]] = None,
    axes: Optional[Mapping[str, _Range]] = None,
    engagements: Optional[int] = None,
    seed: Optional[int] = None,
    engine: Optional[str] = None,
    threads: Optional[int] = None,
    plugins: Optional[_Paths] = None,
    progress: Optional[_Progress] = None,
) -> _Table: ...
def compare(
    *,
    law: Optional[_Names] = None,
    target: Optional[Union[str, Sequence[str]]] = None,
    gains: Optional[_Range] = None,
    turn_speeds: Optional[_Range] = None,
    over: Optional[Mapping[str, _Range]] = None,
    params: Optional[Mapping[str, _Value]] = None,
    axes: Optional[Mapping[str, _Value]] = None,
    engagements: Optional[int] = None,
    seed: Optional[int] = None,
    engine: Optional[str] = None,
    threads: Optional[int] = None,
    plugins: Optional[_Paths] = None,
    progress: Optional[_Progress] = None,
) -> _Table: ...
def to_csv(table: _Table, path: Optional[_Path] = None) -> str: ...

def outcomes(
    *,
    law: Optional[str] = None,
    target: Optional[str] = None,
    gain: Optional[_Value] = None,
    coefficient: Optional[_Value] = None,
    turn_speed: Optional[_Value] = None,
    params: Optional[Mapping[str, _Value]] = None,
    start: Optional[Union[tuple[float, float], str]] = None,
    estimate: bool = False,
    engagements: int = 1000,
    seed: Optional[int] = None,
    engine: Optional[str] = None,
    threads: Optional[int] = None,
    plugins: Optional[_Paths] = None,
    progress: Optional[_Progress] = None,
) -> _Table: ...
def trace(
    *,
    law: Optional[str] = None,
    target: Optional[str] = None,
    gain: Optional[_Value] = None,
    coefficient: Optional[_Value] = None,
    turn_speed: Optional[_Value] = None,
    params: Optional[Mapping[str, _Value]] = None,
    start: Optional[Union[tuple[float, float], str]] = None,
    estimate: bool = False,
    seed: Optional[int] = None,
    engagement: int = 0,
    plugins: Optional[_Paths] = None,
) -> _Table: ...

class Engagement:
    def __init__(
        self,
        *,
        law: Optional[str] = None,
        target: Optional[str] = None,
        gain: Optional[_Value] = None,
        coefficient: Optional[_Value] = None,
        turn_speed: Optional[_Value] = None,
        params: Optional[Mapping[str, _Value]] = None,
        start: Optional[Union[tuple[float, float], str]] = None,
        estimate: bool = False,
        seed: Optional[int] = None,
        engagement: int = 0,
        plugins: Optional[_Paths] = None,
    ) -> None: ...
    def step(self, n: int = 1) -> bool: ...
    @property
    def tick(self) -> int: ...
    @property
    def target(self) -> tuple[float, float]: ...
    @property
    def interceptor(self) -> tuple[float, float]: ...
    @property
    def heading(self) -> float: ...
    @property
    def aim(self) -> Optional[tuple[float, float]]: ...
    @property
    def distance(self) -> float: ...
    @property
    def captured(self) -> bool: ...
    @property
    def escaped(self) -> bool: ...
    @property
    def ended(self) -> bool: ...
    @property
    def seed(self) -> int: ...
    @property
    def engagement(self) -> int: ...
    @property
    def summary(self) -> str: ...
    @property
    def state(self) -> dict[str, Any]: ...

__all__ = [
    "__version__",
    "laws", "targets", "parameters", "load_plugin",
    "sweep", "envelope", "compare", "to_csv",
    "outcomes", "trace", "Engagement",
]
