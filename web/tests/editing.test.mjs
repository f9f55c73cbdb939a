// What the user edits between and for the passes, in headless Chromium: the intermediate text and
// its locations that pass 2 reads, and the operation table in the editor "OPCODE 작성". Compared with
// the native sicasm on the same program and table.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { binDir, launch, openWorkbench } from './browser.mjs';
import { examplesDir } from './native.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser.close();
});

const text = (page, name) => page.evaluate((n) => window.sicxe.text(n), name);
const passesShown = (page) => page.evaluate(() => Number(document.body.dataset.passes || 0));
const errorLines = (page) => page.getByRole('listbox', { name: '오류 목록' }).locator('[data-line]')
  .evaluateAll((items) => items.map((i) => Number(i.dataset.line)));

async function clickPass(page, name) {
  const shown = await passesShown(page);
  await page.getByRole('button', { name }).click();
  await page.waitForFunction((n) => Number(document.body.dataset.passes || 0) > n, shown);
}

async function openSource(page, name, source) {
  await page.locator('#openFile').setInputFiles({ name, mimeType: 'text/plain', buffer: Buffer.from(source) });
  await page.getByRole('tab', { name }).waitFor();
}

/// sicasm on a source (and a table file, or the sample one): its object program and error lines.
function native(source, table = readFileSync(join(examplesDir, 'OPTABLE.tab'))) {
  const dir = mkdtempSync(join(tmpdir(), 'sicxe-edit-'));
  try {
    writeFileSync(join(dir, 'p.sxe'), source);
    writeFileSync(join(dir, 'OPTABLE.tab'), table);
    const run = spawnSync(join(binDir, 'sicasm'), ['--optable', join(dir, 'OPTABLE.tab'), join(dir, 'p.sxe')], { encoding: 'utf8' });
    const lines = [...run.stderr.matchAll(/p\.sxe:(\d+):/g)].map((m) => Number(m[1]));
    return { status: run.status, object: run.stdout.replace(/\n$/, ''), errorLines: lines };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/// Puts the caret at the end of a line (from 1) of a code box and types there.
async function typeAtLineEnd(page, boxName, line, keys) {
  const box = page.getByRole('textbox', { name: boxName, exact: true });
  await box.locator('.cm-line').nth(line - 1).click();
  await page.keyboard.press('End');
  for (const key of keys) await page.keyboard.press(key);
}

const PROGRAM = (value, operation = 'LDA') =>
  `PROG\tSTART\t0\nFIRST\t${operation}\tFIVE\n\tRSUB\nFIVE\tWORD\t${value}\n\tEND\tFIRST\n`;

test('pass 2 assembles the intermediate text and the locations as the user edited them', async (t) => {
  const page = await openWorkbench(browser.context);
  await openSource(page, 'edit.sxe', PROGRAM(5));
  await clickPass(page, '패스1');
  await page.getByRole('tab', { name: 'LST Window' }).click();
  const intermediate = (await text(page, '중간 코드')).split('\n');
  const five = intermediate.findIndex((l) => l.startsWith('FIVE\tWORD\t5')) + 1;
  assert.ok(five > 0, intermediate.join('\n'));

  await t.test('an edited constant is the object code, as sicasm gives it for that source', async () => {
    await typeAtLineEnd(page, '중간 코드', five, ['Backspace', '7']);
    await clickPass(page, '패스2');
    const expected = native(PROGRAM(7));
    assert.equal(expected.status, 0);
    assert.equal(await text(page, '목적 프로그램'), expected.object);
    assert.notEqual(expected.object, native(PROGRAM(5)).object);
    // the edit stays in the box, and pass 2 again gives the same
    assert.equal((await text(page, '중간 코드')).split('\n')[five - 1], 'FIVE\tWORD\t7');
    await clickPass(page, '패스2');
    assert.equal(await text(page, '목적 프로그램'), expected.object);
  });

  await t.test('an edited operation too: LDA made LDX', async () => {
    const lda = (await text(page, '중간 코드')).split('\n').findIndex((l) => l.startsWith('FIRST\tLDA')) + 1;
    await typeAtLineEnd(page, '중간 코드', lda, ['Home', 'End', ...Array(5).fill('ArrowLeft'), 'Backspace', 'X']);
    assert.equal((await text(page, '중간 코드')).split('\n')[lda - 1], 'FIRST\tLDX\tFIVE');
    await clickPass(page, '패스2');
    assert.equal(await text(page, '목적 프로그램'), native(PROGRAM(7, 'LDX')).object);
  });

  await t.test('an edited location is where pass 2 takes the statement to be', async () => {
    // LDX moved from 0000 to 0003, right before FIVE at 0006: its displacement is then 0, as
    // sicasm gives it for an LDX that stands right before the word
    const first = (await text(page, '중간 코드')).split('\n').findIndex((l) => l.startsWith('FIRST\tLDX')) + 1;
    assert.equal((await text(page, '위치')).split('\n')[first - 1], '0000');
    await typeAtLineEnd(page, '위치', first, ['Backspace', '3']);
    await clickPass(page, '패스2');
    const before = native('PROG\tSTART\t0\nFIRST\tLDX\tFIVE\nFIVE\tWORD\t7\n\tEND\tFIRST\n');
    const code = before.object.split('\n').find((r) => r.startsWith('T')).slice(9, 15);
    assert.notEqual(code, native(PROGRAM(7, 'LDX')).object.split('\n').find((r) => r.startsWith('T')).slice(9, 15));
    const listed = (await text(page, '리스트')).split('\n').find((l) => l.includes('FIRST'));
    assert.match(listed, /\b0003\b/);
    assert.ok(listed.includes(code), `${listed} / ${code}`);
    assert.ok((await text(page, '목적 프로그램')).includes(code));
  });

  await t.test('pass 1 again writes the intermediate text afresh from the source', async () => {
    await clickPass(page, '패스1');
    assert.equal((await text(page, '중간 코드')).split('\n')[five - 1], 'FIVE\tWORD\t5');
    await clickPass(page, '패스2');
    assert.equal(await text(page, '목적 프로그램'), native(PROGRAM(5)).object);
  });
  assert.deepEqual(page.problems, []);
  await page.close();
});

// ---- the operation-table editor --------------------------------------------------------------

const dialog = (page) => page.getByRole('dialog', { name: 'OPCODE 작성' });
const cell = (page, title, row) => dialog(page).getByRole('textbox', { name: `${title} ${row}`, exact: true });

/// A page whose storage holds nothing of an earlier test.
async function freshWorkbench() {
  const page = await openWorkbench(browser.context);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await page.waitForSelector('body[data-ready="yes"]');
  return page;
}

async function openEditor(page) {
  await page.getByRole('button', { name: 'OPTABLE 작성' }).click();
  await dialog(page).getByRole('grid', { name: 'OP 테이블' }).waitFor();
}

async function editorRows(page) {
  return dialog(page).getByRole('row').evaluateAll((rows) => rows.slice(1)
    .map((row) => [...row.querySelectorAll('input')].map((i) => i.value)));
}

async function saveTable(page, button = '파일 저장') {
  const download = page.waitForEvent('download');
  await dialog(page).getByRole('button', { name: button, exact: true }).click();
  const file = await download;
  return { name: file.suggestedFilename(), bytes: Buffer.concat(await (await file.createReadStream()).toArray()) };
}

const tableOf = (bytes) => Array.from({ length: 99 }, (_, r) => [[0, 7], [7, 7], [14, 4], [18, 2], [20, 20]]
  .map(([offset, width]) => {
    const field = bytes.subarray(r * 40 + offset, r * 40 + offset + width);
    const end = field.indexOf(0);
    return field.subarray(0, end < 0 ? width : end).toString('latin1');
  }));

test('an edited opcode in "OPCODE 작성" is the table both passes use, as sicasm uses the same file', async () => {
  const page = await freshWorkbench();
  const source = PROGRAM(5);
  await openSource(page, 'table.sxe', source);
  await openEditor(page);
  assert.deepEqual(await editorRows(page), Array.from({ length: 99 }, () => ['', '', '', '', '']));
  await dialog(page).getByRole('button', { name: '기본 OP 테이블' }).click();
  const sample = readFileSync(join(examplesDir, 'OPTABLE.tab'));
  await page.waitForFunction(() => document.querySelector('[aria-label="명령어 1"]')?.value !== '');
  assert.deepEqual(await editorRows(page), tableOf(sample));

  // LDA's opcode 00 made 0C (the opcode of STA)
  const rows = await editorRows(page);
  const lda = rows.findIndex((r) => r[0] === 'LDA') + 1;
  await cell(page, 'OPCODE', lda).fill('0C');
  const saved = await saveTable(page);
  assert.equal(saved.name, 'OPTABLE.tab');
  assert.equal(saved.bytes.length, 3960);
  // only LDA's record differs from the sample
  for (let r = 0; r < 99; ++r)
    if (r !== lda - 1) assert.deepEqual(saved.bytes.subarray(r * 40, r * 40 + 40), sample.subarray(r * 40, r * 40 + 40), `record ${r + 1}`);
  assert.equal(tableOf(saved.bytes)[lda - 1][3], '0C');

  await dialog(page).getByRole('button', { name: '닫기' }).click();
  const main = page.getByRole('grid', { name: 'OP 테이블', includeHidden: true });
  assert.equal(await main.count(), 1, 'the closed editor leaves one grid of that name');
  await clickPass(page, '패스1');
  await clickPass(page, '패스2');
  const expected = native(source, saved.bytes);
  assert.equal(expected.status, 0);
  assert.equal(await text(page, '목적 프로그램'), expected.object);
  assert.notEqual(expected.object, native(source).object);

  // kept across a reload: the cells, and the table the passes use
  await page.reload();
  await page.waitForSelector('body[data-ready="yes"]');
  await clickPass(page, '패스1');
  await clickPass(page, '패스2');
  assert.equal(await text(page, '목적 프로그램'), expected.object);
  await openEditor(page);
  assert.equal(await cell(page, 'OPCODE', lda).inputValue(), '0C');
  // the built-in table from the page's tool bar: the editor's table is no longer the one in use
  await dialog(page).getByRole('button', { name: '닫기' }).click();
  await page.getByRole('button', { name: '기본 OP 테이블' }).click();
  await page.reload();
  await page.waitForSelector('body[data-ready="yes"]');
  await clickPass(page, '패스1');
  await clickPass(page, '패스2');
  assert.equal(await text(page, '목적 프로그램'), native(source).object);
  assert.deepEqual(page.problems, []);
  await page.close();
});

/// Texts in code page 949, in one call of Python (Node has no encoder for it).
function cp949(...texts) {
  const run = spawnSync('python3', ['-c', 'import sys, json; print(",".join(t.encode("cp949").hex() for t in json.loads(sys.argv[1])))',
    JSON.stringify(texts)], { encoding: 'utf8' });
  return run.stdout.replace(/\n$/, '').split(',').map((hex) => Buffer.from(hex, 'hex'));
}

// A table whose effects are Korean: in code page 949 (the sample's encoding) and in UTF-8, one
// of them cut inside a character by its field, and a record whose field holds bytes after the NUL.
function koreanTable(encoding) {
  const image = Buffer.alloc(3960, 0);
  const rows = [['LDA', 'm', '3/4', '00', '누산기에 적재'], ['RSUB', '', '3/4', '4C', '돌아가기'],
    ['WORD', '', '3', '--', '한 워드 상수 정의하기']];
  const encoded = encoding === 'utf8' ? rows.flat().map((c) => Buffer.from(c, 'utf8')) : cp949(...rows.flat());
  rows.forEach((cells, r) => {
    [[0, 7], [7, 7], [14, 4], [18, 2], [20, 20]].forEach(([offset, width], c) => {
      const bytes = encoded[r * 5 + c];
      image.fill(0x20, r * 40 + offset, r * 40 + offset + width);
      bytes.copy(image, r * 40 + offset, 0, Math.min(width, bytes.length));
      if (bytes.length < width) image[r * 40 + offset + bytes.length] = 0;
    });
  });
  image.write('xyz', 1 * 40 + 5, 'latin1'); // after RSUB's NUL, inside its field
  return image;
}

test('a .tab in code page 949 or UTF-8 survives open and save byte for byte', async (t) => {
  const page = await freshWorkbench();
  await openEditor(page);
  for (const encoding of ['cp949', 'utf8']) {
    await t.test(encoding, async () => {
      const bytes = koreanTable(encoding);
      await dialog(page).locator('input[type="file"]').setInputFiles({ name: `korean-${encoding}.tab`, mimeType: 'application/octet-stream', buffer: bytes });
      await page.waitForFunction(() => document.querySelector('[aria-label="영향 1"]')?.value === '누산기에 적재');
      assert.equal(await cell(page, '영향', 2).inputValue(), '돌아가기');
      const file = await saveTable(page);
      assert.equal(file.name, `korean-${encoding}.tab`);
      assert.deepEqual(file.bytes, bytes);
      // an edit in the file's encoding: the effect of WORD, and the record of RSUB kept as it was
      await cell(page, '영향', 3).fill('워드');
      const edited = await saveTable(page);
      const expectedEffect = encoding === 'utf8' ? Buffer.from('워드', 'utf8') : cp949('워드')[0];
      assert.deepEqual(edited.bytes.subarray(80 + 20, 80 + 20 + expectedEffect.length), expectedEffect);
      assert.deepEqual(edited.bytes.subarray(0, 80), bytes.subarray(0, 80));
      assert.deepEqual(edited.bytes.subarray(120), bytes.subarray(120));
    });
  }
  await page.close();
});

test('the scratch copy, rows inserted and deleted, and a warning before leaving unsaved cells', async () => {
  const page = await freshWorkbench();
  await openEditor(page);
  await dialog(page).getByRole('button', { name: '임시 파일 열기' }).click();
  await page.getByRole('alertdialog').getByText('OPTABLE.TAB 파일이 존재하지 않습니다').waitFor();
  await page.getByRole('alertdialog').getByRole('button', { name: 'OK' }).click();

  await dialog(page).getByRole('button', { name: '기본 OP 테이블' }).click();
  await page.waitForFunction(() => document.querySelector('[aria-label="명령어 1"]')?.value !== '');
  const before = await editorRows(page);
  await cell(page, '명령어', 2).click();
  await dialog(page).getByRole('button', { name: '줄 넣기' }).click();
  const inserted = await editorRows(page);
  assert.deepEqual(inserted[1], ['', '', '', '', '']);
  assert.deepEqual(inserted.slice(2), before.slice(1, 98));
  await dialog(page).getByRole('button', { name: '임시 파일 저장' }).click();
  await cell(page, '명령어', 2).click();
  await dialog(page).getByRole('button', { name: '줄 지우기' }).click();
  assert.deepEqual(await editorRows(page), before);
  await dialog(page).getByRole('button', { name: '임시 파일 열기' }).click();
  await page.waitForFunction(() => document.querySelector('[aria-label="명령어 2"]')?.value === '');
  assert.deepEqual(await editorRows(page), inserted);

  // unsaved cells: leaving the page asks first
  await cell(page, '영향', 1).fill('바뀜');
  let asked = false;
  page.once('dialog', async (d) => {
    asked = d.type() === 'beforeunload';
    await d.dismiss();
  });
  await page.close({ runBeforeUnload: true });
  await new Promise((ok) => setTimeout(ok, 500));
  assert.ok(asked, 'a warning before leaving');
  if (!page.isClosed()) await page.close();
});

test('bad rows of the table are told with their row, and the passes keep the table they had', async () => {
  const page = await freshWorkbench();
  await openEditor(page);
  await dialog(page).getByRole('button', { name: '기본 OP 테이블' }).click();
  await page.waitForFunction(() => document.querySelector('[aria-label="명령어 1"]')?.value !== '');
  const rows = await editorRows(page);
  const lda = rows.findIndex((r) => r[0] === 'LDA') + 1;
  const sta = rows.findIndex((r) => r[0] === 'STA') + 1;
  const empty = rows.findIndex((r) => r.every((c) => c === '')) + 1;
  await cell(page, 'OPCODE', lda).fill('G1');
  await cell(page, '형식', sta).fill('5');
  await cell(page, '영향', empty).fill('no mnemonic');
  await cell(page, '명령어', lda + 1 === sta ? sta + 1 : lda + 1).fill('TOOLONGNAME');
  await dialog(page).getByRole('button', { name: '패스에 쓰기' }).click();
  const box = page.getByRole('alertdialog');
  const message = await box.locator('p').textContent();
  for (const row of [lda, sta, empty]) assert.match(message, new RegExp(`줄 ${row} : `), message);
  assert.match(message, /G1/);
  assert.match(message, /명령어 : TOOLONGNAME/);
  await box.getByRole('button', { name: 'OK' }).click();
  assert.deepEqual(await dialog(page).locator('[role="row"][aria-invalid="true"]').count(), 4);
  // the passes still use the built-in table: LDA assembles as 00
  await dialog(page).getByRole('button', { name: '닫기' }).click();
  await openSource(page, 'bad.sxe', PROGRAM(5));
  await clickPass(page, '패스1');
  await clickPass(page, '패스2');
  assert.equal(await text(page, '목적 프로그램'), native(PROGRAM(5)).object);
  assert.deepEqual(await errorLines(page), []);
  // a character the file's code page cannot hold is refused on saving, naming its row
  await openEditor(page);
  await cell(page, '영향', 1).fill('✓');
  await dialog(page).getByRole('button', { name: '파일 저장', exact: true }).click();
  assert.match(await page.getByRole('alertdialog').locator('p').textContent(), /줄 1 : 영향 : .*U\+2713/);
  await page.close();
});

test('English: the editor and its buttons by their English names, up and down between rows', async () => {
  const page = await freshWorkbench();
  await page.goto(page.url().replace('?lang=ko', '?lang=en'));
  await page.waitForSelector('body[data-ready="yes"]');
  await page.getByRole('button', { name: 'Make OPTABLE' }).click();
  const editor = page.getByRole('dialog', { name: 'Make OPCODE' });
  await editor.getByRole('grid', { name: 'OP table' }).waitFor();
  const tools = editor.getByRole('toolbar', { name: 'OPCODE tools' });
  for (const name of ['Open file', 'Save file', 'Open temp file', 'Save temp file', 'Built-in OP table'])
    assert.equal(await tools.getByRole('button', { name, exact: true }).count(), 1, name);
  await tools.getByRole('button', { name: 'Built-in OP table' }).click();
  await page.waitForFunction(() => document.querySelector('[aria-label="Mnemonic 1"]')?.value !== '');
  await editor.getByRole('textbox', { name: 'OPCODE 1', exact: true }).click();
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'OPCODE 2');
  await page.keyboard.press('Enter');
  await page.keyboard.press('ArrowUp');
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'OPCODE 2');
  await page.keyboard.type('ZZ');
  await tools.getByRole('button', { name: 'Use for the passes' }).click();
  assert.match(await page.getByRole('alertdialog').locator('p').textContent(), /Row 2 : The OPCODE must be two hexadecimal digits or --: /);
  await page.close();
});
