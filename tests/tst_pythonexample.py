"""The Python example study (examples/python/study.py) runs as the manual's
page docs/python.md shows: it writes a PNG figure and prints findings that
name every turn speed of its grid and every built-in target, with rates
between 0 and 1; and that page's excerpt of it is the script's own lines.

Run by CTest with pytest, the build's package on PYTHONPATH and STUDY_SCRIPT
naming the script."""

import os
import re
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

import pytest

import interception_bench as bench

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
RATE = r"([01]\.\d{3})"


@pytest.fixture(scope="module")
def study():
    """The study's standard output and figure file, run once (in a folder
    under TMPDIR that goes when the tests end)."""
    with tempfile.TemporaryDirectory() as name:
        folder = Path(name)
        figure = folder / "study.png"
        environment = dict(os.environ, MPLCONFIGDIR=str(folder / "matplotlib"))
        run = subprocess.run([sys.executable, os.environ["STUDY_SCRIPT"], str(figure),
                              "--seed", "7"],
                             capture_output=True, text=True, env=environment, timeout=300)
        assert run.returncode == 0, run.stderr
        yield run.stdout.splitlines(), figure


def _rates(text: str) -> list[float]:
    return [float(rate) for rate in re.findall(RATE, text)]


def test_figure_is_a_png_of_both_panels(study):
    _, figure = study
    data = figure.read_bytes()
    assert data.startswith(PNG_SIGNATURE)
    width, height = struct.unpack(">II", data[16:24])  # the IHDR chunk
    assert width > 2 * height, "two panels side by side"


def test_findings_start_with_the_seed(study):
    lines, _ = study
    assert lines[0] == "seed 7, 200 engagements per cell"


@pytest.mark.parametrize("turn_speed", ["0.5", "1.0", "1.5", "2.0", "2.5", "3.0"])
def test_a_finding_for_every_turn_speed_of_the_sweep(study, turn_speed):
    lines, _ = study
    found = [line for line in lines if line.startswith(f"lead law, turn speed {turn_speed}:")]
    assert len(found) == 1
    (rate,) = _rates(found[0])
    assert 0.0 <= rate <= 1.0


def test_a_finding_for_every_target_with_both_laws(study):
    lines, _ = study
    names = [target["name"] for target in bench.targets() if not target.get("plugin")]
    assert names
    for name in names:
        found = [line for line in lines if line.startswith(f"{name}: ")]
        assert len(found) == 1, f"{name}: {lines}"
        assert re.fullmatch(rf"{name}: noise 0: lead {RATE}, pn {RATE}; "
                            rf"noise 4: lead {RATE}, pn {RATE}", found[0]), found[0]


def test_manual_shows_the_script_as_it_is():
    script = Path(os.environ["STUDY_SCRIPT"])
    page = (script.parents[2] / "docs" / "python.md").read_text()
    blocks = re.findall(r"(?:^    .*\n|^\n)+", page, flags=re.MULTILINE)
    excerpt = next(block for block in blocks if "bench.sweep(" in block)
    lines = {line.strip() for line in script.read_text().splitlines()}
    shown = [line.strip() for line in excerpt.splitlines() if line.strip()]
    assert shown and [line for line in shown if line not in lines] == []
