#!/usr/bin/python3
"""What a large sweep's table costs beyond its run: the 20,100 cells of
coefficients 0:2:0.01 against turn speeds 0.1:10:0.1, one engagement each,
through the module. The run (the core's cells) and the table are timed
apart, in CPU seconds of this process: the run through _core.run_sweep, the
table over its columns (make_table), and to_csv() of it; the CSV is checked
against the result's own once.

    PYTHONPATH=build/python python3 bench/python/table_time.py

Prints one line of seconds; asserts nothing about time.
"""

import time

import interception_bench as bench
from interception_bench import _core, _table

KEYWORDS = dict(coefficients="0:2:0.01", turn_speeds="0.1:10:0.1", engagements=1, seed=1)


def main() -> None:
    start = time.process_time()
    result = _core.run_sweep("sweep", KEYWORDS, None)
    ran = time.process_time()
    table = _table.make_table(result.columns(), {"seed": result.seed, "keywords": KEYWORDS,
                                                 "comments": result.comments(), "run": result})
    made = time.process_time()
    text = bench.to_csv(table)
    written = time.process_time()
    print(f"rows {len(table)}  run {ran - start:.3f} s  table {made - ran:.3f} s  "
          f"to_csv {written - made:.3f} s  beyond the run {written - ran:.3f} s  "
          f"same CSV {text == result.csv()}")


if __name__ == "__main__":
    main()
