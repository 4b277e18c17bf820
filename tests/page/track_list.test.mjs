// The page's edits of tracks.lst against crcsmth -A and -R on the same
// list and name: the saved list is crcsmth's byte for byte, and an edit
// crcsmth refuses is refused and saves nothing.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  crcsmth, download, launch, makePng, openPage, run, temporaryFolder,
} from './support.mjs';

let browser;
before(async () => { browser = await launch(); });
after(() => browser.close());

// crcsmth OPTION NAME on `list` in a folder of its own, with NAME's bytes
// in code page 437 (`bytes`, where they are not the typed name's ASCII):
// {status, list}, the list's bytes afterwards.
function crcsmthEdit(list, option, name, bytes = Buffer.from(name)) {
  const folder = temporaryFolder();
  fs.writeFileSync(path.join(folder, 'tracks.lst'), list, 'latin1');
  // The name's bytes go to crcsmth as they are, as a DOS command line
  // would hand them over.
  const escaped = [...bytes]
      .map((b) => `\\x${b.toString(16).padStart(2, '0')}`).join('');
  const result = run('bash', ['-c', `exec "$0" "$1" "$(printf '${escaped}')"`,
                              crcsmth, option], folder);
  return { status: result.status,
           list: fs.readFileSync(path.join(folder, 'tracks.lst')) };
}

// Opens `file` as the page's list and waits until it is read or refused.
async function openList(page, file) {
  await page.$eval('#list-count', (count) => { count.textContent = ''; });
  await page.setInputFiles('#list-file', file);
  await page.waitForFunction(() => document.getElementById('list-count')
      .textContent);
}

const twenty = Array.from({ length: 20 }, (_, i) => `T${i}\r\n`).join('');

// Each edit: the list, the option, the name as typed, and its bytes in
// code page 437 where it is not ASCII.
const edits = [
  { name: 'an add, upper-cased and trimmed', list: 'SUMMER\r\nWINTER\r\n\r\n',
    option: '-A', typed: '  autumn  ' },
  { name: 'an add to an empty list', list: '\r\n', option: '-A', typed: 'a' },
  { name: 'an add drops what follows the empty line',
    list: 'A\r\n\r\nOLD\r\n', option: '-A', typed: 'b' },
  { name: 'an add of blanks and tabs inside', list: 'A\r\n\r\n', option: '-A',
    typed: 'my\ttrack two' },
  { name: 'an add in code page 437', list: 'GR\x81N\r\n\r\n', option: '-A',
    typed: 'café', bytes: Buffer.from('caf\x82', 'latin1') },
  { name: 'a remove of the last equal entry', list: 'A\r\nB\r\nA\r\n\r\n',
    option: '-R', typed: 'a' },
  { name: 'a remove ignoring case a to z', list: 'winter\r\nSUMMER\r\n\r\n',
    option: '-R', typed: 'WINTER' },
  { name: 'a remove from a full list', list: `${twenty}\r\n`, option: '-R',
    typed: 't7' },
  { name: 'an add to a full list', list: `${twenty}\r\n`, option: '-A',
    typed: 'x' },
  { name: 'an add of an empty name', list: 'A\r\n\r\n', option: '-A',
    typed: '' },
  { name: 'an add of blanks only', list: 'A\r\n\r\n', option: '-A',
    typed: '   ' },
  { name: 'a remove of a name not there', list: 'A\r\n\r\n', option: '-R',
    typed: 'b' },
  { name: 'a remove from an empty list', list: '\r\n', option: '-R',
    typed: 'a' },
  { name: 'an add that is too long', list: 'A\r\n\r\n', option: '-A',
    typed: 'x'.repeat(124) },
  { name: 'an add of the longest name', list: 'A\r\n\r\n', option: '-A',
    typed: 'x'.repeat(123) },
  { name: 'an add to a list without its empty line', list: 'A\r\nB',
    option: '-A', typed: 'c' },
  { name: 'an add after an entry that ends in LF', list: 'A\n\0\r\n\r\n',
    option: '-A', typed: 'c' },
];

test('edits save what crcsmth writes, and refusals save nothing',
     async () => {
  const { page, done } = await openPage(browser);
  let downloads = 0;
  page.on('download', () => downloads++);
  // Names the game cannot load are asked about; here they are added, as
  // crcsmth adds them.
  page.on('dialog', (dialog) => dialog.accept());
  const folder = temporaryFolder();
  for (const edit of edits) {
    const expected = crcsmthEdit(edit.list, edit.option, edit.typed,
                                 edit.bytes);
    const file = path.join(folder, 'tracks.lst');
    fs.writeFileSync(file, edit.list, 'latin1');
    await openList(page, file);
    if (await page.textContent('#list-error')) {
      // The page cannot read this list, so no edit of it starts.
      assert.notEqual(expected.status, 0, edit.name);
      continue;
    }
    await page.fill('#list-name', edit.typed);
    await page.click(edit.option === '-A' ? '#add-track' : '#remove-track');
    if (expected.status === 0) {
      assert.equal(await page.textContent('#list-name-error'), '', edit.name);
      const saved = await download(page, '#save-list');
      downloads--;
      assert.equal(saved.name, 'tracks.lst');
      assert.ok(saved.bytes.equals(expected.list),
                `${edit.name}: ${JSON.stringify(saved.bytes.toString())}`);
    } else {
      assert.ok(expected.list.equals(Buffer.from(edit.list, 'latin1')));
      assert.notEqual(await page.textContent('#list-name-error'), '',
                      edit.name);
      assert.ok(await page.isDisabled('#save-list'), edit.name);
    }
  }
  assert.equal(downloads, 0, 'a refused edit started a download');
  await done();
});

test('the list shows its entries in code page 437 and its places',
     async () => {
  const { page, done } = await openPage(browser);
  const file = path.join(temporaryFolder(), 'tracks.lst');
  fs.writeFileSync(file, 'GR\x81N\r\n\x01SMILE\r\n  BLANKS \r\n\r\nGONE\r\n',
                   'latin1');
  await openList(page, file);
  assert.deepEqual(await page.$$eval('#list-entries .entry',
                                     (items) => items.map((i) => i.textContent)),
                   ['GRüN', '☺SMILE', '  BLANKS ']);
  assert.match(await page.textContent('#list-count'), /\b3 of the game's 20\b/);
  // A shown entry typed back names it.
  await page.fill('#list-name', '☺smile');
  await page.click('#remove-track');
  assert.equal(await page.textContent('#list-name-error'), '');
  assert.equal(await page.$$eval('#list-entries li', (items) => items.length),
               2);
  // A character that code page 437 has no byte for is refused in words.
  await page.fill('#list-name', 'Дорога');
  await page.click('#add-track');
  assert.match(await page.textContent('#list-name-error'),
               /"Д" has no byte in code page 437/);
  await done();
});

test('several edits and one save give what crcsmth gives run after run',
     async () => {
  const { page, done } = await openPage(browser);
  const folder = temporaryFolder();
  fs.writeFileSync(path.join(folder, 'tracks.lst'), 'SUMMER\r\n\r\n');
  for (const [option, name] of [['-A', 'autumn'], ['-A', 'winter'],
                                ['-R', 'summer']]) {
    assert.equal(run(crcsmth, [option, name], folder).status, 0);
  }
  const file = path.join(temporaryFolder(), 'tracks.lst');
  fs.writeFileSync(file, 'SUMMER\r\n\r\n');
  await openList(page, file);
  for (const [button, name] of [['#add-track', 'autumn'],
                                ['#add-track', 'winter'],
                                ['#remove-track', 'summer']]) {
    await page.fill('#list-name', name);
    await page.click(button);
  }
  const saved = await download(page, '#save-list');
  assert.ok(saved.bytes.equals(fs.readFileSync(path.join(folder,
                                                         'tracks.lst'))));
  await done();
});

test('the list says what the game would trip on, and mends what an editor left',
     async () => {
  const { page, done } = await openPage(browser);
  const folder = temporaryFolder();
  const file = path.join(folder, 'tracks.lst');
  // A text editor's save: LF line ends, and no empty line at the end.
  fs.writeFileSync(file, 'SUMMER\nMY TRACK\nsummer\nA.TRK');
  await openList(page, file);
  assert.equal(await page.textContent('#list-error'),
               'tracks.lst has LF line ends; the game needs CR LF: save it ' +
               'with Windows (CR LF) line ends');
  assert.equal(await page.textContent('#list-mend-what'),
               'The mend: LF line ends turned into CR LF; the empty line ' +
               'that ends the list added.');
  await page.click('#mend-list');
  assert.deepEqual(
      await page.$$eval('#list-entries li', (i) => i.map((x) => x.textContent)),
      ['SUMMER',
       'MY TRACK (not a name the game can load: 1 to 8 letters or digits, ' +
       'with no blank, full stop or control character)',
       'summer (in the list twice, so the game shows the track twice)',
       'A.TRK (the game would look for A.TRK.trk: an entry is the track\'s ' +
       'name without .trk)']);
  const mended = await download(page, '#save-list');
  assert.ok(mended.bytes.equals(Buffer.from(
      'SUMMER\r\nMY TRACK\r\nsummer\r\nA.TRK\r\n\r\n')));

  // An entry the game cannot load is asked about before it is added.
  let asked = null;
  page.once('dialog', (dialog) => { asked = dialog.message(); dialog.dismiss(); });
  await page.fill('#list-name', 'my.trk');
  await page.click('#add-track');
  assert.equal(asked, 'my.trk: the game would look for MY.TRK.trk: an ' +
               'entry is the track\'s name without .trk. Add it all the same?');
  assert.equal(await page.$$eval('#list-entries li', (i) => i.length), 4);

  // A PNG opened as the list is said to be one.
  const png = path.join(folder, 'SUMMER.png');
  fs.writeFileSync(png, makePng({ colourType: 2, pixel: () => [0, 0, 0] }));
  await openList(page, png);
  assert.equal(await page.textContent('#list-error'),
               'SUMMER.png is a PNG picture, not a track list');
  assert.ok(await page.isHidden('#list-mend'));
  await done();
});

test('a name with a NUL in it is refused, never cut short there', async () => {
  const { page, done } = await openPage(browser);
  const file = path.join(temporaryFolder(), 'tracks.lst');
  fs.writeFileSync(file, 'AB\r\nX\r\n\r\n');
  await openList(page, file);
  for (const button of ['#remove-track', '#add-track']) {
    await page.$eval('#list-name', (input) => { input.value = 'AB\0CD'; });
    await page.click(button);
    assert.match(await page.textContent('#list-name-error'),
                 /the name holds a byte that ends the command line/, button);
    assert.deepEqual(
        await page.$$eval('#list-entries .entry', (i) => i.map((x) => x.textContent)),
        ['AB', 'X'], button);
    assert.ok(await page.isDisabled('#save-list'), button);
  }
  await done();
});
