# Each function against the runner: the same results table cell for cell, the same report bytes.
import numpy
import pandas
import pytest

import zelk
from conftest import (BISHOP_MAP, BISHOP_TABLE, EXAMPLES, LEPR_TABLE, REAL_DATA_FILES, TEMPLATE,
                      copied, expect_same_table, need, run_runner, runner_table,
                      write_workbook)

DATA_FILES = EXAMPLES + REAL_DATA_FILES
ALL_BAROMETERS = ["HZ86", "H87", "JR89", "S92", "M16", "AS95"]
TABLES = [(LEPR_TABLE, None), (BISHOP_TABLE, BISHOP_MAP)]


@pytest.mark.parametrize("data_file", DATA_FILES, ids=lambda p: p.name)
def test_run_gives_the_runners_table(data_file, tmp_path):
    expect_same_table(zelk.run(data_file), runner_table(data_file, tmp_path))


@pytest.mark.parametrize("table,map", TABLES, ids=lambda p: getattr(p, "name", ""))
def test_run_and_compute_of_a_table_give_the_runners_table(table, map, tmp_path):
    need(table)
    expected = runner_table(table, tmp_path, map)
    expect_same_table(zelk.run(table, map=map), expected)
    # A frame read from the table as it is: the header rules pick its columns. pandas' default
    # parser may miss a decimal's nearest double by one unit in the last place; round_trip
    # gives the file's numbers exactly, as the runner reads them.
    frame = pandas.read_csv(table, float_precision="round_trip")
    computed = zelk.compute(frame, map=map)
    results = [name for name in zelk.columns()["name"] if name in expected.columns]
    expect_same_table(computed[results], expected[results])
    # The input's other columns carry the frame's cells as the frame's own CSV holds them.
    written = tmp_path / "written"
    written.mkdir()
    frame.to_csv(written / "frame.csv", index=False)
    expect_same_table(computed, runner_table(written / "frame.csv", tmp_path, map))
    assert len(computed.columns) > len(results)


def test_columns_are_typed_as_the_list_says():
    results = zelk.run(EXAMPLES[1], barometers=ALL_BAROMETERS)
    columns = zelk.columns()
    assert list(columns.columns) == ["name", "unit", "description", "group"]
    assert list(columns["name"]) == list(results.columns)
    by_name = columns.set_index("name")
    assert by_name.loc["T_edtr_5kbar_C", "unit"] == "°C"
    assert by_name.loc["T_edtr_5kbar_C_lowest", "group"] == "Ferric-iron range"
    # A run that draws has the draws' columns after the results', as columns(draws=True) lists.
    drawn = zelk.run(EXAMPLES[1], barometers=ALL_BAROMETERS, sigma={"oxides": "2%"}, draws=20)
    with_draws = zelk.columns(draws=True)
    assert list(with_draws["name"]) == list(drawn.columns)
    assert set(with_draws["group"][len(columns):]) == {"Draws of the analytical errors"}
    kinds = {name: str(dtype) for name, dtype in results.dtypes.items()}
    assert kinds.pop("title") == kinds.pop("warnings") == kinds.pop("pt_warnings") == "object"
    assert kinds.pop("edtr_valid") == kinds.pop("edri_valid") == "bool"
    assert set(kinds.values()) == {"float64"}
    assert all(isinstance(t, str) for t in results["title"])
    assert all(isinstance(w, str) for w in results["warnings"])
    # The columns are numpy's own arrays, not cell-by-cell objects.
    assert isinstance(results["SiO2_wt"].to_numpy(), numpy.ndarray)


@pytest.mark.parametrize("data_file", DATA_FILES, ids=lambda p: p.name)
def test_report_is_the_report_files_bytes(data_file, tmp_path):
    data = copied(data_file, tmp_path)
    run_runner(data, cwd=tmp_path)
    expected = data.with_suffix(".out").read_bytes()
    text = zelk.report(data_file)
    assert text.encode("latin-1") == expected


@pytest.mark.parametrize("table,map", TABLES, ids=lambda p: getattr(p, "name", ""))
def test_report_of_a_table_and_of_its_frame(table, map, tmp_path):
    need(table)
    data = copied(table, tmp_path)
    run_runner(*(["--map", "XAb=" + map["XAb"]] if map else []), data, cwd=tmp_path)
    expected = data.with_suffix(".out").read_bytes().decode("latin-1")
    assert zelk.report(table, map=map) == expected
    frame = pandas.read_csv(table, float_precision="round_trip")
    assert zelk.report(frame, map=map) == expected


def test_a_frame_with_messy_headers():
    """Units, suffixes, case, blanks and columns of no use: the table's own rules, and cells of
    every kind pandas holds."""
    frame = pandas.DataFrame({
        " Sample ": ["amph 5264", "second"],
        "SiO2 (wt%)": [41.07, 41.07],
        "tio2_amp": [2.46, 2.46],
        "Al2O3_Hbl [wt%]": ["12.79", "12.79"],
        "Cr2O3": [0, 0],
        "FeOt": [11.89, 11.89],
        "MnO_Amph": numpy.array([0.29, 0.29], dtype=numpy.float32),
        "MgO": [15.07, 15.07],
        "CaO": [11.08, 11.08],
        "Na2O": [2.29, 2.29],
        "K2O": [0.41, 0.41],
        "XAb_plag": [0.37, 0.37],
        "SiO2_Plag": [55.6, 55.6],
        "notes": [None, "rim"],
    })
    results = zelk.compute(frame)
    expected = zelk.run(TEMPLATE)
    assert list(results["title"]) == ["amph 5264", "second"]
    names = list(expected.columns.drop("title"))
    for _, row in results.iterrows():
        pandas.testing.assert_series_equal(row[names], expected.iloc[0][names], check_names=False)
    assert list(results.columns[len(expected.columns):]) == ["SiO2_Plag", "notes"]
    assert list(results["notes"]) == ["", "rim"]


def test_a_frame_with_empty_cells_and_no_title():
    """NaN and None read as a table's empty cells (oxides 0, rows of nothing passed over), and
    untitled rows are named by their spreadsheet row, as the frame's CSV would give them."""
    oxides = ["SiO2", "TiO2", "Al2O3", "Cr2O3", "FeO", "MnO", "MgO", "CaO", "Na2O", "K2O"]
    values = [41.07, 2.46, 12.79, None, 11.89, 0.29, 15.07, 11.08, 2.29, 0.41]
    frame = pandas.DataFrame([values + [0.37], [None] * 11, values + [0.37]],
                             columns=oxides + ["XAb"], index=["a", "b", "c"])
    results = zelk.compute(frame)
    assert list(results["title"]) == ["row 2", "row 4"]
    assert results["Cr2O3_wt"].tolist() == [0.0, 0.0]


def test_a_frame_of_no_rows_gives_typed_empty_columns():
    frame = pandas.read_csv(need(LEPR_TABLE), nrows=0)
    results = zelk.compute(frame)
    assert len(results) == 0
    names = list(zelk.run(TEMPLATE).columns)  # with the default barometer, AS95 alone
    assert list(results.columns[:len(names)]) == names
    assert results["T_edtr_5kbar_C"].dtype == numpy.float64
    assert results["edtr_valid"].dtype == bool


def test_a_workbooks_sheet(tmp_path):
    header = ["sample", "SiO2", "TiO2", "Al2O3", "Cr2O3", "FeO", "MnO", "MgO", "CaO", "Na2O",
              "K2O", "XAb"]
    template = [41.07, 2.46, 12.79, 0, 11.89, 0.29, 15.07, 11.08, 2.29, 0.41, 0.37]
    workbook = write_workbook(tmp_path / "rims.xlsx", {
        "notes": [["nothing to read here"]],
        "rims": [header, ["amph 5264"] + template, ["second", 45.21] + template[1:]],
    })
    runner = tmp_path / "runner"
    runner.mkdir()
    expected = runner_table(workbook, runner, sheet="rims")
    expect_same_table(zelk.run(workbook, sheet="rims"), expected)
    report = (runner / "rims.out").read_bytes()
    assert zelk.report(workbook, sheet="rims").encode("latin-1") == report
    # The first sheet holds no table: refused at its first cell that holds anything.
    with pytest.raises(zelk.DataFileError) as raised:
        zelk.run(workbook)
    assert raised.value.cell == "notes!A1" and raised.value.line is None
    assert str(raised.value).startswith(f"{workbook}:notes!A1: No column could be SiO2, ")


def runner_options(pressure=None, barometers=()):
    return ((["--pressure", str(pressure)] if pressure is not None else [])
            + [part for name in barometers for part in ("--barometer", name)])


# A pressure for every analysis, and barometers chosen: the runner's --pressure and --barometer.
PRESSURE_CASES = [
    ("several at 5 kbar", EXAMPLES[1], {"pressure": 5.0}),
    ("template with S92", TEMPLATE, {"barometers": "S92"}),
    ("LEPR with every barometer", LEPR_TABLE, {"barometers": ALL_BAROMETERS}),
    ("LEPR at 7.5 kbar where no row gives one", LEPR_TABLE, {"pressure": 7.5,
                                                             "barometers": ["M16", "AS95"]}),
]


@pytest.mark.parametrize("name,data_file,options", PRESSURE_CASES,
                         ids=[case[0] for case in PRESSURE_CASES])
def test_pressures_and_barometers_as_the_runners(name, data_file, options, tmp_path):
    need(data_file)
    barometers = options.get("barometers", ())
    barometers = [barometers] if isinstance(barometers, str) else barometers
    expected = runner_table(data_file, tmp_path,
                            options=runner_options(options.get("pressure"), barometers))
    results = zelk.run(data_file, **options)
    expect_same_table(results, expected)
    if "pressure" in options and data_file == EXAMPLES[1]:
        assert results["P_kbar"].eq(5.0).all()
        pandas.testing.assert_series_equal(results["T_edtr_P_C"], results["T_edtr_5kbar_C"],
                                           check_names=False)
    if data_file.suffix == ".csv":
        frame = pandas.read_csv(data_file, float_precision="round_trip")
        written = tmp_path / "written"
        written.mkdir()
        frame.to_csv(written / "frame.csv", index=False)
        expect_same_table(zelk.compute(frame, **options),
                          runner_table(written / "frame.csv", tmp_path,
                                       options=runner_options(options.get("pressure"),
                                                              barometers)))
