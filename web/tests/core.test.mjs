// The core as WebAssembly, without a browser: its code page 949 conversions against Python's
// codec (the one glibc's agrees with), since the C library under emscripten brings its own.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { readFileSync } from 'node:fs';
import { webDir } from './browser.mjs';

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
  const first = core.pass1(source('copy.sxe'));
  assert.equal(typeof first.tables, 'string');
  assert.match(first.intermediate, /COPY/);
  // pass 2 leaves pass 1's locations and intermediate text as they were
  const second = core.pass2();
  assert.equal(second.locations, null);
  assert.equal(second.intermediate, null);
  assert.match(second.listing, /COPY/);
  assert.match(second.object, /^HCOPY/);
  // (BASE gives register B its value in pass 2: the symbols come again)
  assert.match(second.tables, /\["B","3","0033",""\]/);
  // the same pass again changes nothing
  const again = core.pass2();
  for (const key of ['tables', 'locations', 'intermediate', 'listing', 'object', 'monitor']) assert.equal(again[key], null, key);
  assert.equal(again.listingSources.length, second.listingSources.length);
  // another program: its own tables and texts, none taken for the last program's
  const other = core.pass1(source('sumtab.sxe'));
  assert.notEqual(other.tables, null);
  assert.notEqual(JSON.parse(other.tables).symbols.rows.length, 0);
  assert.notDeepEqual(JSON.parse(other.tables).symbols, JSON.parse(first.tables).symbols);
  assert.notEqual(other.intermediate, null);
  assert.doesNotMatch(other.intermediate, /COPY/);
});
