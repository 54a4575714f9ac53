// Clock steps per second of the WebAssembly core (in node) beside the native core's
// (corvane_bench's BM_Step), and the page's time per step in headless Chromium:
// a step with the drawing and the lists shown again, which Play does 20 times a second at most.
//   node --no-experimental-fetch bench/web/steps.mjs SITE_FOLDER [CORVANE_BENCH]
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const [site, nativeBench] = process.argv.slice(2);
// The loop of bench/BusyLoop.h, with its two data words (word addresses 0 and 4).
const BusyLoop = 'lw $1, 0($0)\nlw $2, 4($0)\nadd $3, $1, $2\nsub $4, $3, $1\nslt $5, $4, $3\n' +
  'or $6, $5, $2\nand $7, $6, $1\nsw $7, 8($0)\naddi $8, $8, 1\nbeq $0, $0, -10\nnop\n';
const Data = '9\n0\n0\n0\n5';
const Layouts = ['Simple', 'Pipelined', 'Forwarding'];

const Module = await createRequire(import.meta.url)(path.resolve(site, 'corvane.js'))();
const wasm = [], inside = [];
for (let layout = 0; layout < 3; ++layout) {
  const session = new Module.Session();
  session.setLayout(layout);
  session.parse(BusyLoop, Data);
  for (let i = 0; i < 2000; ++i) session.step();
  let steps = 0;
  const start = performance.now();
  while (performance.now() - start < 1500) {
    for (let i = 0; i < 500; ++i) session.step();
    steps += 500;
  }
  wasm.push(steps / ((performance.now() - start) / 1000));
  // Run to end on the endless loop: its 100,000 steps in one call, without a call from JavaScript per step.
  const runStart = performance.now();
  const run = session.runToEnd();
  inside.push(run.steps / ((performance.now() - runStart) / 1000));
  session.delete();
}

let native = null;
if (nativeBench) {
  const out = JSON.parse(execFileSync(nativeBench, ['--benchmark_filter=BM_Step/', '--benchmark_format=json',
    '--benchmark_min_time=1.5'], { encoding: 'utf8' }));
  native = out.benchmarks.map((b) => b.items_per_second);
}

for (let layout = 0; layout < 3; ++layout) {
  let line = `${Layouts[layout].padEnd(11)} WebAssembly ${Math.round(wasm[layout]).toLocaleString('en')} steps/s` +
    ` (${Math.round(inside[layout]).toLocaleString('en')} inside Run to end)`;
  if (native) {
    line += `, native ${Math.round(native[layout]).toLocaleString('en')} steps/s` +
      `, ratio ${(wasm[layout] / native[layout]).toFixed(2)}`;
  }
  console.log(line);
}

// The page: a step with everything shown again, as Play and the Step button do.
const puppeteer = (await import(path.join(here, '../../tests/web/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js'))).default;
const server = createServer((request, response) => {
  const name = new URL(request.url, 'http://x').pathname.replace(/^\/+/, '') || 'index.html';
  try {
    response.end(readFileSync(path.join(site, path.basename(name))));
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true, args: ['--no-sandbox'] });
const page = await browser.newPage();
await page.setViewport({ width: 1366, height: 768 });
await page.goto(`http://127.0.0.1:${server.address().port}/`);
await page.waitForSelector('body[data-ready="true"]');
for (let layout = 0; layout < 3; ++layout) {
  const ms = await page.evaluate((program, data, layout) => {
    const { session, showState } = window.corvane;
    session.setLayout(layout);
    session.parse(program, data);
    showState();
    const times = [];
    for (let i = 0; i < 200; ++i) {
      const start = performance.now();
      session.step();
      showState();
      document.body.getBoundingClientRect();  // the layout the next frame needs
      times.push(performance.now() - start);
    }
    times.sort((a, b) => a - b);
    return { median: times[100], worst: times[times.length - 1] };
  }, BusyLoop, Data, layout);
  console.log(`${Layouts[layout].padEnd(11)} page step and show: median ${ms.median.toFixed(1)} ms, ` +
    `slowest ${ms.worst.toFixed(1)} ms (Play at 20 steps/s leaves 50 ms)`);
}
await browser.close();
server.close();
