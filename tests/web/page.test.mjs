// The page's keyboard, zoom, diagram, links and offline use, with real keys, clicks and
// wheel turns in headless Chromium, checked against the runner and the program's meaning.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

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
