// The report as the text window shows it: fixed pitch, with a find box that selects each match
// in turn. Only the lines in sight are in the document, so a report of 100,000 analyses scrolls
// as one of ten.
'use strict';

const reportView = { text: '', lineStarts: [0], from: 0, lineHeight: 0 };

function lineOf(offset) {
  const starts = reportView.lineStarts;
  let lo = 0, hi = starts.length - 1;
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1;
    if (starts[mid] <= offset) lo = mid; else hi = mid - 1;
  }
  return lo;
}

// The lines in sight, as one text node between two spacers; `match` is selected when in sight.
function renderReport(match) {
  const frame = document.getElementById('report-text');
  const lines = document.getElementById('report-lines');
  const count = reportView.lineStarts.length;
  const height = reportView.lineHeight;
  const first = Math.max(0, Math.floor(frame.scrollTop / height) - 20);
  const last = Math.min(count, first + Math.ceil((frame.clientHeight || 800) / height) + 40);
  const start = reportView.lineStarts[first];
  const end = last < count ? reportView.lineStarts[last] : reportView.text.length;
  document.getElementById('report-above').style.height = `${first * height}px`;
  document.getElementById('report-below').style.height = `${(count - last) * height}px`;
  lines.textContent = reportView.text.slice(start, end);
  if (match && match.at >= start && match.at + match.length <= end && lines.firstChild) {
    const range = document.createRange();
    range.setStart(lines.firstChild, match.at - start);
    range.setEnd(lines.firstChild, match.at - start + match.length);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
  }
}

function showReport(bytes) {
  // The report's bytes are UTF-8 where the data file was, 8-bit bytes otherwise.
  let text;
  try {
    text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    text = new TextDecoder('latin1').decode(bytes);
  }
  const starts = [0];
  for (let i = text.indexOf('\n'); i >= 0 && i + 1 < text.length; i = text.indexOf('\n', i + 1))
    starts.push(i + 1);
  Object.assign(reportView, { text, lower: null, lineStarts: starts, from: 0, match: null });
  const frame = document.getElementById('report-text');
  reportView.lineHeight = parseFloat(getComputedStyle(frame).lineHeight) || 17;
  frame.scrollTop = 0;
  frame.onscroll = () => requestAnimationFrame(() => renderReport(reportView.match));
  document.getElementById('find-status').textContent = '';
  renderReport(null);
}

// Selects the next match of the find box's text after the last one, from the top again at the
// end; case is ignored, as the text window's find ignores it by default.
function findNext() {
  const wanted = document.getElementById('find').value;
  const status = document.getElementById('find-status');
  if (!wanted)
    return;
  const haystack = reportView.lower || (reportView.lower = reportView.text.toLowerCase());
  const needle = wanted.toLowerCase();
  let at = haystack.indexOf(needle, reportView.from);
  if (at < 0)
    at = haystack.indexOf(needle);
  if (at < 0) {
    status.textContent = `"${wanted}" not found`;
    return;
  }
  const line = lineOf(at);
  status.textContent = `line ${line + 1}`;
  reportView.from = at + needle.length;
  reportView.match = { at, length: needle.length };
  const frame = document.getElementById('report-text');
  frame.scrollTop = Math.max(0, line * reportView.lineHeight - frame.clientHeight / 3);
  renderReport(reportView.match);
}

function wireFind() {
  document.getElementById('find-next').addEventListener('click', findNext);
  document.getElementById('find').addEventListener('keydown', (e) => {
    if (e.key === 'Enter')
      findNext();
  });
  document.getElementById('find').addEventListener('input', () => { reportView.from = 0; });
}
