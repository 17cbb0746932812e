"""One cell's outcomes, one engagement's trace and the stepping engagement,
against what interception-sweep and interception-trace write."""

import csv
import json
import math
import os
import signal
import subprocess
import sys
import threading

import numpy as np
import pytest

import interception_bench as bench
from interception_bench._table import make_table, table_metadata

try:
    import pandas
except ImportError:
    pandas = None


def columns(table) -> dict:
    """A table's columns as NumPy arrays, DataFrame or structured array."""
    if pandas is not None and isinstance(table, pandas.DataFrame):
        return {name: table[name].to_numpy() for name in table.columns}
    return {name: table[name] for name in table.dtype.names}


def sweep_rows(text: bytes) -> list:
    lines = [line for line in text.decode().splitlines() if not line.startswith("#")]
    return list(csv.DictReader(lines))


def program_error(program: str, *arguments: str) -> str:
    """A program's message for bad arguments, as the module words it."""
    path = os.environ["INTERCEPTION_TRACE" if program == "interception-trace"
                      else "INTERCEPTION_SWEEP"]
    run = subprocess.run([path, *arguments], capture_output=True, text=True)
    assert run.returncode == 2, run.stderr
    message = run.stderr.strip()
    prefix, suffix = f"{program}: ", " (see --help)"
    assert message.startswith(prefix), message
    message = message[len(prefix):]
    return message[:-len(suffix)] if message.endswith(suffix) else message


def nearest_rank(values, percent: int) -> float:
    ordered = sorted(values)
    return ordered[(percent * len(ordered) + 99) // 100 - 1]


def median(values) -> float:
    ordered = sorted(values)
    middle = len(ordered) // 2
    if len(ordered) % 2:
        return ordered[middle]
    return (ordered[middle - 1] + ordered[middle]) / 2


def fixed(value, decimals: int) -> str:
    return "" if value is None else f"{value:.{decimals}f}"


def aggregate(table) -> dict:
    """A cell's outcomes as the sweep's row writes them."""
    cell = table if isinstance(table, dict) else columns(table)
    captured = cell["captured"].astype(bool)
    ticks = [int(t) for t in cell["ticks"][captured]]
    misses = [float(m) for m in cell["miss_distance"][~captured]]
    escapes = cell["engagement"][~captured]
    return {
        "engagements": str(len(captured)),
        "captured": str(len(ticks)),
        "capture_rate": fixed(len(ticks) / len(captured), 4),
        "mean_ticks": fixed(sum(ticks) / len(ticks) if ticks else None, 2),
        "median_ticks": fixed(median(ticks) if ticks else None, 2),
        "p90_ticks": fixed(nearest_rank(ticks, 90) if ticks else None, 2),
        "miss_mean": fixed(math.fsum(misses) / len(misses) if misses else None, 3),
        "miss_median": fixed(median(misses) if misses else None, 3),
        "miss_p90": fixed(nearest_rank(misses, 90) if misses else None, 3),
        "first_escape": str(int(escapes[0])) if len(escapes) else "",
    }


# A cell of a sweep, of an envelope: the sweep's arguments for one cell and
# the same cell as outcomes() names it.
CELLS = {
    "lead": (["-c", "0.75:0.75:1", "-t", "2:2:1"],
             dict(coefficient=0.75, turn_speed=2)),
    "pn against weave, noisy": (
        ["--law", "pn", "--target", "weave:period=90", "-g", "3:3:1", "-t", "3:3:1",
         "--axis", "noise=2:2:1"],
        dict(law="pn", target="weave:period=90", gain=3, turn_speed=3, params={"noise": 2})),
    "envelope": (["--envelope", "--heights", "120:400:280"],
                 dict(start=(120, 400))),
}


def cell_row(rows: list, name: str) -> dict:
    if name != "envelope":
        assert len(rows) == 1
        return rows[0]
    (row,) = [r for r in rows if (r["p_start_y"], r["x_start_y"]) == ("120", "400")]
    return row


@pytest.mark.parametrize("name", CELLS)
def test_outcomes_aggregate_to_the_sweeps_row(name, run_sweep):
    arguments, keywords = CELLS[name]
    row = cell_row(sweep_rows(run_sweep(*arguments, "-n", "300", "--seed", "11")), name)
    table = bench.outcomes(**keywords, engagements=300, seed=11)
    expected = {key: row[key] for key in aggregate(table)}
    assert aggregate(table) == expected
    assert 0 < int(row["captured"]) < 300  # both outcomes present
    assert table_metadata(table)["seed"] == 11


def test_outcomes_columns_and_start_heights():
    table = bench.outcomes(engagements=40, seed=5)
    cell = columns(table)
    assert list(cell) == ["engagement", "captured", "ticks", "miss_distance",
                          "target_start_y", "interceptor_start_y"]
    assert [cell[n].dtype for n in cell] == [np.int64, np.bool_, np.int64, np.float64,
                                             np.float64, np.float64]
    assert list(cell["engagement"]) == list(range(40))
    assert np.isnan(cell["miss_distance"][cell["captured"]]).all()
    assert not np.isnan(cell["miss_distance"][~cell["captured"]]).any()
    # Where the engines start each engagement: the traced engagement's start.
    for engagement in (0, 1, 17, 39):
        run = bench.Engagement(seed=5, engagement=engagement)
        assert run.target[1] == cell["target_start_y"][engagement]
        assert run.interceptor[1] == cell["interceptor_start_y"][engagement]
        assert run.tick == 0 and run.aim is None
        run.step(10_000)
        assert run.tick == cell["ticks"][engagement]
        assert run.captured == cell["captured"][engagement]
    fixed_start = columns(bench.outcomes(start=(120, 400), engagements=10, seed=5))
    assert (fixed_start["target_start_y"] == 120).all()
    assert (fixed_start["interceptor_start_y"] == 400).all()


# More engagements than one chunk of work, so that threads share the cell.
ENGINE_CELL = dict(law="pn", gain=3, params={"noise": 1}, engagements=5000, seed=3)


@pytest.fixture(scope="module")
def scalar_cell():
    return columns(bench.outcomes(**ENGINE_CELL, engine="scalar", threads=1))


@pytest.mark.parametrize("engine", ["sse2", "avx2", "avx512", None])
def test_engines_and_threads_do_not_change_outcomes(engine, scalar_cell):
    calls = []
    try:
        table = bench.outcomes(**ENGINE_CELL, engine=engine, threads=3,
                               progress=lambda done, total: calls.append((done, total)))
    except ValueError as error:
        assert "which this one lacks" in str(error)
        pytest.skip(str(error))
    for name, values in scalar_cell.items():
        np.testing.assert_array_equal(values, columns(table)[name], err_msg=name)
    assert calls and calls[-1] == (5000, 5000)
    assert all(total == 5000 for _, total in calls)


def test_seed_drawn_when_none_is_given():
    table = bench.outcomes(engagements=5)
    seed = table_metadata(table)["seed"]
    again = bench.outcomes(engagements=5, seed=seed)
    for name, values in columns(table).items():
        np.testing.assert_array_equal(values, columns(again)[name])


TRACES = {
    "default": ["--seed", "42", "--engagement", "7"],
    "pn, weave, noise and delay": ["--law", "pn", "--target", "weave:period=90", "-g", "3.5",
                                   "--param", "noise=2", "--param", "delay=2", "--seed", "9"],
    "envelope's cell": ["--start", "120,400", "-t", "3", "--seed", "4", "--engagement", "2"],
    "comparison's estimate": ["--estimate", "--seed", "4"],
}
TRACE_KEYWORDS = {
    "default": dict(seed=42, engagement=7),
    "pn, weave, noise and delay": dict(law="pn", target="weave:period=90", gain=3.5,
                                       params={"noise": 2, "delay": 2}, seed=9),
    "envelope's cell": dict(start=(120, 400), turn_speed=3, seed=4, engagement=2),
    "comparison's estimate": dict(estimate=True, seed=4),
}


@pytest.mark.parametrize("name", TRACES)
def test_trace_is_the_programs_csv(name, run_trace):
    table = bench.trace(**TRACE_KEYWORDS[name])
    text = run_trace(*TRACES[name]).decode()
    assert bench.to_csv(table) == text
    # The columns are the CSV's, each number the double its field writes.
    header, *rows = list(csv.reader(text.splitlines()))
    cell = columns(table)
    assert list(cell) == header
    assert cell["tick"].dtype == np.int64
    for index, column in enumerate(header[1:-1], start=1):
        assert cell[column].dtype == np.float64, column
        assert list(cell[column]) == [float(row[index]) for row in rows], column
    assert list(cell["event"]) == [row[-1] for row in rows]
    assert cell["event"][-1] in ("captured", "escaped")
    metadata = table_metadata(table)
    assert metadata["keywords"] == {"estimate": False, "engagement": 0,
                                    **TRACE_KEYWORDS[name]}
    assert metadata["seed"] == TRACE_KEYWORDS[name]["seed"]
    # A selection of its rows writes those rows as the program wrote them.
    lines = text.splitlines(keepends=True)
    assert bench.to_csv(table[3:6]) == "".join(lines[:1] + lines[4:7])


def test_trace_columns_are_views_that_outlive_the_call():
    table = bench.trace(seed=42, engagement=7)
    expected = bench.to_csv(table)
    distance = np.asarray(columns(table)["distance"])
    base = distance
    while isinstance(base, np.ndarray) and base.base is not None:
        base = base.base
    if pandas is not None:
        assert base is table_metadata(table)["run"]  # the trace's memory, not a copy
    del table, base
    import gc
    gc.collect()
    assert list(distance) == [float(line.split(",")[8]) for line in expected.splitlines()[1:]]


WITHOUT_PANDAS = """
import sys
sys.modules["pandas"] = None  # as if it were not installed
import numpy as np
import interception_bench as bench
table = bench.trace(seed=42, engagement=7)
assert isinstance(table, np.ndarray) and table.dtype["p_x"] == np.float64, table.dtype
cell = bench.outcomes(engagements=600, seed=5)
assert isinstance(cell, np.ndarray) and cell.dtype.metadata["seed"] == 5
assert cell.dtype["captured"] == np.bool_
np.save(sys.argv[1], cell)
sys.stdout.write(bench.to_csv(table))
"""


def test_without_pandas_tables_are_structured_arrays(run_trace, tmp_path):
    saved = tmp_path / "cell.npy"
    run = subprocess.run([sys.executable, "-c", WITHOUT_PANDAS, saved], capture_output=True,
                         text=True)
    assert run.returncode == 0, run.stderr
    assert run.stdout == run_trace("--seed", "42", "--engagement", "7").decode()
    # The records hold the columns' values, row by row (over several chunks).
    records = np.load(saved)
    for name, values in columns(bench.outcomes(engagements=600, seed=5)).items():
        np.testing.assert_array_equal(records[name], values, err_msg=name)


# Numbers as the trace writes them, the shortest text that reads back the
# same double, with an exponent only where that is shorter (as Qt writes
# them): such a column reads as float64 and writes back unchanged.
SHORTEST = "p_x,rate\n50,1000\n52.5,1e+05\n0.001,1e-04\n120000,0.00012345\n-2,1.5e-05\n"


def test_numbers_in_their_shortest_form_write_back_unchanged():
    lines = SHORTEST.splitlines()
    values = [[float(field) for field in line.split(",")] for line in lines[1:]]
    table = make_table([(name, np.array([row[c] for row in values]), -1)
                        for c, name in enumerate(lines[0].split(","))], {})
    assert bench.to_csv(table) == SHORTEST


def test_trace_has_the_seekers_columns_with_noise():
    names = list(columns(bench.trace(**TRACE_KEYWORDS["pn, weave, noise and delay"])))
    assert names[9:] == ["p_measured_x", "p_measured_y", "los_rate", "los_rate_filtered",
                         "event"]


@pytest.mark.parametrize("name", TRACES)
def test_stepping_gives_the_traces_rows(name):
    keywords = TRACE_KEYWORDS[name]
    rows = columns(bench.trace(**keywords))
    run = bench.Engagement(**keywords)
    count = len(rows["tick"])
    for index in range(count):
        assert not run.ended
        ended = run.step()
        state = run.state
        for column in ("tick", "p_x", "p_y", "x_x", "x_y", "heading", "aim_x", "aim_y",
                       "distance", "event"):
            assert state[column] == rows[column][index], (index, column)
        assert ended == (index + 1 == count)
    assert run.captured == (rows["event"][-1] == "captured")
    assert run.escaped != run.captured
    # An ended engagement stays as it ended.
    assert run.step(5) and run.tick == count
    assert f"tick={count}" in repr(run)


def test_engagement_steps_several_ticks_and_starts_at_the_start():
    run = bench.Engagement(seed=42, engagement=7)
    assert "running" in repr(run)
    assert (run.tick, run.heading, run.ended, run.captured) == (0, 180.0, False, False)
    assert run.distance == math.dist(run.target, run.interceptor)
    rows = columns(bench.trace(seed=42, engagement=7))
    run.step(3)
    assert run.tick == 3
    assert run.target == (rows["p_x"][2], rows["p_y"][2])
    assert run.aim == (rows["aim_x"][2], rows["aim_y"][2])


# Bad values: the programs' own messages, naming the keyword.
PLUGIN_OPTION = {"--plugin FILE": "plugins=FILE"}
TRACE_ERRORS = [
    (dict(law="nosuch", seed=1), ["--law", "nosuch", "--seed", "1"], "law"),
    (dict(target="weave:period=-5", seed=1), ["--target", "weave:period=-5", "--seed", "1"],
     "target"),
    (dict(turn_speed="fast", seed=1), ["-t", "fast", "--seed", "1"], "turn_speed"),
    (dict(gain="1:2:0.5", seed=1), ["-g", "1:2:0.5", "--seed", "1"], "gain"),
    (dict(params={"noise": 99}, seed=1), ["--param", "noise=99", "--seed", "1"],
     "params['noise']"),
    (dict(params={"nothing": 1}, seed=1), ["--param", "nothing=1", "--seed", "1"], "params"),
    (dict(start=(120, 9999), seed=1), ["--start", "120,9999", "--seed", "1"], "start"),
    (dict(seed=-1), ["--seed", "-1"], "seed"),
    (dict(), [], "seed"),
    (dict(seed=1, engagement=1_000_000_000), ["--seed", "1", "--engagement", "1000000000"],
     "engagement"),
]


@pytest.mark.parametrize("keywords,arguments,keyword", TRACE_ERRORS)
@pytest.mark.parametrize("function", ["trace", "Engagement"])
def test_bad_trace_options_raise_the_programs_message(function, keywords, arguments, keyword,
                                                      keyword_message):
    message = program_error("interception-trace", *arguments)
    with pytest.raises(ValueError) as raised:
        getattr(bench, function)(**keywords)
    assert str(raised.value) == keyword_message(message, keyword, PLUGIN_OPTION)


RUN_ERRORS = [
    (dict(engagements=0), ["-n", "0"], "engagements"),
    (dict(engagements=1_000_000_001), ["-n", "1000000001"], "engagements"),
    (dict(engine="mmx"), ["--engine", "mmx"], "engine"),
    (dict(threads=0), ["--threads", "0"], "threads"),
]


@pytest.mark.parametrize("keywords,arguments,keyword", RUN_ERRORS)
def test_bad_run_options_raise_the_sweeps_message(keywords, arguments, keyword, keyword_message):
    message = program_error("interception-sweep", *arguments)
    with pytest.raises(ValueError) as raised:
        bench.outcomes(seed=1, **keywords)
    assert str(raised.value) == keyword_message(message, keyword)


# Where a message names further options, they too are the keywords.
@pytest.mark.parametrize("function, keywords, message", [
    (bench.trace, dict(seed=1, start=(120, 400), estimate=True),
     r"estimate: has no place beside start=: "),
    (bench.trace, dict(seed=1, law="pn", coefficient=0.5),
     r"coefficient: .* with gain=$"),
    (bench.outcomes, dict(seed=1, plugins="/nonexistent/x.so"), r"plugins: /nonexistent/x\.so: "),
    (bench.Engagement, dict(seed=1, params={"noise": 1, "lag": 99}), r"params\['lag'\]: '99' "),
    (bench.trace, dict(seed=1, gain=1, coefficient=0.5),
     r"gain: coefficient= gives the gain already; give one of them$"),
    (bench.outcomes, dict(seed=1, start="120"), r"start: '120' is not P,X: "),
    (bench.trace, dict(seed=1, law="pn:nosuch=1"), r"law: 'nosuch' is not a parameter of pn"),
    (bench.outcomes, dict(seed=1, turn_speed="1:3"),
     r"turn_speed: '1:3' is a range; a trace replays one cell$"),
])
def test_messages_name_the_keywords(function, keywords, message):
    with pytest.raises(ValueError, match=f"^{message}"):
        function(**keywords)


# Plugins load only before the first cell runs: an interpreter of its own.
PLUGIN_SCRIPT = """
import json, sys
import numpy as np
import interception_bench as bench
path = sys.argv[1]
keywords = dict(plugins=path, law="deviated", target="step", turn_speed=2, seed=7)
table = bench.outcomes(**keywords, engagements=200)
laws = {law["name"]: law for law in bench.laws()}
gain = laws["deviated"]["gains"][0]["default"]
cell = {name: [None if isinstance(v, float) and np.isnan(v) else v for v in table[name].tolist()]
        for name in ("engagement", "captured", "ticks", "miss_distance")}
trace = bench.to_csv(bench.trace(**keywords, engagement=3))
keywords["law"] = "deviated:near_range=40"
near = bench.outcomes(**keywords, engagements=200)
near = {name: [None if isinstance(v, float) and np.isnan(v) else v for v in near[name].tolist()]
        for name in ("engagement", "captured", "ticks", "miss_distance")}
print(json.dumps({"gain": gain, "cell": cell, "near": near, "trace": trace}))
"""


def test_a_plugins_law_and_target(example_plugin, run_sweep, run_trace):
    result = subprocess.run([sys.executable, "-c", PLUGIN_SCRIPT, example_plugin],
                            capture_output=True, text=True, check=True)
    report = json.loads(result.stdout)
    cell = {name: np.array([math.nan if v is None else v for v in values])
            for name, values in report["cell"].items()}
    gain = format(report["gain"], "g")
    common = ["--plugin", example_plugin, "--law", "deviated", "--target", "step", "--seed", "7"]
    (row,) = sweep_rows(run_sweep(*common, "-g", f"{gain}:{gain}:1", "-t", "2:2:1", "-n", "200"))
    assert aggregate(cell) == {key: row[key] for key in aggregate(cell)}
    # The law's own parameter, as the sweep's --law takes it.
    near = {name: np.array([math.nan if v is None else v for v in values])
            for name, values in report["near"].items()}
    law = common.index("deviated")
    (row,) = sweep_rows(run_sweep(*common[:law], "deviated:near_range=40", *common[law + 1:],
                                  "-g", f"{gain}:{gain}:1", "-t", "2:2:1", "-n", "200"))
    assert aggregate(near) == {key: row[key] for key in aggregate(near)}
    assert aggregate(near) != aggregate(cell)
    assert report["trace"] == run_trace(*common, "-t", "2", "--engagement", "3").decode()


def test_a_bad_plugin_raises_the_programs_message(tmp_path, keyword_message):
    missing = str(tmp_path / "missing.so")
    message = program_error("interception-trace", "--plugin", missing, "--seed", "1")
    with pytest.raises(ValueError) as raised:
        bench.trace(seed=1, plugins=missing)
    assert str(raised.value) == keyword_message(message, "plugins")


@pytest.mark.parametrize("keywords", [
    dict(gain=[1, 2]),
    dict(turn_speed=object()),
    dict(law=3),
    dict(params=[("noise", 1)]),
    dict(params={"noise": [1, 2]}),
    dict(start=120),
    dict(start=(120, "x")),
    dict(estimate="yes"),
    dict(engagements=2.5),
    dict(engagements=None),
    dict(threads=1.5),
    dict(plugins=3),
    dict(progress="often"),
])
def test_wrong_types_raise_type_error(keywords):
    with pytest.raises(TypeError):
        bench.outcomes(seed=1, **{"engagements": 3, **keywords})


@pytest.mark.parametrize("n,error", [("2", TypeError), (1.0, TypeError), (True, TypeError),
                                     (0, ValueError), (-3, ValueError)])
def test_step_takes_a_positive_count(n, error):
    run = bench.Engagement(seed=1)
    with pytest.raises(error):
        run.step(n)
    assert run.tick == 0


# A cell whose table takes 820 MB, far more than the seconds before the
# interrupt fill: allocating and filling both happen where Ctrl+C reaches.
LARGE_CELL = dict(engagements=20_000_000, seed=1, threads=2)


def interrupt_from_progress(calls):
    def progress(done, total):
        calls.append((done, total))
        raise KeyboardInterrupt

    return progress


def interrupt_from_signal(calls):
    timer = None

    def progress(done, total):
        nonlocal timer
        calls.append((done, total))
        if timer is None:  # interrupt while the run is under way
            timer = threading.Timer(0.2, os.kill, (os.getpid(), signal.SIGINT))
            timer.start()

    return progress


@pytest.mark.parametrize("interrupt", [interrupt_from_progress, interrupt_from_signal],
                         ids=["progress raises", "SIGINT"])
def test_ctrl_c_stops_a_large_run_and_the_next_one_works(interrupt):
    calls = []
    with pytest.raises(KeyboardInterrupt):
        bench.outcomes(**LARGE_CELL, progress=interrupt(calls))
    assert calls and calls[-1][0] < LARGE_CELL["engagements"]
    table = bench.outcomes(engagements=10, seed=1)
    assert len(columns(table)["ticks"]) == 10


def test_an_exception_from_progress_stops_the_run():
    def progress(done, total):
        raise RuntimeError("enough")

    with pytest.raises(RuntimeError, match="enough"):
        bench.outcomes(engagements=5_000_000, seed=1, engine="scalar", threads=2,
                       progress=progress)


def test_a_table_larger_than_the_memory_available_is_refused(monkeypatch):
    calls = []
    monkeypatch.setattr(bench._trace, "_available_memory", lambda: 40_999)
    with pytest.raises(ValueError, match=r"^engagements: 1000 engagements' outcomes take "
                                         r"41000 bytes, more than the 40999 bytes of memory "
                                         r"available$"):
        bench.outcomes(engagements=1000, seed=1, progress=lambda *done: calls.append(done))
    assert calls == []  # refused before it ran
    monkeypatch.setattr(bench._trace, "_available_memory", lambda: 41_000)
    assert len(columns(bench.outcomes(engagements=1000, seed=1))["ticks"]) == 1000


def test_the_largest_cell_is_refused_where_its_table_does_not_fit():
    needed = 41 * 10**9
    available = bench._trace._available_memory()
    assert 0 < available
    if available >= needed:
        pytest.skip(f"{available} bytes available: the table of 10**9 engagements fits")
    with pytest.raises(ValueError, match=rf"^engagements: 1000000000 engagements' outcomes take "
                                         rf"{needed} bytes, more than the \d+ bytes of memory"):
        bench.outcomes(engagements=10**9, seed=1)
