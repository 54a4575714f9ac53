// Writes the page's manifest icons (SITE/icons/corvane-SIZE.png) from the core's icon
// drawing, the picture the window and the desktop show, through the built corvane.js.
//   node --no-experimental-fetch site-icons.mjs SITE SIZE...
import { mkdirSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import zlib from 'node:zlib';

const [site, ...sizes] = process.argv.slice(2);
const Module = await createRequire(import.meta.url)(path.resolve(site, 'corvane.js'))();

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(zlib.crc32(Buffer.concat([head.subarray(4), data])));
  return Buffer.concat([head, data, crc]);
}

function png(size, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 6, 0, 0, 0], 8);  // 8 bits a channel, RGBA, no interlace
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; ++y) rows.set(rgba.subarray(y * size * 4, (y + 1) * size * 4), y * (size * 4 + 1) + 1);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

mkdirSync(path.join(site, 'icons'), { recursive: true });
for (const size of sizes.map(Number)) {
  const pixels = Module.Session.iconPixels(size);
  writeFileSync(path.join(site, 'icons', `corvane-${size}.png`), png(size, Buffer.from(pixels)));
}
