// The downloads: the run's own files as it wrote them, and the diagram as it is shown.
'use strict';

function save(name, blob) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}

function saveRunFile(kind, type) {
  const file = page.outcome && page.outcome.files[kind];
  if (file)
    save(file.name, new Blob([file.bytes], { type }));
}

function diagramName(ending) {
  return page.outcome.files.report.name.replace(/\.out$/, `.tp.${ending}`);
}

function svgText() {
  return '<?xml version="1.0" encoding="UTF-8"?>\n' +
         new XMLSerializer().serializeToString(diagramView.svg);
}

function savePng() {
  const image = new Image();
  image.onload = () => {
    const canvas = document.createElement('canvas');
    canvas.width = image.width * 2;
    canvas.height = image.height * 2;
    const context = canvas.getContext('2d');
    context.scale(2, 2);
    context.drawImage(image, 0, 0);
    canvas.toBlob((blob) => save(diagramName('png'), blob), 'image/png');
  };
  image.src = 'data:image/svg+xml;base64,' + btoa(unescape(encodeURIComponent(svgText())));
}

function wireDownloads() {
  document.getElementById('save-out').onclick = () => saveRunFile('report', 'text/plain');
  document.getElementById('save-csv').onclick = () => saveRunFile('csv', 'text/csv');
  document.getElementById('save-xlsx').onclick = () => saveRunFile(
    'xlsx', 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet');
  document.getElementById('save-svg').onclick = () => diagramView.svg &&
    save(diagramName('svg'), new Blob([svgText()], { type: 'image/svg+xml' }));
  document.getElementById('save-png').onclick = () => diagramView.svg && savePng();
}
