// The core as WebAssembly, without a browser: its code page 949 conversions against Python's
// codec (the one glibc's agrees with), since the C library under emscripten brings its own.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { readFileSync } from 'node:fs';
import { webDir } from './browser.mjs';
import { unpackProducts } from '../src/products.js';

const createSicxeCore = createRequire(import.meta.url)(join(webDir, 'wasm/web/sicxe-core.js'));

// Every two-byte code of code page 949 that Python decodes, as "hex<TAB>character" lines.
const pairs = execFileSync('python3', ['-c', `
import sys
for lead in range(0x81, 0xFF):
    for trail in range(0x41, 0xFF):
        try:
            sys.stdout.write("%02X%02X\\t%s\\n" % (lead, trail, bytes([lead, trail]).decode("cp949")))
        except UnicodeDecodeError:
            pass
`], { encoding: 'utf8', maxBuffer: 1 << 24 }).trim().split('\n').map((l) => l.split('\t'));

test('every code of code page 949 reads and saves as the native build reads and saves it', async () => {
  const core = await createSicxeCore();
  // one source of every code, eight to a line, so that a difference names its code
  const lines = [];
  for (let i = 0; i < pairs.length; i += 8) lines.push(pairs.slice(i, i + 8));
  const bytes = Buffer.from(lines.map((l) => l.map(([hex]) => hex).join('20')).join('0d0a') + '0d0a', 'hex');
  const decoded = JSON.parse(core.decodeSource(new Uint8Array(bytes)));
  assert.equal(decoded.ok, true);
  assert.equal(decoded.encoding, 'cp949');
  const read = decoded.text.split('\n');
  lines.forEach((line, i) => assert.equal(read[i], line.map(([, ch]) => ch).join(' '), `codes ${line.map(([h]) => h).join(' ')}`));
  const saved = core.encodeSource(decoded.text, 'cp949', decoded.lineBreak);
  assert.equal(saved.ok, true);
  assert.ok(Buffer.from(saved.bytes).equals(bytes), 'saved back byte for byte');
});

test('a character the code page lacks stops the save and names its line', async () => {
  const core = await createSicxeCore();
  const saved = core.encodeSource('. fine\n. ü\n', 'cp949', 'crlf');
  assert.equal(saved.ok, false);
  assert.match(saved.problem, /U\+00FC, 2번 라인/);
});

test('line ends come back as the file had them', async (t) => {
  const core = await createSicxeCore();
  for (const [name, bytes] of [['CR LF', 'A\tRSUB\r\n. x\r\n'], ['LF', 'A\tRSUB\n. x\n'], ['no end', 'A\tRSUB']]) {
    await t.test(name, () => {
      const d = JSON.parse(core.decodeSource(new Uint8Array(Buffer.from(bytes))));
      const saved = core.encodeSource(d.text, d.encoding, d.lineBreak);
      assert.equal(Buffer.from(saved.bytes).toString(), bytes);
    });
  }
});

test('a pass sends again only the products it changed, and every product a new program changes', async () => {
  const core = await createSicxeCore();
  const source = (name) => new Uint8Array(readFileSync(join(import.meta.dirname, '..', '..', 'examples', name)));
  // what the page makes of a pass's products, and what it keeps of them
  const kept = {};
  const page = (raw) => {
    const { json, ...products } = raw;
    return { sent: products, shown: unpackProducts(JSON.parse(json), products, kept) };
  };
  const first = page(core.pass1(source('copy.sxe')));
  assert.ok(first.sent.symbols.cells instanceof Uint8Array);
  assert.deepEqual(first.shown.symbols.titles.length, first.shown.symbols.rows[0].length);
  assert.ok(first.shown.symbols.rows.some((row) => row[0] === 'FIRST'));
  assert.match(first.shown.intermediate, /COPY/);
  // pass 2 leaves pass 1's locations and intermediate text as they were
  const second = page(core.pass2());
  assert.equal(second.sent.locations, null);
  assert.equal(second.sent.intermediate, null);
  assert.equal(second.shown.intermediate, first.shown.intermediate);
  assert.match(second.shown.listing, /COPY/);
  assert.match(second.shown.object, /^HCOPY/);
  // (BASE gives register B its value in pass 2: the symbols come again)
  assert.deepEqual(second.shown.symbols.rows.find((row) => row[0] === 'B'), ['B', '3', '0033', '']);
  // the monitoring log comes when asked for, pass 2's now
  const log = page(core.monitor());
  assert.match(log.shown.monitor, /^  0000  /);
  // the same pass again changes nothing
  const again = page(core.pass2());
  for (const key of ['symbols', 'literals', 'locations', 'intermediate', 'listing', 'object'])
    assert.equal(again.sent[key], null, key);
  assert.equal(page(core.monitor()).sent.monitor, null);
  assert.equal(page(core.monitor()).shown.monitor, log.shown.monitor);
  assert.deepEqual(again.shown.symbols, second.shown.symbols);
  assert.equal(again.shown.listing, second.shown.listing);
  assert.equal(again.sent.listingSources.length, second.sent.listingSources.length);
  // another program: its own tables and texts, none taken for the last program's
  const other = page(core.pass1(source('sumtab.sxe')));
  assert.notEqual(other.sent.symbols, null);
  assert.notEqual(other.shown.symbols.rows.length, 0);
  assert.notDeepEqual(other.shown.symbols, first.shown.symbols);
  assert.notEqual(other.sent.intermediate, null);
  assert.doesNotMatch(other.shown.intermediate, /COPY/);
});

test('a table handed in compact form keeps each cell whole, Korean ones and those after them too', async () => {
  const core = await createSicxeCore();
  const { json, ...products } = core.pass1(new TextEncoder().encode(
    "T\tSTART\t0\n\tLDA\t=C'가나'\n\tLDA\t=C'AB'\n\tLDA\t=C'다'\n\tEND\n"));
  const shown = unpackProducts(JSON.parse(json), products, {});
  assert.deepEqual(shown.literals.rows.map((row) => row.slice(0, 3)), [
    ["=C'가나'", '0009', 'B0A1B3AA'],
    ["=C'AB'", '000D', '4142'],
    ["=C'다'", '000F', 'B4D9'],
  ]);
});

test('pass 1 of a text with a character the code page lacks names its line and runs no pass', async () => {
  const core = await createSicxeCore();
  const { json, ...products } = core.pass1(new TextEncoder().encode('T\tSTART\t0\n. 한글 ü\n\tEND\n'));
  const shown = JSON.parse(json);
  assert.equal(shown.unencodable.line, 2);
  assert.match(shown.unencodable.text, /U\+00FC/);
  assert.deepEqual(products, {});
});
