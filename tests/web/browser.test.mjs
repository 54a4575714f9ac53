// The page in the installed Chromium, headless, served from a local static server:
// what a user does with mouse and keyboard, checked against the native runner.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { after, before, test } from 'node:test';
import puppeteer from 'puppeteer-core';

import { Data, LayoutNames, Program, definitionFile, popupReference, runnerState, scratch, shots, site, sourceDir }
  from './common.mjs';

const Types = { '.html': 'text/html', '.htm': 'text/html', '.png': 'image/png', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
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

test('Show values puts the runner\'s --values on the drawing and is kept with the view preferences', async () => {
  await openPage(1920, 1080);
  const file = definitionFile(Program, Data);
  await typeProgram(Program, Data);
  await tab('simulator');
  await chooseLayout(2);
  for (let i = 0; i < 5; ++i) await page.click('#step');
  const picture = (values) => execFileSync(process.env.CORVANE_RUN, ['--layout', 'forwarding', '--steps', '5', '--svg',
    '-', ...(values ? ['--values'] : []), file], { encoding: 'utf8', cwd: scratch });
  const shown = () => page.evaluate(() => window.corvane.session.svg(false));
  assert.equal(await shown(), picture(false));
  await page.click('#show-values');
  assert.equal(await shown(), picture(true));
  assert.notEqual(picture(true), picture(false));
  assert.match(await page.evaluate(() => localStorage.getItem('corvane-view.conf')), /showvalues: 1;/);
  await page.click('#show-values');
  assert.equal(await shown(), picture(false));
  assert.match(await page.evaluate(() => localStorage.getItem('corvane-view.conf')), /showvalues: 0;/);
  await page.evaluate(() => localStorage.clear());
});

test('a definition file loaded and saved comes back byte for byte', async () => {
  const examples = path.join(sourceDir, 'examples');
  const files = readdirSync(examples).filter((f) => f.endsWith('.def'));
  assert.ok(files.length >= 3);
  await tab('editor');
  for (const name of files) {
    const input = await page.$('#load');
    await input.uploadFile(path.join(examples, name));
    await page.waitForFunction(() => /parsed/.test(document.getElementById('messages').textContent));
    assert.ok((await saveFile()).equals(readFileSync(path.join(examples, name))), name);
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

test('the inspector line under the drawing names what the mouse rests on', async () => {
  await openPage(1920, 1080);
  // The load in EX, the ADD that needs its $1 in ID: the hazard unit stalls.
  await typeProgram('ADDI $2, $0, 5\nLW $1, 8($0)\nADD $3, $1, $1\nSW $3, 2($0)\n', []);
  await tab('simulator');
  await chooseLayout(3);
  for (let i = 0; i < 3; ++i) await page.click('#step');
  const hint = 'Rest the mouse on a part or a wire to see its values here.';
  const line = () => page.$eval('#inspector', (p) => p.textContent);
  await page.mouse.move(5, 5);
  assert.equal(await line(), hint);
  const box = await page.$eval('#drawing svg', (svg) => {
    const r = svg.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const under = await page.$eval('#inspector', (p) => p.getBoundingClientRect().top);
  const pane = await page.$eval('#drawing-pane', (p) => p.getBoundingClientRect().bottom);
  assert.ok(Math.abs(under - pane) <= 1, 'the line sits right under the drawing');
  const rest = async (wx, wy) => {
    const x = box.left + (wx * 1150 / 250) * box.width / 1150;
    const y = box.top + (870 - wy * 870 / 174) * box.height / 870;
    await page.mouse.move(x - 3, y);
    await page.mouse.move(x, y);
  };
  // The hazard detection unit's box is 66..100 by 6..18 in world units.
  await rest(83, 12);
  assert.equal(await line(), 'Hazard detection unit: ID/EX.MemRead 1, ID/EX.rt 1, IF/ID.rs 1, IF/ID.rt 1 \u2192 stall');
  // ID/EX (103..108 wide): its right half hands the load to EX.
  await rest(107, 90);
  assert.equal(await line(), 'ID/EX (out): RegWrite 1, MemtoReg 1, Branch 0, MemRead 1, MemWrite 0, RegDst 0, ' +
    'ALUOp 00, ALUSrc 1, PC+4 8, Read Data 1 0, Read Data 2 0, Sign Extend 8, rs 0, rt 1, rd 0, MemRead to hazard unit 1');
  // A step under the resting mouse: the bubble is in EX now.
  await rest(83, 12);
  await page.keyboard.press('PageDown');
  assert.equal(await line(), 'Hazard detection unit: ID/EX.MemRead 0, ID/EX.rt 1, IF/ID.rs 1, IF/ID.rt 1 \u2192 no stall');
  await page.mouse.move(5, 5);
  assert.equal(await line(), hint);
  await page.click('#reset');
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

test('a mangled stored value is replaced by its default and the page still starts and draws', async () => {
  await openPage(1920, 1080);
  // The defaults, as a page that found nothing stored holds them.
  const defaults = await page.evaluate(() => ({
    'corvane.conf': window.corvane.session.settingsText(),
    'corvane-view.conf': window.corvane.session.viewSettingsText(),
    'corvane.playTenths': document.getElementById('pace').value,
  }));
  const mangled = {
    'a quote': '"',
    'a quote closing a selector': '5"]',
    'a carriage return': '\r',
    'a line feed': '10\n',
    // Entries the core would take, in a text larger than a settings file may be.
    '300 KB': 'backgroundcolour: 16, 32, 48, 255;\nshowpopups: 0;\n' + ' '.repeat(300 * 1024),
    'a lone surrogate': '\ud800',
    'markup': '<img src=x onerror="window.owned = true"><script>window.owned = true</script>',
  };
  for (const key of Object.keys(defaults)) {
    for (const [what, value] of Object.entries(mangled)) {
      const label = `${key} holding ${what}`;
      await page.evaluate(([k, v]) => { localStorage.clear(); localStorage.setItem(k, v); }, [key, value]);
      await page.reload({ waitUntil: 'load' });
      await page.waitForSelector('body[data-ready="true"]', { timeout: 10000 });
      const shown = await page.evaluate(() => ({
        loading: document.getElementById('loading') !== null,
        drawn: document.querySelectorAll('#drawing svg').length,
        owned: window.owned === true,
        pace: document.getElementById('pace').value,
        background: window.corvane.session.colour(12),
      }));
      assert.deepEqual(shown, { loading: false, drawn: 1, owned: false, pace: defaults['corvane.playTenths'],
        background: '#ffffff' }, label);
      assert.equal(await page.evaluate((k) => localStorage.getItem(k), key), defaults[key], label);
    }
  }
  // A good value is still taken.
  await page.evaluate(() => { localStorage.clear(); localStorage.setItem('corvane.playTenths', '50'); });
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="true"]');
  assert.equal(await page.$eval('#pace', (p) => p.value), '50');
  await page.evaluate(() => localStorage.clear());
});

// The latency of one real click at a point, in milliseconds.
async function clickTime(x, y) {
  const start = Date.now();
  await page.mouse.click(x, y);
  return Date.now() - start;
}

test('the diagram after Run to end on a loop opens at once, follows the last cycle and answers a click', async () => {
  await openPage(1366, 768);
  await typeProgram('ADDI $1, $0, 1\nADD $2, $2, $1\nBEQ $0, $0, -2', []);
  await tab('simulator');
  const Steps = 100000;
  // The single-cycle layout shows an instruction a cycle, each in its first of 7 passes from
  // the step that ends the one before; a pipelined one shows a cycle a step. Fetched in order:
  // ADDI at 0, then ADD at 4 and BEQ at 8 by turns.
  for (const [layout, lastCycle] of [[0, Math.floor(Steps / 7) + 1], [1, Steps + 1]]) {
    await chooseLayout(layout);
    await page.click('#reset');
    page.once('dialog', (dialog) => dialog.accept());
    await page.click('#run');
    assert.equal(await steps(), Steps);
    const note = await page.$eval('#tabs button[data-page="diagram"]', (b) => {
      const r = b.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    const opened = await clickTime(note.x, note.y);
    const answered = await clickTime(note.x, note.y + 60);
    assert.ok(opened + answered < 1000, `${LayoutNames[layout]}: opened in ${opened} ms, a click answered in ${answered} ms`);
    const seen = () => page.evaluate(() => {
      const box = document.getElementById('diagram-box').getBoundingClientRect();
      const head = Array.from(document.querySelectorAll('#diagram-table thead td'));
      const now = document.querySelector('#diagram-table thead td.now');
      const r = now && now.getBoundingClientRect();
      return {
        cycles: head.slice(2).map((td) => Number(td.textContent)),
        now: now ? Number(now.textContent) : 0,
        nowInView: !!r && r.left >= box.left && r.right <= box.right,
        rows: Array.from(document.querySelectorAll('#diagram-table tbody tr'), (tr) =>
          Array.from(tr.cells, (td) => td.textContent)),
        note: document.getElementById('diagram-note').textContent,
      };
    });
    const shown = await seen();
    assert.equal(shown.now, lastCycle, LayoutNames[layout]);
    assert.ok(shown.nowInView, `${LayoutNames[layout]}: the current cycle is in view`);
    assert.equal(shown.note, `Cycles before ${(lastCycle - 1999).toLocaleString('en-US')} are not kept (the last 2,000 are shown).`);
    if (layout === 0) {
      // Every cycle in view holds one instruction, at its address, with its passes done.
      const addressAt = (cycle) => (cycle === 1 ? 0 : cycle % 2 === 0 ? 4 : 8);
      shown.cycles.forEach((cycle, k) => {
        const filled = shown.rows.filter((row) => row[2 + k] !== '');
        assert.equal(filled.length, 1, `cycle ${cycle}`);
        assert.equal(Number(filled[0][0]), addressAt(cycle), `cycle ${cycle}`);
        assert.equal(filled[0][2 + k], cycle === lastCycle ? `${Steps % 7 + 1}/7` : '7/7');
      });
    }
    // Scrolled back to the first cycle kept with the wheel.
    const box = await page.$eval('#diagram-box', (b) => {
      const r = b.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    await page.mouse.move(box.x, box.y);
    await page.mouse.wheel({ deltaX: -1e7, deltaY: -1e7 });
    await page.waitForFunction((first) => Number(document.querySelector('#diagram-table thead td:nth-child(3)')
      .textContent) === first, { timeout: 5000 }, lastCycle - 1999);
    await tab('simulator');
  }
});

test('a large file loads within 2 s and a click during the load is answered', async () => {
  await openPage(1366, 768);
  await tab('editor');
  const lines = (count, line) => Array.from({ length: count }, (_, i) => line(i));
  // 100,000 nop lines (400 KB), and 1 MB of lines of which every third has an assembly error.
  assert.ok(lines(75000, (i) => (i % 3 === 1 ? 'add $1, $2' : 'add $1, $2, $3')).join('\n').length > 1e6);
  const files = {
    'long.def': lines(100000, () => 'nop'),
    'wrong.def': lines(75000, (i) => (i % 3 === 1 ? 'add $1, $2' : 'add $1, $2, $3')),
  };
  const spot = await page.$eval('#messages', (m) => {
    const r = m.getBoundingClientRect();
    return { x: r.left + 20, y: r.top + 20 };
  });
  await page.evaluate(() => {
    window.clicks = 0;
    document.getElementById('messages').addEventListener('click', () => ++window.clicks);
  });
  for (const [name, text] of Object.entries(files)) {
    const file = path.join(scratch, name);
    writeFileSync(file, text.join('\n') + '\n');
    await page.$eval('#messages', (m) => { m.textContent = ''; });
    const before = await page.evaluate(() => window.clicks);
    const input = await page.$('#load');
    const start = Date.now();
    await input.uploadFile(file);
    let sent = 0, slowest = 0;
    do {
      slowest = Math.max(slowest, await clickTime(spot.x, spot.y));
      ++sent;
    } while (!(await page.$eval('#messages', (m) => /successfully parsed|errors when parsing/.test(m.textContent))) &&
      Date.now() - start < 60000);
    const took = Date.now() - start;
    assert.ok(took < 2000, `${name} loaded in ${took} ms`);
    assert.ok(slowest < 1500, `${name}: a click during the load was answered after ${slowest} ms`);
    assert.equal(await page.evaluate(() => window.clicks) - before, sent, name);
    // Shown whole, and painted where it stands after the text is scrolled with the wheel.
    assert.equal(await page.$eval('#source', (s) => s.value.split('\n').length), text.length + 1, name);
    const source = await page.$eval('#source', (s) => {
      const r = s.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    await page.mouse.move(source.x, source.y);
    await page.mouse.wheel({ deltaY: 20 * 54321 });
    await page.waitForFunction(() => document.getElementById('source').scrollTop > 20 * 50000);
    await new Promise((resolve) => setTimeout(resolve, 100));
    const painted = await page.evaluate(() => {
      const s = document.getElementById('source');
      const top = s.getBoundingClientRect().top;
      const line = Math.ceil(s.scrollTop / 20);
      const div = document.querySelector(`#source-lines div[data-line="${line}"]`);
      return { line, text: div && div.textContent.replace('\u200b', ''),
        offset: div && Math.round(div.getBoundingClientRect().top - (top + 4 + line * 20 - s.scrollTop)) };
    });
    // The assembler shows a line in capitals.
    assert.deepEqual(painted, { line: painted.line, text: text[painted.line].toUpperCase(), offset: 0 }, name);
  }
  // The errors are marked on their lines, as the assembler numbers them.
  await page.mouse.wheel({ deltaY: -1e7 });
  await page.waitForFunction(() => document.getElementById('source').scrollTop === 0);
  await new Promise((resolve) => setTimeout(resolve, 100));
  const marked = await page.$$eval('#source-lines div', (divs) => divs.map((d) => d.classList.contains('error')));
  assert.ok(marked.length > 10);
  assert.deepEqual(marked, marked.map((_, i) => i % 3 === 1));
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

// ---- The page never loses work -------------------------------------------------------------
const definitionReference = process.env.CORVANE_DEFINITION_REFERENCE;

async function reloadPage() {
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="true"]');
}

// Loads a file through the editor's Load button and waits for the parse report.
async function loadFile(file) {
  await tab('editor');
  await page.$eval('#messages', (m) => { m.textContent = ''; });
  const input = await page.$('#load');
  await input.uploadFile(file);
  await page.waitForFunction(() => /parsed|parsing/.test(document.getElementById('messages').textContent));
}

// Presses Save and returns the bytes downloaded.
async function saveFile() {
  const downloads = path.join(scratch, 'downloads-kept');
  mkdirSync(downloads, { recursive: true });
  for (const f of readdirSync(downloads)) rmSync(path.join(downloads, f));
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
  // The file is read once the browser says the download is complete, not when its name appears.
  const done = new Promise((resolve) => {
    cdp.on('Browser.downloadProgress', (e) => { if (e.state === 'completed' || e.state === 'canceled') resolve(e.state); });
  });
  await page.click('#save');
  const state = await Promise.race([done, new Promise((r) => setTimeout(() => r('timed out'), 10000))]);
  await cdp.detach();
  assert.equal(state, 'completed', 'nothing was saved');
  return readFileSync(path.join(downloads, 'program.def'));
}

const windowWrites = (file) => execFileSync(definitionReference, [file]);

test('a 10,000-line program, its data, layout and step count survive a reload; Save writes what the window writes', async () => {
  await openPage(1366, 768);
  const lines = Array.from({ length: 10000 }, (_, i) => (i % 4 === 0 ? 'addi $1, $1, 1' : i % 4 === 1 ? 'lw $2, 1($0)' : 'nop'));
  const file = path.join(scratch, 'tenthousand.def');
  writeFileSync(file, lines.join('\n') + '\nData:\n0, 5\n');
  await loadFile(file);
  // Lines 129 to 10000 are beyond the 128-word instruction memory, said before the save and after it.
  const excess = /lines 129 to 10000 do not fit/;
  assert.match(await page.$eval('#messages', (m) => m.textContent), excess);
  // Typed by hand: the last line and a data word.
  await page.focus('#source');
  await page.keyboard.down('Control');
  await page.keyboard.press('End');
  await page.keyboard.up('Control');
  // Each key is kept as it is typed, and answered at once.
  let slowest = 0;
  for (const key of 'or $3, $1, $2') {
    const start = Date.now();
    await page.keyboard.type(key);
    slowest = Math.max(slowest, Date.now() - start);
  }
  assert.ok(slowest < 100, `a key in the 10,000-line editor took ${slowest} ms`);
  const word = (await page.$$('#data-words input'))[3];
  await word.click({ clickCount: 3 });
  await word.type('-42');
  await tab('simulator');
  await page.focus('#layout');
  await page.keyboard.press('ArrowDown');  // Pipelined
  for (let i = 0; i < 7; ++i) await page.click('#step');
  const text = await page.$eval('#source', (s) => s.value);
  assert.equal(text.split('\n').length, 10001);
  assert.ok(text.endsWith('NOP\nor $3, $1, $2'), text.slice(-40));

  await reloadPage();
  assert.equal(await page.$eval('#source', (s) => s.value), text);
  assert.equal(await page.$eval('#layout', (l) => l.value), '1');
  assert.equal(await steps(), 7);
  assert.equal((await page.$$eval('#data-words input', (i) => i.map((x) => x.value)))[3], '-42');
  // The loop program of 128 instructions after 7 pipelined steps, as the runner runs it.
  const kept = path.join(scratch, 'kept.def');
  const data = Array(512).fill('0');
  data[1] = '5';
  data[3] = '-42';
  writeFileSync(kept, lines.slice(0, 128).join('\n') + '\nData:\n' + data.join(', ') + '\n');
  assert.deepEqual(await pageState(), runnerState(kept, 1, 7));

  await tab('editor');
  const saved = await saveFile();
  assert.match(await page.$eval('#messages', (m) => m.textContent), /Only the first 128 lines are written to program.def: lines 129 to 10001 do not fit/);
  // The window's writer, given the same text and data.
  const typed = path.join(scratch, 'typed.def');
  writeFileSync(typed, text + '\nData:\n' + data.join(', ') + '\n');
  assert.ok(saved.equals(windowWrites(typed)), 'the page saved other bytes than the window');
  assert.equal(saved.toString('latin1').split('\n').filter((l) => /^(ADDI|LW|NOP|OR)/.test(l)).length, 128);

  // Start over forgets it all, also after a reload.
  page.once('dialog', (dialog) => dialog.accept());
  await page.click('#start-over');
  // The run starts over too: an empty program steps as the runner steps one.
  const empty = path.join(scratch, 'empty.def');
  writeFileSync(empty, 'Data:\n');
  await tab('simulator');
  for (let i = 0; i < 3; ++i) await page.click('#step');
  assert.deepEqual(await pageState(), runnerState(empty, 0, 3));
  await page.click('#reset');
  await reloadPage();
  assert.equal(await page.$eval('#source', (s) => s.value), '');
  assert.equal(await steps(), 0);
  assert.equal(await page.$eval('#layout', (l) => l.value), '0');
  assert.deepEqual([...new Set(await page.$$eval('#data-words input', (i) => i.map((x) => x.value)))], ['0']);
});

test('every byte 0-255 in the program text comes back from Load and Save as the window writes it', async () => {
  await openPage(1920, 1080);
  const bytes = [];
  for (let b = 0; b < 256; ++b) if (b !== 10) bytes.push(b);
  const body = Buffer.concat([Buffer.from('nop\nadd $1, $2, $3 '), Buffer.from(bytes), Buffer.from('\nlw $1, 0($0) \xe9'), Buffer.from('\nData:\n7, 8\n')]);
  const file = path.join(scratch, 'bytes.def');
  writeFileSync(file, body);
  await loadFile(file);
  const saved = await saveFile();
  const expected = windowWrites(file);
  for (let b = 0; b < 256; ++b) if (b !== 10) assert.ok(expected.includes(b), `the window's writer lost byte ${b}`);
  assert.ok(saved.equals(expected), `saved ${saved.toString('latin1')}\nnot ${expected.toString('latin1')}`);
  // Loaded again from what was saved, it saves the same bytes once more.
  writeFileSync(file, saved);
  await loadFile(file);
  assert.ok((await saveFile()).equals(expected));
});

test('a Parse with errors keeps the program that ran, marks the lines and says so', async () => {
  await openPage(1920, 1080);
  const file = definitionFile(Program, Data);
  await typeProgram(Program, Data);
  await tab('simulator');
  await chooseLayout(2);
  for (let i = 0; i < 4; ++i) await page.click('#step');
  const broken = Program.split('\n');
  broken[3] = 'sub $4, $1';
  const messages = await typeProgram(broken.join('\n'), []);
  assert.match(messages, /There was 1 error/);
  assert.match(messages, /stays loaded and running, at step 4/);
  const marked = await page.$$eval('#source-lines div', (lines) =>
    lines.flatMap((line, i) => (line.classList.contains('error') ? [i] : [])));
  assert.deepEqual(marked, [3]);
  await tab('simulator');
  await page.click('#step');
  assert.equal(await steps(), 5);
  assert.deepEqual(await pageState(), runnerState(file, 2, 5));
});

test('a refused 2 MB Load changes nothing, says why and leaves the page answering at once', async () => {
  await openPage(1366, 768);
  await typeProgram(Program, Data);
  await tab('simulator');
  for (let i = 0; i < 3; ++i) await page.click('#step');
  const before = { state: await pageState(), steps: await steps() };
  await tab('editor');
  const editor = await page.evaluate(() => ({
    source: document.getElementById('source').value,
    data: Array.from(document.querySelectorAll('#data-words input'), (i) => i.value),
  }));
  // What the page reads of the file it is given.
  await page.evaluate(() => {
    window.bytesRead = 0;
    for (const name of ['readAsArrayBuffer', 'readAsText', 'readAsBinaryString']) {
      const read = FileReader.prototype[name];
      FileReader.prototype[name] = function (blob) {
        window.bytesRead += blob.size;
        return read.call(this, blob);
      };
    }
    for (const name of ['arrayBuffer', 'text']) {
      const read = Blob.prototype[name];
      Blob.prototype[name] = function () {
        window.bytesRead += this.size;
        return read.call(this);
      };
    }
  });
  const big = path.join(scratch, 'big.def');
  writeFileSync(big, 'nop\n'.repeat(512 * 1024));
  const input = await page.$('#load');
  await input.uploadFile(big);
  await page.waitForFunction(() => /was not loaded/.test(document.getElementById('messages').textContent));
  assert.match(await page.$eval('#messages', (m) => m.textContent), /big\.def.*2097152 bytes, more than the 1048576/);
  assert.equal(await page.evaluate(() => window.bytesRead), 0, 'the refused file was read');
  for (const name of ['simulator', 'editor', 'simulator']) {
    const spot = await page.$eval(`#tabs button[data-page="${name}"]`, (b) => {
      const r = b.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    const took = await clickTime(spot.x, spot.y);
    assert.ok(took < 100, `the ${name} tab answered after ${took} ms`);
  }
  assert.deepEqual({ state: await pageState(), steps: await steps() }, before);
  assert.deepEqual(await page.evaluate(() => ({
    source: document.getElementById('source').value,
    data: Array.from(document.querySelectorAll('#data-words input'), (i) => i.value),
  })), editor);
});

test('a data word that is no number is marked in its cell, named in the messages and reads 0', async () => {
  await openPage(1920, 1080);
  const words = ['-2147483648', '0x10', 'abc', '-2147483647', ' 12', '2147483647'];
  const messages = await typeProgram('nop', words);
  // Whole numbers within 31 bits and a sign, spaces allowed before.
  const valid = words.map((w) => /^\s*[+-]?[0-9]+$/.test(w) && Math.abs(Number(w)) <= 2147483647);
  const marked = await page.$$eval('#data-words input', (inputs) => inputs.slice(0, 6).map((i) => i.classList.contains('invalid')));
  assert.deepEqual(marked, valid.map((v) => !v));
  words.forEach((w, i) => {
    const named = messages.includes(`Data word ${i} reads 0: '${w}'`);
    assert.equal(named, !valid[i], `${w}: ${messages}`);
  });
  await tab('simulator');
  const data = (await showList(2)).slice(0, 6);
  assert.deepEqual(data, words.map((w, i) => (valid[i] ? String(Number(w)) : '0')));
});

test('the clicker\'s keys step after a layout is chosen in the drop-down or a format radio is clicked', async () => {
  await openPage(1920, 1080);
  await typeProgram(Program, Data);
  await tab('simulator');
  await page.focus('#layout');
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.$eval('#layout', (l) => l.value), '1');
  for (const [key, count] of [['PageDown', 1], ['ArrowRight', 2], ['PageDown', 3], ['ArrowLeft', 2], ['PageUp', 1],
    ['Home', 0]]) {
    await page.keyboard.press(key);
    assert.equal(await steps(), count, key);
    assert.equal(await page.$eval('#layout', (l) => l.value), '1', key);
  }
  await page.click('#formats input[value="24"]');
  for (const [key, count] of [['ArrowRight', 1], ['PageDown', 2], ['ArrowLeft', 1]]) {
    await page.keyboard.press(key);
    assert.equal(await steps(), count, key);
    assert.ok(await page.$eval('#formats input[value="24"]', (r) => r.checked), key);
  }
});

test('the clicker\'s keys step whichever control the keyboard has reached on the Simulator tab', async () => {
  await openPage(1920, 1080);
  await typeProgram(Program, Data);
  await tab('simulator');
  await page.focus('#tabs button');
  const reached = new Set();
  let expected = await steps();
  // Tab walks every control the keyboard can reach; at each, Page Down steps once and the
  // control keeps its own state.
  for (let i = 0; i < 60; ++i) {
    await page.keyboard.press('Tab');
    const here = await page.evaluate(() => {
      const e = document.activeElement;
      const typing = e.tagName === 'TEXTAREA' || (e.tagName === 'INPUT' && ['text', 'number', 'search'].includes(e.type));
      return { name: `${e.tagName} ${e.id || e.textContent.trim().slice(0, 20) || e.getAttribute('name') || ''}`,
        typing, onSimulator: document.getElementById('simulator').classList.contains('on'),
        value: String(e.value ?? ''), checked: e.checked === true };
    });
    if (!here.onSimulator) break;
    if (here.typing) continue;
    reached.add(here.name);
    await page.keyboard.press('PageDown');
    expected += 1;
    assert.equal(await steps(), expected, `Page Down at ${here.name}`);
    const after = await page.evaluate(() => ({ value: String(document.activeElement.value ?? ''),
      checked: document.activeElement.checked === true }));
    assert.deepEqual(after, { value: here.value, checked: here.checked }, `the control at ${here.name} kept its state`);
  }
  console.log(`reached: ${[...reached].join(', ')}`);
  assert.ok(reached.size >= 8, `the walk reached ${[...reached].join(', ')}`);
  await page.keyboard.press('Home');
  assert.equal(await steps(), 0);
});

test('the Examples menu lists each example with its line from the README and loads it; an empty page says how to start', async () => {
  await openPage(1366, 768);
  const start = 'No program yet: choose one under Examples, or type one on the Editor page and Parse';
  assert.ok((await page.$eval('#drawing', (d) => d.textContent)).includes(start));
  // The README's "## name.def" headings, each with the first sentence under it.
  const readme = readFileSync(path.join(sourceDir, 'examples', 'README.md'), 'utf8');
  const expected = [...readme.matchAll(/^## ([\w-]+\.def)\n\n([\s\S]*?)\n\n/gm)].map(([, file, text]) => {
    const paragraph = text.replace(/\n/g, ' ').replace(/`/g, '');
    const end = paragraph.search(/\.( |$)/);
    return [file, paragraph.slice(0, end + 1)];
  });
  assert.ok(expected.length >= 8);
  await page.click('#examples-menu summary');
  const listed = await page.$$eval('#examples-list button', (buttons) =>
    buttons.map((b) => [b.querySelector('strong').textContent, b.querySelector('span').textContent]));
  assert.deepEqual(listed, expected);
  await page.click('#examples-menu summary');
  for (const [file] of expected) {
    await page.click('#examples-menu summary');
    await page.$eval('#messages', (m) => { m.textContent = ''; });
    await page.click(`#examples-list button[data-file="${file}"]`);
    await page.waitForFunction(() => /successfully parsed/.test(document.getElementById('messages').textContent));
    assert.equal(await page.$eval('#examples-menu', (d) => d.open), false, file);
    await tab('simulator');
    assert.ok(!(await page.$eval('#drawing', (d) => d.textContent)).includes(start), file);
    await page.click('#reset');
    for (let i = 0; i < 9; ++i) await page.click('#step');
    const layout = Number(await page.$eval('#layout', (l) => l.value));
    assert.deepEqual(await pageState(), runnerState(path.join(sourceDir, 'examples', file), layout, 9), file);
  }
});

test('when the browser keeps nothing, the page says so and Save still works', async () => {
  await openPage(1920, 1080);
  await page.evaluate(() => {
    Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };
  });
  await tab('editor');
  await page.type('#source', 'nop');
  const said = /does not keep the program and data for the next visit/;
  assert.match(await page.$eval('#messages', (m) => m.textContent), said);
  await page.click('#parse');
  assert.match(await page.$eval('#messages', (m) => m.textContent), said);
  assert.match((await saveFile()).toString('latin1'), /^NOP\n/);
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="true"]');
});

test('Help opens the help book beside the page, its links work from the files alone, and it names the page\'s controls', async () => {
  await openPage(1366, 768);
  await page.click('#help');
  const target = await browser.waitForTarget((t) => t.url().endsWith('/help/contents.htm'), { timeout: 10000 });
  const helpPage = await target.page();
  await helpPage.waitForSelector('h1');
  assert.ok(helpPage.url().endsWith('/help/contents.htm'), helpPage.url());
  assert.equal(await helpPage.$eval('h1', (h) => h.textContent), 'Corvane');
  await helpPage.close();
  // Offline: from file://, no server; every link of the contents page opens a page of the book.
  const book = await browser.newPage();
  const contents = 'file://' + path.join(site, 'help', 'contents.htm');
  await book.goto(contents);
  const links = await book.$$eval('a[href]', (as) => as.map((a) => a.getAttribute('href')).filter((h) => !h.startsWith('#')));
  assert.ok(links.length > 10, links.join(' '));
  for (const href of links) {
    await book.goto(contents);
    await Promise.all([book.waitForNavigation(), book.click(`a[href="${href}"]`)]);
    const shown = await book.evaluate(() => ({ url: location.href, text: document.body ? document.body.textContent : '' }));
    assert.equal(shown.url, new URL(href, contents).href, href);
    const file = decodeURIComponent(new URL(shown.url).pathname);
    assert.ok(existsSync(file) && statSync(file).isFile(), `${href} led to ${shown.url}, which is no file`);
    assert.ok(shown.text.trim().length > 20, href);
    // The window's menu paths the page has its own controls for are not named.
    assert.doesNotMatch(shown.text, /Edit > Options|File > Load Instructions|Format > (Binary|Decimal|Hexadecimal)/, href);
  }
  await book.close();
});
