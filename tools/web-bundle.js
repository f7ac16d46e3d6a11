// Writes, to standard output, a classic script that holds the worker's code and the
// WebAssembly's bytes, for a page opened from disk: node tools/web-bundle.js WORKER.js MODULE.wasm
'use strict';
const fs = require('fs');
const [worker, wasm] = process.argv.slice(2);
process.stdout.write('var ZelkBundle = ' + JSON.stringify({
  worker: fs.readFileSync(worker, 'utf8'),
  wasm: fs.readFileSync(wasm).toString('base64'),
}) + ';\n');
