// The browser page's times in Debian's chromium, from disk as a user opens it: the page until
// its module is ready, the LEPR table until its report, table and diagram are shown, and a table
// of 100,000 rows (the LEPR table's rows over and over) with the longest time the page did not
// answer meanwhile, then until its results tables, written after the rest, are there too.
//   tools/build-web && (cd tests/web && npm ci) && node bench/web_bench.js [SITE]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch, openPage, runFile } = require('../tests/web/browser');

const top = path.resolve(__dirname, '..');
const site = path.resolve(process.argv[2] || path.join(top, 'build-web/site'));
const lepr = path.join(top, '../shared/realdata/hbl_plag_LEPR_experiments_pairs.csv');

function manyRows(folder, rows) {
  const lines = fs.readFileSync(lepr, 'utf8').trimEnd().split('\n');
  const [header, ...body] = lines;
  const out = [header];
  for (let i = 0; i < rows; ++i)
    out.push(body[i % body.length]);
  const file = path.join(folder, `lepr_${rows}.csv`);
  fs.writeFileSync(file, out.join('\n') + '\n');
  return file;
}

// The longest gap between the page's timer ticks while `work` runs: how long it did not answer.
async function withLongestPause(page, work) {
  await page.evaluate(() => {
    globalThis.benchPause = 0;
    let last = performance.now();
    globalThis.benchTimer = setInterval(() => {
      const now = performance.now();
      benchPause = Math.max(benchPause, now - last);
      last = now;
    }, 10);
  });
  const result = await work();
  const pause = await page.evaluate(() => { clearInterval(benchTimer); return benchPause; });
  return { result, pause };
}

async function timed(work) {
  const start = process.hrtime.bigint();
  const result = await work();
  return { result, seconds: Number(process.hrtime.bigint() - start) / 1e9 };
}

async function main() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'zelk-web-bench-'));
  const browser = await launch();
  try {
    const url = 'file://' + path.join(site, 'index.html');
    const load = await timed(() => openPage(browser, url, scratch));
    const page = load.result;
    const ready = await page.evaluate(() => ({ page: Number(document.body.dataset.pageSeconds),
                                               module: Number(document.body.dataset.moduleSeconds) }));
    console.log(`page opened until its module is ready: ${ready.page.toFixed(3)} s in the page ` +
                `(${load.seconds.toFixed(3)} s with the browser's tab); the module compiled and ` +
                `started in ${ready.module.toFixed(3)} s`);
    for (let i = 0; i < 3; ++i) {
      const run = await timed(() => runFile(page, lepr));
      const worker = await page.evaluate(() => document.getElementById('status').textContent);
      console.log(`LEPR table (147 rows) to report, table and diagram: ${run.seconds.toFixed(3)} s  [${worker}]`);
    }
    const big = manyRows(scratch, 100000);
    const started = process.hrtime.bigint();
    const { result: run, pause } = await withLongestPause(page, () => timed(() => runFile(page, big)));
    const status = await page.evaluate(() => document.getElementById('status').textContent);
    console.log(`100,000 rows to report, table and diagram: ${run.seconds.toFixed(2)} s; ` +
                `the page's longest pause ${(pause / 1000).toFixed(2)} s  [${status}]`);
    const workbook = await withLongestPause(page, () => page.waitForFunction(
      () => document.body.dataset.xlsx, { timeout: 600000 }));
    const done = await page.evaluate(() => document.getElementById('status').textContent);
    console.log(`and its CSV table and workbook: ${(Number(process.hrtime.bigint() - started) / 1e9).toFixed(2)} s ` +
                `from the start; the page's longest pause meanwhile ${(workbook.pause / 1000).toFixed(2)} s  [${done}]`);
  } finally {
    await browser.close();
    fs.rmSync(browser.profile, { recursive: true, force: true });
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
