// The operation-table editor's file handling in the core as WebAssembly, without a browser: a
// table file holds any bytes, and the editor reads them, shows them and writes them back.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { webDir } from './browser.mjs';

const createSicxeCore = createRequire(import.meta.url)(join(webDir, 'wasm/web/sicxe-core.js'));

/// 3960 bytes from a seed, the same each run.
function noise(seed) {
  const bytes = new Uint8Array(3960);
  let x = seed >>> 0;
  for (let i = 0; i < bytes.length; ++i) {
    x = (Math.imul(x, 1103515245) + 12345) >>> 0;
    bytes[i] = x >>> 24;
  }
  return bytes;
}

/// A table of empty records with the given bytes at the start of record 1's effect field.
function effect(...bytes) {
  const image = new Uint8Array(3960).fill(0x20);
  for (let r = 0; r < 99; ++r) for (const offset of [0, 7, 14, 18, 20]) image[r * 40 + offset] = 0;
  image.set(bytes, 20);
  if (bytes.length < 20) image[20 + bytes.length] = 0;
  return image;
}

test('any bytes read as a table file come back byte for byte, and show whether edited or used as they are', async (t) => {
  const core = await createSicxeCore();
  const cases = [
    ['a lead byte of C7 or above before a byte below A1', effect(0xc7, 0x41, 0x41)],
    ['a lead byte alone at the end of its field', effect(...Array(19).fill(0x41), 0xb0)],
    ['byte 80 and byte FF', effect(0x80, 0x41, 0xff, 0x41)],
    ['a file of 3961 bytes', Uint8Array.from([...effect(0x41), 0x7a])],
    ...Array.from({ length: 40 }, (_, seed) => [`noise ${seed}`, noise(seed + 1)]),
  ];
  for (const [name, bytes] of cases) {
    await t.test(name, () => {
      const table = JSON.parse(core.readOpTableFile(bytes));
      assert.equal(table.rows.length, 99);
      assert.equal(table.size, bytes.length);
      const written = core.writeOpTableFile(table.rows, table.encoding, bytes);
      assert.ok(written.ok, JSON.stringify(written.problems));
      assert.deepEqual(Buffer.from(written.bytes), Buffer.from(bytes));
      // for the passes the rows are checked; what is refused names its row
      const used = core.useOpTable(table.rows, table.encoding, bytes);
      if (!used.ok) for (const p of used.problems) assert.ok(p.row >= 1 && p.row <= 99 && p.text.length > 0);
      // opened straight into the table of the passes ("OP 테이블 열기"), it shows as the editor shows it
      const shown = JSON.parse(core.loadOpTable(bytes)).optable.rows;
      assert.equal(table.encoding, 'cp949');
      assert.deepEqual(shown, table.rows.filter((row) => row.some((c) => c !== '')));
    });
  }
});

test('an edited row is written in the file\'s encoding; a cell the field cannot hold is refused by its row', async () => {
  const core = await createSicxeCore();
  const empty = () => Array.from({ length: 99 }, () => ['', '', '', '', '']);
  for (const [encoding, expected] of [['cp949', [0xbf, 0xf6, 0xb5, 0xe5]], ['utf8', [...Buffer.from('워드')]]]) {
    const rows = empty();
    rows[2] = ['WORD', '', '-', '--', '워드'];
    const written = core.writeOpTableFile(rows, encoding, new Uint8Array());
    assert.ok(written.ok);
    assert.equal(written.bytes.length, 3960);
    assert.deepEqual([...written.bytes.subarray(80 + 20, 80 + 20 + expected.length)], expected);
    assert.equal(written.bytes[80 + 20 + expected.length], 0);
    // seven letters fit the mnemonic's field; eight do not, nor eleven Korean letters the effect's
    rows[4] = ['ABCDEFGH', '', '3', '00', ''];
    rows[6] = ['ABCDEFG', '', '3', '00', '가나다라마바사아자차카'];
    const refused = core.writeOpTableFile(rows, encoding, new Uint8Array());
    assert.equal(refused.ok, false);
    assert.deepEqual(refused.problems.map((p) => p.row), [5, 7]);
  }
});
