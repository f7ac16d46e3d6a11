// The pictures of the page's three views in docs/, taken in Debian's chromium: the report and the
// table of the LEPR table, the diagram of the examples' several analyses with their draws:
//   node tests/web/screenshots.js SITE DOCS
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch, openPage, runFile } = require('./browser');

const top = path.resolve(__dirname, '../..');
const [site, docs] = process.argv.slice(2).map((a) => path.resolve(a));

async function main() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'zelk-shots-'));
  const browser = await launch();
  try {
    const page = await openPage(browser, 'file://' + path.join(site, 'index.html'), scratch);
    await page.setViewport({ width: 1280, height: 860 });
    await runFile(page, path.join(top, '../shared/realdata/hbl_plag_LEPR_experiments_pairs.csv'));
    await page.type('#find', 'ed-ri');
    await page.keyboard.press('Enter');
    await page.screenshot({ path: path.join(docs, 'web-report.png') });
    await page.click('#views button[data-view="table"]');
    await page.click('#results th[data-column="27"]');
    await page.evaluate(() => { document.getElementById('table-scroll').scrollLeft = 0; });
    await page.screenshot({ path: path.join(docs, 'web-table.png') });
    await page.evaluate(() => { document.getElementById('sigma').value = 'oxides=2% XAb=0.02'; });
    await runFile(page, path.join(top, 'examples/several.dat'));
    await page.click('#views button[data-view="diagram"]');
    await page.screenshot({ path: path.join(docs, 'web-diagram.png') });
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
