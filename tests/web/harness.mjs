// The page served from a local static server and opened in the installed headless
// Chromium, with the steps a user takes: for the test files that drive the page.
import { existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import { site } from './common.mjs';

const Types = {
  '.html': 'text/html', '.htm': 'text/html', '.png': 'image/png', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
};

export class Harness {
  offline = false;

  async start() {
    this.server = createServer((request, response) => {
      // The network is down: the connection breaks, whoever asks (the page or its service worker).
      if (this.offline) {
        request.socket.destroy();
        return;
      }
      const name = path.normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^\/+/, '');
      const file = path.join(site, name || 'index.html');
      if (!file.startsWith(site) || !existsSync(file)) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': Types[path.extname(file)] || 'application/octet-stream' });
      response.end(readFileSync(file));
    });
    await new Promise((resolve) => this.server.listen(0, '127.0.0.1', resolve));
    this.origin = `http://127.0.0.1:${this.server.address().port}/`;
    this.browser = await puppeteer.launch({
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
      headless: true,
      args: ['--no-sandbox', '--disable-gpu', '--font-render-hinting=none'],
    });
    this.page = await this.newPage();
  }

  async stop() {
    await this.browser?.close();
    this.server?.close();
  }

  async newPage() {
    const page = await this.browser.newPage();
    page.on('pageerror', (error) => { throw error; });
    return page;
  }

  // A fresh page: nothing kept from an earlier test.
  async open(width = 1920, height = 1080, page = this.page) {
    // A page another test left in front would keep this one in the background, where timers lag.
    await page.bringToFront();
    await page.setViewport({ width, height });
    await page.goto(this.origin, { waitUntil: 'load' });
    await page.evaluate(() => localStorage.clear());
    await page.reload({ waitUntil: 'load' });
    await page.waitForSelector('body[data-ready="true"]');
  }
}

export async function tab(page, name) {
  await page.click(`#tabs button[data-page="${name}"]`);
}

// Types the program and the data words as a user would, then presses Parse.
export async function typeProgram(page, program, data) {
  await tab(page, 'editor');
  await page.click('#source');
  await page.keyboard.down('Control');
  await page.keyboard.press('a');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  await page.type('#source', program);
  const inputs = await page.$$('#data-words input');
  for (let i = 0; i < data.length; ++i) {
    await inputs[i].click({ clickCount: 3 });
    await inputs[i].type(data[i]);
  }
  await page.click('#parse');
  return page.$eval('#messages', (m) => m.textContent);
}

export async function showList(page, key) {
  await page.click(`#list-tabs button[data-list="${key}"]`);
  return page.$$eval('#list tbody td:nth-child(2)', (cells) => cells.map((c) => c.textContent));
}

export async function pageState(page) {
  const registers = await showList(page, 1);
  const data = await showList(page, 2);
  const pc = await page.$eval('#pc', (e) => e.dataset.value);
  const steps = await page.$eval('#step-count', (e) => e.dataset.value);
  await showList(page, 0);
  return { pc, steps, registers, data };
}

export async function steps(page) {
  return Number(await page.$eval('#step-count', (e) => e.dataset.value));
}

export async function press(page, key, modifier) {
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  if (modifier) await page.keyboard.up(modifier);
}

// Alt and a letter as the keyboard sends them: puppeteer's keyboard leaves out the
// character while Alt is held, and the browser takes an access key from the character.
export async function altKey(page, letter) {
  const cdp = await page.createCDPSession();
  const code = 'Key' + letter.toUpperCase();
  const vk = letter.toUpperCase().charCodeAt(0);
  await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', modifiers: 0, key: 'Alt', code: 'AltLeft', windowsVirtualKeyCode: 18 });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', modifiers: 1, key: letter, code, windowsVirtualKeyCode: vk, text: letter, unmodifiedText: letter });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', modifiers: 1, key: letter, code, windowsVirtualKeyCode: vk });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', modifiers: 0, key: 'Alt', code: 'AltLeft', windowsVirtualKeyCode: 18 });
  await cdp.detach();
}
