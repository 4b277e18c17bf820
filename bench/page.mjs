// Measures the page against its goals, from disk in headless chromium: the
// time until it is ready (its WebAssembly compiled), and imports timed
// inside the page around the core's call (performance.now()).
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

const size = fs.statSync(new URL(address)).size;
console.log(`page track-workshop.html: ${size} bytes (goal 1048576) ` +
            (size < 1048576 ? 'ok' : 'OVER'));
if (size >= 1048576) failed = true;
report('page ready from file://', await readyTimes(), 1000);
report('import: the example\'s preview', await importTimes('example.png',
                                                           false), 50);
report('import: a photo-like 320 x 200 RGB', await importTimes('photo.png',
                                                               false), 100);
report('import: the same, dithered', await importTimes('photo.png', true),
       100);
await browser.close();
process.exit(failed ? 1 : 0);
