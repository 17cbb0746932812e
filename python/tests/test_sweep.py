"""Runs over a grid from Python: the program's CSV from the module's table,
the table's types, the registries, errors in the program's words, progress
and Ctrl+C."""

import _thread
import json
import os
import shutil
import subprocess
import sys
import threading
import time

import numpy as np
import pytest

import interception_bench as bench
from interception_bench import _table


@pytest.fixture(params=["pandas", "numpy"])
def backend(request, monkeypatch):
    """Both kinds of table: the DataFrame, and the structured array a Python
    without pandas gets."""
    if request.param == "numpy":
        monkeypatch.setattr(_table, "_pandas", None)
    return request.param


def program_error(*arguments: str) -> str:
    """interception-sweep's one-line complaint about its arguments, without
    the program's name and the pointer to the help."""
    result = subprocess.run([os.environ["INTERCEPTION_SWEEP"], *arguments],
                            capture_output=True, text=True)
    assert result.returncode != 0
    line = result.stderr.strip().splitlines()[-1]
    prefix, suffix = "interception-sweep: ", " (see --help)"
    assert line.startswith(prefix)
    return line[len(prefix):].removesuffix(suffix)


# What the module is asked, and the same run on the program's command line.
RUNS = [
    pytest.param(bench.sweep, dict(engagements=200, seed=7),
                 ["-n", "200", "--seed", "7"], id="default sweep"),
    pytest.param(bench.sweep,
                 dict(law="pn", target="weave:amplitude=3,period=90", gains=[2, 3, 4],
                      turn_speeds="1:3:1", axes={"noise": "0:2:1"}, engagements=100, seed=11,
                      engine="scalar", threads=2),
                 ["--law", "pn", "--target", "weave:amplitude=3,period=90", "-g", "2:4:1",
                  "-t", "1:3:1", "--axis", "noise=0:2:1", "-n", "100", "--seed", "11"],
                 id="sweep over a parameter"),
    pytest.param(bench.envelope,
                 dict(heights="100:700:150", turn_speeds=2, engagements=50, seed=3),
                 ["--envelope", "--heights", "100:700:150", "-t", "2", "-n", "50",
                  "--seed", "3"], id="envelope"),
    pytest.param(bench.compare,
                 dict(law=["lead", "pn"], target=["drift", "weave:period=90,amplitude=2"],
                      turn_speeds="1:4:1.5", engagements=60, seed=5),
                 ["--compare", "--law", "lead,pn", "--target", "drift",
                  "--target", "weave:period=90,amplitude=2", "-t", "1:4:1.5", "-n", "60",
                  "--seed", "5"], id="compare"),
    pytest.param(bench.compare,
                 dict(law="lead,pn", target="drift", over={"noise": "0:4:2"},
                      axes={"filter": 3}, engagements=60, seed=5),
                 ["--compare", "--law", "lead,pn", "--target", "drift", "--over",
                  "noise=0:4:2", "--axis", "filter=3", "-n", "60", "--seed", "5"],
                 id="compare over noise"),
    # params= is --param, the one name of the setting: a range makes an
    # axis, a value fixes the parameter, as --axis (its former name) does.
    pytest.param(bench.sweep,
                 dict(law="pn", gains="2:3:1", turn_speeds="1:3:1",
                      params={"noise": "0:2:1", "lag": 1}, engagements=100, seed=11),
                 ["--law", "pn", "-g", "2:3:1", "-t", "1:3:1", "--axis", "noise=0:2:1",
                  "--axis", "lag=1", "-n", "100", "--seed", "11"],
                 id="params= as --axis"),
    pytest.param(bench.envelope,
                 dict(heights="100:700:300", turn_speeds=2, params={"lag": [0, 1]},
                      engagements=50, seed=3),
                 ["--envelope", "--heights", "100:700:300", "-t", "2", "--param", "lag=0:1:1",
                  "-n", "50", "--seed", "3"], id="envelope with params="),
    pytest.param(bench.compare,
                 dict(law="lead,pn", target="drift", over={"noise": "0:4:2"},
                      params={"filter": 3}, engagements=60, seed=5),
                 ["--compare", "--law", "lead,pn", "--target", "drift", "--over",
                  "noise=0:4:2", "--param", "filter=3", "-n", "60", "--seed", "5"],
                 id="compare with params="),
]


@pytest.mark.parametrize("function, keywords, arguments", RUNS)
def test_table_writes_the_programs_csv(function, keywords, arguments, backend, run_sweep,
                                       tmp_path):
    table = function(**keywords)
    expected = run_sweep(*arguments)
    assert bench.to_csv(table).encode() == expected
    path = tmp_path / "run.csv"
    bench.to_csv(table, path)
    assert path.read_bytes() == expected


def test_sweep_table_types(backend):
    table = bench.sweep(gains="0.5:1.0:0.25", turn_speeds="0.5:10:9.5", engagements=100, seed=7)
    metadata = _table.table_metadata(table)
    assert metadata["seed"] == 7
    assert metadata["keywords"] == dict(gains="0.5:1.0:0.25", turn_speeds="0.5:10:9.5",
                                        engagements=100, seed=7)
    assert metadata["comments"] == []
    assert metadata["decimals"]["capture_rate"] == 4
    assert metadata["decimals"]["turn_speed"] == 1
    names = list(table.columns) if backend == "pandas" else list(table.dtype.names)
    assert names[:4] == ["coefficient", "turn_speed", "engagements", "captured"]
    assert names[-1] == "first_escape"
    assert len(table) == 3 * 2
    assert table["engagements"].dtype == np.int64
    assert table["capture_rate"].dtype == np.float64
    # Empty fields are NaN: no miss distance without an escape, no time
    # without a capture; both kinds of cell are in this grid.
    captured = np.asarray(table["captured"])
    assert 0 < captured.min() and captured.max() == 100
    no_miss = np.isnan(np.asarray(table["miss_mean"], dtype=float))
    assert np.array_equal(no_miss, captured == 100)
    assert np.isnan(np.asarray(table["first_escape"], dtype=float)).any()


def test_compare_table_types(backend):
    table = bench.compare(law="lead,pn", target="drift", turn_speeds="2:4:2", engagements=40,
                          seed=1)
    metadata = _table.table_metadata(table)
    assert len(metadata["comments"]) == 2
    assert all(line.startswith("# ") for line in metadata["comments"])
    assert list(table["law"]) == ["lead", "lead", "pn", "pn"]
    assert set(table["reaches_99"]) <= {"yes", "no"}
    assert table["tied_gains"].dtype == np.int64
    assert table["best_gain"].dtype == np.float64


def test_seed_drawn_when_absent():
    first = bench.sweep(gains=1, turn_speeds=2, engagements=50)
    seed = _table.table_metadata(first)["seed"]
    assert isinstance(seed, int)
    again = bench.sweep(gains=1, turn_speeds=2, engagements=50, seed=seed)
    assert bench.to_csv(again) == bench.to_csv(first)


def test_registries_list_built_ins():
    laws = {law["name"]: law for law in bench.laws()}
    assert {"lead", "pn"} <= laws.keys()
    assert laws["lead"]["plugin"] is None
    (gain,) = laws["lead"]["gains"]
    assert gain["name"] == "coefficient"
    assert gain["minimum"] <= gain["default"] <= gain["maximum"]
    targets = {target["name"]: target for target in bench.targets()}
    assert {"drift", "weave", "jink"} <= targets.keys()
    assert "period" in [p["name"] for p in targets["weave"]["parameters"]]
    parameters = {p["name"]: p for p in bench.parameters()}
    assert {"noise", "filter", "lag"} <= parameters.keys()
    noise = parameters["noise"]
    assert noise["minimum"] <= noise["default"] <= noise["maximum"] and noise["step"] > 0


# Plugins load only before the first run of a process: each check runs in an
# interpreter of its own.
PLUGIN_SCRIPT = """
import json, sys
import interception_bench as bench
path, how = sys.argv[1], sys.argv[2]
before = {law["name"] for law in bench.laws()}
if how == "load_plugin":
    bench.load_plugin(path)
    table = None
else:
    table = bench.sweep(plugins=[path], law="lead", gains=1, turn_speeds=2, engagements=10,
                        seed=1)
added = [law for law in bench.laws() if law["name"] not in before]
targets = [t for t in bench.targets() if t["plugin"]]
ran = None
if added:
    table = bench.sweep(plugins=path, law=added[0]["name"], gains=added[0]["gains"][0]["default"],
                        turn_speeds=2, engagements=10, seed=1)
    ran = int(table["engagements"][0])
print(json.dumps({"added": added, "targets": targets, "ran": ran}))
"""


@pytest.mark.parametrize("how", ["load_plugin", "plugins="])
def test_plugin_law_listed_and_runs(how, example_plugin):
    result = subprocess.run([sys.executable, "-c", PLUGIN_SCRIPT, example_plugin, how],
                            capture_output=True, text=True, check=True)
    report = json.loads(result.stdout)
    assert len(report["added"]) >= 1
    assert report["added"][0]["plugin"] == os.path.realpath(example_plugin)
    assert report["targets"] and report["targets"][0]["plugin"] == os.path.realpath(example_plugin)
    assert report["ran"] == 10


# A plugin loaded after runs, and during a run of another thread, which it
# waits for: no report of that run (the last comes as it ends) sees the
# plugin loaded. The plugin's law then runs. In an interpreter of its own, so
# that the plugin is not loaded before.
LATE_LOAD_SCRIPT = """
import json, sys, threading
import interception_bench as bench
bench.sweep(gains=1, turn_speeds=2, engagements=10, seed=1)
bench.outcomes(engagements=10, seed=1)
running = threading.Event()
loaded = False
seen = []  # whether the plugin was loaded, at each report of the run

def report(done, total):
    seen.append(loaded)
    running.set()

thread = threading.Thread(
    target=lambda: bench.sweep(turn_speeds="1:3:1", engagements=2000, seed=1, progress=report))
thread.start()
running.wait()
bench.load_plugin(sys.argv[1])
loaded = True
thread.join()
(law,) = [law for law in bench.laws() if law["plugin"]][:1]
table = bench.sweep(law=law["name"], gains=law["gains"][0]["default"], turn_speeds=2,
                    engagements=10, seed=1)
print(json.dumps({"waited": not any(seen), "ran": int(table["engagements"][0])}))
"""


def test_plugin_loads_after_runs_and_waits_for_a_run(example_plugin):
    result = subprocess.run([sys.executable, "-c", LATE_LOAD_SCRIPT, example_plugin],
                            capture_output=True, text=True)
    assert result.returncode == 0, result.stderr
    assert json.loads(result.stdout) == {"waited": True, "ran": 10}


# A plugin law's parameters: at their defaults unless law= sets them, as
# --law does, in every kind of run. In an interpreter of its own per run.
LAW_PARAMETER_SCRIPT = """
import json, sys
import interception_bench as bench
bench.load_plugin(sys.argv[1])
function, keywords = getattr(bench, sys.argv[2]), json.loads(sys.argv[3])
print(bench.to_csv(function(**keywords, target="drift", turn_speeds=2, engagements=60, seed=3)),
      end="")
"""


@pytest.mark.parametrize("function, law, arguments", [
    pytest.param("sweep", "deviated-near", [], id="sweep at the default"),
    pytest.param("sweep", "deviated-near:near_range=40", [], id="sweep with a parameter"),
    pytest.param("envelope", "deviated-near", ["--envelope"], id="envelope at the default"),
    pytest.param("compare", ["lead", "deviated-near"], ["--compare"],
                 id="compare at the default"),
    pytest.param("compare", ["deviated-near:near_range=40", "lead"], ["--compare"],
                 id="compare with a parameter"),
])
def test_plugin_law_parameters_as_the_program_takes_them(function, law, arguments, near_plugin,
                                                         run_sweep):
    def module_csv(law):
        keywords = dict(law=law) if function == "compare" else dict(law=law, gains=10)
        return subprocess.run(
            [sys.executable, "-c", LAW_PARAMETER_SCRIPT, near_plugin, function,
             json.dumps(keywords)], capture_output=True, check=True).stdout

    laws = [law] if isinstance(law, str) else law
    gains = [] if function == "compare" else ["-g", "10:10:1"]
    expected = run_sweep("--plugin", near_plugin, *arguments,
                         *[option for name in laws for option in ("--law", name)], *gains,
                         "--target", "drift", "-t", "2:2:1", "-n", "60", "--seed", "3")
    assert module_csv(law) == expected
    if law == "deviated-near":
        # Its default, 300, is what the run flew: 0 flies otherwise.
        assert module_csv("deviated-near:near_range=0") != expected


# Numbers read and written the same whatever LC_NUMERIC the interpreter
# sets: under a decimal-comma locale, built here with localedef.
LOCALE_SCRIPT = """
import json, locale, sys
locale.setlocale(locale.LC_NUMERIC, "de_DE.UTF-8")
import interception_bench as bench
function, keywords = getattr(bench, sys.argv[1]), json.loads(sys.argv[2])
print(bench.to_csv(function(**keywords, engagements=20, seed=1)), end="")
"""


@pytest.mark.parametrize("function, keywords, arguments", [
    pytest.param("sweep", dict(gains=[0.5, 0.75, 1.0], turn_speeds=[0.5, 1.5]),
                 ["-g", "0.5:1:0.25", "-t", "0.5:1.5:1"], id="sweep"),
    pytest.param("envelope", dict(heights=[100, 400], turn_speeds=2.5),
                 ["--envelope", "--heights", "100:400:300", "-t", "2.5"], id="envelope"),
])
def test_numbers_ignore_a_decimal_comma_locale(function, keywords, arguments, run_sweep,
                                               tmp_path):
    if not shutil.which("localedef"):
        pytest.skip("localedef is not installed")
    made = subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8",
                           str(tmp_path / "de_DE.UTF-8")], capture_output=True)
    if made.returncode not in (0, 1) or not (tmp_path / "de_DE.UTF-8").is_dir():
        pytest.skip("localedef made no de_DE.UTF-8 locale")
    result = subprocess.run([sys.executable, "-c", LOCALE_SCRIPT, function, json.dumps(keywords)],
                            capture_output=True, env={**os.environ, "LOCPATH": str(tmp_path)})
    assert result.returncode == 0, result.stderr
    assert result.stdout == run_sweep(*arguments, "-n", "20", "--seed", "1")


def test_load_plugin_refuses_a_missing_file(tmp_path):
    missing = tmp_path / "nothing.so"
    with pytest.raises(ValueError, match=r"^path: .*nothing\.so"):
        bench.load_plugin(missing)
    with pytest.raises(TypeError):
        bench.load_plugin(3)


def test_load_plugin_refuses_a_cut_short_file(tmp_path, example_plugin):
    # A plugin half copied: the dynamic loader would map past its end.
    cut = tmp_path / "cut.so"
    with open(example_plugin, "rb") as whole:
        cut.write_bytes(whole.read(4096))
    with pytest.raises(ValueError, match=r"^path: .*cut\.so: not a plugin: a segment of it lies "
                                         r"beyond the end of the file"):
        bench.load_plugin(cut)
    # The interpreter goes on, and runs.
    assert int(bench.sweep(gains=1, turn_speeds=2, engagements=4, seed=1)["engagements"][0]) == 4


# Values the program refuses: the module says what the program says, with
# the keyword in place of the option.
@pytest.mark.parametrize("keywords, arguments, keyword", [
    pytest.param(dict(law="nosuch"), ["--law", "nosuch"], "law", id="law"),
    pytest.param(dict(gains="4:2:0.5"), ["-g", "4:2:0.5"], "gains", id="falling range"),
    pytest.param(dict(turn_speeds="1:99:1"), ["-t", "1:99:1"], "turn_speeds",
                 id="off the slider"),
    pytest.param(dict(threads=0), ["--threads", "0"], "threads", id="no threads"),
    pytest.param(dict(engagements=0), ["-n", "0"], "engagements", id="no engagements"),
    pytest.param(dict(engine="nosuch"), ["--engine", "nosuch"], "engine", id="engine"),
    pytest.param(dict(axes={"nosuch": "0:1:1"}), ["--axis", "nosuch=0:1:1"], "axes",
                 id="axis"),
    pytest.param(dict(axes={"noise": "0:99:1"}), ["--axis", "noise=0:99:1"], "axes['noise']",
                 id="axis's values"),
    pytest.param(dict(params={"noise": "0:99:1"}), ["--param", "noise=0:99:1"],
                 "params['noise']", id="param's values"),
    pytest.param(dict(target="weave:period=-1"), ["--target", "weave:period=-1"], "target",
                 id="target parameter"),
    pytest.param(dict(law="--gains"), ["--law", "--gains"], "law", id="option as a value"),
])
def test_program_refuses_with_its_message(keywords, arguments, keyword, keyword_message):
    with pytest.raises(ValueError) as raised:
        bench.sweep(**keywords)
    assert str(raised.value) == keyword_message(program_error(*arguments), keyword,
                                                {"--plugin FILE": "plugins=FILE"})


@pytest.mark.parametrize("function, keywords, message", [
    (bench.compare, dict(over={"noise": "0:4:1", "lag": "0:1:1"}), r"over: is given twice"),
    (bench.compare, dict(over={"noise": "0:99:1"}), r"over\['noise'\]: '99' "),
    (bench.compare, dict(turn_speeds="1:99:1"), r"turn_speeds: '99' "),
    (bench.envelope, dict(heights="1:2:0.5"), r"heights: step '0\.5' "),
    (bench.sweep, dict(law="pn", coefficients=1), r"coefficients: .* with gains=$"),
])
def test_messages_name_the_keywords(function, keywords, message):
    with pytest.raises(ValueError, match=f"^{message}"):
        function(**keywords)


@pytest.mark.parametrize("function, keywords", [
    (bench.sweep, dict(engagements=1.5)),
    (bench.sweep, dict(law=3)),
    (bench.sweep, dict(axes="noise=1")),
    (bench.sweep, dict(seed="7", threads=True)),
    (bench.sweep, dict(progress=5)),
    (bench.compare, dict(law=["lead", 2])),
    (bench.envelope, dict(plugins=[1])),
])
def test_wrong_types_refused(function, keywords):
    with pytest.raises(TypeError):
        function(**keywords)


@pytest.mark.parametrize("function", [bench.sweep, bench.envelope, bench.compare])
def test_params_and_axes_are_one_setting(function):
    # axes= is params= by its former name: the same table, each keeping the
    # keyword it was given; both at once give the setting twice.
    tables = [function(engagements=20, seed=4, turn_speeds=2, **{keyword: {"lag": 1}})
              for keyword in ("params", "axes")]
    assert bench.to_csv(tables[0]) == bench.to_csv(tables[1])
    assert [_table.table_metadata(t)["keywords"].keys() - {"engagements", "seed", "turn_speeds"}
            for t in tables] == [{"params"}, {"axes"}]
    with pytest.raises(TypeError, match=r"^params, axes: .*give one of them$"):
        function(params={"lag": 1}, axes={"lag": 1})


def test_unknown_keyword_refused():
    with pytest.raises(TypeError):
        bench.sweep(output="x.csv")


def test_progress_rises_to_the_total():
    calls = []
    bench.sweep(turn_speeds="1:10:1", engagements=300, seed=2,
                progress=lambda done, total: calls.append((done, total)))
    total = 21 * 10 * 300
    done = [d for d, _ in calls]
    assert done == sorted(done)
    assert {t for _, t in calls} == {total}
    assert calls[-1] == (total, total)


# A sweep that would take minutes on one scalar thread.
LONG_SWEEP = dict(engagements=200000, seed=1, engine="scalar", threads=1)


def interrupt_from_progress(interrupted):
    def progress(done, total):
        interrupted.append(time.monotonic())
        raise KeyboardInterrupt

    return progress


def interrupt_from_timer(interrupted):
    def interrupt():
        interrupted.append(time.monotonic())
        _thread.interrupt_main()

    threading.Timer(0.3, interrupt).start()
    return None


@pytest.mark.parametrize("interrupt", [interrupt_from_progress, interrupt_from_timer],
                         ids=["progress raises", "Ctrl+C"])
def test_interrupt_stops_a_long_sweep(interrupt):
    interrupted = []
    with pytest.raises(KeyboardInterrupt):
        bench.sweep(progress=interrupt(interrupted), **LONG_SWEEP)
    # The whole sweep takes minutes; stopping, a fraction of a second (a
    # loaded machine gets a generous margin).
    assert time.monotonic() - interrupted[0] < 5
    table = bench.sweep(gains=1, turn_speeds=2, engagements=20, seed=1)
    assert int(table["engagements"][0]) == 20


def test_progress_exception_propagates():
    def progress(done, total):
        raise RuntimeError("enough")

    with pytest.raises(RuntimeError, match="enough"):
        bench.sweep(progress=progress, **LONG_SWEEP)


# Refusals of a combination of keywords: the program's words, the keyword
# named in place of each option.
@pytest.mark.parametrize("function, keywords, message", [
    (bench.sweep, dict(law="lead,pn"), r"law: 'lead,pn' names more than one law; compare\(\) "
                                       r"runs several$"),
    (bench.sweep, dict(target=["drift"]), r"target: expected a string, got list$"),
    (bench.sweep, dict(gains=1, coefficients=1), r"gains: coefficients= gives the gains already"),
    (bench.sweep, dict(gains=1, params={"navigation_constant": 2}, law="pn"),
     r"params: 'navigation_constant' is given twice$"),
    (bench.compare, dict(law="lead,pn", gains="1:2:1"),
     r"gains: gives one law's gains; compare\(\) of several laws"),
    (bench.compare, dict(params={"noise": "0:2:1"}),
     r"params\['noise'\]: '0:2:1' is a range; beside compare\(\) params= fixes"),
    (bench.compare, dict(axes={"turn_speed": 2}),
     r"axes: 'turn_speed' beside compare\(\): axes= fixes an engagement parameter"),
    (bench.compare, dict(params={"noise": 1}, over={"noise": "0:2:1"}),
     r"over: 'noise' is fixed by params=; a comparison runs over another quantity"),
    (bench.compare, dict(over={"noise": "0:2:1"}, turn_speeds="1:2:1"),
     r"turn_speeds: '1:2:1' is a range; over= noise runs at one turn speed$"),
    (bench.envelope, dict(turn_speeds="1:2:1"),
     r"turn_speeds: '1:2:1' is a range; envelope\(\) runs at one value$"),
    (bench.sweep, dict(turn_speeds="0.1:10:0.1", params={"noise": "0:20:0.01"}),
     r"params: the run has \d+ cells, more than the 1048576"),
    (bench.sweep, dict(gains=[1, 2, 4]), r"gains: the values must rise in even steps"),
])
def test_combinations_refused_naming_the_keywords(function, keywords, message):
    with pytest.raises((ValueError, TypeError), match=f"^{message}"):
        function(**keywords)


def test_columns_are_views_of_the_run_that_outlive_it(backend):
    table = bench.sweep(gains="0.5:1.0:0.25", turn_speeds="1:2:1", engagements=30, seed=3)
    run = _table.table_metadata(table)["run"]
    expected = run.csv()
    column = np.asarray(table["capture_rate"])
    if backend == "pandas":
        base = column
        while isinstance(base, np.ndarray) and base.base is not None:
            base = base.base
        assert base is run  # the run's memory, not a copy
    del table, run
    import gc
    gc.collect()
    rates = [line.split(",")[4] for line in expected.splitlines()[1:]]
    assert [f"{rate:.4f}" for rate in column] == rates
