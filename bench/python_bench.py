#!/usr/bin/python3
"""zelk.run on a table of 100,000 generated analyses beside zelk-run --table csv on the same
file; the module's run (to a pandas frame, nothing written) should stay within 1.5 times the
runner's (the report and the results table written).

    /usr/bin/python3 bench/python_bench.py [BUILD_DIR]    (build/ by default)
"""
import subprocess
import sys
import tempfile
import time
from pathlib import Path

build = Path(sys.argv[1] if len(sys.argv) > 1 else "build").resolve()
sys.path.insert(0, str(build / "src" / "python"))
import pandas  # noqa: E402
import zelk  # noqa: E402  (from the build folder)

ANALYSES = 100_000
RUNS = 3


def best_of(runs, step):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        step()
        times.append(time.perf_counter() - start)
    return min(times)


with tempfile.TemporaryDirectory() as folder:
    table = Path(folder) / "generated.csv"
    subprocess.run([build / "bench" / "generated_table", table, str(ANALYSES)], check=True)
    runner = [build / "src" / "cli" / "zelk-run", "--table", "csv", table]
    runner_seconds = best_of(RUNS, lambda: subprocess.run(runner, check=True,
                                                          stdout=subprocess.DEVNULL))
    results = zelk.run(table)
    assert len(results) == ANALYSES
    module_seconds = best_of(RUNS, lambda: zelk.run(table))
    frame = pandas.read_csv(table, float_precision="round_trip")
    frame_seconds = best_of(RUNS, lambda: zelk.compute(frame))

print(f"{ANALYSES} analyses of a CSV table, best of {RUNS}:")
print(f"  zelk-run --table csv (report and results table written): {runner_seconds:.3f} s")
print(f"  zelk.run (a pandas frame of {results.shape[1]} columns):                  {module_seconds:.3f} s")
print(f"  zelk.compute of the table read by pandas first:           {frame_seconds:.3f} s")
ratio = module_seconds / runner_seconds
print(f"  zelk.run / zelk-run: {ratio:.2f} (goal: at most 1.5)")
