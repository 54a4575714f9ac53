// The WebAssembly core in node: the session the page uses gives the runner's results.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import path from 'node:path';
import { test } from 'node:test';

import { Data, Program, definitionFile, runnerState, site } from './common.mjs';

const CorvaneModule = createRequire(import.meta.url)(path.join(site, 'corvane.js'));
const Module = await CorvaneModule();

test('stepping the WebAssembly core gives the native runner\'s state on every layout', () => {
  const file = definitionFile(Program, Data);
  for (const layout of [0, 1, 2]) {
    const session = new Module.Session();
    session.setLayout(layout);
    const parsed = session.parse(Program, Data.join('\n'));
    assert.equal(parsed.errors, 0, parsed.messages.join('\n'));
    for (const steps of [1, 6, 23, 60]) {
      while (session.steps() < steps) session.step();
      const expected = runnerState(file, layout, steps);
      const state = { pc: String(session.pc()), registers: session.list(1), data: session.list(2) };
      assert.deepEqual(state, expected, `layout ${layout}, ${steps} steps`);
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
