// The page's pictures against trkpng and crcsmth on the same files: the
// screen, the saved track images and previews, the notes of an import and
// the picture of its changes, byte for byte.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  compareCanvas, crcsmth, download, examplePicture, launch,
  makePng, notesOf, openPage, openPicture, pageNotes, run, temporaryFolder,
  trkpng,
} from './support.mjs';

let browser;
let folder;
before(async () => {
  browser = await launch();
  folder = temporaryFolder();
  fs.copyFileSync(examplePicture, path.join(folder, 'summer.cel'));
  assert.equal(run(crcsmth, ['-C', 'summer'], folder).status, 0);
});
after(() => browser.close());

const file = (name) => path.join(folder, name);

// The preview trkpng writes of `input` at `scale`.
function trkpngPreview(input, scale) {
  const output = `${input}.${scale}.png`;
  const result = run(trkpng, ['--scale', String(scale), input, '-o', output],
                     folder);
  assert.equal(result.status, 0, result.stderr);
  return fs.readFileSync(file(output));
}

test('the example picture and its track show and save as the programs do',
     async () => {
  const { page, done } = await openPage(browser);
  for (const [input, scale] of [['summer.cel', 1], ['SUMMER.trk', 3]]) {
    await page.selectOption('#saved-size', String(scale));
    await openPicture(page, file(input));
    const preview = trkpngPreview(input, scale);
    // The screen holds the track at 1 x, whatever the zoom shows.
    assert.deepEqual(await compareCanvas(page, '#screen',
                                         trkpngPreview(input, 1)),
                     { width: 320, height: 200, differing: 0 },
                     `${input}: the screen is not trkpng's preview`);
    const track = await download(page, '#save-track');
    assert.equal(track.name, `${path.parse(input).name}.trk`);
    assert.ok(track.bytes.equals(fs.readFileSync(file('SUMMER.trk'))),
              `${input}: the track is not crcsmth -C's`);
    const saved = await download(page, '#save-preview');
    assert.equal(saved.name, `${path.parse(input).name}.trk.png`);
    assert.ok(saved.bytes.equals(preview),
              `${input}: the preview is not trkpng's`);
    assert.deepEqual(await pageNotes(page), []);
  }
  await done();
});

// The default palette, as the previews hold it.
function defaultPalette() {
  const preview = trkpngPreview('SUMMER.trk', 1);
  const at = preview.indexOf('PLTE') + 4;
  return Array.from({ length: 256 },
                    (_, i) => [...preview.subarray(at + 3 * i, at + 3 * i + 3)]);
}

const gradient = (x, y) => [Math.round(x * 255 / 319),
                            Math.round(y * 255 / 199), 96];

// Each import: the PNG, the options, and the saved size (the scale of the
// picture of changes).
function importCases() {
  const palette = defaultPalette();
  return [
    { name: 'an earlier preview', png: trkpngPreview('SUMMER.trk', 1) },
    { name: 'a preview at 3 x', png: trkpngPreview('SUMMER.trk', 3),
      scale: 3 },
    { name: 'a gradient', png: makePng({ colourType: 2, pixel: gradient }),
      scale: 2 },
    { name: 'a gradient, dithered', dither: true,
      png: makePng({ colourType: 2, pixel: gradient }) },
    { name: 'transparency', png: makePng({
      colourType: 6,
      pixel: (x, y) => [200, 40, 40, x < 160 ? 255 : (y % 2 ? 0 : 128)] }) },
    { name: 'a drawing in rows 0 to 19', png: makePng({
      colourType: 3, palette,
      pixel: (x, y) => [y < 20 ? 14 : (x + y) % 16] }) },
    { name: 'a preview at 2 x with mixed blocks', png: makePng({
      width: 640, height: 400, colourType: 2,
      pixel: (x, y) => (x % 2 && y % 2 && x < 200)
          ? [255, 255, 255] : gradient(x >> 1, y >> 1) }) },
    { name: 'indices kept from another palette', keepIndices: true,
      png: makePng({ colourType: 3, palette: [...palette].reverse(),
                     pixel: (x, y) => [(x + y) % 256] }) },
    { name: 'indices matched from another palette', png: makePng({
      colourType: 3, palette: [...palette].reverse(),
      pixel: (x, y) => [(x + y) % 256] }) },
  ];
}

test('imports save the track, notes and changes trkpng gives', async () => {
  const { page, done } = await openPage(browser);
  for (const [i, c] of importCases().entries()) {
    const input = `import${i}.png`;
    fs.writeFileSync(file(input), c.png);
    const scale = c.scale ?? 1;
    const options = [...(c.dither ? ['--dither'] : []),
                     ...(c.keepIndices ? ['--keep-indices'] : [])];
    const result = run(trkpng, [...options, '--scale', String(scale), input,
                                '-o', `IMPORT${i}.trk`, '--diff',
                                `import${i}.diff.png`], folder);
    assert.equal(result.status, 0, `${c.name}: ${result.stderr}`);

    // Opened first, then imported again with the options: the track last
    // saved is never dropped unasked.
    await openPicture(page, file(input));
    await page.setChecked('#dither', Boolean(c.dither));
    await page.setChecked('#keep-indices', Boolean(c.keepIndices));
    await page.selectOption('#saved-size', String(scale));
    assert.deepEqual(await pageNotes(page), notesOf(result.stderr, input),
                     c.name);
    const track = await download(page, '#save-track');
    assert.equal(track.name, `import${i}.trk`);
    assert.ok(track.bytes.equals(fs.readFileSync(file(`IMPORT${i}.trk`))),
              `${c.name}: the track is not trkpng's`);
    const changes = await download(page, '#save-changes');
    const diff = fs.readFileSync(file(`import${i}.diff.png`));
    assert.ok(changes.bytes.equals(diff),
              `${c.name}: the picture of changes is not trkpng's`);
    // The picture shown before is wiped, so that the wait below is for
    // this one.
    await page.$eval('#changes', (canvas) => { canvas.width = 0; });
    await page.setChecked('#show-changes', true);
    await page.waitForFunction(() => !document.getElementById(
        'changes-figure').hidden);
    await page.waitForFunction((width) => document.getElementById('changes')
        .width === width, 320 * scale);
    assert.equal((await compareCanvas(page, '#changes', diff)).differing, 0,
                 `${c.name}: the changes shown are not trkpng's`);
    await page.setChecked('#show-changes', false);
  }
  await done();
});

test('a picture that cannot be a track is refused as trkpng refuses it',
     async () => {
  const { page, done } = await openPage(browser);
  const refusals = [
    { name: 'too large.png', png: makePng({
      width: 321, height: 200, colourType: 2, pixel: gradient }) },
    { name: 'cut short.png',
      png: makePng({ colourType: 2, pixel: gradient }).subarray(0, 900) },
    { name: 'short.cel', png: Buffer.alloc(800) },
    { name: 'wrong.trk', png: fs.readFileSync(file('SUMMER.trk'))
        .subarray(0, 57606) },
    // Last: the option taken back imports it again, an import not saved.
    { name: 'no indices.png', keepIndices: true,
      png: makePng({ colourType: 2, pixel: gradient }) },
  ];
  for (const refusal of refusals) {
    fs.writeFileSync(file(refusal.name), refusal.png);
    const options = refusal.keepIndices ? ['--keep-indices'] : [];
    const output = refusal.name.endsWith('.png') ? 'OUT.trk' : 'OUT.png';
    const result = run(trkpng, [...options, refusal.name, '-o', output],
                       folder);
    assert.equal(result.status, 1, refusal.name);
    await page.setChecked('#keep-indices', Boolean(refusal.keepIndices));
    await openPicture(page, file(refusal.name));
    const shown = await page.textContent('#picture-error');
    assert.equal(`trkpng: ${shown}\n`, result.stderr, refusal.name);
    for (const button of ['#save-track', '#save-preview', '#save-changes']) {
      assert.ok(await page.isDisabled(button), `${refusal.name}: ${button}`);
    }
  }
  await done();
});

test('the track name follows the game\'s rule, with the programs\' reason',
     async () => {
  const { page, done } = await openPage(browser);
  // Nothing is open yet, so the empty name is not yet a mistake.
  assert.equal(await page.textContent('#track-name-error'), '');
  assert.ok(await page.isDisabled('#save-track'));
  await openPicture(page, file('summer.cel'));
  const result = run(trkpng, ['summer.cel'], folder);
  assert.equal(result.status, 0);
  for (const name of ['toolongname', 'a.b', '', 'ab*', 'café', 'x/y']) {
    await page.fill('#track-name', name);
    assert.ok(await page.isDisabled('#save-track'), name);
    assert.notEqual(await page.textContent('#track-name-error'), '', name);
  }
  await page.fill('#track-name', 'toolongname');
  const refused = run(trkpng, ['summer.png', '-o', 'toolongname.trk'],
                      folder);
  // trkpng's reason is the rule's, followed by a hint for its command line.
  const reason = (await page.textContent('#track-name-error'))
      .replace(/^toolongname: /, '');
  assert.ok(refused.stderr.startsWith(`trkpng: toolongname.trk: ${reason}`),
            refused.stderr);
  await page.fill('#track-name', 'AUTUMN');
  assert.equal((await download(page, '#save-track')).name, 'AUTUMN.trk');
  await done();
});

test('a converted picture says why its bottom row is black, and saved as a download names the way to the game',
     async () => {
  const { page, done } = await openPage(browser);
  await openPicture(page, file('summer.cel'));
  assert.match(await page.textContent('#screen-caption'),
               /Its bottom row is black, as on every track converted from a 320 x 200 CEL picture/);
  const saved = await download(page, '#save-track');
  assert.equal(saved.name, 'summer.trk');
  assert.match(await page.textContent('#picture-saved'),
               /renamed it there \(summer \(1\)\.trk.*as SUMMER\.TRK\./);
  // A .cel too short for the screen says which rows it lacks.
  fs.writeFileSync(file('short.cel'), Buffer.alloc(40000, 3));
  await openPicture(page, file('short.cel'));
  assert.deepEqual(await pageNotes(page), [
    'holds 40,000 bytes, fewer than a 320 x 200 CEL picture (64,800): the ' +
    'track\'s rows from 121 on are black where no byte reached them']);
  await done();
});

test('a JPEG picture is read by the browser and imported as a PNG is',
     async () => {
  const { page, done } = await openPage(browser);
  // A JPEG of one flat colour of the game's, made by the browser itself.
  const base64 = await page.evaluate(async () => {
    const canvas = new OffscreenCanvas(320, 200);
    const context = canvas.getContext('2d');
    context.fillStyle = '#0000aa';
    context.fillRect(0, 0, 320, 200);
    const blob = await canvas.convertToBlob({ type: 'image/jpeg' });
    const bytes = new Uint8Array(await blob.arrayBuffer());
    return btoa(String.fromCharCode(...bytes));
  });
  fs.writeFileSync(file('photo.jpg'), Buffer.from(base64, 'base64'));
  await openPicture(page, file('photo.jpg'));
  assert.equal(await page.textContent('#picture-error'), '');
  const notes = await pageNotes(page);
  assert.equal(notes[0], 'photo.jpg is a JPEG picture, which the browser ' +
               'read for this page: its colours come out approximate where ' +
               'it is a photo, and trkpng takes PNG only (save it as PNG in ' +
               'your paint program for exact colours)');
  assert.equal(await page.inputValue('#track-name'), 'photo');
  await done();
});
