// The page in Debian's chromium, from a local server and from disk: each example and each real
// table run, its downloaded report and results CSV byte for byte the native zelk-run's; the
// Bishop Tuff table through the column chooser; find in the report; a column sorted with its
// empty cells last; the diagram saved as SVG and PNG; no request after the page has loaded.
//   node tests/web/page_test.js SITE ZELK_RUN DATA_FILE...
// The data files' outputs are compared in the order given; the views are checked on the last.
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch, openPage, runFile, awaitOutcome, download } = require('./browser');

const [site, zelkRun, ...dataFiles] = process.argv.slice(2).map((a) => path.resolve(a));
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'zelk-page-test-'));
const downloads = path.join(scratch, 'downloads');
fs.mkdirSync(downloads);

// The choices that the tables need whose first sheet or header leaves a field open: the column
// chooser's answers, or the sheet.
const BishopTuff = { columns: { 'X(ab)': 'XAb_plag_sample_median' } };
const Choices = { 'hbl_plag_BishopTuff_JollesLange2019_pairs.csv': BishopTuff,
                  'hbl_plag_BishopTuff_JollesLange2019_pairs.ods': BishopTuff,
                  'rim12_sheets.ods': { sheet: 'Data' } };

// The data files whose run fails: the page shows the failure as the runner words it, and offers
// the report as far as it was written.
const Failures = new Set(['misread_number.dat']);

function runNative(file, folder, options) {
  try {
    execFileSync(zelkRun, [...options, '--table', 'csv', file], { cwd: folder, stdio: 'pipe' });
    return '';
  } catch (e) {
    return e.stderr.toString();
  }
}

// The runner's failure line without what it offers in its own terms (--map, --sheet), for the
// page that offers a chooser in their place.
function nativeFailure(file) {
  const folder = fs.mkdtempSync(path.join(scratch, 'native-'));
  const copy = path.join(folder, path.basename(file));
  fs.copyFileSync(file, copy);
  return runNative(path.basename(file), folder, []).trimEnd()
    .replace(/; choose one with --map FIELD=COLUMN$/, '')
    .replace(/ \(the workbook's sheets: [^)]*\); choose one with --sheet NAME$/, '');
}

// The native runner's report and CSV table for `file`, run in a folder of its own.
function nativeOutputs(file, extra = []) {
  const folder = fs.mkdtempSync(path.join(scratch, 'native-'));
  const copy = path.join(folder, path.basename(file));
  fs.copyFileSync(file, copy);
  const choice = Choices[path.basename(file)] || {};
  const options = Object.entries(choice.columns || {})
    .flatMap(([field, column]) => ['--map', `${field.replace(/[()]/g, '')}=${column}`]);
  if (choice.sheet)
    options.push('--sheet', choice.sheet);
  options.push(...extra);
  const failure = runNative(copy, folder, options);
  assert.strictEqual(failure !== '', Failures.has(path.basename(file)), `zelk-run ${file}: ${failure}`);
  const out = fs.readdirSync(folder).find((n) => n.endsWith('.out'));
  const csv = fs.readdirSync(folder).find((n) => n.endsWith('.results.csv'));
  const xlsx = fs.readdirSync(folder).find((n) => n.endsWith('.results.xlsx'));
  return { out, csv, xlsx, xlsxPath: xlsx && path.join(folder, xlsx),
           outBytes: fs.readFileSync(path.join(folder, out)),
           csvBytes: csv && fs.readFileSync(path.join(folder, csv)) };
}

// Answers the page's chooser as Choices say, after checking the failure it shows.
async function choose(page, file) {
  const choice = Choices[path.basename(file)];
  assert(choice, `${file}: the page asks for a choice`);
  assert.strictEqual(await page.$eval('#failure', (e) => e.textContent), nativeFailure(file),
                     `${file}: the failure as the runner words it`);
  const before = await page.evaluate(() => document.body.dataset.shown);
  if (choice.sheet) {
    await page.select('#sheet', choice.sheet);
  } else {
    for (const [field, column] of Object.entries(choice.columns))
      await page.select(`#chooser select[data-field="${field}"]`, column);
    await page.click('#rerun');
  }
  return awaitOutcome(page, before);
}

async function checkRuns(page, route) {
  for (const file of dataFiles) {
    const native = nativeOutputs(file);
    let outcome = await runFile(page, file);
    if (Failures.has(path.basename(file))) {
      assert.strictEqual(outcome, 'failure', `${route} ${file}`);
      assert.strictEqual(await page.$eval('#failure', (e) => e.textContent), nativeFailure(file),
                         `${route} ${file}: the failure as the runner words it`);
      const out = await download(page, 'save-out', downloads, native.out);
      assert(out.equals(native.outBytes), `${route} ${file}: the report before the failure`);
      console.log(`${route}: ${path.basename(file)}: the failure and the report before it as zelk-run's`);
      continue;
    }
    if (outcome === 'failure')
      outcome = await choose(page, file);
    assert.strictEqual(outcome, 'done', `${route} ${file}: ` +
                       await page.$eval('#failure', (e) => e.textContent));
    const out = await download(page, 'save-out', downloads, native.out);
    const csv = await download(page, 'save-csv', downloads, native.csv);
    assert(out.equals(native.outBytes), `${route} ${file}: the report differs from zelk-run's`);
    assert(csv.equals(native.csvBytes), `${route} ${file}: the CSV table differs from zelk-run's`);
    console.log(`${route}: ${path.basename(file)}: report and CSV table as zelk-run's`);
  }
}

// The pressure and the barometers chosen on the page, as zelk-run's --pressure and --barometer,
// on the last file: each change runs it again.
async function checkOptions(page, route) {
  const file = dataFiles[dataFiles.length - 1];
  const native = nativeOutputs(file, ['--pressure', '5', '--barometer', 'AS95', '--barometer', 'HZ86']);
  let before = await page.evaluate(() => document.body.dataset.shown);
  await page.evaluate(() => {
    const pressure = document.getElementById('pressure');
    pressure.value = '5';
    pressure.dispatchEvent(new Event('change'));
  });
  await awaitOutcome(page, before);
  before = await page.evaluate(() => document.body.dataset.shown);
  await page.click('#barometers input[value="HZ86"]');
  assert.strictEqual(await awaitOutcome(page, before), 'done');
  const out = await download(page, 'save-out', downloads, native.out);
  const csv = await download(page, 'save-csv', downloads, native.csv);
  assert(out.equals(native.outBytes), `${route}: the report at 5 kbar differs from zelk-run's`);
  assert(csv.equals(native.csvBytes), `${route}: the CSV table with HZ86 differs from zelk-run's`);
  const shown = await page.evaluate(() => tableView.shown.map((c) => c.name));
  assert(shown.includes('P_HZ86_kbar') && !shown.includes('P_H87_kbar'),
         `${route}: the table has the chosen barometers' columns`);
  console.log(`${route}: pressure and barometers as zelk-run --pressure --barometer`);
}

// The σ, draws and seed chosen on the page, as zelk-run's --sigma, --draws and --seed (with the
// pressure and barometers checkOptions chose), on the last file: the report and the CSV table
// with the draws' columns as the runner's, and the diagram with the P-T points' ellipses and the
// lines' ±2σ.
async function checkDraws(page, route) {
  const file = dataFiles[dataFiles.length - 1];
  const native = nativeOutputs(file, ['--pressure', '5', '--barometer', 'AS95', '--barometer', 'HZ86',
                                      '--sigma', 'oxides=2%', '--sigma', 'XAb=0.02',
                                      '--sigma', 'P=0.5', '--draws', '200', '--seed', '7',
                                      '--table', 'xlsx']);
  const set = async (id, value) => {
    const before = await page.evaluate(() => document.body.dataset.shown);
    await page.evaluate((i, v) => {
      const input = document.getElementById(i);
      input.value = v;
      input.dispatchEvent(new Event('change'));
    }, id, value);
    return awaitOutcome(page, before);
  };
  assert.strictEqual(await set('sigma', 'oxides=2% XAb=0.0x'), 'failure');
  assert.strictEqual(await page.$eval('#failure', (e) => e.textContent),
                     'σ takes FIELD=VALUE or FIELD=VALUE%, FIELD an oxide name, XAb, oxides or P, ' +
                     'VALUE a number of at least 0', `${route}: a σ the runner refuses`);
  await set('draws', '200');
  await set('seed', '7');
  assert.strictEqual(await set('sigma', 'oxides=2% XAb=0.02 P=0.5'), 'done');
  const out = await download(page, 'save-out', downloads, native.out);
  const csv = await download(page, 'save-csv', downloads, native.csv);
  assert(out.equals(native.outBytes), `${route}: the report with draws differs from zelk-run's`);
  assert(csv.equals(native.csvBytes), `${route}: the CSV table with draws differs from zelk-run's`);
  // The workbook, written after the rest from the run's rows: its sheets as the runner's.
  const xlsx = await download(page, 'save-xlsx', downloads, native.xlsx);
  const xlsxCopy = path.join(scratch, 'page.xlsx');
  fs.writeFileSync(xlsxCopy, xlsx);
  for (const sheet of ['xl/worksheets/sheet1.xml', 'xl/worksheets/sheet2.xml'])
    assert(execFileSync('unzip', ['-p', xlsxCopy, sheet], { maxBuffer: 1 << 28 })
      .equals(execFileSync('unzip', ['-p', native.xlsxPath, sheet], { maxBuffer: 1 << 28 })),
           `${route}: the workbook's ${sheet} differs from zelk-run's`);
  const shown = await page.evaluate(() => tableView.shown.map((c) => c.name));
  assert(shown.includes('T_edtr_5kbar_C_sd') && shown.includes('edtr_valid_fraction'),
         `${route}: the table has the draws' columns`);

  await page.click('#views button[data-view="diagram"]');
  const name = path.basename(native.out, '.out');
  const svg = (await download(page, 'save-svg', downloads, name + '.tp.svg')).toString();
  const count = (pattern) => (svg.match(pattern) || []).length;
  const figures = await page.evaluate(() => {
    let points = 0, ellipses = 0, spreads = 0;
    for (const f of page.outcome.answer.rows.figures) {
      points += f.points.length;
      ellipses += f.points.filter((p) => p.ellipse).length;
      spreads += ['edtr', 'edri'].filter((t) => f[t].minus2sd).length;
    }
    return { points, ellipses, spreads };
  });
  assert(figures.ellipses > 0 && figures.spreads > 0, `${route}: the run gives ellipses and spreads`);
  assert.strictEqual(count(/<ellipse class="pt-ellipse"/g), figures.ellipses, `${route}: the SVG's ellipses`);
  assert.strictEqual(count(/<path class="pt-point"/g), figures.points, `${route}: the SVG's P-T points`);
  assert(svg.includes('±2σ of the draws') && svg.includes('P–T, 95 % of the draws') &&
         svg.includes('HZ86 P–T') && svg.includes('AS95 P–T'), `${route}: the diagram's legend`);
  await page.click('#views button[data-view="report"]');
  console.log(`${route}: σ, draws and seed as zelk-run --sigma --draws --seed; ` +
              `${figures.ellipses} ellipses and ${figures.points} P-T points in the diagram's SVG`);
}

// The last file run: the report's find, the table's sort, the diagram's files.
async function checkViews(page, route) {
  await page.type('#find', 'ed-ri');
  await page.keyboard.press('Enter');
  const found = await page.evaluate(() => [String(getSelection()),
                                           document.getElementById('find-status').textContent]);
  assert.strictEqual(found[0].toLowerCase(), 'ed-ri', `${route}: find selects the match`);
  assert.match(found[1], /^line \d+$/);

  await page.click('#views button[data-view="table"]');
  // A temperature column with both empty and filled cells.
  const column = await page.evaluate(() => {
    const { rows, shown } = tableView;
    for (let s = shown.findIndex((c) => c.name === 'T_edtr_0kbar_C'); s < shown.length; ++s) {
      const n = shown[s].column;
      if (n < 0)
        continue;
      let empty = 0;
      for (let r = 0; r < rows.count; ++r)
        empty += Number.isNaN(rows.number(r, n));
      if (empty > 0 && empty < rows.count)
        return s;
    }
    return -1;
  });
  assert(column >= 0, `${route}: a column with empty cells`);
  await page.click(`#results th[data-column="${column}"]`);
  const cells = await page.evaluate((c) => tableView.order.map((r) => {
    const v = tableView.rows.number(r, tableView.shown[c].column);
    return Number.isNaN(v) ? null : v; // NaN does not cross to node
  }),
                                    column);
  const filled = cells.filter((v) => v !== null);
  assert(cells.slice(0, filled.length).every((v, i) => i === 0 || cells[i - 1] <= v) &&
         cells.slice(filled.length).every((v) => v === null), `${route}: sorted up, empties last`);
  await page.click(`#results th[data-column="${column}"]`);
  const down = await page.evaluate((c) => tableView.order.map((r) => {
    const v = tableView.rows.number(r, tableView.shown[c].column);
    return Number.isNaN(v) ? null : v; // NaN does not cross to node
  }),
                                   column);
  assert(down.slice(0, filled.length).every((v, i) => i === 0 || down[i - 1] >= v) &&
         down.slice(filled.length).every((v) => v === null), `${route}: sorted down, empties last`);
  const shownFirst = await page.$eval(`#results tbody tr:not(:has(td[colspan])) td:nth-child(${column + 1})`,
                                      (td) => td.title);
  assert.strictEqual(Number(shownFirst), down[0], `${route}: the table shows the sorted order`);

  await page.click('#views button[data-view="diagram"]');
  const name = (await page.evaluate(() => page.outcome.files.report.name)).replace(/\.out$/, '');
  const svg = (await download(page, 'save-svg', downloads, name + '.tp.svg')).toString();
  assert(svg.startsWith('<?xml') && svg.includes('<svg') && svg.includes('Temperature (°C)'),
         `${route}: the diagram's SVG`);
  const png = await download(page, 'save-png', downloads, name + '.tp.png');
  assert(png.subarray(1, 4).toString() === 'PNG', `${route}: the diagram's PNG`);
  console.log(`${route}: find, sort and the diagram's SVG and PNG`);
}

// An analysis drawn alone, with AS95 chosen, has AS95's P(T) curve drawn and named, as the
// desktop's diagram has.
async function checkAS95Curve(page, route) {
  const file = dataFiles.find((f) => path.basename(f) === 'amph5264.dat');
  assert(file, 'the worked example is among the data files');
  assert.strictEqual(await runFile(page, file), 'done', `${route} ${file}`);
  await page.click('#views button[data-view="diagram"]');
  const svg = (await download(page, 'save-svg', downloads, 'amph5264.tp.svg')).toString();
  const curve = svg.match(/<path class="as95-curve" d="([^"]*)"/);
  assert(curve && curve[1].split('L').length > 100 && svg.includes('>AS95 P(T)<'),
         `${route}: the worked example's diagram has AS95's P(T) curve`);
  console.log(`${route}: AS95's P(T) curve for an analysis drawn alone`);
}

async function main() {
  const server = await serve(site);
  const browser = await launch();
  try {
    const routes = { http: `http://127.0.0.1:${server.address().port}/index.html`,
                     file: 'file://' + path.resolve(site, 'index.html') };
    for (const [route, url] of Object.entries(routes)) {
      const page = await openPage(browser, url, downloads);
      await checkRuns(page, route);
      await checkOptions(page, route);
      await checkDraws(page, route);
      await checkViews(page, route);
      await checkAS95Curve(page, route);
      assert.deepStrictEqual(page.requestsAfterLoad, [], `${route}: requests after load`);
      console.log(`${route}: no request after load`);
      await page.close();
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(browser.profile, { recursive: true, force: true });
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(e.message || e);
  process.exit(1);
});
