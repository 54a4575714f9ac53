// The page's keyboard, zoom, diagram, links and offline use, with real keys, clicks and
// wheel turns in headless Chromium, checked against the runner and the program's meaning.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { after, before, test } from 'node:test';

import { Data, LayoutNames, Program, definitionFile, popupReference, runner } from './common.mjs';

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
