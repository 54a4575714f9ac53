// The help book's pages for the page: the window's text, with the page's own controls named
// where they differ, as static files beside it so they open offline and from file://.
//   node help-pages.mjs HELP_FOLDER OUT_FOLDER
import { copyFileSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [from, to] = process.argv.slice(2);

// Window's words, page's words; the longer phrases first, so the shorter ones do not cut them.
const Words = [
  ['<b>Edit &gt; Options...</b>', '<b>Options...</b> at the top of the page'],
  ['Edit &gt; Options', 'Options... at the top of the page'],
  ['<b>File &gt; Load Instructions...</b>', '<b>Load...</b>'],
  ['File &gt; Load Instructions', 'Load... on the Editor tab'],
  ['File &gt; Open Example', 'Examples at the top of the page'],
  ['The <b>Format</b> menu', 'The <b>Binary</b>, <b>Decimal</b> and <b>Hexadecimal</b> buttons at the top of the page'],
  ['Format &gt; Binary', 'the Binary button'],
  ['Format &gt; Decimal', 'the Decimal button'],
  ['Format &gt; Hexadecimal', 'the Hexadecimal button'],
  ['the <b>Layout</b> menu', 'the <b>Layout</b> list at the top of the page'],
  ['Layout &gt; Pipelined with Hazard', 'the Layout list\'s Pipelined with Hazard'],
];

const Note = '<p style="background:#fff6d5;border:1px solid #d8c27a;padding:4px 8px">' +
  'This is the desktop window\'s help, with the page\'s controls named where they differ. ' +
  'The page has no menu bar and no Ctrl+B, Ctrl+D or Ctrl+H; zoom and Text Size sit over the ' +
  'drawing\'s corner; a pop-up also opens anywhere along a wire; Copy link gives a link to the moment ' +
  'on the screen; Stage Captions, Stage Explanations, Save Picture and the diagram window are the ' +
  'window\'s alone (the page shows the diagram on its Pipeline Diagram tab). ' +
  '<a href="../index.html">Back to the simulator</a></p>';

mkdirSync(to, { recursive: true });
// The files written, for the page's service worker to keep for offline use.
const written = [];
for (const name of readdirSync(from)) {
  const source = path.join(from, name);
  if (name.endsWith('.png')) {
    copyFileSync(source, path.join(to, name));
    written.push(name);
  } else if (name.endsWith('.htm')) {
    let text = readFileSync(source, 'latin1');
    for (const [window, page] of Words) text = text.split(window).join(page);
    text = text.replace(/(<body[^>]*>)/i, '$1\n' + Note);
    writeFileSync(path.join(to, name), text, 'latin1');
    written.push(name);
  }
}
writeFileSync(path.join(to, 'files.json'), JSON.stringify(written.sort()) + '\n');
