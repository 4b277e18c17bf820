// Measures the page's imports against the native core's, from disk in
// headless chromium: the benchmark's pictures (tools/draw_bench_pictures)
// timed inside the page around the core's call (performance.now()): the first
// after loading, opened as a user opens it, against the first import of a
// native process (tools/time_import); and later ones, the fastest of nine
// batches of 20 (the page's clock counts in tenths of a millisecond, and
// other work on the machine slows some batches), against the same in the
// native process.
// Usage: node bench/page_imports.mjs BUILD-DIRECTORY PICTURE-FOLDER
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
const build = path.resolve(process.argv[2]);
const pictures = path.resolve(process.argv[3]);
const require = createRequire(path.join(root, 'tests', 'page', 'package.json'));
const { chromium } = require('playwright-core');

const laterGoal = 1.5;  // times the native core's
const firstGoal = 3;
const names = ['example', 'photo', 'drawing', 'drawing_alpha'];

const browser = await chromium.launch({
  executablePath: process.env.CRCSMTH_CHROMIUM ?? '/usr/bin/chromium' });
const address = pathToFileURL(
    path.join(build, 'page', 'track-workshop.html')).href;

async function openedPage() {
  const page = await browser.newPage();
  await page.goto(address);
  await page.waitForSelector('html[data-ready-ms]');
  return page;
}

// The core's time for one import of `file` in `page`.
async function importTime(page, file) {
  await page.$eval('#screen', (screen) => delete screen.dataset.openMs);
  await page.setInputFiles('#picture-file', file);
  await page.waitForSelector('#screen[data-open-ms]', { state: 'attached' });
  return Number(await page.getAttribute('#screen', 'data-open-ms'));
}

// The first import in a page just opened, and the fastest of batches of
// later ones.
async function importTimes(file, dither) {
  const page = await openedPage();
  await page.setChecked('#dither', dither);
  const first = await importTime(page, file);
  // As a user's next import comes: not within the same millisecond.
  await page.waitForTimeout(1000);
  const later = await page.evaluate(({ base64, dither: kind }) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const options = { dither: kind, keepIndices: false, background: 0,
                      strength: Workshop.core.defaultDitherStrength };
    const batches = [];
    for (let batch = 0; batch < 9; batch++) {
      const start = performance.now();
      for (let i = 0; i < 20; i++) {
        Workshop.core.openPicture('png', bytes, options);
      }
      batches.push((performance.now() - start) / 20);
    }
    return Math.min(...batches);
  }, { base64: fs.readFileSync(file).toString('base64'),
       dither: dither ? 'floyd-steinberg' : 'none' });
  await page.close();
  return { first, later };
}

// The native core's times for each picture, with `options`: {first,
// later}, each picture's first import the first of a process.
function nativeTimes(options) {
  return Object.fromEntries(names.map((name) => {
    const line = execFileSync(path.join(build, 'tools', 'time_import'),
                              [...options, path.join(pictures, `${name}.png`)])
        .toString().trim().split(' ');
    return [name, { first: Number(line[1]), later: Number(line[2]) }];
  }));
}

let failed = false;
const verdict = (ok) => {
  if (!ok) failed = true;
  return ok ? 'ok' : 'OVER';
};

console.log('import, ms                 native first, page first   ' +
            '      native later, page later');
for (const [label, dither, options] of [['plain', false, []],
                                        ['dithered', true, ['--dither']]]) {
  const native = nativeTimes(options);
  for (const name of names) {
    const { first, later } = await importTimes(
        path.join(pictures, `${name}.png`), dither);
    const firstRatio = first / native[name].first;
    const laterRatio = later / native[name].later;
    const cell = (value) => value.toFixed(2).padStart(6);
    console.log(`${`${name}, ${label}`.padEnd(24)} ${cell(native[name].first)
    } ${cell(first)} ${firstRatio.toFixed(2).padStart(5)}x ${
      verdict(firstRatio <= firstGoal).padEnd(4)}  ${cell(native[name].later)
    } ${cell(later)} ${laterRatio.toFixed(2).padStart(5)}x ${
      verdict(laterRatio <= laterGoal)}`);
  }
}
console.log(`(goals: the first within ${firstGoal}x the native core's, ` +
            `later ones within ${laterGoal}x)`);
await browser.close();
process.exit(failed ? 1 : 0);
