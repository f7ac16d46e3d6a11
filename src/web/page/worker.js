// The run, in a worker of its own so that the page stays responsive: appended to emscripten's
// glue (ZelkModule). The page sends {type: 'init', wasm} once (the module's bytes, or null to
// load zelk-web.wasm beside this script), then {type: 'run', name, bytes, options} (the face's run options).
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

function run({ name, bytes, options }) {
  emptyFolder('/data');
  zelk.FS.writeFile('/data/' + name, new Uint8Array(bytes));
  const started = performance.now();
  const answer = zelk.run(name, options, (done) => postMessage({ type: 'progress', done }));
  const files = {};
  const transfer = [];
  for (const kind of ['report', 'csv', 'xlsx']) {
    if (!answer[kind])
      continue;
    const content = readIfThere('/data/' + answer[kind]);
    if (content) {
      files[kind] = { name: answer[kind], bytes: content };
      transfer.push(content.buffer);
    }
  }
  if (answer.rows)
    transfer.push(answer.rows.numbers.buffer);
  postMessage({ type: 'done', answer, files, seconds: (performance.now() - started) / 1000 },
              transfer);
}

onmessage = async ({ data }) => {
  if (data.type === 'init') {
    const options = data.wasm ? { wasmBinary: data.wasm } : {};
    const started = performance.now();
    zelk = await ZelkModule(options);
    const seconds = (performance.now() - started) / 1000;
    zelk.FS.mkdir('/data');
    zelk.FS.chdir('/data');
    postMessage({ type: 'ready', columns: zelk.columns(), barometers: zelk.barometers(), seconds });
  } else if (data.type === 'run') {
    try {
      run(data);
    } catch (e) {
      postMessage({ type: 'done', answer: { failure: String(e) }, files: {} });
    }
  }
};
