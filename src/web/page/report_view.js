// The report as the text window shows it: fixed pitch, with a find box that selects each match
// in turn.
'use strict';

const reportView = { text: '', from: 0 };

function showReport(bytes) {
  // The report's bytes are Latin-1 or UTF-8 as the data file had them; shown as UTF-8 where
  // they are, byte by byte otherwise.
  let text;
  try {
    text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    text = new TextDecoder('latin1').decode(bytes);
  }
  reportView.text = text;
  reportView.from = 0;
  document.getElementById('report-text').textContent = text;
  document.getElementById('find-status').textContent = '';
}

// Selects the next match of the find box's text after the last one, from the top again at the
// end; case is ignored, as the text window's find ignores it by default.
function findNext() {
  const wanted = document.getElementById('find').value;
  const status = document.getElementById('find-status');
  if (!wanted)
    return;
  const haystack = reportView.text.toLowerCase();
  const needle = wanted.toLowerCase();
  let at = haystack.indexOf(needle, reportView.from);
  if (at < 0)
    at = haystack.indexOf(needle);
  if (at < 0) {
    status.textContent = `"${wanted}" not found`;
    return;
  }
  const line = reportView.text.slice(0, at).split('\n').length;
  status.textContent = `line ${line}`;
  reportView.from = at + needle.length;
  const pre = document.getElementById('report-text');
  const range = document.createRange();
  range.setStart(pre.firstChild, at);
  range.setEnd(pre.firstChild, at + needle.length);
  const selection = getSelection();
  selection.removeAllRanges();
  selection.addRange(range);
  const box = range.getBoundingClientRect();
  const frame = pre.getBoundingClientRect();
  pre.scrollTop += box.top - frame.top - pre.clientHeight / 3;
}

function wireFind() {
  document.getElementById('find-next').addEventListener('click', findNext);
  document.getElementById('find').addEventListener('keydown', (e) => {
    if (e.key === 'Enter')
      findNext();
  });
  document.getElementById('find').addEventListener('input', () => { reportView.from = 0; });
}
