// The WebAssembly core in node: the session the page uses gives the runner's results.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { test } from 'node:test';

import { Data, LayoutNames, Program, definitionFile, runner, runnerState, scratch, site } from './common.mjs';

const CorvaneModule = createRequire(import.meta.url)(path.join(site, 'corvane.js'));
const Module = await CorvaneModule();

test('stepping the WebAssembly core gives the native runner\'s state on every layout', () => {
  const file = definitionFile(Program, Data);
  for (const layout of [0, 1, 2, 3]) {
    const session = new Module.Session();
    session.setLayout(layout);
    const parsed = session.parse(Program, Data.join('\n'));
    assert.equal(parsed.errors, 0, parsed.messages.join('\n'));
    let taken = 0;
    for (const steps of [1, 6, 23, 60]) {
      for (; taken < steps; ++taken) session.step();
      assert.equal(session.steps(), steps);
      const expected = runnerState(file, layout, steps);
      const state = { pc: String(session.pc()), registers: session.list(1), data: session.list(2) };
      assert.deepEqual(state, expected, `layout ${layout}, ${steps} steps`);
    }
    session.delete();
  }
});

// The page's Parse after a run that stored over the data, and after a Parse that failed, starts
// the run the runner starts from the same definition: the loads read the words typed.
test('a parse after a run and after a failed parse gives the runner\'s state and diagram', () => {
  const file = definitionFile(Program, Data);
  const storer = 'addi $1, $0, 99\nnop\nnop\nnop\nsw $1, 0($0)\nsw $1, 1($0)\nsw $1, 4($0)';
  for (const layout of [0, 1, 2, 3]) {
    const session = new Module.Session();
    session.setLayout(layout);
    assert.equal(session.parse(storer, '').errors, 0);
    for (let i = 0; i < 80; ++i) session.step();
    assert.equal(session.list(2)[0], '99', 'the run before changed the data memory');
    assert.equal(session.parse(Program + '\nadd $1', Data.join('\n')).errors, 1);
    assert.equal(session.parse(Program, Data.join('\n')).errors, 0);
    for (const steps of [0, 5, 19]) {
      for (; session.steps() < steps;) session.step();
      const state = { pc: String(session.pc()), registers: session.list(1), data: session.list(2) };
      assert.deepEqual(state, runnerState(file, layout, steps), `layout ${layout}, ${steps} steps`);
      const diagram = execFileSync(runner,
        ['--diagram', '--layout', LayoutNames[layout], '--steps', String(steps), file], { encoding: 'utf8' });
      assert.equal(session.diagramText(), diagram, `layout ${layout}, ${steps} steps`);
    }
    session.delete();
  }
});

test('an assembly error is reported with its line marked, and nothing runs', () => {
  const session = new Module.Session();
  const parsed = session.parse('add $1, $2, $3\naddi $1, $2\nnop', '');
  assert.equal(parsed.errors, 1);
  assert.deepEqual(Array.from(parsed.marked), [1]);
  assert.equal(parsed.assembled, false);
  session.delete();
});

test('the pipeline diagram is the runner\'s after steps, a Back and a reset', () => {
  const file = definitionFile(Program, Data);
  const runnerDiagram = (layout, steps) =>
    execFileSync(runner, ['--diagram', '--layout', LayoutNames[layout], '--steps', String(steps), file],
      { encoding: 'utf8' });
  for (const layout of [0, 1, 2, 3]) {
    const session = new Module.Session();
    session.setLayout(layout);
    session.parse(Program, Data.join('\n'));
    for (let i = 0; i < 19; ++i) session.step();
    assert.equal(session.diagramText(), runnerDiagram(layout, 19));
    session.back();
    assert.equal(session.diagramText(), runnerDiagram(layout, 18));
    session.reset();
    assert.equal(session.diagramText(), runnerDiagram(layout, 0));
    session.delete();
  }
});

test('the drawing is the runner\'s picture, with the colours and options of the same settings', () => {
  const file = definitionFile(Program, Data);
  const picture = (layout, steps) =>
    execFileSync(runner, ['--layout', LayoutNames[layout], '--steps', String(steps), '--svg', '-', '--all', file],
      { encoding: 'utf8', cwd: scratch });
  for (const layout of [0, 1, 2, 3]) {
    const session = new Module.Session();
    session.setLayout(layout);
    session.parse(Program, Data.join('\n'));
    for (let i = 0; i < 7; ++i) session.step();
    // Changed on a built layout, as from the Options dialog.
    session.setFlag(21, false);
    session.setColour(1, 40, 90, 160);
    session.setColour(5, 250, 160, 0);
    session.setFlag(22, false);
    session.setFlag(25, true);
    writeFileSync(path.join(scratch, 'corvane.conf'), session.settingsText());
    assert.equal(session.svg(false), picture(layout, 7), LayoutNames[layout]);
    session.delete();
  }
});

test('the session keeps its layout in both settings texts, as the window keeps it in both files', () => {
  // setLayout's number, the layout taken, and the entries the two texts then hold.
  const cases = [
    [3, 3, 'showforwardinglayout: 1;', 'hazardlayout: 1;'],
    [2, 2, 'showforwardinglayout: 1;', 'hazardlayout: 0;'],
    [1, 1, 'showpipelinelayout: 1;', 'hazardlayout: 0;'],
    [9, 3, 'showforwardinglayout: 1;', 'hazardlayout: 1;'],
    [-4, 0, 'showsimplelayout: 1;', 'hazardlayout: 0;'],
  ];
  for (const [asked, taken, entry, record] of cases) {
    const session = new Module.Session();
    session.setLayout(3);
    session.setLayout(asked);
    assert.equal(session.layout(), taken, `setLayout(${asked})`);
    const settings = session.settingsText(), view = session.viewSettingsText();
    assert.equal(settings.split('\n').length - 1, 27);
    assert.ok(settings.includes(entry) && view.includes(record), `setLayout(${asked}):\n${settings}\n${view}`);
    // Read back in either order by a fresh session, as the page does after a reload.
    for (const viewFirst of [true, false]) {
      const again = new Module.Session();
      if (viewFirst) again.readViewSettings(view);
      again.readSettings(settings);
      if (!viewFirst) again.readViewSettings(view);
      assert.equal(again.layout(), taken, `setLayout(${asked}) read back, view first: ${viewFirst}`);
      again.delete();
    }
    session.delete();
  }
  // A record left beside another layout in corvane.conf is ignored.
  const session = new Module.Session();
  session.readViewSettings('hazardlayout: 1;');
  session.readSettings('showsimplelayout: 0; showpipelinelayout: 1; showforwardinglayout: 0;');
  assert.equal(session.layout(), 1);
  session.readSettings('showsimplelayout: 0; showpipelinelayout: 0; showforwardinglayout: 1;');
  assert.equal(session.layout(), 3);
  session.resetSettings();
  assert.equal(session.layout(), 0);
  assert.ok(session.viewSettingsText().includes('hazardlayout: 0;'), 'the defaults hold no record');
  session.delete();
});

test('the page\'s diagram keeps the marks, the row of a twice-held instruction and the runner\'s text', () => {
  const cases = [
    // The instruction let through after a taken branch, and what follows from it.
    { program: 'BEQ $0, $0, 1\nADDI $1, $0, 7\nNOP\nNOP\nNOP\nADD $2, $1, $0', layout: 1, steps: 12 },
    // A branch taken on a stale value takes the run off the program.
    { program: 'ADDI $1, $0, 1\nBEQ $1, $0, 2\nADDI $2, $0, 5', layout: 1, steps: 12 },
    // Held two cycles on the hazard-detection layout: its row keeps its seven cells.
    { program: 'LW $1, 0($0)\nLW $3, 2($1)\nADDI $4, $3, 6\nNOP', layout: 3, steps: 10 },
  ];
  for (const c of cases) {
    const file = definitionFile(c.program, [0]);
    const session = new Module.Session();
    session.setLayout(c.layout);
    session.parse(c.program, '0');
    for (let i = 0; i < c.steps; ++i) session.step();
    const shape = session.diagramShape();
    const d = { text: session.diagramText(), note: shape.note,
      rows: session.diagramRows(0, shape.rows, shape.first, shape.last) };
    const text = execFileSync(runner, ['--diagram', '--layout', LayoutNames[c.layout], '--steps', String(c.steps), file],
      { encoding: 'utf8' });
    assert.equal(d.text, text);
    const marked = d.rows.flatMap((row) => row.marks.filter((m) => m));
    if (c.layout === 1) {
      assert.ok(marked.length > 0);
      for (const m of marked) assert.ok(text.includes('  ' + m + '\n'), m);
    } else {
      assert.deepEqual(marked, []);
      const addi = d.rows.find((row) => row.text === 'ADDI $4, $3, 6');
      assert.equal(addi.cells.filter((cell) => cell).length, 7);
    }
    assert.equal(d.note.includes('no longer follows the program'), text.includes('no longer follows the program'));
    session.delete();
  }
});

// The core's links and node's own deflate read each other: a varied program through the core's
// Copy link and node's inflater, and node's streams of every kind (stored blocks, fixed and
// dynamic codes, short and long matches) through the core.
test('the links to a moment are raw deflate as node\'s zlib writes and reads it', async () => {
  const zlib = await import('node:zlib');
  const lines = [];
  for (let i = 0; i < 120; ++i) lines.push(`ADDI $${i % 32}, $${(i * 7) % 32}, ${(i * 37) % 200 - 100}`);
  const program = lines.join('\n') + '\n';
  const session = new Module.Session();
  assert.equal(session.parse(program, '3\n0\n-9').errors, 0);
  for (let i = 0; i < 25; ++i) session.step();
  const link = session.momentLink('https://example.org/', 16).link;
  const payload = Buffer.from(link.slice(link.indexOf('#moment=') + 8), 'base64url');
  const text = zlib.inflateRawSync(payload.subarray(1, payload.length - 4)).toString('latin1');
  const canonical = session.parse(program, '3\n0\n-9').text;
  assert.equal(text, ['layout 0', 'steps 25', 'row 16', 'data 0 3', 'data 2 -9', 'program', canonical].join('\n'));

  // A long text of every kind of repeat, as node packs it at each level.
  let long = '';
  for (let i = 0; i < 400; ++i) long += `${'x'.repeat(i % 120)}|${i % 97}|${String.fromCharCode(i % 256)}`;
  const moment = 'layout 2\nsteps 4\nrow 0\nprogram\n' + long;
  for (const level of [0, 1, 6, 9]) {
    const bytes = Buffer.from(moment, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(zlib.crc32(bytes));
    const packed = Buffer.concat([Buffer.from([1]), zlib.deflateRawSync(bytes, { level }), crc]).toString('base64url');
    const opened = session.openMoment('#moment=' + packed);
    assert.equal(opened.problem, undefined, `level ${level}: ${opened.problem}`);
    assert.equal(opened.layout, 2);
    assert.equal(session.steps(), 4);
  }
  session.delete();
});
