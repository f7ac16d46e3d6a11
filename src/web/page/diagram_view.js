// The T–P diagram as the desktop's results window draws it, as SVG so that it is saved as it is
// shown: for each analysis, in its colour, the line of each thermometer through its four
// pressures (ed-tr solid, ed-ri dashed), the band of its ferric-iron envelope, the ±2σ of its
// draws about each line, and the P–T point of each chosen barometer with each thermometer, in
// the barometer's shape, over its 95 % ellipse of the draws. Every figure comes from the run
// (the answer's rows.figures); the page only lays them out.
'use strict';

const Pressures = [0, 5, 10, 15];
const Thermometers = [{ key: 'edtr', label: 'ed-tr', dash: '' },
                      { key: 'edri', label: 'ed-ri', dash: '6 4' }];
// Beyond this many analyses the legend says how many, and their lines are thinner and fainter.
const MostNamed = 12;
const Size = { width: 960, height: 560, left: 64, right: 250, top: 24, bottom: 52 };
const Grey = '#555555';
// The desktop's colour for AS95's P(T) curve.
const AS95Green = '#2e7d32';

// The desktop's colours: Okabe and Ito's for colour-blind readers (their yellow left out), then
// five of Tol's muted ones.
const Palette = ['#0072b2', '#d55e00', '#009e73', '#cc79a7', '#e69f00', '#56b4e9', '#000000',
                 '#882255', '#44aa99', '#999933', '#332288', '#aa4499'];
const colourOf = (i) => Palette[i % Palette.length];

const diagramView = { svg: null };

// The barometers' shapes, as the desktop's markers, about (0, 0) for a marker of 11 pixels.
function regular(corners, radius, turn, inner) {
  const points = [];
  const steps = inner ? 2 * corners : corners;
  for (let k = 0; k < steps; ++k) {
    const r = inner && k % 2 ? inner : radius;
    const a = turn + (2 * Math.PI * k) / steps;
    points.push(`${(r * Math.sin(a)).toFixed(2)},${(-r * Math.cos(a)).toFixed(2)}`);
  }
  return `M${points.join('L')}Z`;
}
const Shapes = {
  HZ86: 'M-4.5,-4.5H4.5V4.5H-4.5Z',
  H87: 'M0,-6L6,0L0,6L-6,0Z',
  JR89: regular(3, 6, 0),
  S92: regular(5, 5.8, 0),
  M16: regular(5, 6.5, 0, 2.8),
  AS95: 'M-5,0A5,5 0 1,0 5,0A5,5 0 1,0 -5,0Z',
};

function svgElement(name, attributes, text) {
  const element = document.createElementNS('http://www.w3.org/2000/svg', name);
  for (const [k, v] of Object.entries(attributes))
    element.setAttribute(k, v);
  if (text !== undefined)
    element.textContent = text;
  return element;
}

// The temperature axis around the data: whole ticks of 1, 2, 2.5 or 5 times a power of ten (at
// least 10 degrees), four to eight of them, as the desktop's axis.
function temperatureAxis(lo, hi) {
  if (!(lo <= hi)) { lo = 600; hi = 1100; }
  const room = Math.max((hi - lo) * 0.05, 5);
  lo -= room;
  hi += room;
  const magnitude = 10 ** Math.floor(Math.log10((hi - lo) / 8));
  let step = [1, 2, 2.5, 5].map((m) => m * magnitude).find((s) => (hi - lo) / s <= 8) ?? 10 * magnitude;
  step = Math.max(step, 10);
  let min = Math.floor(lo / step) * step, max = Math.ceil(hi / step) * step;
  while ((max - min) / step < 4) { min -= step; max += step; }
  return { min, max, step };
}

// The thermometers' four pressures always, and every point, in whole steps of 5 kbar.
function pressureAxis(figures) {
  let min = 0, max = 15;
  for (const f of figures)
    for (const p of f.points)
      if (Number.isFinite(p.P)) {
        min = Math.min(min, Math.floor(p.P / 5) * 5);
        max = Math.max(max, Math.ceil(p.P / 5) * 5);
      }
  return { min, max, step: 5 };
}

function temperatureSpan(figures) {
  let lo = Infinity, hi = -Infinity;
  const take = (row) => {
    for (const t of row || [])
      if (Number.isFinite(t)) { lo = Math.min(lo, t); hi = Math.max(hi, t); }
  };
  for (const f of figures) {
    for (const { key } of Thermometers)
      for (const part of ['line', 'lowest', 'highest', 'minus2sd', 'plus2sd'])
        take(f[key][part]);
    for (const p of f.points)
      take([p.T]);
  }
  return lo === Infinity ? [NaN, NaN] : [lo, hi];
}

function showDiagram(rows, figures) {
  const crowded = figures.length > MostNamed;
  const [lo, hi] = temperatureSpan(figures);
  const tAxis = temperatureAxis(lo, hi), pAxis = pressureAxis(figures);
  const plotW = Size.width - Size.left - Size.right, plotH = Size.height - Size.top - Size.bottom;
  const scaleX = plotW / (tAxis.max - tAxis.min), scaleY = plotH / (pAxis.max - pAxis.min);
  const x = (t) => Size.left + (t - tAxis.min) * scaleX;
  const y = (p) => Size.top + (pAxis.max - p) * scaleY;

  const svg = svgElement('svg', { xmlns: 'http://www.w3.org/2000/svg', width: Size.width,
                                  height: Size.height, viewBox: `0 0 ${Size.width} ${Size.height}`,
                                  'font-family': 'sans-serif', 'font-size': 12 });
  svg.append(svgElement('rect', { width: Size.width, height: Size.height, fill: 'white' }));
  const clip = svgElement('clipPath', { id: 'plot-area' });
  clip.append(svgElement('rect', { x: Size.left, y: Size.top, width: plotW, height: plotH }));
  svg.append(clip);
  for (let t = tAxis.min; t <= tAxis.max + 1e-9; t += tAxis.step) {
    svg.append(svgElement('line', { x1: x(t), x2: x(t), y1: Size.top, y2: Size.top + plotH,
                                    stroke: '#e3e6ea' }));
    svg.append(svgElement('text', { x: x(t), y: Size.top + plotH + 16, 'text-anchor': 'middle' },
                          String(t)));
  }
  for (let p = pAxis.min; p <= pAxis.max; p += pAxis.step) {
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
  const band = (left, right) => path(left) + [...right].reverse()
    .map((t, i) => `L${x(t).toFixed(1)},${y(Pressures[3 - i]).toFixed(1)}`).join('') + 'Z';
  const titleOf = (i) => rows.text(i, 0) || `analysis ${i + 1}`;
  const layer = () => {
    const g = svgElement('g', { 'clip-path': 'url(#plot-area)' });
    svg.append(g);
    return g;
  };
  // Drawn in this order, so that no band covers a line and the points lie on top.
  const bands = layer(), spreads = layer(), lines = layer(), ellipses = layer(), points = layer();
  const seen = { line: new Set(), band: false, spread: false, ellipse: false, barometers: new Set() };
  figures.forEach((f, i) => {
    const colour = colourOf(i);
    for (const t of Thermometers) {
      const { line, lowest, highest, minus2sd, plus2sd } = f[t.key];
      if (lowest && highest) {
        bands.append(svgElement('path', { d: band(lowest, highest), fill: colour,
                                          'fill-opacity': crowded ? 0.08 : 0.19, stroke: 'none' }));
        seen.band = true;
      }
      if (minus2sd && plus2sd) {
        spreads.append(svgElement('path', { d: band(minus2sd, plus2sd), fill: colour,
                                            'fill-opacity': 0.09, stroke: colour,
                                            'stroke-opacity': 0.56, 'stroke-dasharray': '4 3' }));
        seen.spread = true;
      }
      if (line) {
        const element = svgElement('path', { d: path(line), fill: 'none', stroke: colour,
                                             'stroke-width': crowded ? 1 : 1.8,
                                             'stroke-opacity': crowded ? 0.56 : 1,
                                             'stroke-dasharray': t.dash });
        element.append(svgElement('title', {}, `${titleOf(i)}\n${t.label}`));
        lines.append(element);
        seen.line.add(t.key);
      }
    }
    for (const p of f.points) {
      const thermometer = p.edtr ? 'ed-tr' : 'ed-ri';
      if (p.ellipse) {
        const e = p.ellipse;
        // The ellipse in the data's units, placed by the axes' scales.
        ellipses.append(svgElement('ellipse', {
          class: 'pt-ellipse', rx: e.a, ry: e.b, fill: 'none', stroke: colour, 'stroke-width': 1.2,
          'stroke-dasharray': p.edtr ? '' : '5 3', 'vector-effect': 'non-scaling-stroke',
          transform: `translate(${x(e.T).toFixed(2)} ${y(e.P).toFixed(2)}) scale(${scaleX} ${-scaleY}) rotate(${(e.angle * 180 / Math.PI).toFixed(4)})` }));
        seen.ellipse = true;
      }
      const marker = svgElement('path', { class: 'pt-point', d: Shapes[p.barometer], fill: colour,
                                          stroke: Grey, 'stroke-width': 0.8,
                                          transform: `translate(${x(p.T).toFixed(1)} ${y(p.P).toFixed(1)})` });
      marker.append(svgElement('title', {},
                               `${titleOf(i)}\n${p.barometer} with ${thermometer}: ${p.P.toFixed(2)} kbar, ${p.T.toFixed(0)} °C`));
      points.append(marker);
      seen.barometers.add(p.barometer);
    }
  });

  // AS95's P(T) for an analysis drawn alone, where the axes reach, as the C++ gives it.
  const curve = figures.length === 1 && figures[0].as95Curve;
  let curveDrawn = false;
  if (curve) {
    const inside = curve.filter(([t, p]) => t >= tAxis.min && t <= tAxis.max &&
                                            p >= pAxis.min && p <= pAxis.max);
    if (inside.length > 1) {
      const d = inside.map(([t, p], i) => `${i ? 'L' : 'M'}${x(t).toFixed(1)},${y(p).toFixed(1)}`).join('');
      const element = svgElement('path', { class: 'as95-curve', d, fill: 'none', stroke: AS95Green,
                                           'stroke-width': 1.5, 'stroke-dasharray': '6 4' });
      element.append(svgElement('title', {}, `${titleOf(0)}\nAS95 P(T)`));
      lines.append(element);
      curveDrawn = true;
    }
  }

  // The legend: the analyses by colour (or how many), the thermometers' strokes, the bands, the
  // ellipses, AS95's curve and each barometer's shape.
  const legendX = Size.left + plotW + 16;
  let legendY = Size.top + 8;
  const entry = (mark, label) => {
    svg.append(mark(legendX, legendY));
    svg.append(svgElement('text', { x: legendX + 32, y: legendY + 4 },
                          label.length > 28 ? label.slice(0, 27) + '…' : label));
    legendY += 18;
  };
  const stroke = (colour, width, dash) => (lx, ly) => svgElement('line', {
    x1: lx, x2: lx + 24, y1: ly, y2: ly, stroke: colour, 'stroke-width': width, 'stroke-dasharray': dash });
  if (crowded)
    entry(stroke(Grey, 1, ''), `${figures.length} analyses`);
  else
    figures.forEach((f, i) => entry(stroke(colourOf(i), 4, ''), titleOf(i)));
  for (const t of Thermometers)
    if (seen.line.has(t.key))
      entry(stroke(Grey, 1.8, t.dash), t.label);
  const swatch = (attributes) => (lx, ly) => svgElement('rect', { x: lx, y: ly - 6, width: 24,
                                                                  height: 12, ...attributes });
  if (seen.band)
    entry(swatch({ fill: Grey, 'fill-opacity': 0.31 }), 'over the ferric-iron range');
  if (seen.spread)
    entry(swatch({ fill: Grey, 'fill-opacity': 0.13, stroke: Grey, 'stroke-dasharray': '4 3' }),
          '±2σ of the draws');
  if (seen.ellipse)
    entry((lx, ly) => svgElement('ellipse', { cx: lx + 12, cy: ly, rx: 11, ry: 5, fill: 'none',
                                              stroke: Grey, 'stroke-width': 1.2 }),
          'P–T, 95 % of the draws');
  if (curveDrawn)
    entry(stroke(AS95Green, 1.5, '6 4'), 'AS95 P(T)');
  for (const name of Object.keys(Shapes))
    if (seen.barometers.has(name))
      entry((lx, ly) => svgElement('path', { d: Shapes[name], fill: Grey,
                                             transform: `translate(${lx + 12} ${ly})` }),
            `${name} P–T`);
  if (rows.count > figures.length) {
    const note = `The first ${figures.length} of ${rows.count} analyses are drawn.`;
    svg.append(svgElement('rect', { x: Size.left + 6, y: Size.top + 6, width: note.length * 6.4 + 8,
                                    height: 20, fill: 'white', 'fill-opacity': 0.88, stroke: '#999' }));
    svg.append(svgElement('text', { x: Size.left + 10, y: Size.top + 20 }, note));
  }
  document.getElementById('diagram-figure').replaceChildren(svg);
  diagramView.svg = svg;
}
