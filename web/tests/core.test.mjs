// The core as WebAssembly, without a browser: its code page 949 conversions against Python's
// codec (the one glibc's agrees with), since the C library under emscripten brings its own.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { join } from 'node:path';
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
