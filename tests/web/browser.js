// What the page's tests and bench share: Debian's chromium through puppeteer-core, the site
// served from a local port or opened from disk, a data file put to the page and its run awaited,
// and the downloads caught in a folder.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const Types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm' };

// The site over http, as `python3 -m http.server -d SITE` serves it.
function serve(site) {
  const server = http.createServer((request, response) => {
    const name = path.join(site, decodeURIComponent(new URL(request.url, 'http://x').pathname));
    fs.readFile(name.endsWith('/') ? path.join(name, 'index.html') : name, (error, data) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, { 'Content-Type': Types[path.extname(name)] || 'application/octet-stream' });
      response.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function launch() {
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--allow-file-access-from-files'];
  if (process.getuid && process.getuid() === 0)
    args.push('--no-sandbox');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zelk-chromium-'));
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                           headless: true, args, userDataDir: profile });
  browser.profile = profile;
  return browser;
}

// Opens the page and waits until its worker has loaded the module; from then on every request
// the page or its worker makes is counted in `requests`.
async function openPage(browser, url, downloads) {
  const page = await browser.newPage();
  const client = await page.createCDPSession();
  await client.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  page.requestsAfterLoad = [];
  let loaded = false;
  const note = (u) => {
    if (loaded && !u.startsWith('blob:') && !u.startsWith('data:'))
      page.requestsAfterLoad.push(u);
  };
  page.on('request', (r) => note(r.url()));
  browser.on('targetcreated', async (target) => {
    if (target.type() === 'worker' || target.type() === 'service_worker')
      page.requestsAfterLoad.push('a new worker: ' + target.url());
  });
  page.on('console', (m) => m.type() === 'error' && console.error('page:', m.text()));
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
  loaded = true;
  // The worker's own requests are the network's to tell.
  await client.send('Network.enable');
  client.on('Network.requestWillBeSent', (e) => note(e.request.url));
  return page;
}

// Puts `file` to the page's file chooser and waits for the run's outcome ('done' or 'failure').
async function runFile(page, file) {
  const before = await page.evaluate(() => document.body.dataset.shown || '');
  const input = await page.$('#file');
  await input.uploadFile(file);
  return awaitOutcome(page, before);
}

async function awaitOutcome(page, before) {
  await page.waitForFunction((b) => (document.body.dataset.shown || '') !== b &&
                                    !document.body.dataset.running, { timeout: 600000 }, before);
  return page.evaluate(() => document.body.dataset.outcome);
}

// Clicks the download button `id`, once its file is there (the results tables are written after
// the rest is shown), and gives the file's bytes once it is complete in `folder`.
async function download(page, id, folder, name) {
  const target = path.join(folder, name);
  fs.rmSync(target, { force: true });
  await page.waitForFunction((i) => !document.getElementById(i).disabled, { timeout: 600000 }, id);
  await page.click('#' + id);
  for (let i = 0; i < 200; ++i) {
    if (fs.existsSync(target) && !fs.existsSync(target + '.crdownload'))
      return fs.readFileSync(target);
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`${name} was not downloaded`);
}

module.exports = { serve, launch, openPage, runFile, awaitOutcome, download };
