"""Tables over a run's columns and the programs' CSV of them: the same bytes
written from the columns, for either kind of table, where the table is no
longer the run's as it was made."""

import math

import numpy as np
import pytest

from interception_bench import _table

# A comparison's rows write each law's gain with its own decimals; a target
# spec holds commas and quotes; empty fields; a negative zero.
CSV = ('# how the figures come about, "quoted", with commas.\n'
       '# a second line\n'
       'law,target,best_gain,captured,rate,first_escape,reaches_99,nothing\n'
       'lead,"weave:a=""3"",period=90",0.75,10,0.1000,,yes,\n'
       'pn,drift,3.5,7,-0.0000,17,no,\n'
       'pn,jink,4.0,0,1.0000,0,no,\n')
# The same table's columns as a run hands them out: (name, values, decimals).
COLUMNS = [
    ("law", ["lead", "pn", "pn"], None),
    ("target", ['weave:a="3",period=90', "drift", "jink"], None),
    ("best_gain", np.array([0.75, 3.5, 4.0]), [2, 1, 1]),
    ("captured", np.array([10, 7, 0], dtype=np.int64), None),
    ("rate", np.array([0.1, -0.0, 1.0]), 4),
    ("first_escape", np.array([math.nan, 17, 0]), 0),
    ("reaches_99", ["yes", "no", "no"], None),
    ("nothing", np.full(3, math.nan), None),
]
COMMENTS = CSV.splitlines()[:2]


def make(columns=COLUMNS, comments=COMMENTS, **metadata):
    return _table.make_table(columns, {"comments": comments, **metadata})


@pytest.fixture(params=["pandas", "numpy"])
def backend(request, monkeypatch):
    if request.param == "numpy":
        monkeypatch.setattr(_table, "_pandas", None)
    return request.param


def test_types_and_metadata(backend):
    table = make(seed=3)
    metadata = _table.table_metadata(table)
    assert metadata["seed"] == 3
    assert metadata["comments"] == COMMENTS
    assert metadata["decimals"] == {"best_gain": [2, 1, 1], "rate": 4, "first_escape": 0}
    assert table["captured"].dtype == np.int64
    assert table["rate"].dtype == np.float64
    assert list(table["target"])[0] == 'weave:a="3",period=90'
    assert list(table["reaches_99"]) == ["yes", "no", "no"]


def test_round_trip_is_byte_exact(backend, tmp_path):
    table = make()
    assert _table.to_csv(table) == CSV
    path = tmp_path / "table.csv"
    assert _table.to_csv(table, path) == CSV
    assert path.read_bytes() == CSV.encode()


def test_selected_rows_keep_their_decimals():
    """A DataFrame's selection writes each row as the program wrote it."""
    table = make()
    if _table._pandas is None:
        pytest.skip("pandas is not installed")
    selected = table[table["law"] == "pn"]
    lines = CSV.splitlines(keepends=True)
    assert _table.to_csv(selected) == "".join(lines[:3] + lines[4:])


@pytest.mark.parametrize("columns, comments, text", [
    ([], [], ""),
    ([("a", np.array([], dtype=np.int64), None), ("b", np.array([]), 2)], [], "a,b\n"),
    ([("x", [], None)], ["# only a comment"], "# only a comment\nx\n"),
])
def test_tables_without_rows(columns, comments, text, backend):
    table = make(columns, comments)
    assert len(table) == 0
    assert _table.to_csv(table) == text
