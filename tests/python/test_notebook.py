# The example notebook, executed as a reader would run it, gives the validation page's figures.
import os
import subprocess
import sys

import nbformat

from conftest import LEPR_TABLE, REALDATA, SOURCE, need

NOTEBOOK = SOURCE / "docs" / "examples" / "thermometry.ipynb"


def test_the_example_notebook_runs_and_agrees_with_the_validation_page(tmp_path):
    need(LEPR_TABLE)
    environment = dict(os.environ, ZELK_REALDATA=str(REALDATA.resolve()),
                       PYDEVD_DISABLE_FILE_VALIDATION="1")
    subprocess.run([sys.executable, "-m", "nbconvert", "--to", "notebook", "--execute",
                    "--ExecutePreprocessor.timeout=120", "--output-dir", str(tmp_path),
                    str(NOTEBOOK)], env=environment, check=True, capture_output=True)
    executed = nbformat.read(tmp_path / NOTEBOOK.name, as_version=4)
    outputs = [output for cell in executed.cells if cell.cell_type == "code"
               for output in cell.outputs]
    assert not [o for o in outputs if o.output_type == "error"]
    texts = "\n".join(o.get("data", {}).get("text/plain", "") for o in outputs)
    # docs/validation.md: accepted, mean error, mean absolute error, within 50 °C.
    assert "ed-tr       138            -22.8                      85.7            51" in texts
    assert "ed-ri       146            -40.5                      57.1            82" in texts
    assert any("image/png" in o.get("data", {}) for o in outputs)
