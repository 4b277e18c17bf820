// The track editor in the browser: each tool by the pointer and by the keys
// alone on a fresh canvas, undo and redo across tools, a selection moved
// and pasted (also into another track), the tracing picture, a phone's
// touch screen, and no unsaved drawing dropped unasked. Each saved track is
// compared with the pixels the test works out itself (drawing_model.mjs).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  drag, ellipse, expectBytes, expectSaved, fill, line, newTrack, pointOf, rectangle,
  Track, withPen,
} from './drawing_model.mjs';
import {
  compareCanvas, download, examplePicture, launch, makePng, openPage,
  openPicture, pageNotes, tabTo, temporaryFolder,
} from './support.mjs';

let browser;
before(async () => { browser = await launch(); });
after(() => browser.close());

// Picks palette entry `index` for the left (or right) button.
async function pick(page, index, button = 'left') {
  await page.click(`#palette-grid [data-index="${index}"]`, { button });
}

async function click(page, x, y, options = {}) {
  const at = await pointOf(page, x, y);
  await page.mouse.click(at.x, at.y, options);
}

test('each tool draws by the pointer what its rule gives', async () => {
  const { page, done } = await openPage(browser,
      { viewport: { width: 1280, height: 800 } });
  await newTrack(page, 0);
  const track = new Track(0);
  await pick(page, 15);
  await pick(page, 4, 'right');

  await page.keyboard.press('b');
  await drag(page, [10, 30], [40, 45]);
  track.paint(line(10, 30, 40, 45), 15);
  await page.selectOption('#pen-size', '3');
  await drag(page, [10, 60], [30, 52], { button: 'right' });
  track.paint(withPen(line(10, 60, 30, 52), 3), 4);
  await page.selectOption('#pen-size', '1');

  await page.click('[data-tool="line"]');
  await drag(page, [50, 30], [90, 61]);
  track.paint(line(50, 30, 90, 61), 15);
  // A line into rows 0 to 19 stops at row 20.
  await drag(page, [95, 40], [120, 5]);
  track.paint(line(95, 40, 120, 5), 15);

  await page.keyboard.press('r');
  await drag(page, [130, 50], [100, 70]);
  track.paint(rectangle(130, 50, 100, 70, false), 15);
  await page.check('#filled');
  await drag(page, [140, 30], [160, 41], { button: 'right' });
  track.paint(rectangle(140, 30, 160, 41, true), 4);
  await page.uncheck('#filled');

  await page.keyboard.press('o');
  await drag(page, [10, 100], [61, 141]);
  track.paint(ellipse(10, 100, 61, 141, false), 15);
  // Shift makes a circle: the longer side taken for both.
  await page.keyboard.down('Shift');
  await drag(page, [200, 100], [230, 110]);
  await page.keyboard.up('Shift');
  track.paint(ellipse(200, 100, 230, 130, false), 15);
  await page.check('#filled');
  await drag(page, [250, 150], [252, 152]);
  track.paint(ellipse(250, 150, 252, 152, true), 15);
  await page.uncheck('#filled');

  await page.keyboard.press('g');
  await click(page, 35, 120);
  track.paint(fill(track, 35, 120), 15);
  await click(page, 300, 190, { button: 'right' });
  track.paint(fill(track, 300, 190), 4);

  await page.keyboard.press('e');
  await drag(page, [20, 110], [50, 130]);
  track.paint(line(20, 110, 50, 130), 4);

  await page.keyboard.press('i');
  await click(page, 150, 35);
  assert.equal(await page.textContent('#primary-text'),
               'Left button: colour 4');
  await expectSaved(page, track, 'the tools by the pointer');
  await done();
});

// Presses `key` `count` times.
async function press(page, key, count = 1) {
  for (let i = 0; i < count; i++) await page.keyboard.press(key);
}

// Holds Space down while `moves` ([key, count] pairs) move the cursor.
async function stroke(page, moves) {
  await page.keyboard.down(' ');
  for (const [key, count] of moves) await press(page, key, count);
  await page.keyboard.up(' ');
}

test('the keyboard alone makes, draws and saves a track', async () => {
  const { page, done } = await openPage(browser);
  // Tab to New track, which opens its dialog; type the colour.
  await tabTo(page, '#new-track');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Control+A');
  await page.keyboard.type('2');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.getElementById('save-track')
      .disabled);
  const track = new Track(2);
  // The cursor starts at (160, 110), once the canvas has the focus.
  await page.focus('#canvas-frame');
  await page.keyboard.press('b');
  await stroke(page, [['ArrowRight', 5]]);
  track.paint(line(160, 110, 165, 110), 15);
  await page.keyboard.press(']');
  await press(page, 'ArrowUp', 10);
  await stroke(page, [['ArrowUp', 3], ['ArrowLeft', 2]]);
  track.paint(withPen([[165, 100], [165, 99], [165, 98], [165, 97],
                       [164, 97], [163, 97]], 2), 15);
  await page.keyboard.press('[');

  await page.keyboard.press('x');  // the primary is now 0, the secondary 15
  await page.keyboard.press('l');
  await stroke(page, [['ArrowLeft', 40], ['ArrowDown', 7]]);
  track.paint(line(163, 97, 123, 104), 0);
  await page.keyboard.press('x');
  await page.keyboard.press('r');
  await stroke(page, [['ArrowRight', 30], ['ArrowDown', 20]]);
  track.paint(rectangle(123, 104, 153, 124, false), 15);
  await page.keyboard.press('o');
  await press(page, 'ArrowUp', 80);
  await stroke(page, [['ArrowRight', 20], ['ArrowDown', 10]]);
  // The cursor went up to row 44, and the ellipse from there.
  track.paint(ellipse(153, 44, 173, 54, false), 15);
  await page.keyboard.press('g');
  await press(page, 'ArrowLeft', 10);
  await press(page, 'ArrowUp', 5);
  await stroke(page, []);
  track.paint(fill(track, 163, 49), 15);
  // Rows 0 to 19 take nothing.
  await page.keyboard.press('b');
  await press(page, 'ArrowUp', 40);
  await stroke(page, [['ArrowRight', 3]]);

  // That stroke changed nothing, so it is no step: undo takes the fill and
  // the ellipse, redo brings both back.
  await page.keyboard.press('Control+Z');
  await page.keyboard.press('Control+Z');
  await page.keyboard.press('Control+Y');
  await page.keyboard.press('Control+Shift+Z');
  await tabTo(page, '#save-track');
  const [saved] = await Promise.all([page.waitForEvent('download'),
                                     page.keyboard.press('Enter')]);
  expectBytes(fs.readFileSync(await saved.path()), track,
              'the track drawn with the keys');
  // Colours too: the palette is one Tab stop after the canvas, its arrows
  // move by one and by a row of 16.
  await page.focus('#canvas-frame');
  await tabTo(page, '#palette-grid .swatch[tabindex="0"]', 3);
  await press(page, 'ArrowRight', 4);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('Shift+Enter');
  assert.equal(await page.textContent('#primary-text'),
               'Left button: colour 20');
  assert.equal(await page.textContent('#secondary-text'),
               'Right button and eraser: colour 21');
  await done();
});

test('undo and redo walk back and forth across tools, 200 steps deep',
     async () => {
  const { page, done } = await openPage(browser,
      { viewport: { width: 1280, height: 800 } });
  await newTrack(page, 0);
  await pick(page, 9);
  const states = [new Track(0)];
  const next = (change) => states.push(change(states.at(-1).copy()));
  await page.keyboard.press('r');
  await page.check('#filled');
  await drag(page, [20, 40], [80, 90]);
  next((t) => t.paint(rectangle(20, 40, 80, 90, true), 9));
  await page.keyboard.press('g');
  await click(page, 200, 100, { button: 'right' });
  next((t) => t.paint(fill(t, 200, 100), 0));
  await click(page, 50, 50);
  next((t) => t.paint(fill(t, 50, 50), 9));
  await pick(page, 12);
  await click(page, 50, 50);
  next((t) => t.paint(fill(t, 50, 50), 12));
  await page.keyboard.press('l');
  await drag(page, [0, 20], [319, 199]);
  next((t) => t.paint(line(0, 20, 319, 199), 12));

  await page.click('#undo');
  await page.click('#undo');
  await expectSaved(page, states[3], 'two undone');
  await page.click('#redo');
  await expectSaved(page, states[4], 'one redone');
  // A new step drops what was undone.
  await page.keyboard.press('b');
  await click(page, 5, 25);
  const drawn = states[4].copy().paint([[5, 25]], 12);
  assert.ok(await page.isDisabled('#redo'));
  await expectSaved(page, drawn, 'a step after an undo');

  // 200 dots more, each a step; all 200 undone leaves the track as it was.
  for (let i = 0; i < 200; i++) await click(page, 10 + i, 150 + (i % 40));
  for (let i = 0; i < 200; i++) await page.keyboard.press('Control+Z');
  await expectSaved(page, drawn, '200 steps undone');
  await done();
});

test('a selection is moved, copied and pasted, also into another track',
     async () => {
  const { page, done } = await openPage(browser,
      { viewport: { width: 1280, height: 800 } });
  await newTrack(page, 1);
  await pick(page, 14);
  await pick(page, 3, 'right');
  const track = new Track(1);
  await page.keyboard.press('r');
  await page.check('#filled');
  await drag(page, [10, 30], [19, 39]);
  track.paint(rectangle(10, 30, 19, 39, true), 14);
  await page.keyboard.press('b');
  await click(page, 12, 31, { button: 'right' });
  track.paint([[12, 31]], 3);

  // Select 8 to 21 x 28 to 41 and drag it 30 right and 10 down: the hole
  // takes the secondary colour, 3.
  await page.keyboard.press('m');
  await drag(page, [8, 28], [21, 41]);
  await drag(page, [15, 35], [45, 45]);
  const block = [];
  for (let y = 28; y <= 41; y++) {
    for (let x = 8; x <= 21; x++) block.push([x, y, track.at(x, y)]);
  }
  track.paint(rectangle(8, 28, 21, 41, true), 3);
  for (const [x, y, colour] of block) track.paint([[x + 30, y + 10]], colour);
  await page.keyboard.press('Enter');
  await expectSaved(page, track, 'the selection moved');

  // Copied, pasted where it was, dragged down; put down by a press outside.
  await page.keyboard.press('Control+C');
  await page.keyboard.press('Control+V');
  await drag(page, [40, 40], [40, 100]);
  await click(page, 300, 190);
  for (const [x, y, colour] of block) track.paint([[x + 30, y + 70]], colour);
  await expectSaved(page, track, 'the selection pasted');

  // Into another track, after the question about this one, answered yes.
  page.once('dialog', (dialog) => dialog.accept());
  await newTrack(page, 0);
  await page.keyboard.press('Control+V');
  await page.keyboard.press('Enter');
  const other = new Track(0);
  for (const [x, y, colour] of block) other.paint([[x + 30, y + 10]], colour);
  await expectSaved(page, other, 'pasted into a new track');
  await done();
});

test('the tracing picture never reaches the saved track', async () => {
  const { page, done } = await openPage(browser);
  await openPicture(page, examplePicture);
  const before = (await download(page, '#save-track')).bytes;
  const folder = temporaryFolder();
  const tracing = path.join(folder, 'tracing.png');
  fs.writeFileSync(tracing, makePng({
    width: 97, height: 61, colourType: 2,
    pixel: (x, y) => [(x * 37) % 256, (y * 91) % 256, 200] }));
  await page.setInputFiles('#tracing-file', tracing);
  await page.waitForSelector('#tracing-picture:not([hidden])');
  await page.fill('#tracing-opacity', '100');
  const screen = () => page.$eval('#screen', (canvas) => Array.from(
      canvas.getContext('2d').getImageData(0, 0, 320, 200).data.slice(
          0, 4000)));
  const shown = await screen();
  const after = (await download(page, '#save-track')).bytes;
  assert.ok(after.equals(before));
  assert.deepEqual(await screen(), shown);
  await page.click('#tracing-remove');
  assert.ok(await page.isHidden('#tracing-picture'));
  await done();
});

test('an import shows the drawing it came from, and takes no drawing then',
     async () => {
  const { page, done } = await openPage(browser,
      { viewport: { width: 1280, height: 800 } });
  const png = makePng({ width: 640, height: 400, colourType: 2,
                        pixel: (x, y) => [x % 256, y % 256, 77] });
  const file = path.join(temporaryFolder(), 'drawing.png');
  fs.writeFileSync(file, png);
  await openPicture(page, file);
  const imported = (await download(page, '#save-track')).bytes;
  await page.focus('#canvas-frame');
  await page.keyboard.press('v');
  await page.waitForSelector('#drawing-picture', { state: 'visible' });
  assert.equal(await page.getAttribute('#view-drawing', 'aria-pressed'),
               'true');
  // The drawing as the browser shows the PNG, at its own size.
  assert.deepEqual(await compareCanvas(page, '#drawing-picture', png),
                   { width: 640, height: 400, differing: 0 });
  await click(page, 100, 100);
  await page.keyboard.press('Space');
  await page.click('#view-drawing');
  assert.ok(await page.isHidden('#drawing-picture'));
  assert.ok((await download(page, '#save-track')).bytes.equals(imported));
  await done();
});

test('a preview saved at 1 x comes back as the very track, thin lines and ' +
     'all', async () => {
  const { page, done } = await openPage(browser,
      { viewport: { width: 1280, height: 800 } });
  await newTrack(page, 0);
  await page.keyboard.press('l');
  for (const [from, to] of [[[0, 20], [319, 199]], [[10, 199], [300, 25]],
                            [[5, 100], [315, 101]]]) {
    await drag(page, from, to);
  }
  await page.keyboard.press('o');
  await drag(page, [40, 40], [90, 61]);
  const track = (await download(page, '#save-track')).bytes;
  const preview = await download(page, '#save-preview');
  assert.equal(preview.name, 'TRACK.trk.png');
  // 1 x unless another saved size is chosen: a builder draws on it pixel
  // for pixel.
  assert.deepEqual([preview.bytes.readUInt32BE(16),
                    preview.bytes.readUInt32BE(20)], [320, 200]);
  const file = path.join(temporaryFolder(), preview.name);
  fs.writeFileSync(file, preview.bytes);
  await openPicture(page, file);
  assert.deepEqual(await pageNotes(page), []);
  assert.ok((await download(page, '#save-track')).bytes.equals(track));
  await done();
});

test('on a phone the canvas fits, the panels fold, one finger draws and two ' +
     'zoom', async () => {
  const { page, done } = await openPage(browser, {
    viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true,
    deviceScaleFactor: 3 });
  await newTrack(page, 0);
  const overflow = await page.evaluate(() => {
    const width = document.documentElement.clientWidth;
    return { page: document.documentElement.scrollWidth > width,
             elements: [...document.querySelectorAll('body *')].filter(
                 (e) => e.getBoundingClientRect().right > width + 0.5 &&
                     !e.closest('.frame')).map((e) => e.id || e.className) };
  });
  assert.deepEqual(overflow, { page: false, elements: [] });
  const stage = await page.$eval('#canvas-frame', (frame) =>
    frame.getBoundingClientRect().right);
  assert.ok(stage <= 390, `the canvas ends at ${stage}`);
  assert.ok(await page.isHidden('#import-options'));
  await page.tap('#fold-panels');
  assert.ok(await page.isVisible('#import-options'));
  await page.tap('#fold-panels');

  const at = await pointOf(page, 100, 100);
  await page.touchscreen.tap(at.x, at.y);
  assert.match(await page.textContent('#status-line'), /^x 100, y 100:/);
  // Two fingers spread apart: the zoom grows, and nothing is drawn.
  const session = await page.context().newCDPSession(page);
  const touch = (type, spread) => session.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [
      { x: at.x - spread, y: at.y, id: 1 }, { x: at.x + spread, y: at.y, id: 2 }] });
  const zoom = () => page.$eval('#canvas-frame .stage',
                                (stage) => stage.getBoundingClientRect().width);
  const before = await zoom();
  await touch('touchStart', 20);
  for (const spread of [40, 60, 80]) await touch('touchMove', spread);
  await touch('touchEnd', 0);
  assert.ok(await zoom() > before, 'two fingers did not zoom');
  await page.tap('#fold-panels');
  await expectSaved(page, new Track(0).paint([[100, 100]], 15),
                    'one finger drew one pixel');
  await done();
});

// The question that `action` makes the page ask (the test's dialog handler
// answers it).
async function asked(page, action) {
  const [dialog] = await Promise.all([page.waitForEvent('dialog'), action()]);
  return dialog.message();
}

test('an unsaved drawing, import or list is never dropped unasked',
     async () => {
  const { page, done } = await openPage(browser,
      { viewport: { width: 1280, height: 800 } });
  let answer = false;
  const unasked = [];
  page.on('dialog', (dialog) => {
    unasked.push(dialog.message());
    return answer ? dialog.accept() : dialog.dismiss();
  });
  const ask = async (action) => {
    const question = await asked(page, action);
    unasked.pop();
    return question;
  };
  await openPicture(page, examplePicture);
  // A .cel converted and never saved is unsaved work.
  assert.match(await ask(() => page.setInputFiles('#picture-file',
                                                  examplePicture)),
               /^The track from summer\.cel has changes that are not saved/);
  await download(page, '#save-track');
  // Saved, it opens again without a word; saved again and drawn on, it
  // asks, and a no keeps the drawing.
  await openPicture(page, examplePicture);
  await download(page, '#save-track');
  await page.keyboard.press('b');
  await click(page, 100, 100);
  assert.match(await ask(() => page.setInputFiles('#picture-file',
                                                  examplePicture)),
               /has changes that are not saved/);
  assert.equal(await page.$eval('#screen', (c) => Array.from(
      c.getContext('2d').getImageData(100, 100, 1, 1).data).join()),
               '255,255,255,255');
  // Undone, nothing is lost.
  await page.keyboard.press('Control+Z');
  await openPicture(page, examplePicture);
  await download(page, '#save-track');

  // An import never saved.
  const drawing = path.join(temporaryFolder(), 'drawing.png');
  fs.writeFileSync(drawing, makePng({ colourType: 2,
                                      pixel: (x, y) => [x, y, 7] }));
  await openPicture(page, drawing);
  assert.match(await ask(() => page.setInputFiles('#picture-file',
                                                  examplePicture)),
               /^The track from drawing\.png has changes that are not saved/);

  // An unsaved list edit.
  const list = (text) => ({ name: 'tracks.lst', mimeType: 'text/plain',
                            buffer: Buffer.from(text) });
  await page.setInputFiles('#list-file', list('SUMMER\r\n\r\n'));
  await page.waitForSelector('#list-entries li');
  await page.fill('#list-name', 'autumn');
  await page.click('#add-track');
  assert.match(await ask(() => page.setInputFiles(
      '#list-file', list('WINTER\r\n\r\n'))),
               /^tracks\.lst has edits that are not saved/);
  assert.equal(await page.textContent('#list-entries li:nth-child(2) .entry'),
               'AUTUMN');

  // A new track over a drawing.
  await click(page, 100, 100);
  await page.click('#new-track');
  assert.match(await ask(() => page.click('#new-make')),
               /^The track from drawing\.png has changes/);
  // Leaving the page: the browser's own question.
  assert.equal(await ask(() => page.close({ runBeforeUnload: true })), '');
  assert.deepEqual(unasked, []);
  answer = true;
  await done();
});
