"""The programs' CSV as a table and back: types read from the text, and the
same bytes written again, for either kind of table."""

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


@pytest.fixture(params=["pandas", "numpy"])
def backend(request, monkeypatch):
    if request.param == "numpy":
        monkeypatch.setattr(_table, "_pandas", None)
    return request.param


def test_types_and_metadata(backend):
    table = _table.parse_csv(CSV, {"seed": 3})
    metadata = _table.table_metadata(table)
    assert metadata["seed"] == 3
    assert metadata["comments"] == CSV.splitlines()[:2]
    assert metadata["decimals"] == {"best_gain": [2, 1, 1], "rate": 4, "first_escape": 0}
    assert table["captured"].dtype == np.int64
    assert table["rate"].dtype == np.float64
    assert table["first_escape"].dtype == np.float64  # an empty field: NaN
    assert np.isnan(table["first_escape"][0]) and table["first_escape"][1] == 17
    assert np.isnan(np.asarray(table["nothing"], dtype=float)).all()
    assert list(table["target"])[0] == 'weave:a="3",period=90'
    assert list(table["reaches_99"]) == ["yes", "no", "no"]


def test_round_trip_is_byte_exact(backend, tmp_path):
    table = _table.parse_csv(CSV, {})
    assert _table.to_csv(table) == CSV
    path = tmp_path / "table.csv"
    assert _table.to_csv(table, path) == CSV
    assert path.read_bytes() == CSV.encode()


def test_selected_rows_keep_their_decimals():
    """A DataFrame's selection writes each row as the program wrote it."""
    table = _table.parse_csv(CSV, {})
    if _table._pandas is None:
        pytest.skip("pandas is not installed")
    selected = table[table["law"] == "pn"]
    lines = CSV.splitlines(keepends=True)
    assert _table.to_csv(selected) == "".join(lines[:3] + lines[4:])


@pytest.mark.parametrize("text", ["", "a,b\n", "# only a comment\nx\n"])
def test_tables_without_rows(text, backend):
    table = _table.parse_csv(text, {})
    assert len(table) == 0
    assert _table.to_csv(table) == text


def test_ragged_row_refused():
    with pytest.raises(ValueError, match="line 3"):
        _table.parse_csv("a,b\n1,2\n3\n", {})
