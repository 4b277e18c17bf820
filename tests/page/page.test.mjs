// The page as a whole: one file under 1.5 MiB, the palettes trkpng writes,
// the whole path walked with the keyboard alone without a request leaving
// the page, and a layout that holds at 1024 x 768 and at 200% zoom.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  crcsmth, examplePicture, launch, openPage, openPicture, pagePath, run,
  tabTo, temporaryFolder, trkpng,
} from './support.mjs';

let browser;
before(async () => { browser = await launch(); });
after(() => browser.close());

test('the page is one file under 1.5 MiB', () => {
  assert.ok(fs.statSync(pagePath).size < 1.5 * 1024 * 1024);
  const page = fs.readFileSync(pagePath, 'utf8');
  // Everything it runs is inside it.
  assert.doesNotMatch(page, /<script[^>]+src=/);
  assert.doesNotMatch(page, /<link[^>]+href=/);
});

test('the palettes are the files trkpng --palette writes', async () => {
  const folder = temporaryFolder();
  const { page, done } = await openPage(browser);
  for (const button of await page.$$('button.palette')) {
    const name = await button.getAttribute('data-file');
    assert.equal(run(trkpng, ['--palette', name], folder).status, 0);
    const [saved] = await Promise.all([page.waitForEvent('download'),
                                       button.click()]);
    assert.equal(saved.suggestedFilename(), name);
    assert.ok(fs.readFileSync(await saved.path())
        .equals(fs.readFileSync(path.join(folder, name))), name);
  }
  await done();
});

// Presses `key` on the focused file input and gives it `file`.
async function chooseWithKey(page, key, file) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'),
                                       page.keyboard.press(key)]);
  await chooser.setFiles(file);
}

async function downloadWithKey(page, key) {
  const [saved] = await Promise.all([page.waitForEvent('download'),
                                     page.keyboard.press(key)]);
  return fs.readFileSync(await saved.path());
}

test('the whole path works with the keyboard alone', async () => {
  const folder = temporaryFolder();
  fs.copyFileSync(examplePicture, path.join(folder, 'summer.cel'));
  fs.writeFileSync(path.join(folder, 'tracks.lst'), 'SUMMER\r\n\r\n');
  const list = path.join(temporaryFolder(), 'tracks.lst');
  fs.copyFileSync(path.join(folder, 'tracks.lst'), list);
  assert.equal(run(crcsmth, ['-C', 'summer'], folder).status, 0);
  assert.equal(run(crcsmth, ['-A', 'autumn'], folder).status, 0);

  const { page, done } = await openPage(browser);
  // The browser is told to hand file choosers to the test from now on, well
  // before the first one opens.
  page.on('filechooser', () => {});
  await tabTo(page, '#open-folder');
  await tabTo(page, '#picture-file');
  await chooseWithKey(page, 'Enter', path.join(folder, 'summer.cel'));
  await page.waitForSelector('#screen[data-open-ms]', { state: 'attached' });
  await tabTo(page, '.frame');
  await tabTo(page, '#dither');
  await page.keyboard.press('Space');
  assert.ok(await page.isChecked('#dither'));
  await page.keyboard.press('Space');
  await tabTo(page, '#saved-size');
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.inputValue('#saved-size'), '2');
  await tabTo(page, '#track-name');
  await page.keyboard.press('Control+A');
  await page.keyboard.type('summer');
  await tabTo(page, '#save-track');
  assert.ok((await downloadWithKey(page, 'Enter'))
      .equals(fs.readFileSync(path.join(folder, 'SUMMER.trk'))));
  await tabTo(page, '#save-preview');
  await downloadWithKey(page, 'Space');
  await tabTo(page, '#list-file');
  await chooseWithKey(page, 'Space', list);
  await page.waitForSelector('#list-entries li');
  await tabTo(page, '#list-name');
  await page.keyboard.type('autumn');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#list-entries li:nth-child(2)');
  await tabTo(page, '#save-list');
  assert.ok((await downloadWithKey(page, 'Enter'))
      .equals(fs.readFileSync(path.join(folder, 'tracks.lst'))));
  await tabTo(page, 'button.palette');
  await downloadWithKey(page, 'Enter');
  await done();
});

test('every control has a label a screen reader reads', async () => {
  const { page, done } = await openPage(browser);
  const unnamed = await page.$$eval('input, select, button, canvas', (all) =>
    all.filter((control) => {
      if (control.labels && control.labels.length > 0) return false;
      if (control.getAttribute('aria-label')) return false;
      return !(control.tagName === 'BUTTON' && control.textContent.trim());
    }).map((control) => control.id || control.outerHTML));
  assert.deepEqual(unnamed, []);
  await done();
});

for (const [name, options] of [
  ['1024 x 768', { viewport: { width: 1024, height: 768 } }],
  ['200% zoom', { viewport: { width: 512, height: 384 },
                  deviceScaleFactor: 2 }],
]) {
  test(`the page fits its width at ${name}`, async () => {
    const { page, done } = await openPage(browser, options);
    await page.selectOption('#zoom', '4');
    await openPicture(page, examplePicture);
    const overflowing = await page.evaluate(() => {
      const width = document.documentElement.clientWidth;
      const wide = [...document.querySelectorAll('body *')].filter(
          (e) => e.getBoundingClientRect().right > width + 0.5 &&
              !e.closest('.frame') && !e.hidden);
      return { page: document.documentElement.scrollWidth > width,
               elements: wide.map((e) => e.id || e.tagName) };
    });
    assert.deepEqual(overflowing, { page: false, elements: [] });
    // The large screen scrolls in its own frame instead.
    const frame = await page.$eval('#screen', (canvas) => {
      const box = canvas.closest('.frame');
      return box.scrollWidth > box.clientWidth;
    });
    assert.ok(frame);
    await done();
  });
}

test('files dropped on the page open where they belong', async () => {
  const { page, done } = await openPage(browser);
  const files = [
    { name: 'summer.cel', bytes: [...fs.readFileSync(examplePicture)] },
    { name: 'TRACKS.LST', bytes: [...Buffer.from('SUMMER\r\nWINTER\r\n\r\n')] },
  ];
  await page.evaluate((dropped) => {
    const transfer = new DataTransfer();
    for (const { name, bytes } of dropped) {
      transfer.items.add(new File([new Uint8Array(bytes)], name));
    }
    document.querySelector('main').dispatchEvent(new DragEvent('drop', {
      dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, files);
  await page.waitForSelector('#list-entries li:nth-child(2)');
  await page.waitForSelector('#screen[data-open-ms]', { state: 'attached' });
  assert.equal(await page.inputValue('#track-name'), 'summer');
  assert.equal(await page.textContent('#picture-error'), '');
  await done();
});
