"""What the module's tests share: the programs whose outputs the module must
equal, run as a user runs them."""

import os
import re
import subprocess

import pytest


def _program(variable: str) -> str:
    path = os.environ.get(variable)
    if not path:
        pytest.fail(f"{variable} is not set: run the tests through CTest")
    return path


@pytest.fixture(scope="session")
def run_sweep():
    """interception-sweep with the given arguments: its standard output."""
    program = _program("INTERCEPTION_SWEEP")

    def run(*arguments: str) -> bytes:
        return subprocess.run([program, *arguments], check=True, capture_output=True).stdout

    return run


@pytest.fixture(scope="session")
def run_trace():
    """interception-trace with the given arguments: its standard output."""
    program = _program("INTERCEPTION_TRACE")

    def run(*arguments: str) -> bytes:
        return subprocess.run([program, *arguments], check=True, capture_output=True).stdout

    return run


@pytest.fixture(scope="session")
def example_plugin() -> str:
    """The example plugin built with this build: a law and a target of its own."""
    return _program("BENCH_EXAMPLE_PLUGIN")


@pytest.fixture(scope="session")
def near_plugin() -> str:
    """A test plugin's law, deviated-near, whose near_range is 300 by default."""
    return _program("BENCH_NEAR_PLUGIN")


@pytest.fixture(scope="session")
def keyword_message():
    """A program's message ("--param: noise '99' is not ...") as the module
    words it: the keyword `head` ("params['noise']") in place of the option
    and the entry it names, and the options named further on as the
    keywords `further` maps them to ({"--plugin FILE": "plugins=FILE"})."""

    def words(message: str, head: str, further: dict | None = None) -> str:
        rest = message.partition(": ")[2]
        entry = re.fullmatch(r"\w+\['(\w+)'\]", head)
        if entry and rest.startswith(entry[1] + " "):
            rest = rest[len(entry[1]) + 1:]
        for option, keyword in (further or {}).items():
            rest = rest.replace(option, keyword)
        return f"{head}: {rest}"

    return words
