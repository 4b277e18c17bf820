// The game folder, opened for writing: saves go into it by the programs'
// rules, and a tracks.lst that changed since the page read it (crcsmth -A
// run meanwhile) is shown anew and not written over. Headless, no one can
// pick a folder, so the page gets a folder handle that does what the
// browser's does (the same calls) over a real folder on disk.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  crcsmth, examplePicture, launch, makePng, openPage, openPicture, run,
  temporaryFolder, trkpng,
} from './support.mjs';
import { newTrack, Track } from './drawing_model.mjs';

let browser;
before(async () => { browser = await launch(); });
after(() => browser.close());

// Gives the page a showDirectoryPicker that opens `folder`: its handles
// read through node, and write as the browser does, a new file put in the
// old one's place once it is whole.
async function pickFolder(context, folder) {
  const inFolder = (name) => {
    assert.ok(!name.includes('/') && name !== '..', name);
    return path.join(folder, name);
  };
  await context.exposeFunction('folderNames', () => fs.readdirSync(folder)
      .filter((name) => fs.statSync(inFolder(name)).isFile()));
  await context.exposeFunction('folderRead',
      (name) => fs.readFileSync(inFolder(name)).toString('base64'));
  await context.exposeFunction('folderWrite', (name, base64) => {
    const swap = inFolder(`${name}.swap`);
    fs.writeFileSync(swap, Buffer.from(base64, 'base64'));
    fs.renameSync(swap, inFolder(name));
  });
  await context.addInitScript(() => {
    const base64 = (bytes) => btoa(String.fromCharCode(...bytes));
    class FileHandle {
      constructor(name) { this.kind = 'file'; this.name = name; }
      async getFile() {
        const text = atob(await window.folderRead(this.name));
        return new File([Uint8Array.from(text, (c) => c.charCodeAt(0))],
                        this.name);
      }
      async createWritable() {
        const parts = [];
        return {
          write: async (bytes) => { parts.push(...bytes); },
          close: async () => window.folderWrite(this.name, base64(parts)),
          abort: async () => {},
        };
      }
      async isSameEntry(other) { return other.name === this.name; }
    }
    class DirectoryHandle {
      constructor() { this.kind = 'directory'; this.name = 'GAME'; }
      async *values() {
        for (const name of await window.folderNames()) {
          yield new FileHandle(name);
        }
      }
      async getFileHandle(name, { create = false } = {}) {
        if (!(await window.folderNames()).includes(name)) {
          if (!create) throw new DOMException(name, 'NotFoundError');
          await window.folderWrite(name, '');
        }
        return new FileHandle(name);
      }
    }
    window.showDirectoryPicker = async () => new DirectoryHandle();
  });
}

// Answers the page's next question with `yes`; gives its words.
function answering(page, yes) {
  return new Promise((resolve) => {
    page.once('dialog', async (dialog) => {
      resolve(dialog.message());
      await (yes ? dialog.accept() : dialog.dismiss());
    });
  });
}

// The bytes a run of the programs leaves in a folder of its own, which
// starts with `files` ({name: bytes}).
function reference(files, runs, wanted) {
  const folder = temporaryFolder();
  for (const [name, bytes] of Object.entries(files)) {
    fs.writeFileSync(path.join(folder, name), bytes);
  }
  for (const [program, args] of runs) {
    assert.equal(run(program, args, folder).status, 0, args.join(' '));
  }
  return fs.readFileSync(path.join(folder, wanted));
}

test('saves go into the folder, and no edit of the list is lost',
     async () => {
  const folder = temporaryFolder();
  const at = (name) => path.join(folder, name);
  const picture = fs.readFileSync(examplePicture);
  const drawing = makePng({ colourType: 2, pixel: (x, y) => [x, y, 7] });
  fs.writeFileSync(at('summer.cel'), picture);
  fs.writeFileSync(at('SUMMER.TRK'), 'an old track');
  fs.writeFileSync(at('summer.trk.png'), drawing);
  fs.writeFileSync(at('tracks.lst'), 'SUMMER\r\n\r\n');
  fs.writeFileSync(at('notes.txt'), 'not for the page');

  const { page, done } = await openPage(browser, {
    prepare: (context) => pickFolder(context, folder) });
  await page.click('#open-folder');
  await page.waitForSelector('#folder-files:not([hidden])');
  assert.deepEqual(
      await page.$$eval('#folder-list button', (b) => b.map((x) => x.textContent)),
      ['Open summer.cel', 'Open SUMMER.TRK', 'Open summer.trk.png',
       'Open tracks.lst']);
  await page.waitForSelector('#list-entries li');

  // The track replaces SUMMER.TRK, the file DOS would find for the name,
  // once the user says so.
  await page.click('text=Open summer.cel');
  await page.waitForSelector('#screen[data-open-ms]', { state: 'attached' });
  const asked = answering(page, false);
  await page.click('#save-track');
  await page.waitForSelector('#picture-saved:text("was not saved")');
  assert.match(await asked, /^SUMMER\.TRK is already there \(12 bytes, changed \d{4}-\d\d-\d\d \d\d:\d\d\)\. Replace it\?$/);
  assert.equal(fs.readFileSync(at('SUMMER.TRK'), 'latin1'), 'an old track');
  answering(page, true);
  await page.click('#save-track');
  await page.waitForSelector('#picture-saved:text-matches("^Saved ")');
  const track = reference({ 'summer.cel': picture }, [[crcsmth, ['-C', 'summer']]],
                          'SUMMER.trk');
  assert.ok(fs.readFileSync(at('SUMMER.TRK')).equals(track));
  assert.ok(!fs.readdirSync(folder).includes('summer.trk'));

  // The same track again is left as it is, unasked.
  await page.click('#save-track');
  await page.waitForSelector('#picture-saved:text("left as it is")');

  // A preview never replaces a drawing unasked, only an earlier preview.
  const askedAboutTheDrawing = answering(page, false);
  await page.click('#save-preview');
  await page.waitForSelector('#picture-saved:text("was not saved")');
  assert.equal(await askedAboutTheDrawing, 'summer.trk.png in the folder has ' +
               'been drawn on, or is not a preview: replace it?');
  assert.ok(fs.readFileSync(at('summer.trk.png')).equals(drawing));
  const preview = reference({ 'summer.cel': picture },
                            [[trkpng, ['summer.cel', '-o', 'p.png']]],
                            'p.png');
  fs.writeFileSync(at('summer.trk.png'), preview);
  await page.click('#save-preview');
  await page.waitForSelector('#picture-saved:text-matches("^Saved ")');
  assert.ok(fs.readFileSync(at('summer.trk.png')).equals(preview));

  // Drawn on in the game's own colours (as a paint program saves it, with
  // no mark), the preview is a drawing too.
  const drawnOn = makePng({
    width: 640, height: 400, colourType: 2,
    pixel: (x, y) => (y === 300 ? [255, 255, 255] : [0, 0, 0]) });
  fs.writeFileSync(at('summer.trk.png'), drawnOn);
  const askedAboutTheEdit = answering(page, false);
  await page.click('#save-preview');
  await page.waitForSelector('#picture-saved:text("was not saved")');
  assert.match(await askedAboutTheEdit, /has been drawn on/);
  assert.ok(fs.readFileSync(at('summer.trk.png')).equals(drawnOn));

  // crcsmth edits the list between the page's read and its save.
  await page.fill('#list-name', 'autumn');
  await page.click('#add-track');
  assert.equal(run(crcsmth, ['-A', 'winter'], folder).status, 0);
  const edited = fs.readFileSync(at('tracks.lst'));
  await page.click('#save-list');
  await page.waitForSelector('#list-saved:text("Nothing was saved")');
  assert.ok(fs.readFileSync(at('tracks.lst')).equals(edited));
  assert.deepEqual(
      await page.$$eval('#list-entries .entry', (i) => i.map((x) => x.textContent)),
      ['SUMMER', 'WINTER']);
  await page.fill('#list-name', 'autumn');
  await page.click('#add-track');
  await page.click('#save-list');
  await page.waitForSelector('#list-saved:text-matches("^Saved ")');
  assert.ok(fs.readFileSync(at('tracks.lst')).equals(reference(
      { 'tracks.lst': 'SUMMER\r\n\r\n' },
      [[crcsmth, ['-A', 'winter']], [crcsmth, ['-A', 'autumn']]],
      'tracks.lst')));

  // A track is never saved over the file it was opened from.
  await page.click('text=Open SUMMER.TRK');
  await page.waitForFunction(() => document.getElementById('track-name')
      .value === 'SUMMER');
  await page.click('#save-track');
  await page.waitForSelector('#picture-saved:text("was not saved")');
  assert.match(await page.textContent('#picture-saved'),
               /the file this track was opened from/);
  await done();
});

test('a track saved into the folder is offered to the game\'s list once',
     async () => {
  const folder = temporaryFolder();
  const at = (name) => path.join(folder, name);
  fs.writeFileSync(at('tracks.lst'), 'SUMMER\r\n\r\n');
  const { page, done } = await openPage(browser, {
    prepare: (context) => pickFolder(context, folder) });
  await page.click('#open-folder');
  await page.waitForSelector('#list-entries li');
  await newTrack(page, 3);
  await page.fill('#track-name', 'autumn');
  await page.click('#save-track');
  await page.waitForSelector('#picture-saved:text-matches("^Saved ")');
  assert.ok(fs.readFileSync(at('autumn.trk')).equals(new Track(3).bytes()));
  assert.equal(await page.textContent('#add-to-list'),
               'Add autumn to the game\'s list');
  await page.click('#add-to-list');
  await page.waitForSelector('#list-saved:text-matches("^Saved ")');
  assert.ok(fs.readFileSync(at('tracks.lst')).equals(reference(
      { 'tracks.lst': 'SUMMER\r\n\r\n' }, [[crcsmth, ['-A', 'autumn']]],
      'tracks.lst')));
  assert.ok(await page.isHidden('#list-offer'));
  // In the list now, so saved again it is not offered again (the same
  // bytes, which stay as they are).
  await page.fill('#track-name', 'Autumn');
  await page.click('#save-track');
  await page.waitForSelector('#picture-saved:text("left as it is")');
  assert.ok(await page.isHidden('#list-offer'));
  await done();
});

test('a list changed in the folder to the very same length is not written over',
     async () => {
  const folder = temporaryFolder();
  const at = (name) => path.join(folder, name);
  fs.writeFileSync(at('tracks.lst'), 'AAAA\r\n\r\n');
  const { page, done } = await openPage(browser, {
    prepare: (context) => pickFolder(context, folder) });
  await page.click('#open-folder');
  await page.waitForSelector('#list-entries li');
  await page.fill('#list-name', 'autumn');
  await page.click('#add-track');
  // Another program's edit, of the same length, meanwhile.
  fs.writeFileSync(at('tracks.lst'), 'BBBB\r\n\r\n');
  await page.click('#save-list');
  await page.waitForSelector('#list-saved:text("Nothing was saved")');
  assert.equal(fs.readFileSync(at('tracks.lst'), 'latin1'), 'BBBB\r\n\r\n');
  assert.deepEqual(
      await page.$$eval('#list-entries .entry', (i) => i.map((x) => x.textContent)),
      ['BBBB']);
  await done();
});
