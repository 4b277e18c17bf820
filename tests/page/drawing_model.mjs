// The editor's pixels worked out by the tests themselves, by the rules a
// pixel artist expects, to compare with the track the page saves: a line by
// Bresenham's rule, an ellipse by the pixels whose centres lie inside it,
// a fill by a search of its own. Rows 0 to 19 are never drawn on.
import assert from 'node:assert/strict';

import { download } from './support.mjs';

export class Track {
  constructor(colour = 0) {
    this.pixels = new Uint8Array(320 * 200);
    this.pixels.fill(colour, 320 * 20);
  }

  at(x, y) {
    return this.pixels[y * 320 + x];
  }

  // Sets the points ([x, y] pairs) that lie on rows 20 to 199.
  paint(points, colour) {
    for (const [x, y] of points) {
      if (x >= 0 && x < 320 && y >= 20 && y < 200) {
        this.pixels[y * 320 + x] = colour;
      }
    }
    return this;
  }

  // The track image's bytes: the header, then rows 20 to 199.
  bytes() {
    return Buffer.concat([Buffer.from([0xFD, 0x00, 0xA0, 0x00, 0x19, 0x00,
                                       0xE1]),
                          Buffer.from(this.pixels.subarray(320 * 20))]);
  }

  copy() {
    const track = new Track();
    track.pixels.set(this.pixels);
    return track;
  }
}

// Bresenham's line from (x0, y0) to (x1, y1): the error of the point
// kept as dx - dy, x stepped where twice the error is at least -dy, y
// where it is at most dx.
export function line(x0, y0, x1, y1) {
  const points = [];
  const dx = Math.abs(x1 - x0);
  const dy = Math.abs(y1 - y0);
  const sx = x1 < x0 ? -1 : 1;
  const sy = y1 < y0 ? -1 : 1;
  let error = dx - dy;
  let [x, y] = [x0, y0];
  for (;;) {
    points.push([x, y]);
    if (x === x1 && y === y1) return points;
    const twice = 2 * error;
    if (twice >= -dy) {
      error -= dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

// Each point as a pen x pen square, from x - pen / 2, y - pen / 2.
export function withPen(points, pen) {
  const from = Math.floor(pen / 2);
  return points.flatMap(([x, y]) => Array.from(
      { length: pen * pen },
      (_, i) => [x - from + (i % pen), y - from + Math.floor(i / pen)]));
}

function box(x0, y0, x1, y1) {
  return { left: Math.min(x0, x1), top: Math.min(y0, y1),
           width: Math.abs(x1 - x0) + 1, height: Math.abs(y1 - y0) + 1 };
}

export function rectangle(x0, y0, x1, y1, filled) {
  const { left, top, width, height } = box(x0, y0, x1, y1);
  const points = [];
  for (let y = top; y < top + height; y++) {
    for (let x = left; x < left + width; x++) {
      const edge = x === left || y === top || x === left + width - 1 ||
          y === top + height - 1;
      if (filled || edge) points.push([x, y]);
    }
  }
  return points;
}

// The pixels whose centres lie inside the ellipse that fills the box; its
// outline, those with a neighbour left, right, above or below outside it.
export function ellipse(x0, y0, x1, y1, filled) {
  const { left, top, width, height } = box(x0, y0, x1, y1);
  // (ex / w)^2 + (ey / h)^2 <= 1 for the centre's offsets in half pixels,
  // in whole numbers.
  const inside = (x, y) => {
    const ex = 2 * (x - left) + 1 - width;
    const ey = 2 * (y - top) + 1 - height;
    return ex * ex * height * height + ey * ey * width * width <=
        width * width * height * height;
  };
  const points = [];
  for (let y = top; y < top + height; y++) {
    for (let x = left; x < left + width; x++) {
      if (!inside(x, y)) continue;
      const edge = !inside(x - 1, y) || !inside(x + 1, y) ||
          !inside(x, y - 1) || !inside(x, y + 1);
      if (filled || edge) points.push([x, y]);
    }
  }
  return points;
}

// The pixels a fill from (x, y) reaches: those of its colour, through left,
// right, up and down, on rows 20 to 199.
export function fill(track, x, y) {
  const target = track.at(x, y);
  const seen = new Set([y * 320 + x]);
  const waiting = [[x, y]];
  while (waiting.length > 0) {
    const [px, py] = waiting.pop();
    for (const [nx, ny] of [[px - 1, py], [px + 1, py], [px, py - 1],
                            [px, py + 1]]) {
      if (nx < 0 || nx >= 320 || ny < 20 || ny >= 200) continue;
      const key = ny * 320 + nx;
      if (seen.has(key) || track.at(nx, ny) !== target) continue;
      seen.add(key);
      waiting.push([nx, ny]);
    }
  }
  return [...seen].map((key) => [key % 320, Math.floor(key / 320)]);
}

// The page's screen coordinates of the middle of pixel (x, y).
export async function pointOf(page, x, y) {
  const { left, top, zoom } = await page.$eval('#screen', (screen) => {
    screen.closest('.frame').scrollIntoView({ block: 'nearest' });
    const rect = screen.getBoundingClientRect();
    return { left: rect.left, top: rect.top, zoom: rect.width / 320 };
  });
  return { x: left + (x + 0.5) * zoom, y: top + (y + 0.5) * zoom };
}

// Makes a new track, every pixel `colour`, through the dialog.
export async function newTrack(page, colour) {
  const before = await page.evaluateHandle(() => Workshop.picture);
  await page.click('#new-track');
  await page.fill('#new-colour', String(colour));
  await page.click('#new-make');
  // The dialog closes a moment later, and the track is made then.
  await page.waitForFunction((old) => Workshop.picture !== old, before);
}

// Drags with `button` from pixel `from` to pixel `to` ([x, y]) in one move.
export async function drag(page, from, to, { button = 'left' } = {}) {
  const start = await pointOf(page, ...from);
  const end = await pointOf(page, ...to);
  await page.mouse.move(start.x, start.y);
  await page.mouse.down({ button });
  await page.mouse.move(end.x, end.y);
  await page.mouse.up({ button });
}

// Saves the track and checks that its bytes are `track`'s.
export async function expectSaved(page, track, what) {
  expectBytes((await download(page, '#save-track')).bytes, track, what);
}

// Checks that the track image `bytes` holds `track`'s pixels; names the
// first pixels that differ where not.
export function expectBytes(bytes, track, what) {
  if (bytes.equals(track.bytes())) return;
  const got = bytes.subarray(7);
  const wrong = [];
  for (let i = 0; i < got.length && wrong.length < 8; i++) {
    if (got[i] !== track.pixels[6400 + i]) {
      wrong.push(`(${i % 320}, ${20 + Math.floor(i / 320)}): ` +
                 `${got[i]}, not ${track.pixels[6400 + i]}`);
    }
  }
  assert.fail(`${what}: the saved track differs at ${wrong.join('; ')}`);
}
