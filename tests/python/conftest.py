# What the module's tests share: the runner to compare with, the example and real data files,
# and a reading of the runner's results table that keeps every cell as it was written.
import os
import shutil
import subprocess
from pathlib import Path

import pandas
import pytest

SOURCE = Path(os.environ.get("ZELK_SOURCE_DIR", Path(__file__).resolve().parents[2]))
RUNNER = os.environ.get("ZELK_RUN", "zelk-run")
REALDATA = Path(os.environ.get("ZELK_REALDATA", SOURCE / ".." / "shared" / "realdata"))

TEMPLATE = SOURCE / "examples" / "amph5264.dat"
EXAMPLES = [TEMPLATE, SOURCE / "examples" / "several.dat"]
REAL_DATA_FILES = sorted(REALDATA.glob("*.dat"))
LEPR_TABLE = REALDATA / "hbl_plag_LEPR_experiments_pairs.csv"
BISHOP_TABLE = REALDATA / "hbl_plag_BishopTuff_JollesLange2019_pairs.csv"
# The Bishop Tuff table gives X(ab) as the median, mean, least and most of each sample.
BISHOP_MAP = {"XAb": "XAb_plag_sample_median"}


def run_runner(*args, cwd):
    return subprocess.run([RUNNER, *map(str, args)], cwd=cwd, capture_output=True, check=True)


def copied(path, into):
    """A copy of `path` in the folder `into`, where the runner may write beside it."""
    target = Path(into) / Path(path).name
    shutil.copyfile(path, target)
    return target


def runner_table(data_file, tmp_path, map=None):
    """The runner's results table of `data_file` (run on a copy in tmp_path), every cell read
    back as the same double, bool or text; empty cells NaN."""
    data = copied(data_file, tmp_path)
    options = [part for field, column in (map or {}).items()
               for part in ("--map", f"{field}={column}")]
    run_runner(*options, "--table", "csv", data, cwd=tmp_path)
    table = data.with_name(data.name.split(".")[0] + ".results.csv")
    return pandas.read_csv(table, float_precision="round_trip", keep_default_na=False,
                           na_values=[""], dtype={"title": str, "warnings": str},
                           true_values=["true"], false_values=["false"])


def expect_same_table(got, expected):
    """Every column in the list's order, every cell equal: NaN where the runner's number is
    empty, the empty text where its text is."""
    assert list(got.columns) == list(expected.columns)
    assert len(got) == len(expected)
    for name in expected.columns:
        want = expected[name]
        if got[name].dtype == object:
            want = want.fillna("")
        # The CSV cannot tell 0 from 0.0, so a column of whole numbers reads back as integers.
        pandas.testing.assert_series_equal(got[name], want, check_exact=True, check_dtype=False,
                                           check_index_type=False)


def need(path):
    if not Path(path).exists():
        pytest.skip(f"{path} is not there")
    return path
