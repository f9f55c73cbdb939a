// What the user edits between and for the passes, in headless Chromium: the intermediate text and
// its locations that pass 2 reads. Compared with the native sicasm on the same program.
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
