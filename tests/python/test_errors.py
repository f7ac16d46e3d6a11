# The system's failures as Python exceptions: the class, the runner's line as the message, and
# the place in attributes.
import pandas
import pytest

import zelk
from conftest import TEMPLATE

HEADER = "SiO2 TiO2 Al2O3 Cr2O3 Fe2O3 FeO MnO MgO CaO Na2O K2O\r\n"
GOOD = "amph 5264\r\n41.07 2.46 12.79 0 0 11.89 0.29 15.07 11.08 2.29 0.41 0.37\r\n"
NO_IRON = "no iron\r\n41.07 2.46 12.79 0 0 0 0.29 15.07 11.08 2.29 0.41 0.37\r\n"
TABLE_HEADER = "title,SiO2,TiO2,Al2O3,Cr2O3,FeO,MnO,MgO_Amp,CaO,Na2O,K2O,XAb\r\n"
TABLE_GOOD = "amph 5264,41.07,2.46,12.79,0,11.89,0.29,15.07,11.08,2.29,0.41,0.37\r\n"

# name, file, its bytes, class, message after "FILE", attributes (None for each one not named)
CASES = [
    ("missing file", "missing.dat", None, zelk.DataFileError, ": File not found",
     {"text": "File not found"}),
    ("bad number", "bad.dat", HEADER + GOOD + GOOD.replace("15.07", "15,07") + "*\r\n",
     zelk.DataFileError, ':5: Invalid numeric input (read "15,07")',
     {"text": "Invalid numeric input", "line": 5, "read": "15,07"}),
    ("arithmetic fault", "noiron.dat", HEADER + NO_IRON + "*\r\n", zelk.ArithmeticFault,
     ':2: Invalid floating point operation (analysis "no iron")',
     {"text": "Invalid floating point operation", "line": 2, "title": "no iron"}),
    ("bad cell", "bad.csv", TABLE_HEADER + TABLE_GOOD + TABLE_GOOD.replace("15.07", "4l.07"),
     zelk.DataFileError, ':3: Invalid numeric input (read "4l.07", column "MgO_Amp")',
     {"text": "Invalid numeric input", "line": 3, "read": "4l.07", "column": "MgO_Amp"}),
    ("header refused", "two.csv", TABLE_HEADER.replace("\r\n", ",XAb_mean\r\n"),
     zelk.DataFileError,
     ":1: Several columns could be X(ab): XAb, XAb_mean; choose one with map={FIELD: COLUMN}",
     {"text": "Several columns could be X(ab): XAb, XAb_mean", "line": 1}),
]
ATTRIBUTES = ["text", "file", "line", "cell", "column", "read", "title", "row", "output"]


def expect_attributes(error, expected):
    for name in ATTRIBUTES:
        assert getattr(error, name) == expected.get(name), name


@pytest.mark.parametrize("name,file,data,cls,message,attributes", CASES,
                         ids=[case[0] for case in CASES])
def test_failures_of_files(name, file, data, cls, message, attributes, tmp_path):
    path = tmp_path / file
    if data is not None:
        path.write_bytes(data.encode("latin-1"))
    for call in (zelk.run, zelk.report):
        with pytest.raises(cls) as raised:
            call(path)
        assert isinstance(raised.value, zelk.Error)
        assert str(raised.value) == str(path) + message
        expect_attributes(raised.value, {**attributes, "file": str(path)})


def test_failures_of_a_frame_name_its_row():
    frame = pandas.DataFrame(
        {"title": ["a", "b"], "SiO2": [41.07, 41.07], "TiO2": [2.46, 2.46],
         "Al2O3": [12.79, 12.79], "Cr2O3": [0, 0], "FeO": [11.89, 11.89], "MnO": [0.29, 0.29],
         "MgO_Amp": [15.07, "4l.07"], "CaO": [11.08, 11.08], "Na2O": [2.29, 2.29],
         "K2O": [0.41, 0.41], "XAb": [0.37, 0.37]}, index=[10, 20])
    for call in (zelk.compute, zelk.report):
        with pytest.raises(zelk.DataFileError) as raised:
            call(frame)
        assert str(raised.value) == '<frame>:3: Invalid numeric input (read "4l.07", column "MgO_Amp")'
        expect_attributes(raised.value, {"text": "Invalid numeric input", "line": 3, "row": 20,
                                         "read": "4l.07", "column": "MgO_Amp"})
    no_iron = frame.assign(FeO=[11.89, 0.0], MgO_Amp=[15.07, 15.07])
    with pytest.raises(zelk.ArithmeticFault) as raised:
        zelk.compute(no_iron)
    assert isinstance(raised.value, ArithmeticError)
    expect_attributes(raised.value, {"text": "Invalid floating point operation", "line": 3,
                                     "row": 20, "title": "b"})
    with pytest.raises(zelk.DataFileError, match="No column could be SiO2;") as raised:
        zelk.compute(frame.drop(columns="SiO2"))
    assert raised.value.line == 1 and raised.value.row is None


def test_usage_errors_are_pythons():
    with pytest.raises(ValueError, match="'Qtz'"):
        zelk.run(TEMPLATE, map={"Qtz": "SiO2_Qtz"})
    with pytest.raises(ValueError, match="sheet"):
        zelk.run(TEMPLATE, sheet="")
    for pressure in ("5", float("nan"), True):
        with pytest.raises(ValueError, match="pressure takes a number of kbar"):
            zelk.run(TEMPLATE, pressure=pressure)
    with pytest.raises(ValueError, match="'AS96'"):
        zelk.run(TEMPLATE, barometers=["AS95", "AS96"])
    with pytest.raises(ValueError, match="one or more"):
        zelk.compute(pandas.DataFrame(), barometers=[])
    with pytest.raises(TypeError):
        zelk.compute(str(TEMPLATE))
    with pytest.raises(TypeError):
        zelk.run(TEMPLATE, "Sheet1")  # the options are keywords
