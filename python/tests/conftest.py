"""What the module's tests share: the programs whose outputs the module must
equal, run as a user runs them."""

import os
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
