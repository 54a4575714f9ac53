// The page in the installed Chromium, headless, served from a local static server:
// what a user does with mouse and keyboard, checked against the native runner.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { after, before, test } from 'node:test';
import puppeteer from 'puppeteer-core';

import { Data, LayoutNames, Program, definitionFile, popupReference, runnerState, scratch, shots, site, sourceDir }
  from './common.mjs';

const Types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
let server, browser, page, origin;

before(async () => {
  server = createServer((request, response) => {
    const name = path.normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^\/+/, '');
    const file = path.join(site, name || 'index.html');
    if (!file.startsWith(site) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': Types[path.extname(file)] || 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}/`;
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--font-render-hinting=none'],
  });
  page = await browser.newPage();
  page.on('pageerror', (error) => { throw error; });
  await openPage(1920, 1080);
});

after(async () => {
  await browser?.close();
  server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

async function openPage(width, height) {
  await page.setViewport({ width, height });
  await page.goto(origin, { waitUntil: 'load' });
  await page.evaluate(() => localStorage.clear());
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="true"]');
}

async function tab(name) {
  await page.click(`#tabs button[data-page="${name}"]`);
}

// Types the program and the data words as a user would, then presses Parse.
async function typeProgram(program, data) {
  await tab('editor');
  await page.click('#source', { clickCount: 3 });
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

async function chooseLayout(layout) {
  await page.select('#layout', String(layout));
}

async function showList(key) {
  await page.click(`#list-tabs button[data-list="${key}"]`);
  return page.$$eval('#list tbody td:nth-child(2)', (cells) => cells.map((c) => c.textContent));
}

async function pageState() {
  const registers = await showList(1);
  const data = await showList(2);
  const pc = await page.$eval('#pc', (e) => e.dataset.value);
  return { pc, registers, data };
}

async function steps() {
  return Number(await page.$eval('#step-count', (e) => e.dataset.value));
}

test('stepping on each layout shows the runner\'s PC, registers and data memory', async () => {
  const file = definitionFile(Program, Data);
  const messages = await typeProgram(Program, Data);
  assert.match(messages, /successfully parsed/);
  await tab('simulator');
  for (const layout of [0, 1, 2, 3]) {
    await chooseLayout(layout);
    let taken = 0;
    for (const target of [1, 5, 17, 40]) {
      for (; taken < target; ++taken) {
        // The button, a click on the drawing and the clicker's key all take one step.
        if (taken % 3 === 0) await page.click('#step');
        else if (taken % 3 === 1) await page.click('#drawing svg', { offset: { x: 5, y: 5 } });
        else await page.keyboard.press('PageDown');
      }
      assert.equal(await steps(), target);
      assert.deepEqual(await pageState(), runnerState(file, layout, target), `${LayoutNames[layout]}, ${target} steps`);
    }
    await page.click('#reset');
  }
});

test('the number formats change the lists as the core formats them', async () => {
  await openPage(1920, 1080);
  await typeProgram(Program, Data);
  await tab('simulator');
  const decimal = await showList(2);
  assert.deepEqual(decimal.slice(0, 5), ['7', '-3', '0', '0', '12']);
  await page.click('#formats input[value="25"]');
  assert.deepEqual((await showList(2)).slice(0, 5), ['7', '-3', '0', '0', 'C']);
  await page.click('#formats input[value="23"]');
  assert.deepEqual((await showList(2)).slice(0, 5), ['111', '1'.repeat(30) + '01', '0', '0', '1100']);
  await page.click('#formats input[value="24"]');
  assert.deepEqual(await showList(2), decimal);
});

test('an assembler error is listed and its line marked', async () => {
  await openPage(1920, 1080);
  const messages = await typeProgram('add $1, $2, $3\naddi $1, $2\nnop', []);
  assert.match(messages, /There was 1 error/);
  const marked = await page.$$eval('#source-lines div', (lines) =>
    lines.flatMap((line, i) => (line.classList.contains('error') ? [i] : [])));
  assert.deepEqual(marked, [1]);
  // The runner refuses the same program with the same message.
  const file = definitionFile('add $1, $2, $3\naddi $1, $2\nnop', ['0'], 'wrong.def');
  let native = '';
  try {
    execFileSync(process.env.CORVANE_RUN, [file], { stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (error) {
    native = error.stderr.toString().trim();
  }
  assert.notEqual(native, '');
  assert.ok(messages.includes(native), `${native} not among\n${messages}`);
});

test('Back shows what a fresh run of one step fewer shows, drawing included', async () => {
  await typeProgram(Program, Data);
  await tab('simulator');
  for (const layout of [0, 1, 2, 3]) {
    await chooseLayout(layout);
    for (let i = 0; i < 9; ++i) await page.click('#step');
    await page.keyboard.press('PageUp');
    assert.equal(await steps(), 8);
    const drawing = await page.$eval('#drawing', (d) => d.innerHTML);
    const state = await pageState();
    await page.keyboard.press('Home');
    assert.equal(await steps(), 0);
    for (let i = 0; i < 8; ++i) await page.keyboard.press('ArrowRight');
    assert.equal(await page.$eval('#drawing', (d) => d.innerHTML), drawing, LayoutNames[layout]);
    assert.deepEqual(await pageState(), state);
    await page.click('#back');
    assert.equal(await steps(), 7);
  }
});

test('a selected instruction row is highlighted in the drawing wherever it goes, as in the runner\'s picture', async () => {
  await openPage(1920, 1080);
  const file = definitionFile(Program, Data);
  await typeProgram(Program, Data);
  await tab('simulator');
  for (const layout of [1, 2, 3]) {
    await chooseLayout(layout);
    await showList(0);
    await page.click('#list tbody tr:nth-child(3)');
    for (let i = 0; i < 4; ++i) await page.click('#step');
    const picture = execFileSync(process.env.CORVANE_RUN, ['--layout', LayoutNames[layout], '--steps', '4', '--svg',
      '-', '--select', '8', file], { encoding: 'utf8', cwd: scratch });
    assert.equal(await page.evaluate(() => window.corvane.session.svg(false)), picture, LayoutNames[layout]);
    await page.click('#reset');
  }
});

test('a definition file loaded and saved comes back byte for byte', async () => {
  const downloads = path.join(scratch, 'downloads');
  mkdirSync(downloads, { recursive: true });
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  const examples = path.join(sourceDir, 'examples');
  const files = readdirSync(examples).filter((f) => f.endsWith('.def'));
  assert.ok(files.length >= 3);
  await tab('editor');
  for (const name of files) {
    for (const f of readdirSync(downloads)) rmSync(path.join(downloads, f));
    const input = await page.$('#load');
    await input.uploadFile(path.join(examples, name));
    await page.waitForFunction(() => /parsed/.test(document.getElementById('messages').textContent));
    await page.click('#save');
    const saved = path.join(downloads, 'program.def');
    for (let i = 0; i < 100 && !existsSync(saved); ++i) await new Promise((r) => setTimeout(r, 50));
    assert.ok(existsSync(saved), `${name} was not saved`);
    assert.ok(readFileSync(saved).equals(readFileSync(path.join(examples, name))), name);
    await page.$eval('#messages', (m) => { m.textContent = ''; });
  }
});

test('hovering over an ALU shows the desktop\'s pop-up text', async () => {
  await openPage(1920, 1080);
  const file = definitionFile(Program, Data);
  await typeProgram(Program, Data);
  await tab('simulator');
  for (const layout of [0, 1, 2, 3]) {
    await chooseLayout(layout);
    for (let i = 0; i < 12; ++i) await page.click('#step');
    const alus = JSON.parse(execFileSync(popupReference, [file, String(layout), '12'], { encoding: 'utf8' }));
    assert.ok(alus.length > 0);
    const box = await page.$eval('#drawing svg', (svg) => {
      const r = svg.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    for (const alu of alus) {
      // The middle of the ALU's box, from world units to the drawing's pixels on the screen.
      const wx = alu.x + alu.width / 2, wy = alu.y + alu.height / 2;
      const x = box.left + (wx * 1150 / 250) * box.width / 1150;
      const y = box.top + (870 - wy * 870 / 174) * box.height / 870;
      await page.mouse.move(x - 3, y);
      await page.mouse.move(x, y);
      const tip = await page.$eval('#tip', (t) => (t.hidden ? '' : t.textContent));
      assert.equal(tip, alu.text, `${LayoutNames[layout]} ALU at ${alu.x}, ${alu.y}`);
    }
    await page.mouse.move(box.left + box.width - 2, box.top + 2);
    await page.click('#reset');
  }
});

test('the options are kept in the browser and change the drawing', async () => {
  await openPage(1920, 1080);
  await page.click('#options-open');
  const before = await page.$eval('#drawing', (d) => d.innerHTML);
  await page.$eval('#colours input[data-colour="12"]', (input) => {
    input.value = '#102030';
    input.dispatchEvent(new Event('input'));
  });
  await page.click('#options input[data-flag="18"]');
  await page.click('#options-close');
  const after = await page.$eval('#drawing', (d) => d.innerHTML);
  assert.notEqual(after, before);
  assert.match(after, /#102030/);
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="true"]');
  assert.equal(await page.$eval('#drawing', (d) => d.innerHTML), after);
  const kept = await page.evaluate(() => localStorage.getItem('corvane.conf'));
  assert.match(kept, /backgroundcolour: 16, 32, 48, 255;/);
  assert.match(kept, /showcontrollines: 0;/);
  await page.evaluate(() => localStorage.clear());
});

test('the layout chosen is kept in the browser, the hazard detection layout through the view record', async () => {
  await openPage(1920, 1080);
  const kept = () => page.evaluate(() => [localStorage.getItem('corvane.conf'), localStorage.getItem('corvane-view.conf')]);
  const shown = () => page.evaluate(() => [document.getElementById('layout').value, window.corvane.session.layout()]);
  const reload = async () => {
    await page.reload({ waitUntil: 'load' });
    await page.waitForSelector('body[data-ready="true"]');
  };
  const stored = {};
  for (const [layout, entry, record] of [[3, /showforwardinglayout: 1;/, /hazardlayout: 1;/],
    [2, /showforwardinglayout: 1;/, /hazardlayout: 0;/], [1, /showpipelinelayout: 1;/, /hazardlayout: 0;/],
    [3, /showforwardinglayout: 1;/, /hazardlayout: 1;/]]) {
    await chooseLayout(layout);
    const [settings, view] = await kept();
    assert.match(settings, entry, LayoutNames[layout]);
    assert.match(view, record, LayoutNames[layout]);
    stored[layout] = [settings, view];
    await reload();
    assert.deepEqual(await shown(), [String(layout), layout], `${LayoutNames[layout]} after a reload`);
  }
  // corvane.conf of the pipelined layout beside a hazard record: corvane.conf wins.
  await page.evaluate(([settings, view]) => {
    localStorage.setItem('corvane.conf', settings);
    localStorage.setItem('corvane-view.conf', view);
  }, [stored[1][0], stored[3][1]]);
  await reload();
  assert.deepEqual(await shown(), ['1', 1]);
  await page.evaluate(() => localStorage.clear());
});

test('screenshots of each layout at 1920 x 1080 and on a 1366 x 768 screen', async () => {
  mkdirSync(shots, { recursive: true });
  for (const [width, height] of [[1920, 1080], [1366, 768]]) {
    await openPage(width, height);
    await typeProgram(Program, Data);
    await tab('simulator');
    for (const layout of [0, 1, 2, 3]) {
      await chooseLayout(layout);
      for (let i = 0; i < 6; ++i) await page.click('#step');
      // The whole drawing and the left panel fit the window without scrolling the page.
      const fits = await page.evaluate(() => {
        const svg = document.querySelector('#drawing svg').getBoundingClientRect();
        return svg.right <= innerWidth && svg.bottom <= innerHeight &&
          document.documentElement.scrollHeight <= innerHeight;
      });
      assert.ok(fits, `${LayoutNames[layout]} at ${width} x ${height}`);
      await page.screenshot({ path: path.join(shots, `${LayoutNames[layout]}-${width}x${height}.png`) });
      await page.click('#reset');
    }
  }
  await tab('editor');
  await page.screenshot({ path: path.join(shots, 'editor-1366x768.png') });
  await tab('diagram');
  await page.screenshot({ path: path.join(shots, 'diagram-1366x768.png') });
});

test('the sentence per stage under the drawing is the runner\'s, step by step and in every number format', async () => {
  await openPage(1920, 1080);
  const file = definitionFile(Program, Data);
  await typeProgram(Program, Data);
  await tab('simulator');
  const shown = () => page.$$eval('#explain li', (items) => items.map((item) => item.textContent));
  // The runner in a folder without corvane.conf: decimal numbers.
  const runner = (layout, count) => execFileSync(process.env.CORVANE_RUN,
    ['--explain', '--json', '--layout', LayoutNames[layout], '--steps', String(count), file],
    { encoding: 'utf8', cwd: scratch }).trim().split('\n').map((line) =>
    JSON.parse(line).explain.map((e) => `${e.stage}: ${e.text}`));
  for (const layout of [0, 1, 2, 3]) {
    await chooseLayout(layout);
    const expected = runner(layout, 12);
    for (let step = 0; step <= 12; ++step) {
      if (step > 0) await page.click('#step');
      assert.deepEqual(await shown(), expected[step], `${LayoutNames[layout]}, ${step} steps`);
    }
    // Under the drawing, in view.
    const place = await page.evaluate(() => {
      const svg = document.querySelector('#drawing svg').getBoundingClientRect();
      const list = document.querySelector('#explain').getBoundingClientRect();
      return { below: list.top >= svg.bottom - 1, inView: list.bottom <= innerHeight };
    });
    assert.deepEqual(place, { below: true, inView: true }, LayoutNames[layout]);
    await page.click('#reset');
  }
  // Hexadecimal: the numbers change as the runner gives them with corvane.conf saying hexadecimal.
  await chooseLayout(3);
  for (let i = 0; i < 4; ++i) await page.click('#step');
  const decimal = await shown();
  await page.click('#formats input[value="25"]');
  const hexFolder = path.join(scratch, 'hex');
  mkdirSync(hexFolder, { recursive: true });
  writeFileSync(path.join(hexFolder, 'corvane.conf'), 'binaryformat: 0;\ndecimalformat: 0;\nhexadecimalformat: 1;\n');
  const hex = JSON.parse(execFileSync(process.env.CORVANE_RUN,
    ['--explain', '--json', '--layout', 'hazard', '--steps', '4', file],
    { encoding: 'utf8', cwd: hexFolder }).trim().split('\n')[4]).explain.map((e) => `${e.stage}: ${e.text}`);
  assert.deepEqual(await shown(), hex);
  assert.notDeepEqual(hex, decimal);
  await page.click('#formats input[value="24"]');
  assert.deepEqual(await shown(), decimal);
});
