// Measures the page against its goals, from disk in headless chromium: its
// size and the editor's share of it, the time until it is ready (its
// WebAssembly compiled), imports timed inside the page around the core's
// call (performance.now()), and the editor: a 1,000-move stroke at 8 x in a
// 1280 x 800 window (from each move's timeStamp to the return of the
// handler that wrote the canvas), a fill of the whole track, an undo, and
// the memory of 200 steps that each change the whole track.
// Usage: node bench/page.mjs BUILD-DIRECTORY
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
const build = path.resolve(process.argv[2]);
const require = createRequire(path.join(root, 'tests', 'page', 'package.json'));
const { chromium } = require('playwright-core');

const runs = 20;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'page-bench-'));
process.on('exit', () => fs.rmSync(work, { recursive: true, force: true }));

// A PNG of 320 x 200 RGB pixels, `pixel(x, y)` each.
function rgbPng(pixel) {
  const rows = [];
  for (let y = 0; y < 200; y++) {
    rows.push(0);
    for (let x = 0; x < 320; x++) rows.push(...pixel(x, y));
  }
  const table = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type), data]);
    let c = 0xFFFFFFFF;
    for (const byte of body) c = table[(c ^ byte) & 0xFF] ^ (c >>> 8);
    const out = Buffer.alloc(data.length + 12);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE((c ^ 0xFFFFFFFF) >>> 0, data.length + 8);
    return out;
  };
  const header = Buffer.from([0, 0, 1, 64, 0, 0, 0, 200, 8, 2, 0, 0, 0]);
  return Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(Buffer.from(rows))),
    chunk('IEND', Buffer.alloc(0))]);
}

// Like a photo: smooth shapes of every hue, light falling off, and grain.
let seed = 12345;
const grain = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) /
                     2147483648 - 0.5) * 24;
const photo = rgbPng((x, y) => {
  const sky = Math.max(0, 1 - y / 90);
  const hills = Math.sin(x / 23) * Math.cos(y / 17);
  const light = 1 - Math.hypot(x - 200, y - 60) / 420;
  return [180 * sky + 90 * light + 40 * hills + grain(),
          120 + 80 * hills * light + 50 * sky + grain(),
          200 * sky + 60 * Math.sin((x + y) / 31) + 30 + grain()]
      .map((v) => Math.max(0, Math.min(255, Math.round(v))));
});
fs.writeFileSync(path.join(work, 'photo.png'), photo);
fs.copyFileSync(path.join(build, 'example', 'summer.cel'),
                path.join(work, 'summer.cel'));
execFileSync(path.join(build, 'crcsmth'), ['-C', 'summer'], { cwd: work });
execFileSync(path.join(build, 'trkpng'),
             ['SUMMER.trk', '-o', 'example.png'], { cwd: work });

const browser = await chromium.launch({
  executablePath: process.env.CRCSMTH_CHROMIUM ?? '/usr/bin/chromium' });
const address = pathToFileURL(
    path.join(build, 'page', 'track-workshop.html')).href;

async function readyTimes() {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(address);
    await page.waitForSelector('html[data-ready-ms]');
    times.push(Number(await page.getAttribute('html', 'data-ready-ms')));
    await context.close();
  }
  return times;
}

// The import of `file` inside the page, `runs` times.
async function importTimes(file, dither) {
  const page = await browser.newPage();
  // Each import opened again drops the last, which was never saved.
  page.on('dialog', (dialog) => dialog.accept());
  await page.goto(address);
  await page.waitForSelector('html[data-ready-ms]');
  await page.setChecked('#dither', dither);
  const times = [];
  for (let i = 0; i < runs; i++) {
    await page.$eval('#screen', (screen) => delete screen.dataset.openMs);
    await page.setInputFiles('#picture-file', path.join(work, file));
    await page.waitForSelector('#screen[data-open-ms]', { state: 'attached' });
    times.push(Number(await page.getAttribute('#screen', 'data-open-ms')));
  }
  await page.close();
  return times;
}

const median = (values) => [...values].sort((a, b) => a - b)[
    Math.floor(values.length / 2)];
let failed = false;
function report(name, times, goal) {
  const verdict = median(times) <= goal ? 'ok' : 'OVER';
  if (verdict === 'OVER') failed = true;
  console.log(`${name.padEnd(40)} median ${median(times).toFixed(1)
      .padStart(7)} ms  max ${Math.max(...times).toFixed(1).padStart(7)} ms` +
      `  goal ${goal} ms  ${verdict}`);
}

// The median and the 99th percentile of `times`.
const percentile = (values, share) => [...values].sort((a, b) => a - b)[
    Math.min(values.length - 1, Math.floor(values.length * share))];

function reportPercentiles(name, times, goals) {
  const median = percentile(times, 0.5);
  const high = percentile(times, 0.99);
  const verdict = median <= goals[0] && high <= goals[1] ? 'ok' : 'OVER';
  if (verdict === 'OVER') failed = true;
  console.log(`${name.padEnd(40)} median ${median.toFixed(2).padStart(6)} ms` +
      `  99th ${high.toFixed(2).padStart(6)} ms  goals ${goals[0]} and ` +
      `${goals[1]} ms  ${verdict}  (${times.length} moves)`);
}

function reportSize(name, bytes, goal) {
  const verdict = bytes < goal ? 'ok' : 'OVER';
  if (verdict === 'OVER') failed = true;
  console.log(`${name.padEnd(40)} ${String(bytes).padStart(9)} bytes` +
              `  goal under ${goal}  ${verdict}`);
}

// A new track in a page 1280 x 800 at 8 x, the pencil in hand.
async function editorPage() {
  const page = await browser.newPage({ viewport: { width: 1280,
                                                   height: 800 } });
  await page.goto(address);
  await page.waitForSelector('html[data-ready-ms]');
  await page.evaluate(() => NewTrack.make(0));
  await page.selectOption('#zoom', '8');
  return page;
}

// A stroke of 1,000 moves to and fro across the part of the canvas in
// sight, each a pixel or more from the last.
async function strokeTimes() {
  const page = await editorPage();
  const box = await page.$eval('#canvas-frame', (frame) => {
    const rect = frame.getBoundingClientRect();
    return { left: rect.left + 20, top: rect.top + 200,
             width: Math.min(rect.width, 1280 - rect.left) - 40,
             height: Math.min(rect.height, 800 - rect.top) - 220 };
  });
  const at = (i) => ({ x: box.left + (i * 13) % box.width,
                       y: box.top + (i * 7) % box.height });
  await page.mouse.move(at(0).x, at(0).y);
  await page.mouse.down();
  await page.evaluate(() => Editor.takeStrokeTimes());
  for (let i = 1; i <= 1000; i++) await page.mouse.move(at(i).x, at(i).y);
  await page.mouse.up();
  const times = await page.evaluate(() => Editor.takeStrokeTimes());
  await page.close();
  return times;
}

// A fill of the whole track and its undo, each timed `runs` times in the
// page around the tool's press and release (which paint the canvas), and
// the memory that 200 such steps take.
async function fillAndUndo() {
  const page = await editorPage();
  const result = await page.evaluate((count) => {
    const how = (colour) => ({ which: 'primary', colour, constrain: false });
    Tools.use('fill');
    const fills = [];
    for (let i = 0; i < 200; i++) {
      const started = performance.now();
      Tools.press({ x: 100, y: 100 }, how(1 + (i % 2)));
      Tools.release({ x: 100, y: 100 }, how(1 + (i % 2)));
      fills.push(performance.now() - started);
    }
    const { undo, bytes } = Workshop.core.history();
    const undos = [];
    for (let i = 0; i < count; i++) {
      const started = performance.now();
      History.undo();
      undos.push(performance.now() - started);
    }
    return { fills: fills.slice(0, count), undos, steps: undo, bytes };
  }, runs);
  await page.close();
  return result;
}

const size = fs.statSync(new URL(address)).size;
reportSize('page track-workshop.html', size, 1.5 * 1048576);
// The editor's scripts and style sheet, as the page holds them.
const editorFiles = fs.readdirSync(path.join(root, 'src', 'page')).filter(
    (name) => /^(tool_|shape_tool|editor|canvas_view|brush|history|tools|palette_panel|status_line|new_track|tracing|drawing_view|list_offer|panels|unsaved)/
        .test(name));
reportSize("the editor's scripts and style", editorFiles.reduce(
    (sum, name) => sum + fs.statSync(path.join(root, 'src', 'page', name))
        .size, 0), 300 * 1024);
report('page ready from file://', await readyTimes(), 300);
report('import: the example\'s preview', await importTimes('example.png',
                                                           false), 50);
report('import: a photo-like 320 x 200 RGB', await importTimes('photo.png',
                                                               false), 100);
report('import: the same, dithered', await importTimes('photo.png', true),
       100);
reportPercentiles('editor: a stroke at 8 x, per move', await strokeTimes(),
                  [2, 4]);
const { fills, undos, steps, bytes } = await fillAndUndo();
report('editor: a fill of the whole track', fills, 4);
report('editor: an undo of that fill', undos, 2);
reportSize(`editor: ${steps} such steps kept for undo`, bytes, 16 * 1048576);
if (steps < 200) {
  console.log(`only ${steps} steps of 200 kept  OVER`);
  failed = true;
}
await browser.close();
process.exit(failed ? 1 : 0);
