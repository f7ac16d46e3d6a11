# The Monte Carlo options against the runner's --sigma, --draws and --seed.
import subprocess

import pandas
import pytest

import zelk
from conftest import (DRAWS_COLUMN, EXAMPLES, LEPR_TABLE, RUNNER, expect_same_table, need,
                      runner_table)

# sigma as a dict, a list of texts or one text, and the runner's options that mean the same.
DRAWS_CASES = [
    ("LEPR, oxides and X(ab), seed 7", LEPR_TABLE,
     {"sigma": {"oxides": "2%", "XAb": 0.02}, "draws": 200, "seed": 7},
     ["--sigma", "oxides=2%", "--sigma", "XAb=0.02", "--draws", "200", "--seed", "7"]),
    ("LEPR, a list, a later one replacing, default seed", LEPR_TABLE,
     {"sigma": ["oxides=1%", "SiO2=0.5", "P=0.5"], "draws": 100},
     ["--sigma", "oxides=1%", "--sigma", "SiO2=0.5", "--sigma", "P=0.5", "--draws", "100"]),
    ("several, one text, default draws", EXAMPLES[1], {"sigma": "XAb=5%"},
     ["--sigma", "XAb=5%"]),
]


@pytest.mark.parametrize("name,data_file,options,runner", DRAWS_CASES,
                         ids=[case[0] for case in DRAWS_CASES])
def test_draws_give_the_runners_columns_and_values(name, data_file, options, runner, tmp_path):
    need(data_file)
    expected = runner_table(data_file, tmp_path, options=runner)
    assert any(DRAWS_COLUMN.search(column) for column in expected.columns)
    results = zelk.run(data_file, **options)
    expect_same_table(results, expected)
    if data_file.suffix == ".csv":
        computed = zelk.compute(pandas.read_csv(data_file, float_precision="round_trip"),
                                **options)
        drawn = [column for column in expected.columns if DRAWS_COLUMN.search(column)]
        expect_same_table(computed[drawn], results[drawn])


def test_the_same_seed_draws_the_same_and_no_sigma_draws_nothing():
    need(LEPR_TABLE)
    first, again, other = (zelk.run(LEPR_TABLE, sigma={"oxides": "2%"}, draws=50, seed=seed)
                           for seed in (3, 3, 4))
    drawn = [column for column in first.columns if column.endswith("_sd")]
    assert drawn and first[drawn].equals(again[drawn]) and not first[drawn].equals(other[drawn])
    plain = zelk.run(LEPR_TABLE)
    assert list(zelk.run(LEPR_TABLE, draws=50, seed=3).columns) == list(plain.columns)
    assert list(zelk.compute(pandas.read_csv(LEPR_TABLE), sigma=[]).columns) == \
        list(zelk.compute(pandas.read_csv(LEPR_TABLE)).columns)


def runners_refusal(option, value, tmp_path):
    """The runner's text for `--option value`: its first line less "zelk-run: -"."""
    done = subprocess.run([RUNNER, f"--{option}", value, EXAMPLES[0]], cwd=tmp_path,
                          capture_output=True, text=True)
    assert done.returncode == 2
    first = done.stderr.splitlines()[0]
    assert first.startswith(f"zelk-run: --{option} ")
    return first[len("zelk-run: --"):]


# A bad option, and the runner's option that it refuses in the same words.
BAD_OPTIONS = [
    ("sigma", {"Qtz": "2%"}, "Qtz=2%"),
    ("sigma", {"SiO2": -0.5}, "SiO2=-0.5"),
    ("sigma", ["SiO2=0.5", "XAb"], "XAb"),
    ("sigma", "SiO2=2%%", "SiO2=2%%"),
    ("sigma", {"SiO2": True}, "SiO2=x"),
    ("sigma", 0.5, "0.5"),
    ("draws", 0, "0"),
    ("draws", 10000001, "10000001"),
    ("seed", -1, "-1"),
    ("seed", 2**64, str(2**64)),
    ("seed", "7", "x"),
]


@pytest.mark.parametrize("option,value,runners", BAD_OPTIONS,
                         ids=[f"{o}={v!r}" for o, v, _ in BAD_OPTIONS])
def test_bad_draws_options_raise_the_runners_text(option, value, runners, tmp_path):
    text = runners_refusal(option, runners, tmp_path)
    for call, data in ((zelk.run, EXAMPLES[0]), (zelk.compute, pandas.DataFrame())):
        with pytest.raises(zelk.Error) as raised:
            call(data, **{option: value})
        assert type(raised.value) is zelk.Error
        assert str(raised.value) == text and raised.value.text == text
