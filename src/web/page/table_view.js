// The results table: the one column list's columns under their groups, sortable (empty cells
// last either way), rows with warnings marked. Only the rows in sight are in the document, so a
// table of 100,000 rows scrolls as one of ten.
'use strict';

const RowHeight = 21;
// Shown as the report shows them; the full value is the cell's tooltip and the CSV's.
const Decimals = { '°C': 1, 'wt%': 2, 'apfu': 3 };

// The table's columns (the results' as the CSV table has them, then the input's other
// columns), each with where its cells are: `column`, the number's place in a row, or `text`,
// the text's place among the row's texts.
const tableView = { shown: [], rows: null, order: [], sortColumn: -1, descending: false };

// A text's bytes as the data file has them: UTF-8, or else the 8-bit text of older files.
const utf8 = new TextDecoder('utf-8', { fatal: true });
const eightBit = new TextDecoder('windows-1252');
function decodeText(bytes) {
  try {
    return utf8.decode(bytes);
  } catch {
    return eightBit.decode(bytes);
  }
}

// The rows of a run as the views read them: a cell's number (NaN when empty) or text, each text
// decoded when first read.
function tableRows(columns, rows) {
  const perRow = rows.textsPerRow;
  const texts = new Array(rows.count * perRow);
  const text = (r, t) => {
    const k = r * perRow + t;
    if (texts[k] === undefined) {
      const start = k === 0 ? 0 : rows.textEnds[k - 1];
      texts[k] = start === rows.textEnds[k] ? '' : decodeText(rows.textBytes.subarray(start, rows.textEnds[k]));
    }
    return texts[k];
  };
  const warnings = rows.textColumns.indexOf(columns.findIndex((c) => c.name === 'warnings'));
  return {
    count: rows.count,
    otherNames: rows.otherNames,
    written: Array.from(rows.columns),
    textOf: (c) => rows.textColumns.indexOf(c),
    firstOther: rows.textColumns.length,
    number: (r, c) => rows.numbers[r * rows.width + c],
    text,
    warned: (r) => {
      const k = r * perRow + warnings;
      return rows.textEnds[k] !== (k === 0 ? 0 : rows.textEnds[k - 1]);
    },
  };
}

function shownColumns(columns, rows) {
  const results = rows.written.map((c) => {
    const t = rows.textOf(c);
    return { ...columns[c], column: t < 0 ? c : -1, text: t };
  });
  const others = rows.otherNames.map((name, i) => ({
    name, unit: '', group: 'input', description: 'the input\'s column', column: -1,
    text: rows.firstOther + i }));
  return [...results, ...others];
}

function isTextColumn(s) {
  return tableView.shown[s].column < 0;
}

function cellText(r, s) {
  const rows = tableView.rows;
  const column = tableView.shown[s];
  if (column.column < 0)
    return rows.text(r, column.text);
  const value = rows.number(r, column.column);
  if (Number.isNaN(value))
    return '';
  if (column.kind === 'flag')
    return value ? 'true' : 'false';
  return value.toFixed(Decimals[column.unit] ?? 4);
}

function header() {
  const groups = document.createElement('tr');
  const names = document.createElement('tr');
  let last = null;
  tableView.shown.forEach((column, c) => {
    if (!last || last.textContent !== column.group) {
      last = document.createElement('th');
      last.textContent = column.group;
      last.colSpan = 1;
      groups.append(last);
    } else {
      last.colSpan += 1;
    }
    const th = document.createElement('th');
    th.textContent = column.unit ? `${column.name} (${column.unit})` : column.name;
    th.title = column.description;
    th.dataset.column = c;
    if (c === tableView.sortColumn)
      th.className = tableView.descending ? 'sorted-down' : 'sorted-up';
    th.addEventListener('click', () => sortBy(c));
    names.append(th);
  });
  document.querySelector('#results thead').replaceChildren(groups, names);
}

function spacer(rows, columns) {
  const tr = document.createElement('tr');
  const td = document.createElement('td');
  td.colSpan = columns;
  td.style.height = `${rows * RowHeight}px`;
  td.style.padding = '0';
  td.style.border = '0';
  tr.append(td);
  return tr;
}

function renderRows() {
  const scroll = document.getElementById('table-scroll');
  const count = tableView.order.length;
  const columns = tableView.shown.length;
  const first = Math.max(0, Math.floor(scroll.scrollTop / RowHeight) - 10);
  const last = Math.min(count, first + Math.ceil(scroll.clientHeight / RowHeight) + 30);
  const body = [];
  if (first > 0)
    body.push(spacer(first, columns));
  for (let i = first; i < last; ++i) {
    const r = tableView.order[i];
    const tr = document.createElement('tr');
    if (tableView.rows.warned(r))
      tr.className = 'warned';
    for (let c = 0; c < columns; ++c) {
      const td = document.createElement('td');
      td.textContent = cellText(r, c);
      if (!isTextColumn(c)) {
        td.className = 'number';
        const value = tableView.rows.number(r, tableView.shown[c].column);
        if (!Number.isNaN(value))
          td.title = String(value);
      }
      tr.append(td);
    }
    body.push(tr);
  }
  if (last < count)
    body.push(spacer(count - last, columns));
  document.querySelector('#results tbody').replaceChildren(...body);
}

// Empty cells go last in either direction; equal cells keep the run's order.
function sortBy(c) {
  tableView.descending = tableView.sortColumn === c ? !tableView.descending : false;
  tableView.sortColumn = c;
  const rows = tableView.rows;
  const sign = tableView.descending ? -1 : 1;
  const order = Array.from({ length: rows.count }, (_, i) => i);
  if (isTextColumn(c)) {
    const t = tableView.shown[c].text;
    const collator = new Intl.Collator('en', { numeric: true });
    order.sort((a, b) => {
      const x = rows.text(a, t), y = rows.text(b, t);
      if (x === '' || y === '')
        return (x === '') - (y === '') || a - b;
      return sign * collator.compare(x, y) || a - b;
    });
  } else {
    const n = tableView.shown[c].column;
    order.sort((a, b) => {
      const x = rows.number(a, n), y = rows.number(b, n);
      const xEmpty = Number.isNaN(x), yEmpty = Number.isNaN(y);
      if (xEmpty || yEmpty)
        return xEmpty - yEmpty || a - b;
      return sign * (x - y) || a - b;
    });
  }
  tableView.order = order;
  header();
  renderRows();
}

function showTable(columns, rows) {
  tableView.shown = shownColumns(columns, rows);
  tableView.rows = rows;
  tableView.sortColumn = -1;
  tableView.order = Array.from({ length: rows.count }, (_, i) => i);
  const warned = Array.from({ length: rows.count }, (_, i) => rows.warned(i)).filter(Boolean).length;
  document.getElementById('table-note').textContent =
    `${rows.count.toLocaleString('en')} analyses; ${warned.toLocaleString('en')} with warnings (marked). ` +
    'Click a column to sort it; empty cells stay last.';
  header();
  const scroll = document.getElementById('table-scroll');
  scroll.scrollTop = 0;
  scroll.onscroll = () => requestAnimationFrame(renderRows);
  renderRows();
}
