// Takes the README's picture of the page: the example open, at 1024 pixels
// wide, down to the end of the picture section.
// Usage: node tests/page/screenshot.mjs BUILD-DIRECTORY OUT.png
import path from 'node:path';

import { chromium } from 'playwright-core';

const [build, out] = process.argv.slice(2);
const browser = await chromium.launch({
  executablePath: process.env.CRCSMTH_CHROMIUM ?? '/usr/bin/chromium' });
const page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
await page.goto(`file://${path.resolve(build, 'page', 'track-workshop.html')}`);
await page.waitForSelector('html[data-ready-ms]');
await page.setInputFiles('#picture-file',
                         path.resolve(build, 'example', 'summer.cel'));
await page.waitForSelector('#screen[data-open-ms]', { state: 'attached' });
const end = await page.$eval('#picture',
                             (section) => section.getBoundingClientRect().bottom);
await page.screenshot({ path: out, fullPage: true,
                        clip: { x: 0, y: 0, width: 1024, height: Math.ceil(end) } });
await browser.close();
