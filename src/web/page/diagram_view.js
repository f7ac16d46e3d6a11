// The T–P diagram, drawn as SVG so that it is saved as it is shown: for each analysis, in its
// colour, the line of each thermometer through its four pressures (edenite–tremolite solid,
// edenite–richterite dashed) and the band of its ferric-iron envelope: the lowest and the highest
// temperature over the range of F at which the thermometer is valid.
'use strict';

const Pressures = [0, 5, 10, 15];
const Thermometers = [{ key: 'edtr', label: 'ed–tr', dash: '' },
                      { key: 'edri', label: 'ed–ri', dash: '6 4' }];
// Beyond this many analyses the picture is a smear; the table holds them all.
const MostDrawn = 400;
const Size = { width: 960, height: 560, left: 64, right: 230, top: 24, bottom: 52 };

const diagramView = { svg: null };

function columnIndex(name) {
  return page.columns.findIndex((c) => c.name === name);
}

// An analysis's colour: hues spread by the golden angle, so that neighbours differ.
function colourOf(i) {
  return `hsl(${(i * 137.508) % 360}, 65%, 42%)`;
}

function temperaturesOf(rows, r, key, ending) {
  return Pressures.map((p) => rows.number(r, columnIndex(`T_${key}_${p}kbar_C${ending}`)));
}

function niceStep(span) {
  const raw = span / 8;
  const power = 10 ** Math.floor(Math.log10(raw));
  return [1, 2, 5, 10].map((m) => m * power).find((s) => s >= raw);
}

function svgElement(name, attributes, text) {
  const element = document.createElementNS('http://www.w3.org/2000/svg', name);
  for (const [k, v] of Object.entries(attributes))
    element.setAttribute(k, v);
  if (text !== undefined)
    element.textContent = text;
  return element;
}

function showDiagram(rows) {
  const drawn = Math.min(rows.count, MostDrawn);
  const lines = [];
  let lo = Infinity, hi = -Infinity;
  for (let r = 0; r < drawn; ++r) {
    for (const t of Thermometers) {
      const line = temperaturesOf(rows, r, t.key, '');
      const low = temperaturesOf(rows, r, t.key, '_lowest');
      const high = temperaturesOf(rows, r, t.key, '_highest');
      // The axis fits the lines; a band may run beyond it, cut at the frame.
      for (const v of line)
        if (!Number.isNaN(v)) { lo = Math.min(lo, v); hi = Math.max(hi, v); }
      lines.push({ r, t, line, low, high });
    }
  }
  if (lo === Infinity) { lo = 600; hi = 1000; }
  const step = niceStep(Math.max(hi - lo, 50));
  const tMin = Math.floor(lo / step) * step, tMax = Math.ceil(hi / step) * step;
  const plotW = Size.width - Size.left - Size.right, plotH = Size.height - Size.top - Size.bottom;
  const x = (t) => Size.left + (t - tMin) / (tMax - tMin) * plotW;
  const y = (p) => Size.top + (1 - p / 15) * plotH;

  const svg = svgElement('svg', { xmlns: 'http://www.w3.org/2000/svg', width: Size.width,
                                  height: Size.height, viewBox: `0 0 ${Size.width} ${Size.height}`,
                                  'font-family': 'sans-serif', 'font-size': 12 });
  svg.append(svgElement('rect', { width: Size.width, height: Size.height, fill: 'white' }));
  const clip = svgElement('clipPath', { id: 'plot-area' });
  clip.append(svgElement('rect', { x: Size.left, y: Size.top, width: plotW, height: plotH }));
  svg.append(clip);
  const plot = svgElement('g', { 'clip-path': 'url(#plot-area)' });
  for (let t = tMin; t <= tMax + 1e-9; t += step) {
    svg.append(svgElement('line', { x1: x(t), x2: x(t), y1: Size.top, y2: Size.top + plotH,
                                    stroke: '#e3e6ea' }));
    svg.append(svgElement('text', { x: x(t), y: Size.top + plotH + 16, 'text-anchor': 'middle' },
                          String(t)));
  }
  for (const p of Pressures) {
    svg.append(svgElement('line', { x1: Size.left, x2: Size.left + plotW, y1: y(p), y2: y(p),
                                    stroke: '#e3e6ea' }));
    svg.append(svgElement('text', { x: Size.left - 6, y: y(p) + 4, 'text-anchor': 'end' },
                          String(p)));
  }
  svg.append(svgElement('rect', { x: Size.left, y: Size.top, width: plotW, height: plotH,
                                  fill: 'none', stroke: '#6b7580' }));
  svg.append(svgElement('text', { x: Size.left + plotW / 2, y: Size.height - 12,
                                  'text-anchor': 'middle' }, 'Temperature (°C)'));
  svg.append(svgElement('text', { x: 16, y: Size.top + plotH / 2, 'text-anchor': 'middle',
                                  transform: `rotate(-90 16 ${Size.top + plotH / 2})` },
                        'Pressure (kbar)'));
  const path = (temps) => temps.map((t, i) => `${i ? 'L' : 'M'}${x(t).toFixed(1)},${y(Pressures[i]).toFixed(1)}`).join('');
  const complete = (temps) => temps.every((t) => !Number.isNaN(t));
  for (const { r, low, high } of lines) {
    if (complete(low) && complete(high)) {
      const band = path(low) + [...high].reverse()
        .map((t, i) => `L${x(t).toFixed(1)},${y(Pressures[3 - i]).toFixed(1)}`).join('') + 'Z';
      plot.append(svgElement('path', { d: band, fill: colourOf(r), 'fill-opacity': 0.15,
                                       stroke: 'none' }));
    }
  }
  for (const { r, t, line } of lines) {
    if (!complete(line))
      continue;
    const title = svgElement('title', {}, `${rows.text(r, 0)} (${t.label})`);
    const element = svgElement('path', { d: path(line), fill: 'none', stroke: colourOf(r),
                                         'stroke-width': 1.6, 'stroke-dasharray': t.dash });
    element.append(title);
    plot.append(element);
  }
  svg.append(plot);
  // The legend: the thermometers' strokes, then the analyses by colour.
  const legendX = Size.left + plotW + 16;
  let legendY = Size.top + 8;
  for (const t of Thermometers) {
    svg.append(svgElement('line', { x1: legendX, x2: legendX + 24, y1: legendY, y2: legendY,
                                    stroke: '#333', 'stroke-width': 1.6, 'stroke-dasharray': t.dash }));
    svg.append(svgElement('text', { x: legendX + 30, y: legendY + 4 }, t.label));
    legendY += 18;
  }
  svg.append(svgElement('rect', { x: legendX, y: legendY - 6, width: 24, height: 12, fill: '#333',
                                  'fill-opacity': 0.15 }));
  svg.append(svgElement('text', { x: legendX + 30, y: legendY + 4 }, 'ferric-iron envelope'));
  legendY += 24;
  const listed = Math.min(drawn, Math.floor((Size.height - legendY - 30) / 16));
  for (let r = 0; r < listed; ++r) {
    svg.append(svgElement('rect', { x: legendX, y: legendY - 8, width: 12, height: 10,
                                    fill: colourOf(r) }));
    const label = rows.text(r, 0) || `analysis ${r + 1}`;
    svg.append(svgElement('text', { x: legendX + 18, y: legendY + 1 },
                          label.length > 28 ? label.slice(0, 27) + '…' : label));
    legendY += 16;
  }
  if (rows.count > listed)
    svg.append(svgElement('text', { x: legendX, y: legendY + 4, fill: '#56606b' },
                          rows.count > drawn
                            ? `first ${drawn} of ${rows.count} drawn`
                            : `and ${rows.count - listed} more`));
  document.getElementById('diagram-figure').replaceChildren(svg);
  diagramView.svg = svg;
}
