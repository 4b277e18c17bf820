// What the page's tests share: the built page and programs, a browser that
// opens the page from disk and records every request it makes, runs of the
// programs in a temporary folder, and PNG pictures made to order.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const build = path.resolve(
    process.env.CRCSMTH_BUILD ?? path.join(here, '..', '..', 'build'));
export const pagePath = path.join(build, 'page', 'track-workshop.html');
export const crcsmth = path.join(build, 'crcsmth');
export const trkpng = path.join(build, 'trkpng');
export const examplePicture = path.join(build, 'example', 'summer.cel');
const browserPath = process.env.CRCSMTH_CHROMIUM ?? '/usr/bin/chromium';

export function launch() {
  return chromium.launch({ executablePath: browserPath, headless: true });
}

// A fresh temporary folder, removed when the process ends.
export function temporaryFolder() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'workshop-'));
  process.on('exit', () => fs.rmSync(folder, { recursive: true, force: true }));
  return folder;
}

// Runs `program` with `args` in `folder`: {status, stdout, stderr}.
export function run(program, args, folder) {
  const result = spawnSync(program, args, { cwd: folder });
  assert.equal(result.error, undefined, `${program} did not run`);
  return { status: result.status, stdout: result.stdout,
           stderr: result.stderr.toString() };
}

// trkpng's notes about `input`, without their "trkpng: INPUT: " prefix.
export function notesOf(stderr, input) {
  const prefix = `trkpng: ${input}: `;
  return stderr.split('\n').filter((line) => line.startsWith(prefix))
      .map((line) => line.slice(prefix.length));
}

// Opens the page from disk in a new context of `browser`. Every request
// the page makes is recorded; done() checks that the page asked for
// nothing but itself and threw nothing.
// `prepare(context)` runs before the page is opened.
export async function openPage(browser, { prepare = null, ...options } = {}) {
  const context = await browser.newContext({
    acceptDownloads: true, viewport: { width: 1024, height: 768 },
    ...options });
  if (prepare) await prepare(context);
  const page = await context.newPage();
  const requests = [];
  const errors = [];
  page.on('request', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  const address = pathToFileURL(pagePath).href;
  await page.goto(address);
  await page.waitForSelector('html[data-ready-ms]');
  async function done() {
    assert.deepEqual(requests.filter((url) => url !== address), []);
    assert.deepEqual(errors, []);
    await context.close();
  }
  return { page, requests, done };
}

// Presses Tab until the element `selector` has the focus; fails where it
// is not reached within `limit` presses.
export async function tabTo(page, selector, limit = 30) {
  for (let i = 0; i < limit; i++) {
    await page.keyboard.press('Tab');
    if (await page.evaluate((s) => document.activeElement.matches(s),
                            selector)) {
      const outline = await page.evaluate(() => getComputedStyle(
          document.activeElement).outlineStyle);
      assert.notEqual(outline, 'none', `${selector} shows no focus`);
      return;
    }
  }
  assert.fail(`${selector} cannot be reached with the Tab key`);
}

// Clicks `selector` and gives the bytes of the download it starts, with
// the file name the page gave it.
export async function download(page, selector) {
  const [started] = await Promise.all([
    page.waitForEvent('download'), page.click(selector)]);
  const file = await started.path();
  return { name: started.suggestedFilename(), bytes: fs.readFileSync(file) };
}

// Opens `file` in the page's picture section and waits for it to be shown
// (or refused).
export async function openPicture(page, file) {
  await page.evaluate(() => delete document.getElementById('screen')
      .dataset.openMs);
  await page.setInputFiles('#picture-file', file);
  await page.waitForSelector('#screen[data-open-ms]', { state: 'attached' });
}

// The notes the page shows for the track open.
export function pageNotes(page) {
  return page.$$eval('#notes li', (items) => items.map((i) => i.textContent));
}

// Whether the canvas `selector` of the page shows exactly the pixels of
// `png` as the browser decodes it: {width, height, differing}, the size of
// the PNG and the count of bytes of RGBA that differ (all of them where
// the sizes differ).
export async function compareCanvas(page, selector, png) {
  return page.evaluate(async ({ selector, base64 }) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const picture = await createImageBitmap(
        new Blob([bytes], { type: 'image/png' }),
        { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const { width, height } = picture;
    const decoder = new OffscreenCanvas(width, height).getContext('2d');
    decoder.drawImage(picture, 0, 0);
    const wanted = decoder.getImageData(0, 0, width, height).data;
    const canvas = document.querySelector(selector);
    if (canvas.width !== width || canvas.height !== height) {
      return { width, height, differing: wanted.length };
    }
    const shown = canvas.getContext('2d')
        .getImageData(0, 0, width, height).data;
    let differing = 0;
    for (let i = 0; i < wanted.length; i++) {
      if (shown[i] !== wanted[i]) differing++;
    }
    return { width, height, differing };
  }, { selector, base64: png.toString('base64') });
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// An 8-bit PNG: `pixel(x, y)` gives each pixel's samples (one index for
// colour type 3, RGB for 2, RGBA for 6); `palette` is RGB triples.
export function makePng({ width = 320, height = 200, colourType, pixel,
                          palette = null }) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, colourType, 0, 0, 0], 8);
  const rows = [];
  for (let y = 0; y < height; y++) {
    rows.push(0);  // no filter
    for (let x = 0; x < width; x++) rows.push(...pixel(x, y));
  }
  const parts = [Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
                 chunk('IHDR', header)];
  if (palette) parts.push(chunk('PLTE', Buffer.from(palette.flat())));
  parts.push(chunk('IDAT', zlib.deflateSync(Buffer.from(rows))),
             chunk('IEND', Buffer.alloc(0)));
  return Buffer.concat(parts);
}
