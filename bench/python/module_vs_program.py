#!/usr/bin/python3
"""The default sweep through the Python module against the same sweep through
interception-sweep, in one run: the two alternate (the program first in even
rounds, the module first in odd ones), each round checks that the module's
table written as CSV is the program's CSV byte for byte, and each side's CPU
seconds are counted with getrusage: the program's as this process's waited-for
children, the module's as this process's own (every thread of it, the
conversion into a DataFrame included). Wall seconds are shown beside them;
on a shared machine CPU seconds are the figure to judge.

    PYTHONPATH=build/python python3 bench/python/module_vs_program.py \\
        --program build/tools/sweep/interception-sweep

Prints a line per round, then the medians, the ratio of the module's CPU time
to the program's, and the row for the README's table. --smoke runs one small
round, so that the benchmark cannot rot unseen; it asserts nothing about time.
"""

import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

import interception_bench as bench


def cpu_seconds(who: int) -> float:
    usage = resource.getrusage(who)
    return usage.ru_utime + usage.ru_stime


def arguments(seed: int, engagements: int | None, threads: int | None) -> dict:
    """The sweep's options: the default sweep, with the seed and at most -n and -j fixed."""
    options = {"seed": seed}
    if engagements is not None:
        options["engagements"] = engagements
    if threads is not None:
        options["threads"] = threads
    return options


def program_command(program: str, options: dict, output: str) -> list[str]:
    command = [program, "--seed", str(options["seed"]), "-o", output]
    if "engagements" in options:
        command += ["-n", str(options["engagements"])]
    if "threads" in options:
        command += ["-j", str(options["threads"])]
    return command


def run_program(program: str, options: dict, folder: str) -> tuple[float, float, bytes]:
    """(CPU seconds, wall seconds, CSV) of one run of the program."""
    output = os.path.join(folder, "program.csv")
    before = cpu_seconds(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(program_command(program, options, output), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    cpu = cpu_seconds(resource.RUSAGE_CHILDREN) - before
    with open(output, "rb") as file:
        return cpu, wall, file.read()


def run_module(options: dict) -> tuple[float, float, bytes]:
    """(CPU seconds, wall seconds, CSV) of one sweep through the module."""
    before = cpu_seconds(resource.RUSAGE_SELF)
    start = time.perf_counter()
    table = bench.sweep(**options)
    wall = time.perf_counter() - start
    cpu = cpu_seconds(resource.RUSAGE_SELF) - before
    return cpu, wall, bench.to_csv(table).encode()


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="interception-sweep to run")
    parser.add_argument("--rounds", type=int, default=5, help="rounds of both (default 5)")
    parser.add_argument("--seed", type=int, default=20260101, help="the sweep's seed")
    parser.add_argument("-n", "--engagements", type=int, help="engagements per cell "
                        "(default the sweep's)")
    parser.add_argument("-j", "--threads", type=int, help="threads (default the sweep's: all cores)")
    parser.add_argument("--smoke", action="store_true",
                        help="a run of moments: one round of 10 engagements per cell")
    given = parser.parse_args()
    if given.smoke:
        given.rounds, given.engagements = 1, 10
    options = arguments(given.seed, given.engagements, given.threads)

    print(f"cores: {os.cpu_count()}, load average before: {os.getloadavg()[0]:.2f}")
    print(f"default sweep, options {options}, {given.rounds} rounds alternating")
    program_cpu, module_cpu, program_wall, module_wall = [], [], [], []
    with tempfile.TemporaryDirectory() as folder:
        # Both sides' first costs (loading libraries, pandas' first frame) outside the rounds.
        run_program(given.program, dict(options, engagements=10), folder)
        run_module(dict(options, engagements=10))
        for round_ in range(given.rounds):
            sides = ["program", "module"] if round_ % 2 == 0 else ["module", "program"]
            results = {}
            for side in sides:
                results[side] = run_program(given.program, options, folder) \
                    if side == "program" else run_module(options)
            if results["program"][2] != results["module"][2]:
                print(f"round {round_ + 1}: the module's CSV differs from the program's",
                      file=sys.stderr)
                return 1
            program_cpu.append(results["program"][0])
            program_wall.append(results["program"][1])
            module_cpu.append(results["module"][0])
            module_wall.append(results["module"][1])
            print(f"round {round_ + 1} ({sides[0]} first): program {program_cpu[-1]:.3f} CPU s "
                  f"({program_wall[-1]:.2f} s), module {module_cpu[-1]:.3f} CPU s "
                  f"({module_wall[-1]:.2f} s), ratio {module_cpu[-1] / program_cpu[-1]:.3f}")
    print(f"load average after: {os.getloadavg()[0]:.2f}")

    program_median = statistics.median(program_cpu)
    module_median = statistics.median(module_cpu)
    ratios = [module / program for module, program in zip(module_cpu, program_cpu)]
    print(f"median CPU seconds: program {program_median:.3f}, module {module_median:.3f}; "
          f"module / program {module_median / program_median:.3f} "
          f"(per round {min(ratios):.3f} to {max(ratios):.3f})")
    print(f"| module vs program, default sweep | {program_median:.2f} | {module_median:.2f} | "
          f"{module_median / program_median:.3f} | {statistics.median(program_wall):.2f} | "
          f"{statistics.median(module_wall):.2f} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
