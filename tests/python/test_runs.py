# Runs side by side from threads, and the files a run writes: none unless asked.
import threading

import pandas

import zelk
from conftest import (BISHOP_MAP, BISHOP_TABLE, EXAMPLES, LEPR_TABLE, REAL_DATA_FILES, TEMPLATE,
                      copied, need, run_runner)


def test_threads_running_at_once_each_get_their_own_results():
    jobs = [(path, None) for path in EXAMPLES + REAL_DATA_FILES]
    jobs += [(need(LEPR_TABLE), None), (need(BISHOP_TABLE), BISHOP_MAP)]
    expected = [zelk.run(path, map=map) for path, map in jobs]
    frame = pandas.read_csv(LEPR_TABLE, float_precision="round_trip")
    expected_frame = zelk.compute(frame)
    got, failures = {}, []
    start = threading.Barrier(2 * len(jobs), timeout=60)

    def run(i, path, map):
        try:
            start.wait()
            for _ in range(5):
                got.setdefault(i, []).append(zelk.run(path, map=map))
        except Exception as e:  # handed to the test's thread, which reports it
            failures.append(e)

    def compute(i):
        try:
            start.wait()
            for _ in range(5):
                got.setdefault(("frame", i), []).append(zelk.compute(frame))
        except Exception as e:
            failures.append(e)

    threads = [threading.Thread(target=run, args=(i, *job)) for i, job in enumerate(jobs)]
    threads += [threading.Thread(target=compute, args=(i,)) for i in range(len(jobs))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert failures == []
    for i, want in enumerate(expected):
        for result in got[i]:
            pandas.testing.assert_frame_equal(result, want)
        for result in got[("frame", i)]:
            pandas.testing.assert_frame_equal(result, expected_frame)


def test_nothing_is_written_unless_asked(tmp_path):
    data = copied(TEMPLATE, tmp_path)
    table = copied(need(LEPR_TABLE), tmp_path)
    zelk.run(data)
    zelk.run(table)
    zelk.report(data)
    zelk.compute(pandas.read_csv(table))
    assert sorted(p.name for p in tmp_path.iterdir()) == sorted([data.name, table.name])

    results = zelk.run(data, write_report=True)
    assert sorted(p.name for p in tmp_path.iterdir()) == sorted(
        [data.name, table.name, "amph5264.out"])
    assert (tmp_path / "amph5264.out").read_bytes() == TEMPLATE.with_suffix(".out").read_bytes()
    pandas.testing.assert_frame_equal(results, zelk.run(TEMPLATE))


def test_a_written_report_is_the_runners_even_when_the_run_fails(tmp_path):
    """The report of the analyses before the failure stays, as the runner leaves it."""
    lines = TEMPLATE.read_bytes().split(b"\r\n")
    bad = lines[:3] + [lines[1], lines[2].replace(b"15.07", b"15,07"), b"*", b""]
    mine, theirs = tmp_path / "mine", tmp_path / "theirs"
    for folder in (mine, theirs):
        folder.mkdir()
        (folder / "bad.dat").write_bytes(b"\r\n".join(bad))
    try:
        zelk.run(mine / "bad.dat", write_report=True)
    except zelk.DataFileError as e:
        assert e.line == 5
    else:
        raise AssertionError("the run should fail")
    try:
        run_runner(theirs / "bad.dat", cwd=theirs)
    except Exception:
        pass
    assert (mine / "bad.out").read_bytes() == (theirs / "bad.out").read_bytes()


def test_a_report_never_replaces_its_data_file(tmp_path):
    data = copied(TEMPLATE, tmp_path).rename(tmp_path / "amph5264.out")
    before = data.read_bytes()
    try:
        zelk.run(data, write_report=True)
    except zelk.DataFileError as e:
        assert e.text == "Report file would replace the data file"
    else:
        raise AssertionError("the run should be refused")
    assert data.read_bytes() == before
    assert len(zelk.run(data)) == 1  # without a report there is nothing to replace
