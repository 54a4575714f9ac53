// What the page tests share: where things are, the runner as the reference, and programs.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

export const site = process.env.CORVANE_SITE;
export const runner = process.env.CORVANE_RUN;
export const sourceDir = process.env.CORVANE_SOURCE_DIR;
export const popupReference = process.env.CORVANE_POPUP_REFERENCE;
export const shots = process.env.CORVANE_SHOTS;

export const LayoutNames = ['simple', 'pipelined', 'forwarding', 'hazard'];

// Loads, arithmetic, a store, a taken and a not-taken branch and a hazard or two.
export const Program = [
  'lw $1, 0($0)',
  'lw $2, 1($0)',
  'add $3, $1, $2',
  'sub $4, $1, $2',
  'slt $5, $2, $1',
  'and $6, $1, $2',
  'or $7, $1, $2',
  'beq $5, $0, 2',
  'addi $8, $3, -100',
  'sw $8, 5($0)',
  'beq $0, $0, 1',
  'addi $9, $0, 1',
  'sw $4, 6($0)',
].join('\n');
export const Data = ['7', '-3', '0', '0', '12'];

export const scratch = mkdtempSync(path.join(tmpdir(), 'corvane-web-'));

// A definition file of the program and data, as the runner reads it.
export function definitionFile(program, data, name = 'program.def') {
  const file = path.join(scratch, name);
  writeFileSync(file, program + '\nData:\n' + data.join(', ') + '\n');
  return file;
}

// The runner's state after some steps: PC, registers and data words as the lists show them (decimal).
export function runnerState(file, layout, steps) {
  const json = JSON.parse(execFileSync(runner, ['--layout', LayoutNames[layout], '--steps', String(steps), file],
    { encoding: 'utf8' }));
  const data = Array(512).fill('0');
  for (const [index, value] of Object.entries(json.data)) data[Number(index)] = String(value);
  return { pc: String(json.pc), registers: json.registers.map(String), data };
}
