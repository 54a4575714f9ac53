// Practice in the page, in the installed Chromium, driven with the mouse and the keyboard: the
// question the runner's --questions asks for the same program, seed and step; a right and a
// wrong typed answer marked with the core's sentence, the score, Back; the asked value hidden
// in the pop-up, the inspector line and the lists until the step; the kinds chosen in Options
// and kept in the browser.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, rmSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { definitionFile, popupReference, runner, scratch, shots } from './common.mjs';
import { Harness } from './harness.mjs';

const harness = new Harness();
let page, origin;

before(async () => {
  await harness.start();
  page = harness.page;
  origin = harness.origin;
});

after(async () => {
  await harness.stop();
  rmSync(scratch, { recursive: true, force: true });
});

async function openPage(clear = true) {
  await page.setViewport({ width: 1920, height: 1080 });
  await page.goto(origin, { waitUntil: 'load' });
  if (clear) {
    await page.evaluate(() => localStorage.clear());
    await page.reload({ waitUntil: 'load' });
  }
  await page.waitForSelector('body[data-ready="true"]');
}

async function typeProgram(program) {
  await page.click('#tabs button[data-page="editor"]');
  await page.click('#source');
  await page.keyboard.down('Control');
  await page.keyboard.press('a');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  await page.type('#source', program);
  await page.click('#parse');
  await page.click('#tabs button[data-page="simulator"]');
}

async function listValues(key) {
  await page.click(`#list-tabs button[data-list="${key}"]`);
  return page.$$eval('#list tbody td:nth-child(2)', (cells) => cells.map((c) => c.textContent));
}

const text = (selector) => page.$eval(selector, (e) => e.textContent);
const shown = (selector) => page.$eval(selector, (e) => !e.hidden && e.offsetParent !== null);

// Moves the mouse onto a world point of the drawing (250 x 174 units).
async function rest(wx, wy) {
  const box = await page.$eval('#drawing svg', (svg) => {
    const r = svg.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const x = box.left + (wx / 250) * box.width;
  const y = box.top + (1 - wy / 174) * box.height;
  await page.mouse.move(x - 3, y);
  await page.mouse.move(x, y);
}

async function screenshot(name) {
  if (!shots) return;
  mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, name) });
}

// Forwarding from both sources; what each instruction computes and writes back, worked out
// from its meaning: $1 = 10, $2 = 20, $3 = 10 + 20, then $3 - $1, $4 = $3 + $3.
const Program = 'ADDI $1, $0, 10\nADDI $2, $0, 20\nADD $3, $1, $2\nSUB $3, $3, $1\nADD $4, $3, $3\nNOP\nNOP\nNOP\n';
const Results = new Map([
  ['ADDI $1, $0, 10', { reg: 1, value: 10 }], ['ADDI $2, $0, 20', { reg: 2, value: 20 }],
  ['ADD $3, $1, $2', { reg: 3, value: 30 }], ['SUB $3, $3, $1', { reg: 3, value: 20 }],
  ['ADD $4, $3, $3', { reg: 4, value: 40 }],
]);
const instructionOf = (ask) => /`([^`]*)`/.exec(ask)[1];
const HiddenText = '? (practice: shown after the step)';
const Steps = 10;

test('the page asks what the runner asks, marks typed answers with the core\'s sentence, and Back takes one back', async () => {
  await openPage();
  await typeProgram(Program);
  await page.select('#layout', '2');
  assert.equal(await shown('#practice-box'), false);
  await page.click('#practice');
  assert.equal(await shown('#practice-box'), true);
  assert.equal(await text('#practice-score'), '0 of 0 right');

  const file = definitionFile(Program, ['0']);
  const asked = execFileSync(runner, ['--questions', '--seed', '0', '--json', '--layout', 'forwarding', '--steps',
    String(Steps), file], { encoding: 'utf8' }).trim().split('\n').map((line) => JSON.parse(line));
  assert.equal(asked.length, Steps);

  let right = 0, total = 0, alu = null;
  for (let s = 1; s <= Steps; ++s) {
    const q = asked[s - 1][0];
    if (!q) {
      assert.equal(await text('#practice-question'), 'Nothing to ask about this step: press Step.', `step ${s}`);
      await page.click('#step');
      continue;
    }
    assert.equal(await text('#practice-question'), q.ask, `step ${s}`);
    assert.equal(await page.$eval('#practice-question', (e) => e.dataset.kind), q.kind);
    if (q.choices) {
      assert.equal(await shown('#practice-choice'), true);
      assert.deepEqual(await page.$$eval('#practice-choice option', (o) => o.slice(1).map((x) => x.value)), q.choices);
      await page.select('#practice-choice', q.answer);
    } else {
      assert.equal(await shown('#practice-answer'), true);
      // A value question about an instruction: its answer from the instruction's meaning.
      if (q.kind === 'alu' || q.kind === 'write-value') {
        const meant = Results.get(instructionOf(q.ask));
        assert.equal(q.answer, String(meant.value), q.ask);
        if (q.kind === 'alu' && !alu) alu = { step: s, ...q };
      }
      await page.click('#practice-answer');
      await page.keyboard.type(q.answer);
    }
    if (alu && alu.step === s) break;
    // A typed answer is given with Enter, a choice with Step.
    if (q.choices) await page.click('#step');
    else await page.keyboard.press('Enter');
    ++right, ++total;
    assert.match(await text('#practice-result'), new RegExp('^Right: ' + q.answer.replace(/[$/]/g, '\\$&') + '\\. '));
    assert.equal(await text('#practice-score'), `${right} of ${total} right`);
  }
  assert.ok(alu, 'an ALU question within the steps');

  // Until the step the ALU's result is hidden in its pop-up and the inspector line. Where the
  // ALU is and what its pop-up says after the step, from the core without the page.
  const alus = JSON.parse(execFileSync(popupReference, [file, '2', String(alu.step)], { encoding: 'utf8' }))
    .filter((a) => a.text.includes(`Result: ${alu.answer}\n`));
  assert.ok(alus.length > 0, 'an ALU shows the answer after the step');
  const aluBox = { x: alus.at(-1).x + alus.at(-1).width / 2, y: alus.at(-1).y + alus.at(-1).height / 2 };
  await rest(aluBox.x, aluBox.y);
  assert.equal(await page.$eval('#tip', (t) => (t.hidden ? '' : t.textContent)), HiddenText);
  assert.equal(await text('#inspector'), HiddenText);
  // With the values on the wires, the ALU's result is the one drawn as "?".
  const drawnValues = () => page.$$eval('#drawing svg text', (t) => t.map((x) => x.textContent));
  const before = await drawnValues();
  await page.click('#show-values');
  const withValues = await drawnValues();
  assert.equal(withValues.filter((t) => t === '?').length - before.filter((t) => t === '?').length, 1);
  await page.click('#show-values');
  await rest(aluBox.x, aluBox.y);
  await screenshot('practice-question.png');

  // Right: marked, scored, and the sentence is the EX line the page shows after the step.
  await page.click('#step');
  ++right, ++total;
  const ex = async () => (await page.$$eval('#explain li', (l) => l.map((x) => x.textContent)))[2];
  assert.equal(await text('#practice-result'), `Right: ${alu.answer}. ${await ex()}`);
  assert.ok((await ex()).startsWith('EX: '));
  assert.equal(await text('#practice-score'), `${right} of ${total} right`);
  await rest(aluBox.x, aluBox.y);
  assert.equal(await page.$eval('#tip', (t) => (t.hidden ? '' : t.textContent)), alus.at(-1).text);
  assert.notEqual(await text('#inspector'), HiddenText);
  assert.ok((await text('#inspector')).includes(alu.answer), await text('#inspector'));
  await page.mouse.move(5, 5);
  await screenshot('practice-right.png');

  // Back: the step undone, the answer taken back, the same question again.
  await page.click('#back');
  --right, --total;
  assert.equal(await text('#practice-score'), `${right} of ${total} right`);
  assert.equal(await text('#practice-result'), 'Taken back.');
  assert.equal(await text('#practice-question'), alu.ask);
  assert.equal(await page.$eval('#practice-answer', (i) => i.value), '');

  // Wrong: counted, not right; the answer and the sentence given.
  await page.click('#practice-answer');
  await page.keyboard.type(String(Number(alu.answer) + 1));
  await page.click('#step');
  ++total;
  assert.equal(await text('#practice-result'), `Wrong: the answer is ${alu.answer}. ${await ex()}`);
  assert.equal(await text('#practice-score'), `${right} of ${total} right`);
  await screenshot('practice-wrong.png');

  // Off: nothing asked, nothing hidden.
  await page.click('#practice');
  assert.equal(await shown('#practice-box'), false);
});

test('the kinds ticked in Options are the only ones asked, kept in the browser; the asked register shows "?" in the list', async () => {
  await openPage();
  await typeProgram(Program);
  // The hazard layout writes the register file at the end of the write-back step.
  await page.select('#layout', '3');
  await page.click('#options-open');
  const boxes = await page.$$('#practice-kinds input[data-kind]');
  assert.equal(boxes.length, 12);
  const labels = await page.$$eval('#practice-kinds label', (l) => l.map((x) => x.textContent.trim()));
  assert.deepEqual(labels, ['ALU result', 'Write-back register', 'Write-back value', 'Load word', 'Store word',
    'Branch taken', 'Next PC', 'Forwarding A', 'Forwarding B', 'Load-use stall', 'Branch flush', 'Control signals']);
  for (let k = 0; k < 12; ++k) {
    assert.equal(await boxes[k].evaluate((b) => b.checked), true);
    if (k !== 2) await boxes[k].click();
  }
  await screenshot('practice-options.png');
  await page.click('#options-close');
  assert.match(await page.evaluate(() => localStorage.getItem('corvane-view.conf')), /practicekinds: 4;/);
  assert.equal((await page.evaluate(() => localStorage.getItem('corvane.conf'))).trim().split('\n').length, 27);

  await page.click('#practice');
  let asked = 0;
  for (let s = 1; s <= Steps; ++s) {
    const kind = await page.$eval('#practice-question', (e) => e.dataset.kind);
    if (!kind) {
      assert.equal(await text('#practice-question'), 'Nothing to ask about this step: press Step.');
      await page.keyboard.press('PageDown');
      continue;
    }
    assert.equal(kind, 'write-value', `step ${s}`);
    ++asked;
    const w = Results.get(instructionOf(await text('#practice-question')));
    const registers = await listValues(1);
    assert.equal(registers[w.reg], '?', `step ${s}`);
    assert.equal(registers.filter((v) => v === '?').length, 1);
    await page.mouse.move(5, 5);
    await page.keyboard.press('PageDown');
    const after = await listValues(1);
    const next = await page.$eval('#practice-question', (e) => e.dataset.kind);
    if (!next || after[w.reg] !== '?') assert.equal(after[w.reg], String(w.value), `step ${s}`);
  }
  assert.equal(asked, 5);

  // A reload keeps the choice.
  await openPage(false);
  await page.click('#options-open');
  const kept = await page.$$eval('#practice-kinds input[data-kind]', (b) => b.map((x) => x.checked));
  assert.deepEqual(kept, kept.map((_, k) => k === 2));
  await page.click('#options-close');
});
