// The page: takes the data file, hands it to the worker with the choices, and shows what the
// run wrote. Classic scripts, so that the page also works opened from disk.
'use strict';

const page = {
  worker: null,
  columns: [],
  file: null,       // {name, bytes}
  outcome: null,    // the worker's answer to the last run
  choices: [],      // [field, column] pairs from the column chooser
  sheet: '',
};

const $ = (id) => document.getElementById(id);

function setStatus(text) { $('status').textContent = text; }

function decodeBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i)
    bytes[i] = binary.charCodeAt(i);
  return bytes.buffer;
}

// From disk a page may neither fetch the module nor start a worker from a file: the bundle, a
// classic script, brings both.
function loadBundle() {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = 'zelk-bundle.js';
    script.onload = () => resolve(globalThis.ZelkBundle);
    script.onerror = reject;
    document.head.append(script);
  });
}

async function startWorker() {
  if (location.protocol === 'file:') {
    const bundle = await loadBundle();
    const url = URL.createObjectURL(new Blob([bundle.worker], { type: 'text/javascript' }));
    page.worker = new Worker(url);
    const wasm = decodeBase64(bundle.wasm);
    page.worker.postMessage({ type: 'init', wasm }, [wasm]);
  } else {
    page.worker = new Worker('zelk-worker.js');
    page.worker.postMessage({ type: 'init', wasm: null });
  }
  page.worker.onmessage = ({ data }) => {
    if (data.type === 'ready') {
      page.columns = data.columns;
      offerBarometers(data.barometers);
      $('draws').placeholder = data.drawDefaults.draws;
      $('seed').placeholder = data.drawDefaults.seed;
      // How long the module took to load, for the bench.
      document.body.dataset.moduleSeconds = data.seconds;
      document.body.dataset.pageSeconds = performance.now() / 1000;
      document.body.dataset.ready = 'true';
      setStatus('Ready: choose or drop a data file.');
    } else if (data.type === 'progress') {
      setStatus(`Running ${page.file.name}: ${data.done.toLocaleString('en')} analyses…`);
    } else if (data.type === 'done') {
      showOutcome(data);
    } else if (data.type === 'table') {
      takeTable(data);
    }
  };
}

function runFile() {
  $('failure').hidden = true;
  $('progress').hidden = false;
  setStatus(`Running ${page.file.name}…`);
  document.body.dataset.running = 'true';
  const pressure = $('pressure').value.trim();
  const options = { sheet: page.sheet, choices: page.choices,
                    pressure: pressure === '' ? null : Number(pressure),
                    barometers: [...document.querySelectorAll('#barometers input:checked')]
                      .map((b) => b.value),
                    sigma: $('sigma').value.trim(), draws: $('draws').value.trim(),
                    seed: $('seed').value.trim() };
  page.worker.postMessage({ type: 'run', name: page.file.name, bytes: page.file.bytes.slice(0),
                            options });
}

async function takeFile(file) {
  page.file = { name: file.name, bytes: await file.arrayBuffer() };
  page.choices = [];
  page.sheet = '';
  $('sheet').replaceChildren(new Option('first', ''));
  $('chooser').hidden = true;
  $('rerun').hidden = true;
  runFile();
}

// The barometers as zelk-run --barometer names them, the runner's choice checked.
function offerBarometers({ names, defaults }) {
  $('barometers').replaceChildren(...names.map((name) => {
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.value = name;
    box.checked = defaults.includes(name);
    const label = document.createElement('label');
    label.append(box, ` ${name}`);
    return label;
  }));
}

function offerSheets(header) {
  if (!header.sheets.length)
    return;
  $('sheet').replaceChildren(new Option('first', ''),
                             ...header.sheets.map((s) => new Option(s, s)));
  $('sheet').value = page.sheet;
}

// The fields a header left unresolved, each with the header's columns to choose from (its
// candidates first).
function offerColumns(header) {
  const chooser = $('chooser');
  chooser.replaceChildren();
  for (const { field, candidates } of header.fields) {
    const select = document.createElement('select');
    select.dataset.field = field;
    const names = [...candidates, ...header.columns.filter((c) => !candidates.includes(c))];
    select.append(new Option('(choose a column)', ''), ...names.map((n) => new Option(n, n)));
    const label = document.createElement('label');
    label.append(`${field}: `, select);
    chooser.append(label);
  }
  chooser.hidden = header.fields.length === 0;
  $('rerun').hidden = false;
}

function showOutcome({ answer, files, seconds }) {
  delete document.body.dataset.running;
  delete document.body.dataset.csv;
  delete document.body.dataset.xlsx;
  $('progress').hidden = true;
  page.outcome = { answer, files };
  for (const kind of ['csv', 'xlsx']) {
    $(`save-${kind}`).disabled = true;
    $(`save-${kind}`).title = answer[kind] ? 'Being written…' : '';
  }
  page.tablesWritten = [];
  if (answer.header) {
    offerSheets(answer.header);
    offerColumns(answer.header);
  }
  if (answer.failure) {
    $('failure').textContent = answer.failure;
    $('failure').hidden = false;
    setStatus(`${page.file.name} failed.`);
    document.body.dataset.outcome = 'failure';
  } else {
    const n = answer.analyses;
    let text = `${files.report.name}: ${n} ${n === 1 ? 'analysis' : 'analyses'}`;
    if (answer.skipped > 0)
      text += `; ${answer.skipped} ${answer.skipped === 1 ? 'row' : 'rows'} without values skipped`;
    page.summary = `${text} (${seconds.toFixed(2)} s)`;
    setStatus(`${page.summary}; the results tables are being written…`);
    document.body.dataset.outcome = 'done';
  }
  $('views').hidden = !files.report;
  showReport(files.report ? files.report.bytes : new Uint8Array());
  if (answer.rows) {
    const rows = tableRows(page.columns, answer.rows);
    showTable(page.columns, rows);
    showDiagram(rows, answer.rows.figures);
  }
  showView(currentView());
  document.body.dataset.shown = String(Date.now());
}

// A results table, written by the worker from the run's rows once the rest was shown. A run
// begun meanwhile keeps its own status; the table is still the shown run's.
function takeTable({ kind, file, failure, seconds }) {
  const say = (text) => document.body.dataset.running || setStatus(text);
  $(`save-${kind}`).title = '';
  if (file) {
    page.outcome.files[kind] = file;
    $(`save-${kind}`).disabled = false;
    page.tablesWritten.push(file.name);
    const more = kind === 'csv' && page.outcome.answer.xlsx ? '; the workbook is being written…' : '';
    say(`${page.summary}; ${page.tablesWritten.join(' and ')} written (${seconds.toFixed(2)} s in all)${more}`);
  } else if (failure) {
    $('failure').textContent = failure;
    $('failure').hidden = false;
    say(`${page.summary}; the results table failed.`);
  }
  document.body.dataset[kind] = file ? 'done' : 'failure';
}

function currentView() {
  return document.querySelector('#views button.current').dataset.view;
}

function showView(name) {
  for (const button of document.querySelectorAll('#views button[data-view]'))
    button.classList.toggle('current', button.dataset.view === name);
  for (const view of document.querySelectorAll('.view'))
    view.hidden = view.id !== name;
  if (name === 'table' && tableView.rows)
    renderRows();
  if (name === 'report')
    renderReport(reportView.match);
}

function wire() {
  $('file').addEventListener('change', (e) => {
    if (e.target.files[0])
      takeFile(e.target.files[0]);
    e.target.value = ''; // so that choosing the same file again runs it again
  });
  const drop = $('drop');
  drop.addEventListener('dragover', (e) => { e.preventDefault(); drop.classList.add('over'); });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', (e) => {
    e.preventDefault();
    drop.classList.remove('over');
    if (e.dataTransfer.files[0])
      takeFile(e.dataTransfer.files[0]);
  });
  $('sheet').addEventListener('change', (e) => {
    page.sheet = e.target.value;
    page.choices = [];
    if (page.file)
      runFile();
  });
  $('rerun').addEventListener('click', () => {
    page.choices = [...document.querySelectorAll('#chooser select')]
      .filter((s) => s.value).map((s) => [s.dataset.field, s.value]);
    runFile();
  });
  for (const button of document.querySelectorAll('#views button[data-view]'))
    button.addEventListener('click', () => showView(button.dataset.view));
  $('pressure').addEventListener('change', () => page.file && runFile());
  $('barometers').addEventListener('change', () => page.file && runFile());
  for (const id of ['sigma', 'draws', 'seed'])
    $(id).addEventListener('change', () => page.file && runFile());
  wireFind();
  wireDownloads();
}

wire();
startWorker();
