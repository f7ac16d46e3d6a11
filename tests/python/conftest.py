# What the module's tests share: the runner to compare with, the example and real data files,
# and a reading of the runner's results table that keeps every cell as it was written.
import os
import re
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


# The draws' columns of a run with --sigma, numbers all; no input column of the data files that
# the draws' tests run is named so.
DRAWS_COLUMN = re.compile(r"(_mean|_sd|_p2\.5|_p97\.5|_valid_fraction)$")


def run_runner(*args, cwd):
    return subprocess.run([RUNNER, *map(str, args)], cwd=cwd, capture_output=True, check=True)


def copied(path, into):
    """A copy of `path` in the folder `into`, where the runner may write beside it."""
    target = Path(into) / Path(path).name
    shutil.copyfile(path, target)
    return target


def runner_table(data_file, tmp_path, map=None, sheet=None, options=()):
    """The runner's results table of `data_file` (run on a copy in tmp_path), every cell read
    back as the same double, bool or text; empty cells NaN."""
    data = copied(data_file, tmp_path)
    chosen = [part for field, column in (map or {}).items()
              for part in ("--map", f"{field}={column}")]
    chosen += (["--sheet", sheet] if sheet else []) + list(options)
    run_runner(*chosen, "--table", "csv", data, cwd=tmp_path)
    table = data.with_name(data.name.split(".")[0] + ".results.csv")
    # The input's other columns follow the results' as the texts of their cells.
    import zelk
    results = set(zelk.columns()["name"])
    header = pandas.read_csv(table, nrows=0).columns
    # A run that draws has the draws' columns after the results' (its data file none such).
    drawn = "--sigma" in options
    texts = {name: str for name in header if name in ("title", "warnings") or
             (name not in results and not (drawn and DRAWS_COLUMN.search(name)))}
    return pandas.read_csv(table, float_precision="round_trip", keep_default_na=False,
                           na_values=[""], dtype=texts, true_values=["true"],
                           false_values=["false"])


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


def write_workbook(path, sheets):
    """A workbook at `path` of the sheets {name: rows}, each row a list of cells: numbers as
    number cells, text as inline strings; made by hand as the readers' tests make theirs."""
    import zipfile
    from xml.sax.saxutils import escape, quoteattr

    main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"

    def column_letters(c):
        letters = ""
        while True:
            letters = chr(ord("A") + c % 26) + letters
            c = c // 26 - 1
            if c < 0:
                return letters

    def cell(r, c, value):
        place = f"{column_letters(c)}{r + 1}"
        if isinstance(value, (int, float)):
            return f'<c r="{place}"><v>{value!r}</v></c>'
        return f'<c r="{place}" t="inlineStr"><is><t>{escape(value)}</t></is></c>'

    with zipfile.ZipFile(path, "w") as archive:
        listed, targets = "", ""
        for n, (name, rows) in enumerate(sheets.items(), start=1):
            data = "".join(f'<row r="{r + 1}">' + "".join(cell(r, c, v) for c, v in enumerate(row))
                           + "</row>" for r, row in enumerate(rows))
            archive.writestr(f"xl/worksheets/sheet{n}.xml",
                             f'<worksheet xmlns="{main}"><sheetData>{data}</sheetData></worksheet>')
            listed += f'<sheet name={quoteattr(name)} sheetId="{n}" r:id="rId{n}"/>'
            targets += (f'<Relationship Id="rId{n}" Type="{relationships}/worksheet" '
                        f'Target="worksheets/sheet{n}.xml"/>')
        archive.writestr("xl/workbook.xml", f'<workbook xmlns="{main}" xmlns:r="{relationships}">'
                                            f"<sheets>{listed}</sheets></workbook>")
        archive.writestr("xl/_rels/workbook.xml.rels",
                         '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
                         f'relationships">{targets}</Relationships>')
    return path
