// The page's keyboard, zoom, diagram, links and offline use, with real keys, clicks and
// wheel turns in headless Chromium, checked against the runner and the program's meaning.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import zlib from 'node:zlib';
import { after, before, test } from 'node:test';

import { Data, LayoutNames, Program, definitionFile, popupReference, runner, runnerState, site } from './common.mjs';

import { Harness, altKey, pageState, press, showList, steps, tab, typeProgram } from './harness.mjs';

const h = new Harness();
let page;

before(async () => {
  await h.start();
  page = h.page;
});
after(() => h.stop());

// Six instructions one after another: the single-cycle layout takes seven passes (steps)
// per instruction, so instruction k is fetched at step 7 k with the PC at 4 k.
const StraightLine = ['addi $1, $0, 1', 'addi $2, $0, 2', 'addi $3, $0, 3', 'addi $4, $0, 4',
  'addi $5, $0, 5', 'addi $6, $0, 6'].join('\n');

async function focused() {
  return page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
}

test('Tab reaches the list, the arrows choose a row and B or F9 sets a breakpoint that Run to end stops at', async () => {
  await h.open();
  await typeProgram(page, StraightLine, []);
  await tab(page, 'simulator');
  await page.evaluate(() => document.activeElement.blur());
  let presses = 0;
  while ((await focused()) !== 'list-box' && presses < 60) {
    await page.keyboard.press('Tab');
    ++presses;
  }
  assert.equal(await focused(), 'list-box', 'Tab never reached the list');
  const selected = () => page.$$eval('#list tbody tr', (rows) =>
    rows.flatMap((r, i) => (r.classList.contains('selected') ? [i] : [])));
  assert.deepEqual(await selected(), [0]);
  await page.keyboard.press('ArrowUp');
  assert.deepEqual(await selected(), [0], 'Up on the first row stays there');
  for (let i = 0; i < 4; ++i) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowUp');
  assert.deepEqual(await selected(), [3]);
  assert.equal(await steps(page), 0, 'the arrows that choose rows do not step');

  const marked = () => page.$$eval('#list tbody tr', (rows) =>
    rows.flatMap((r, i) => (r.classList.contains('breakpoint') ? [i] : [])));
  await page.keyboard.press('b');
  assert.deepEqual(await marked(), [3]);
  await page.click('#run');
  assert.equal(await steps(page), 21, 'Run to end stops when the marked instruction is fetched');
  assert.equal(await page.$eval('#pc', (e) => e.dataset.value), '12');

  // F9 on the focused list takes it off again; the run then goes to the end.
  await page.focus('#list-box');
  await page.keyboard.press('F9');
  assert.deepEqual(await marked(), []);
  await page.keyboard.press('PageDown');
  assert.equal(await steps(page), 22, 'the clicker\'s key still steps with the list focused');
  await page.click('#reset');
  await page.click('#run');
  assert.ok(await steps(page) > 28, 'without the breakpoint the run goes past the fourth instruction');

  // The other lists take the arrows too, and B there marks nothing.
  await showList(page, 1);
  await page.focus('#list-box');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  assert.deepEqual(await selected(), [2]);
  await page.keyboard.press('b');
  await showList(page, 0);
  assert.deepEqual(await marked(), []);
});

test('every underlined letter is a working access key of its own control, and none steps the clock twice', async () => {
  await h.open();
  await typeProgram(page, StraightLine, []);
  await tab(page, 'simulator');
  await page.click('#step');  // Back is enabled from here on
  const underlined = await page.$$eval('u', (marks) => marks.filter((u) => u.offsetParent).map((u) => {
    const owner = u.closest('[accesskey]');
    return { letter: u.textContent.toLowerCase(), key: owner?.getAttribute('accesskey') ?? null,
      text: u.parentElement.textContent.trim() };
  }));
  assert.ok(underlined.length >= 12, `only ${underlined.length} underlined letters seen`);
  for (const u of underlined) assert.equal(u.key, u.letter, `"${u.text}" underlines ${u.letter}`);
  const keys = underlined.map((u) => u.key);
  assert.equal(new Set(keys).size, keys.length, `an access key is used twice: ${keys.join(' ')}`);

  // Alt and the letter, as a user presses them, reach the control that underlines it.
  await page.evaluate(() => {
    window.accessed = [];
    window.addEventListener('click', (event) => {
      window.accessed.push(event.target.closest('[accesskey]')?.textContent.trim() ?? '');
      event.stopImmediatePropagation();
      event.preventDefault();
    }, true);
  });
  for (const u of underlined) {
    await altKey(page, u.letter);
    const accessed = await page.evaluate(() => window.accessed.splice(0));
    assert.deepEqual(accessed, [u.text], `Alt+${u.letter.toUpperCase()}`);
  }
  assert.equal(await steps(page), 1, 'the access keys do not reach the clicker\'s keys');
});

// The drawing's box on the screen, and a world point (x right, y up) in screen pixels.
async function drawingBox() {
  return page.$eval('#drawing svg', (svg) => {
    const r = svg.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
}
function screenPoint(box, wx, wy) {
  return { x: box.left + (wx / 250) * box.width, y: box.top + (1 - wy / 174) * box.height };
}

test('a pop-up opens in the middle of a long wire with what the window says at the wire\'s driving end', async () => {
  await h.open();
  const file = definitionFile(Program, Data);
  await typeProgram(page, Program, Data);
  await tab(page, 'simulator');
  for (const layout of [0, 1, 3]) {
    await page.select('#layout', String(layout));
    for (let i = 0; i < 9; ++i) await page.click('#step');
    const pieces = JSON.parse(execFileSync(popupReference, [file, String(layout), '9', 'wires'], { encoding: 'utf8' }));
    assert.ok(pieces.length >= 3, `${LayoutNames[layout]}: only ${pieces.length} long wires`);
    const box = await drawingBox();
    for (const piece of pieces) {
      const at = screenPoint(box, piece.x + 0.5, piece.y + 0.5);
      await page.mouse.move(at.x - 2, at.y);
      await page.mouse.move(at.x, at.y);
      const tip = await page.$eval('#tip', (t) => (t.hidden ? '' : t.textContent));
      assert.equal(tip, piece.text, `${LayoutNames[layout]}: the wire ${piece.length} long at ${piece.x}, ${piece.y}`);
    }
    await page.mouse.move(box.left + box.width - 2, box.top + 2);
    await page.click('#reset');
  }
});

// The window's zoom steps (its View menu's Zoom In and Zoom Out), in percent.
const ZoomSteps = [25, 33, 50, 67, 75, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400];
const stepAbove = (percent) => ZoomSteps.find((p) => p > percent) ?? 400;
const stepBelow = (percent) => [...ZoomSteps].reverse().find((p) => p < percent) ?? 25;

test('Ctrl+plus, Ctrl+minus and Ctrl with the wheel zoom the drawing in the window\'s steps; Fit fits it; both are kept', async () => {
  await h.open(1366, 768);
  await tab(page, 'simulator');
  const size = () => page.evaluate(() => {
    const svg = document.querySelector('#drawing svg').getBoundingClientRect();
    const pane = document.getElementById('drawing-pane');
    return { width: svg.width, height: svg.height, paneWidth: pane.clientWidth, paneHeight: pane.clientHeight,
      level: document.getElementById('zoom-fit').getAttribute('aria-pressed') === 'true' ? 'Fit'
        : document.getElementById('zoom-level').textContent };
  });
  const fitted = await size();
  assert.equal(fitted.level, 'Fit');
  const fitPercent = Math.round(100 * fitted.width / 1150);
  assert.ok(fitted.width <= fitted.paneWidth && fitted.height <= fitted.paneHeight, 'the fitted drawing is in the pane');
  assert.ok(fitted.paneWidth - fitted.width < 3 || fitted.paneHeight - fitted.height < 8, 'and fills it one way');

  await press(page, '+', 'Control');
  let now = await size();
  assert.equal(now.level, stepAbove(fitPercent) + '%');
  assert.ok(Math.abs(now.width - 1150 * stepAbove(fitPercent) / 100) < 1.5, `width ${now.width}`);
  assert.equal(await steps(page), 0, 'zooming takes no step');

  const box = await drawingBox();
  await page.mouse.move(box.left + 200, box.top + 200);
  await page.keyboard.down('Control');
  await page.mouse.wheel({ deltaY: -100 });
  await page.keyboard.up('Control');
  now = await size();
  assert.equal(now.level, stepAbove(stepAbove(fitPercent)) + '%', 'Ctrl and the wheel forwards zoom in');
  await press(page, '-', 'Control');
  now = await size();
  assert.equal(now.level, stepAbove(fitPercent) + '%');
  await page.mouse.wheel({ deltaY: 100 });
  assert.equal((await size()).level, now.level, 'the wheel alone scrolls and leaves the zoom');

  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="true"]');
  assert.equal((await size()).level, stepAbove(fitPercent) + '%', 'the zoom chosen is kept');
  await page.click('#zoom-fit');
  const refit = await size();
  assert.equal(refit.level, 'Fit');
  assert.ok(Math.abs(refit.width - fitted.width) < 1.5, 'Fit shows the whole drawing as at first');
  await page.click('#zoom-out');
  assert.equal((await size()).level, stepBelow(fitPercent) + '%');
});

test('Text Size enlarges the pop-ups, the lines under the drawing and the diagram, and is kept', async () => {
  await h.open();
  await typeProgram(page, Program, Data);
  await tab(page, 'simulator');
  const fonts = () => page.evaluate(() => ['inspector', 'tip', 'explain', 'diagram-table']
    .map((id) => parseFloat(getComputedStyle(document.getElementById(id)).fontSize)));
  const normal = await fonts();
  await page.select('#text-size', '150');
  const large = await fonts();
  for (let i = 0; i < normal.length; ++i) assert.ok(Math.abs(large[i] - 1.5 * normal[i]) < 0.01, `${large[i]} / ${normal[i]}`);
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="true"]');
  assert.equal(await page.$eval('#text-size', (s) => s.value), '150');
  assert.deepEqual(await fonts(), large);
  await page.select('#text-size', '100');
  assert.deepEqual(await fonts(), normal);
});

test('the diagram tab shows the runner\'s legend, marked-cell lines and run figures', async () => {
  await h.open();
  const file = definitionFile(Program, Data);
  await typeProgram(page, Program, Data);
  await tab(page, 'simulator');
  for (const layout of [1, 2, 3, 0]) {
    await page.select('#layout', String(layout));
    for (let i = 0; i < 12; ++i) await page.keyboard.press('PageDown');
    await tab(page, 'diagram');
    const text = execFileSync(runner, ['--diagram', '--layout', LayoutNames[layout], '--steps', '12', file],
      { encoding: 'utf8' }).trimEnd().split('\n');
    const legendAt = text.findIndex((line) => /^X\*|^n\/7/.test(line));
    assert.ok(legendAt > 0, text.join('\n'));
    const marked = text.slice(legendAt + 1).filter((line) => line.startsWith('  cycle ')).map((line) => line.slice(2));
    const shown = await page.evaluate(() => ({
      cells: document.getElementById('diagram-cells').textContent,
      marks: document.getElementById('diagram-marks').textContent,
      hazardsShown: !document.getElementById('diagram-hazards').hidden,
      hazards: [...document.querySelectorAll('#diagram-hazard-lines li')].map((li) => li.textContent),
      figures: document.getElementById('diagram-figures').textContent,
    }));
    const name = LayoutNames[layout];
    assert.equal(shown.cells, text[legendAt], name);
    assert.deepEqual(shown.hazards, marked, name);
    assert.equal(shown.hazardsShown, marked.length > 0, name);
    assert.equal(shown.figures, text[text.length - 1], name);
    assert.match(shown.marks, /^Shaded: current cycle\./);
    if (layout === 1) assert.ok(marked.length >= 2, 'the pipelined layout without forwarding reads stale registers');
    await tab(page, 'simulator');
    await page.click('#reset');
  }
});

// What a link's fragment holds, read with node's own inflater: one version byte, the raw
// deflate of the moment's text and the CRC-32 of that text.
function momentText(link) {
  const payload = Buffer.from(link.slice(link.indexOf('#moment=') + 8), 'base64url');
  assert.equal(payload[0], 1, 'version');
  const text = zlib.inflateRawSync(payload.subarray(1, payload.length - 4));
  assert.equal(payload.readUInt32BE(payload.length - 4), zlib.crc32(text), 'the CRC-32 of the text');
  return text.toString('latin1');
}
function momentLink(base, text, level = 9) {
  const bytes = Buffer.from(text, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(zlib.crc32(bytes));
  return base + '#moment=' +
    Buffer.concat([Buffer.from([1]), zlib.deflateRawSync(bytes, { level }), crc]).toString('base64url');
}

async function momentShown(p) {
  const state = await pageState(p);
  return {
    ...state,
    layout: await p.$eval('#layout', (s) => s.value),
    selected: await p.$$eval('#list tbody tr', (rows) => rows.flatMap((r, i) => (r.classList.contains('selected') ? [i] : []))),
    // What is drawn, whatever size the pane gives it.
    drawing: await p.$eval('#drawing svg', (svg) => svg.outerHTML.replace(/ style="[^"]*"/, '')),
    source: await p.$eval('#source', (t) => t.value),
  };
}

test('Copy link gives the runner\'s --link; the link opened in a new page shows the same moment', async (t) => {
  await h.open();
  const file = definitionFile(Program, Data);
  await typeProgram(page, Program, Data);
  await tab(page, 'simulator');
  await page.select('#layout', '3');
  for (let i = 0; i < 17; ++i) await page.keyboard.press('PageDown');
  await page.click('#list tbody tr:nth-child(4)');
  await page.click('#copy-link');
  const link = await page.$eval('#link-text', (i) => i.value);
  assert.ok(link.startsWith(h.origin + '#moment='), link);
  const runnerLink = execFileSync(runner, ['--link', file, '--layout', 'hazard', '--steps', '17', '--select', '12',
    '--base', h.origin], { encoding: 'utf8' });
  assert.equal(link + '\n', runnerLink);

  // What the link carries, read without Corvane: the program as parsed, the words that are not 0.
  const canonical = await page.$eval('#source', (t) => t.value);
  const nonZero = Data.flatMap((word, i) => (Number(word) !== 0 ? [`data ${i} ${Number(word)}`] : []));
  assert.equal(momentText(link), ['layout 3', 'steps 17', 'row 12', ...nonZero, 'program', canonical].join('\n'));

  // The link shown has the keyboard, yet the clicker's keys still step (and Back undoes it).
  assert.equal(await focused(), 'link-text');
  await page.keyboard.press('PageDown');
  assert.equal(await steps(page), 18);
  await page.keyboard.press('PageUp');
  const before = await momentShown(page);
  assert.deepEqual(before.selected, [3]);
  const other = await h.newPage();
  t.after(() => other.close().catch(() => {}));
  await other.setViewport({ width: 1920, height: 1080 });
  await other.goto(link, { waitUntil: 'load' });
  await other.waitForSelector('body[data-ready="true"]');
  const after = await momentShown(other);
  assert.deepEqual(after, before);
  assert.equal(after.steps, '17');
  assert.match(await other.$eval('#link-said', (e) => e.textContent), /hazard detection layout, step 17/);
  // The link is spent: a reload goes on with the work as it stands, kept in the browser.
  assert.equal(other.url(), h.origin);
  await other.keyboard.press('PageDown');
  await other.reload({ waitUntil: 'load' });
  await other.waitForSelector('body[data-ready="true"]');
  assert.equal(await steps(other), 18);
  await other.close();
  await page.bringToFront();

  // A link that another deflate tool wrote (dynamic Huffman codes, stored blocks) opens too.
  const text = ['layout 1', 'steps 9', 'row 8', 'data 0 7', 'data 1 -3', 'data 4 12', 'program', canonical].join('\n');
  for (const level of [0, 9]) {
    await page.goto(momentLink(h.origin, text, level), { waitUntil: 'load' });
    await page.waitForSelector('body[data-ready="true"]');
    const shown = await pageState(page);
    assert.deepEqual(shown, { ...runnerState(file, 1, 9), steps: '9' }, `level ${level}`);
  }
});

test('a damaged or too long link opens the page empty and says so; the work kept before comes back', async () => {
  await h.open();
  await typeProgram(page, StraightLine, ['5']);
  await tab(page, 'simulator');
  for (let i = 0; i < 8; ++i) await page.keyboard.press('PageDown');
  await page.click('#copy-link');
  const good = await page.$eval('#link-text', (i) => i.value);
  const payload = good.slice(good.indexOf('#moment=') + 8);
  const middle = Math.floor(payload.length / 2);
  const flip = (c) => (c === 'A' ? 'B' : 'A');
  const cases = [
    ['a character changed', payload.slice(0, middle) + flip(payload[middle]) + payload.slice(middle + 1), /damaged/],
    ['cut short', payload.slice(0, payload.length - 7), /damaged/],
    ['not base64url', payload.slice(0, 10) + '*' + payload.slice(11), /damaged/],
    ['empty', '', /damaged/],
    ['too long', payload + 'A'.repeat(70000), /too long/],
    ['a text Corvane cannot show', momentLink('', 'layout 7\nsteps 1\nrow 0\nprogram\nNOP').slice(8), /damaged/],
    ['more steps than a link may ask', momentLink('', 'layout 0\nsteps 100001\nrow 0\nprogram\nNOP').slice(8), /damaged/],
  ];
  for (const [why, fragment, said] of cases) {
    await page.goto(h.origin + '#moment=' + fragment, { waitUntil: 'load' });
    await page.waitForSelector('body[data-ready="true"]');
    assert.match(await page.$eval('#link-said', (e) => e.textContent), said, why);
    assert.equal(await page.$eval('#link-bar', (e) => e.classList.contains('problem')), true, why);
    assert.equal(await page.$eval('#source', (t) => t.value), '', `${why}: the editor is empty`);
    assert.equal(await steps(page), 0, why);
    assert.equal(await page.$eval('#bring-back', (b) => b.hidden), false, `${why}: the earlier work can come back`);
  }
  await page.click('#bring-back');
  assert.equal(await page.$eval('#source', (t) => t.value).then((t) => t.split('\n')[0]), 'ADDI $1, $0, 1');
  assert.equal(await steps(page), 8);
  assert.equal((await pageState(page)).registers[1], '1', 'the first instruction has run after 8 passes');
  assert.equal(await page.$eval('#link-bar', (e) => e.hidden), true);
});

test('once visited over http the page installs and opens with the network off; from file:// it works without', async () => {
  const p = await h.newPage();
  await h.open(1366, 768, p);
  await p.evaluate(() => Promise.race([navigator.serviceWorker.ready,
    new Promise((resolve, refuse) => setTimeout(() => refuse(new Error('no service worker is ready')), 10000))]));
  await p.reload({ waitUntil: 'load' });
  await p.waitForSelector('body[data-ready="true"]');
  assert.ok(await p.evaluate(() => Boolean(navigator.serviceWorker.controller)), 'the service worker serves the page');
  const cdp = await p.createCDPSession();
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, []);
  const installable = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installable.installabilityErrors, [], 'Chromium would install the page');
  await cdp.detach();

  await typeProgram(p, StraightLine, []);
  // Puppeteer's offline mode reaches the page but not its service worker; the server goes too.
  await p.setOfflineMode(true);
  h.offline = true;
  try {
    await p.reload({ waitUntil: 'load' });
    await p.waitForSelector('body[data-ready="true"]');
    await tab(p, 'simulator');
    await p.click('#step');
    assert.equal(await steps(p), 1, 'offline, the page runs');
    assert.equal((await p.$eval('#source', (t) => t.value)).split('\n')[0], 'ADDI $1, $0, 1');
    // Help and its links, and a link to a moment.
    await p.goto(h.origin + 'help/contents.htm', { waitUntil: 'load' });
    const links = await p.$$eval('a[href$=".htm"]', (as) => as.map((a) => a.href));
    assert.ok(links.length > 5);
    await p.goto(links[links.length - 1], { waitUntil: 'load' });
    assert.ok((await p.$eval('body', (b) => b.textContent)).length > 100, 'a help page opens offline');
    await p.goto(momentLink(h.origin, 'layout 1\nsteps 3\nrow 0\nprogram\nADDI $1, $0, 1\n'), { waitUntil: 'load' });
    await p.waitForSelector('body[data-ready="true"]');
    assert.equal(await steps(p), 3, 'a link opens offline');
  } finally {
    h.offline = false;
    await p.setOfflineMode(false);
  }
  await p.close();

  const disk = await h.newPage();
  await disk.goto('file://' + site + '/index.html', { waitUntil: 'load' });
  await disk.waitForSelector('body[data-ready="true"]');
  await disk.click('#step');
  assert.equal(await steps(disk), 1);
  assert.equal(await disk.evaluate(() => Boolean(navigator.serviceWorker && navigator.serviceWorker.controller)), false);
  await disk.close();
});
