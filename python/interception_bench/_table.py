"""The runs' results as tables, and the programs' CSV of them.

A table is a pandas DataFrame when pandas can be imported, a NumPy
structured array otherwise, with the columns of the program's CSV. Its
metadata (DataFrame.attrs, or the structured dtype's .metadata) keeps the
CSV's comment lines, each decimal column's number of decimals and the run
("run"), so that to_csv() gives the program's bytes.

Column types, as the CSV's text would give them: a column whose values are
all whole numbers written without decimals is int64; one of decimals (or of
whole numbers with empty fields) is float64, an empty field NaN; any other
column is text (object in a DataFrame, str in a structured array). The
numbers are the run's own, not rounded to the CSV's decimals. A column's
decimals are one number, or a list by row where its rows are written with
different decimals; -1 where the numbers are written in the shortest form
that reads back the same double (a trace's, whose every number but the tick
is float64).
"""

from __future__ import annotations

import decimal
import math
import os

import numpy as np

try:
    import pandas as _pandas
except ImportError:  # the structured arrays then
    _pandas = None

__all__ = ["make_table", "to_csv", "table_metadata"]

_RUN = "run"


def make_table(columns, metadata: dict):
    """A table over (name, values, decimals) columns.

    Parameters
    ----------
    columns : list of tuple
        Per column its name, its values (an array, or a list of str) and
        its decimals (None, a number, or a list by row).
    metadata : dict
        What the table carries besides its columns; "decimals" is added to
        a copy of it.

    Returns
    -------
    pandas.DataFrame or numpy.ndarray
        A DataFrame (metadata in .attrs) over the arrays without copying
        them when pandas imports, else a structured array (metadata in
        .dtype.metadata).
    """
    names = [name for name, _, _ in columns]
    arrays = {name: values if isinstance(values, np.ndarray) else np.array(values, dtype=object)
              for name, values, _ in columns}
    attributes = dict(metadata)
    attributes["decimals"] = {name: places for name, _, places in columns
                              if places is not None}
    count = len(next(iter(arrays.values()))) if arrays else 0
    if _pandas is not None:
        frame = _pandas.DataFrame(arrays, columns=names, copy=False)
        frame.attrs.update(attributes)
        return frame
    return _structured(names, arrays, count, attributes)


def _structured(names, columns, count, attributes) -> np.ndarray:
    fields = []
    for name in names:
        values = columns[name]
        if values.dtype == object:
            width = max((len(v) for v in values), default=1)
            fields.append((name, f"U{max(1, width)}"))
        else:
            fields.append((name, values.dtype))
    table = np.zeros(count, dtype=np.dtype(fields, metadata=attributes))
    for name in names:
        table[name] = columns[name]
    return table


def table_metadata(table) -> dict:
    """The metadata of a table of this package (empty for any other)."""
    if _pandas is not None and isinstance(table, _pandas.DataFrame):
        return dict(table.attrs)
    metadata = getattr(getattr(table, "dtype", None), "metadata", None)
    return dict(metadata) if metadata else {}


def _field(value, places: int | None) -> str:
    """One value as the programs write it."""
    if isinstance(value, (str, np.str_)):
        if "," in value or '"' in value:
            return '"' + value.replace('"', '""') + '"'
        return value
    if isinstance(value, (bool, np.bool_)):
        return "yes" if value else "no"
    if isinstance(value, (int, np.integer)):
        return str(int(value))
    number = float(value)
    if math.isnan(number):
        return ""
    if places is None or places < 0:
        return _shortest(number)
    return f"{number:.{places}f}"


def _shortest(number: float) -> str:
    """The shortest text that reads back to the same double, as the programs
    write it: an exponent of at least two digits where that is shorter than
    the plain form (1e-04, but 0.001 and 120000), and 0 for -0."""
    if number == 0:
        return "0"
    if not math.isfinite(number):
        return repr(number)
    sign, digits, exponent = decimal.Decimal(repr(number)).normalize().as_tuple()
    text = "".join(str(d) for d in digits)
    point = len(text) + exponent  # where the point goes in the digits
    if point <= 0:
        plain = "0." + "0" * -point + text
    elif point >= len(text):
        plain = text + "0" * (point - len(text))
    else:
        plain = text[:point] + "." + text[point:]
    power = point - 1
    scientific = (text[0] + ("." + text[1:] if len(text) > 1 else "")
                  + ("e-" if power < 0 else "e+") + f"{abs(power):02d}")
    chosen = plain if len(plain) <= len(scientific) else scientific
    return ("-" if sign else "") + chosen


def _rows(table) -> list:
    """Each row's place in the table the run made: a DataFrame's index
    labels where they are (a selection of its rows keeps them), else the
    positions."""
    if _pandas is not None and isinstance(table, _pandas.DataFrame):
        labels = table.index.tolist()
        if all(isinstance(label, (int, np.integer)) for label in labels):
            return [int(label) for label in labels]
    return list(range(len(table)))


def _columns(table) -> list[tuple[str, list]]:
    if _pandas is not None and isinstance(table, _pandas.DataFrame):
        return [(str(name), table[name].tolist()) for name in table.columns]
    return [(name, table[name].tolist()) for name in table.dtype.names]


def _places(decimals, row: int) -> int | None:
    """The decimals of one row of a column."""
    if isinstance(decimals, list):
        return decimals[row] if 0 <= row < len(decimals) else None
    return decimals


def _unchanged(table, run) -> bool:
    """Whether `table` holds the run's rows as the run made them: every
    column, every row in its place, every value."""
    columns = run.columns()
    if len(table) != (len(columns[0][1]) if columns else 0):
        return False
    if _pandas is not None and isinstance(table, _pandas.DataFrame):
        if [str(name) for name in table.columns] != [name for name, _, _ in columns]:
            return False
        if not table.index.equals(_pandas.RangeIndex(len(table))):
            return False
        current = {name: table[name].to_numpy() for name, _, _ in columns}
    else:
        if list(table.dtype.names or ()) != [name for name, _, _ in columns]:
            return False
        current = {name: table[name] for name, _, _ in columns}
    for name, values, _ in columns:
        if isinstance(values, np.ndarray):
            if current[name].dtype != values.dtype or not np.array_equal(
                    current[name], values, equal_nan=values.dtype.kind == "f"):
                return False
        elif [str(value) for value in current[name]] != values:
            return False
    return True


def _written(table, metadata: dict) -> str:
    """The CSV of a table that is not the run's as it was made: a selection
    of its rows or columns, or one with values changed; each number with the
    decimals the program writes it with."""
    decimals = metadata.get("decimals", {})
    columns = _columns(table)
    lines = [f"{line}\n" for line in metadata.get("comments", [])]
    if columns:
        lines.append(",".join(_field(name, None) for name, _ in columns) + "\n")
        for place, row in zip(_rows(table), zip(*(values for _, values in columns))):
            lines.append(",".join(_field(value, _places(decimals.get(name), place))
                                  for (name, _), value in zip(columns, row)) + "\n")
    return "".join(lines)


def to_csv(table, path: str | os.PathLike | None = None) -> str:
    """A table in the program's CSV format.

    Writes the comment lines, the header and the rows, each number with the
    decimals the program wrote it with: for a table of sweep(), envelope(),
    compare() or trace(), byte for byte what the program writes for the
    same options (interception-sweep --output FILE).

    Parameters
    ----------
    table : pandas.DataFrame or numpy.ndarray
        A table from this package (its metadata tells the format).
    path : str or os.PathLike, optional
        Where to write the text as well.

    Returns
    -------
    str
        The CSV text.
    """
    metadata = table_metadata(table)
    run = metadata.get(_RUN)
    if run is not None and _unchanged(table, run):
        text = run.csv()
    else:
        text = _written(table, metadata)
    if path is not None:
        with open(path, "w", encoding="utf-8", newline="") as file:
            file.write(text)
    return text
