// The macro processor in the browser edition, driven as a user drives it: "매크로" on Fig. 4.1 fills
// NAMTAB, DEFTAB and ARGTAB and the expanded source's page with what the native sicasm --expand
// prints, and a line of the expansion leads to the source line behind it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { join, resolve } from 'node:path';
import { binDir, openWorkbench } from './browser.mjs';
import { clickPass, sharedBrowser, text } from './session.mjs';
import { examplesDir } from './native.mjs';

const figure = resolve('../tests/macro/fig4_1.sxe');

const browser = sharedBrowser();

const rows = (page, name) => page.locator(`[aria-label="${name}"] .grid-row`)
  .evaluateAll((found) => found.map((r) => [...r.children].map((c) => c.textContent).join('|')));

test('매크로 fills the three tables and the expanded source as sicasm --expand prints it', async () => {
  const page = await openWorkbench(browser.context);
  await page.locator('#openFile').setInputFiles(figure);
  await page.getByRole('tab', { name: 'fig4_1.sxe' }).waitFor();
  await clickPass(page, '매크로');

  // the step brings its pages to the front
  assert.equal(await page.getByRole('tab', { name: '매크로' }).getAttribute('aria-selected'), 'true');
  assert.equal(await page.getByRole('tab', { name: '확장 소스' }).getAttribute('aria-selected'), 'true');
  // RDBUFF: prototype, 13 statements and MEND (the comments are not stored); then WRBUFF's 10 rows
  assert.deepEqual(await rows(page, 'NAMTAB'), ['RDBUFF|1|15', 'WRBUFF|16|25']);
  assert.equal(await page.locator('[aria-label="DEFTAB"]').getAttribute('aria-rowcount'), '26');
  const definitions = await rows(page, 'DEFTAB');
  assert.match(definitions[0], /^1\|RDBUFF\s+MACRO\s+&INDEV,&BUFADR,&RECLTH$/);
  assert.match(definitions[5], /^6\|\s*TD\s+=X'\?1'/);
  // the last invocation: ENDFIL WRBUFF 05,EOF,THREE
  assert.deepEqual(await rows(page, 'ARGTAB'), ['?1|&OUTDEV|05', '?2|&BUFADR|EOF', '?3|&RECLTH|THREE']);

  const native = spawnSync(join(binDir, 'sicasm'), ['--optable', join(examplesDir, 'OPTABLE.tab'), '--expand', figure],
    { encoding: 'utf8' });
  assert.equal(native.status, 0);
  assert.equal(await text(page, '확장된 소스'), native.stdout.replace(/\n$/, ''));

  // the first statement RDBUFF generated leads to the invocation
  const source = readFileSync(figure, 'latin1').split(/\r?\n/);
  const invocation = source.findIndex((l) => l.startsWith('CLOOP')) + 1;
  const expanded = page.getByRole('textbox', { name: '확장된 소스', exact: true });
  await expanded.locator('.cm-line', { hasText: /^\.CLOOP/ }).waitFor();
  await expanded.locator('.cm-line', { hasText: /^\.CLOOP/ }).locator('xpath=following-sibling::div[1]').dblclick();
  await page.getByText(`줄 : ${invocation}`, { exact: true }).waitFor();
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a stray MEND is an error of the macro step, on its line', async () => {
  const page = await openWorkbench(browser.context);
  await page.locator('#openFile').setInputFiles({ name: 'stray.sxe', mimeType: 'text/plain',
    buffer: Buffer.from('P START 0\nM MACRO\n LDA X\n MEND\n M\n MEND\nX WORD 1\n END P\n') });
  await page.getByRole('tab', { name: 'stray.sxe' }).waitFor();
  await clickPass(page, '매크로');
  const errors = page.getByRole('listbox', { name: '오류 목록' });
  assert.deepEqual(await errors.locator('[data-line]').evaluateAll((items) => items.map((i) => Number(i.dataset.line))), [6]);
  await errors.locator('[data-line="6"]').dblclick();
  await page.getByText('줄 : 6', { exact: true }).waitFor();
  await page.close();
});
