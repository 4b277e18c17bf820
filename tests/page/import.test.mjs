// The page's import options and what it shows of an import, against
// trkpng on the same files: the kinds and strength of dithering, the
// background, the table of what each colour became and the rows that mark
// their pixels, the legend of the picture of changes; and a million colours
// at random matched as the programs match them.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  download, launch, makePng, notesOf, openPage, openPicture, pageNotes, run,
  temporaryFolder, trkpng,
} from './support.mjs';

let browser;
let folder;
before(async () => {
  browser = await launch();
  folder = temporaryFolder();
});
after(() => browser.close());

const file = (name) => path.join(folder, name);

// Sets the page's options as trkpng's `options` would set them.
async function setOptions(page, { dither = 'none', strength = 100,
                                  background = '0' }) {
  await page.setChecked('#dither', dither !== 'none');
  if (dither !== 'none') await page.selectOption('#dither-kind', dither);
  await page.$eval('#dither-strength', (range, value) => {
    range.value = String(value);
    range.dispatchEvent(new Event('change'));
  }, strength);
  await page.fill('#background', background);
  await page.press('#background', 'Tab');
}

function trkpngOptions({ dither = 'none', strength = 100, background = '0' }) {
  return [
    ...(dither === 'floyd-steinberg' ? ['--dither'] : []),
    ...(dither === 'ordered' ? ['--dither=ordered'] : []),
    ...(dither !== 'none' ? ['--dither-strength', String(strength)] : []),
    '--background', background];
}

const gradient = (x, y) => [Math.round(x * 255 / 319),
                            Math.round(y * 255 / 199), 96];

test('the kinds of dithering, their strength and the background give ' +
     'what trkpng gives', async () => {
  const { page, done } = await openPage(browser);
  const rgba = makePng({ colourType: 6, pixel: (x, y) => [
    ...gradient(x, y), (x + y) % 5 === 0 ? 0 : (x % 3 === 0 ? 128 : 255)] });
  const cases = [
    { name: 'ordered', png: rgba, options: { dither: 'ordered' } },
    { name: 'diffused at 40', png: rgba,
      options: { dither: 'floyd-steinberg', strength: 40 } },
    { name: 'ordered at 60 on pink', png: rgba,
      options: { dither: 'ordered', strength: 60, background: '#FF55FF' } },
    { name: 'plain on colour 16', png: rgba, options: { background: '16' } },
  ];
  await page.selectOption('#saved-size', '1');
  // Setting the next case's options imports the picture open again, which
  // is then not saved: opening the next picture asks, and the test agrees.
  page.on('dialog', (dialog) => dialog.accept());
  for (const [i, c] of cases.entries()) {
    const input = `options${i}.png`;
    fs.writeFileSync(file(input), c.png);
    const result = run(trkpng, [...trkpngOptions(c.options), input, '-o',
                                `OPTIONS${i}.trk`, '--diff',
                                `options${i}.diff.png`], folder);
    assert.equal(result.status, 0, `${c.name}: ${result.stderr}`);
    await setOptions(page, c.options);
    await openPicture(page, file(input));
    assert.deepEqual(await pageNotes(page), notesOf(result.stderr, input),
                     c.name);
    const track = await download(page, '#save-track');
    assert.ok(track.bytes.equals(fs.readFileSync(file(`OPTIONS${i}.trk`))),
              `${c.name}: the track is not trkpng's`);
    const changes = await download(page, '#save-changes');
    assert.ok(changes.bytes.equals(fs.readFileSync(
        file(`options${i}.diff.png`))), `${c.name}: the changes differ`);
  }
  await done();
});

test('a background the core cannot take is refused with trkpng\'s reason',
     async () => {
  const { page, done } = await openPage(browser);
  fs.writeFileSync(file('plain.png'), makePng({ colourType: 2,
                                                pixel: gradient }));
  await openPicture(page, file('plain.png'));
  const before = await download(page, '#save-track');
  await page.fill('#background', 'pink');
  await page.press('#background', 'Tab');
  const refused = run(trkpng, ['--background', 'pink', 'plain.png'], folder);
  assert.equal(refused.status, 2);
  const reason = await page.textContent('#import-error');
  assert.ok(reason.startsWith('pink: '), reason);
  assert.ok(refused.stderr.includes('RRGGBB'), refused.stderr);
  assert.equal(await page.getAttribute('#background', 'aria-invalid'), 'true');
  // The track stays as it was imported.
  assert.ok((await download(page, '#save-track')).bytes.equals(before.bytes));
  await done();
});

test('the colour table is trkpng\'s, and a row marks its pixels',
     async () => {
  const { page, done } = await openPage(browser);
  // 30 colours, the first the commonest.
  const colourOf = (x, y) => (x < 40 ? 0 : (x * 7 + y) % 29 + 1);
  const png = makePng({ colourType: 2,
                        pixel: (x, y) => [colourOf(x, y) * 8, 99, 33] });
  fs.writeFileSync(file('table.png'), png);
  const result = run(trkpng, ['-q', '--colours=all', 'table.png', '-o',
                              'TABLE.trk'], folder);
  assert.equal(result.status, 0, result.stderr);
  const lines = notesOf(result.stderr, 'table.png');
  assert.equal(lines.length, 30);
  await setOptions(page, {});
  await openPicture(page, file('table.png'));
  await page.click('#colour-table summary');
  await page.waitForSelector('#colour-rows tr');
  const shown = () => page.$$eval('#colour-rows tr', (rows) => rows.map(
      (row) => [...row.cells].map((cell) => cell.textContent.trim())));
  assert.equal((await shown()).length, 20);
  await page.click('#colour-all');
  const rows = await shown();
  assert.deepEqual(rows.map((cells) => cells.join(' ')
                       .replace(/\s+/g, ' ').replace(/ (\d+) (#\w+) /, ' -> $1 $2 ')),
                   lines);
  // A veil over the screen dims all but the first row's pixels, and goes
  // when the row is chosen again.
  await page.click('#colour-rows tr:first-child button');
  await page.waitForFunction(() => document.getElementById('screen-caption')
      .textContent.includes('dimmed'));
  assert.equal(await page.isVisible('#colour-marks'), true);
  const veil = (x, y) => page.$eval('#colour-marks', (canvas, [px, py]) =>
      canvas.getContext('2d').getImageData(px, py, 1, 1).data[3], [x, y]);
  assert.equal(await veil(10, 100), 0);  // of the commonest colour
  assert.ok(await veil(200, 100) > 0);
  assert.ok(await veil(10, 10) > 0);  // rows 0 to 19, no track's
  await page.click('#colour-rows tr:first-child button');
  await page.waitForFunction(() => !document.getElementById('screen-caption')
      .textContent.includes('dimmed'));
  assert.equal(await page.isVisible('#colour-marks'), false);
  await done();
});

test('a row chosen far down the colour table marks pixels in sight',
     async () => {
  const { page, done } = await openPage(
      browser, { viewport: { width: 1280, height: 800 } });
  const png = makePng({ colourType: 2,
                        pixel: (x, y) => [((x * 7 + y) % 29) * 8, 99, 33] });
  fs.writeFileSync(file('far.png'), png);
  await openPicture(page, file('far.png'));
  await page.click('#colour-table summary');
  await page.click('#colour-all');
  const last = '#colour-rows tr:last-child button';
  await page.locator(last).scrollIntoViewIfNeeded();
  await page.click(last);
  await page.waitForFunction(() => document.getElementById('screen-caption')
      .textContent.includes('dimmed'));
  const screen = await page.locator('#screen').boundingBox();
  assert.ok(screen.y >= 0 && screen.y + screen.height <= 800,
            JSON.stringify(screen));
  await done();
});

test('the legend shows the colours of the picture of changes', async () => {
  const { page, done } = await openPage(browser);
  fs.writeFileSync(file('legend.png'), makePng({ colourType: 2,
                                                 pixel: gradient }));
  assert.equal(run(trkpng, ['-q', 'legend.png', '-o', 'LEGEND.trk', '--diff',
                            'legend.diff.png'], folder).status, 0);
  const diff = fs.readFileSync(file('legend.diff.png'));
  const at = diff.indexOf('PLTE') + 4;
  const hex = (i) => '#' + [...diff.subarray(at + 3 * i, at + 3 * i + 3)]
      .map((c) => c.toString(16).padStart(2, '0')).join('');
  const swatches = await page.$$eval('#changes-legend .swatch', (boxes) =>
      boxes.map((box) => {
        const [r, g, b] = getComputedStyle(box).backgroundColor
            .match(/\d+/g).map(Number);
        return '#' + [r, g, b].map((c) => c.toString(16).padStart(2, '0'))
            .join('');
      }));
  assert.deepEqual(swatches, [hex(253), hex(254), hex(255)]);
  await done();
});

// The Mersenne Twister of C++'s std::mt19937, seeded as the native test of
// the matcher seeds it, so that both meet the very same colours.
function mersenneTwister(seed) {
  const state = new Uint32Array(624);
  state[0] = seed;
  for (let i = 1; i < 624; i++) {
    const previous = state[i - 1] ^ (state[i - 1] >>> 30);
    state[i] = (Math.imul(previous, 1812433253) + i) >>> 0;
  }
  let index = 624;
  return () => {
    if (index === 624) {
      for (let i = 0; i < 624; i++) {
        const y = (state[i] & 0x80000000) | (state[(i + 1) % 624] & 0x7fffffff);
        state[i] = state[(i + 397) % 624] ^ (y >>> 1) ^ (y & 1 ? 0x9908b0df : 0);
      }
      index = 0;
    }
    let y = state[index++];
    y ^= y >>> 11;
    y ^= (y << 7) & 0x9d2c5680;
    y ^= (y << 15) & 0xefc60000;
    return (y ^ (y >>> 18)) >>> 0;
  };
}

test('a million colours at random take the entries trkpng gives them',
     async () => {
  const { page, done } = await openPage(browser);
  await setOptions(page, {});
  // The million colours of the matcher's native test against the formula
  // in higher precision, in the track rows of eighteen pictures.
  const random = mersenneTwister(7);
  let left = 1000000;
  const colour = () => {
    if (left === 0) return [0, 0, 0];
    left--;
    const bits = random();
    return [bits & 0xff, bits >>> 8 & 0xff, bits >>> 16 & 0xff];
  };
  for (let i = 0; i < 18; i++) {
    const input = `random${i}.png`;
    fs.writeFileSync(file(input), makePng({
      colourType: 2, pixel: (x, y) => (y < 20 ? [0, 0, 0] : colour()) }));
    assert.equal(run(trkpng, ['-q', input, '-o', `RANDOM${i}.trk`],
                     folder).status, 0);
    await openPicture(page, file(input));
    const track = await download(page, '#save-track');
    assert.ok(track.bytes.equals(fs.readFileSync(file(`RANDOM${i}.trk`))),
              `${input}: the track is not trkpng's`);
  }
  assert.equal(left, 0);
  await done();
});
