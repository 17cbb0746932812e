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
different decimals.
"""

from __future__ import annotations

import csv
import decimal
import io
import math
import os
import re

import numpy as np

try:
    import pandas as _pandas
except ImportError:  # the structured arrays then
    _pandas = None

__all__ = ["make_table", "parse_csv", "to_csv", "table_metadata"]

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


_INTEGER = re.compile(r"-?[0-9]+\Z")
_DECIMAL = re.compile(r"-?[0-9]+\.([0-9]+)\Z")
# A number in the shortest form that reads back to the same double, with an
# exponent where that is shorter (interception-trace's columns).
_SHORTEST = re.compile(r"-?[0-9]+(\.[0-9]+)?e[+-][0-9]+\Z")
_COMMENT = "#"


def _split(text: str) -> tuple[list[str], list[str], list[list[str]]]:
    """The comment lines, the header's names and the rows' fields."""
    lines = text.splitlines()
    comments = []
    while lines and lines[0].startswith(_COMMENT):
        comments.append(lines.pop(0))
    rows = list(csv.reader(lines))
    if not rows:
        return comments, [], []
    names, rows = rows[0], rows[1:]
    for number, row in enumerate(rows, start=2 + len(comments)):
        if len(row) != len(names):
            raise ValueError(f"CSV line {number}: {len(row)} fields where the header has "
                             f"{len(names)}")
    return comments, names, rows


def _decimals(text: str) -> int | None:
    """The decimals a number is written with; None for text."""
    if _INTEGER.match(text):
        return 0
    match = _DECIMAL.match(text)
    if match:
        return len(match.group(1))
    return -1 if _SHORTEST.match(text) else None  # -1: in its shortest form


def _column(texts: list[str]) -> tuple[np.ndarray, int | list | None]:
    """A column's values and the decimals its numbers are written with:
    one number for the column, or per row where the rows differ (a
    comparison's best gain has the decimals of each row's law); None for
    integers and text."""
    filled = [t for t in texts if t != ""]
    kinds = [_decimals(t) for t in filled]
    if any(kind is None for kind in kinds):
        return np.array(texts, dtype=object), None
    if filled and all(kind == 0 for kind in kinds) and len(filled) == len(texts):
        return np.array([int(t) for t in texts], dtype=np.int64), None
    values = np.array([float(t) if t else math.nan for t in texts], dtype=np.float64)
    if len(set(kinds)) > 1:
        return values, [_decimals(t) if t else kinds[0] for t in texts]
    return values, kinds[0] if kinds else None


def parse_csv(text: str, metadata: dict):
    """A program's CSV text as a table (interception-trace's).

    Parameters
    ----------
    text : str
        The CSV as the program writes it: "# " comment lines, the header,
        the rows; fields holding commas or quotes in double quotes.
    metadata : dict
        What the table carries besides its columns (the seed, the program's
        arguments); "comments" and "decimals" are added to a copy of it.

    Returns
    -------
    pandas.DataFrame or numpy.ndarray
        A DataFrame (metadata in .attrs) when pandas imports, else a
        structured array (metadata in .dtype.metadata).
    """
    comments, names, rows = _split(text)
    columns = {}
    decimals = {}
    for index, name in enumerate(names):
        values, places = _column([row[index] for row in rows])
        columns[name] = values
        if places is not None:
            decimals[name] = places
    attributes = dict(metadata)
    attributes["comments"] = comments
    attributes["decimals"] = decimals
    if _pandas is not None:
        frame = _pandas.DataFrame(columns, columns=names)
        frame.attrs.update(attributes)
        return frame
    return _structured(names, columns, len(rows), attributes)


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
