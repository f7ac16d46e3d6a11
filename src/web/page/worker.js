// The run, in a worker of its own so that the page stays responsive: appended to emscripten's
// glue (ZelkModule). The page sends {type: 'init', wasm} once (the module's bytes, or null to
// load zelk-web.wasm beside this script), then {type: 'run', name, bytes, options} (the face's
// run options). The worker answers 'done' with the report and the rows, then 'table' with the
// CSV table and 'table' with the workbook, which it writes from the run's rows once the page has
// the rest.
'use strict';

let zelk = null;

function readIfThere(path) {
  try {
    return zelk.FS.readFile(path);
  } catch {
    return null;
  }
}

// Each run starts in an empty folder, so that no file of an earlier run is taken for this one's.
function emptyFolder(folder) {
  for (const name of zelk.FS.readdir(folder))
    if (name !== '.' && name !== '..')
      zelk.FS.unlink(folder + '/' + name);
}

// The run's file `name` as the page takes it, removed from the in-memory file system.
function takeFile(name, files, transfer, kind) {
  const content = readIfThere('/data/' + name);
  if (!content)
    return;
  zelk.FS.unlink('/data/' + name);
  files[kind] = { name, bytes: content };
  transfer.push(content.buffer);
}

function run({ name, bytes, options }) {
  emptyFolder('/data');
  zelk.FS.writeFile('/data/' + name, new Uint8Array(bytes));
  const started = performance.now();
  const run = new zelk.Run(name, options, (done) => postMessage({ type: 'progress', done }));
  try {
    const answer = run.answer();
    const files = {};
    const transfer = [];
    if (answer.report)
      takeFile(answer.report, files, transfer, 'report');
    const { rows } = answer;
    if (rows)
      transfer.push(rows.numbers.buffer, rows.textBytes.buffer, rows.textEnds.buffer);
    postMessage({ type: 'done', answer, files, seconds: (performance.now() - started) / 1000 },
                transfer);
    for (const kind of ['csv', 'xlsx']) {
      if (!answer[kind])
        continue;
      const written = run.writeTable(kind);
      const table = {};
      const tableTransfer = [];
      if (written.file)
        takeFile(written.file, table, tableTransfer, kind);
      postMessage({ type: 'table', kind, file: table[kind] || null, failure: written.failure || null,
                    seconds: (performance.now() - started) / 1000 }, tableTransfer);
    }
  } finally {
    run.delete();
  }
}

onmessage = async ({ data }) => {
  if (data.type === 'init') {
    const options = data.wasm ? { wasmBinary: data.wasm } : {};
    const started = performance.now();
    zelk = await ZelkModule(options);
    const seconds = (performance.now() - started) / 1000;
    zelk.FS.mkdir('/data');
    zelk.FS.chdir('/data');
    postMessage({ type: 'ready', columns: zelk.columns(), barometers: zelk.barometers(),
                  drawDefaults: zelk.drawDefaults(), seconds });
  } else if (data.type === 'run') {
    try {
      run(data);
    } catch (e) {
      postMessage({ type: 'done', answer: { failure: String(e) }, files: {} });
    }
  }
};
