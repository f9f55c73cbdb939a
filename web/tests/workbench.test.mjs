// The browser edition driven in headless Chromium as a user drives it, by the accessible names
// the window has, and compared with the native sicasm and sicrun.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import { spawnSync } from 'node:child_process';
import { binDir, oneFileUrl, openWorkbench, webDir } from './browser.mjs';
import { clickPass, sharedBrowser, text } from './session.mjs';
import { examplesDir, nativeAssemble, nativeMessages, nativeRun } from './native.mjs';

const browser = sharedBrowser();

const errorLines = (page, listName = '오류 목록') =>
  page.getByRole('listbox', { name: listName }).locator('[data-line]')
    .evaluateAll((items) => items.map((i) => Number(i.dataset.line)));

async function openExample(page, name) {
  await page.getByRole('combobox', { name: '예제 열기' }).selectOption(name);
  await page.getByRole('tab', { name }).waitFor();
}

/// Both passes as sicasm runs them: pass 2 only after a pass 1 without errors.
async function assemble(page) {
  await clickPass(page, '패스1');
  if ((await errorLines(page)).length) return;
  await clickPass(page, '패스2');
}

const examples = readdirSync(examplesDir).filter((n) => n.endsWith('.sxe')).sort();

test('every example gives the listing, object program, error lines and monitoring log of the native sicasm', async (t) => {
  const page = await openWorkbench(browser.context);
  for (const name of examples) {
    await t.test(name, async () => {
      const native = nativeAssemble(join(examplesDir, name));
      await openExample(page, name);
      // the monitoring log of each pass, one after the other as sicasm --trace writes them
      let log = '';
      const logged = async () => {
        const shown = await text(page, '모니터링 로그');
        if (shown) log += shown + '\n';
      };
      await clickPass(page, '패스1');
      await logged();
      if (!(await errorLines(page)).length) {
        await clickPass(page, '패스2');
        await logged();
      }
      assert.equal(log, native.trace);
      assert.deepEqual(await errorLines(page), native.errorLines);
      assert.equal(await text(page, '리스트'), native.listing.replace(/\n$/, ''));
      if (native.status === 0) assert.equal(await text(page, '목적 프로그램'), native.object.replace(/\n$/, ''));
    });
  }
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('COPY gives sicasm\'s object program, and the machine copies device F1 to 05 as sicrun does', async () => {
  const page = await openWorkbench(browser.context);
  await openExample(page, 'copy.sxe');
  await assemble(page);
  const native = nativeAssemble(join(examplesDir, 'copy.sxe'));
  const object = await text(page, '목적 프로그램');
  assert.match(object, /^HCOPY  000000001077\n/);
  assert.equal(object, native.object.replace(/\n$/, ''));

  const input = 'THE QUICK BROWN FOX\0';
  await page.getByRole('tab', { name: '[ 실행 ]' }).click();
  await page.getByRole('textbox', { name: '장치 번호' }).fill('F1');
  await page.getByRole('textbox', { name: '장치 입력' }).fill(input);
  await page.getByRole('button', { name: '입력 넣기' }).click();
  await page.getByRole('button', { name: '실행', exact: true }).click();
  await page.getByRole('button', { name: '멈춤' }).waitFor({ state: 'visible' });
  await page.waitForFunction(() => document.querySelector('.machine-status').textContent.includes('프로그램이 정상 종료되었습니다.'));
  const written = await page.getByRole('region', { name: '장치 출력' }).locator('.device')
    .evaluateAll((ds) => Object.fromEntries(ds.map((d) => [d.querySelector('strong').textContent, d.querySelector('.device-written').textContent])));
  assert.equal(written['05'], nativeRun(native.object, { F1: input }, ['05'])['05']);
  assert.equal(written['05'], 'THE QUICK BROWN FOXEOF');
  const registers = await page.getByRole('table', { name: '레지스터' }).innerText();
  assert.match(registers, /PC\s+FFFFFF\s+-1/);

  const download = page.waitForEvent('download');
  await page.getByRole('region', { name: '장치 출력' }).locator('.device', { hasText: /^05/ }).getByRole('button', { name: '내려받기' }).click();
  const file = await download;
  assert.equal(file.suggestedFilename(), '05.dev');
  await page.close();
});

test('a breakpoint set by clicking a listing line stops the run before its instruction', async () => {
  const page = await openWorkbench(browser.context);
  await openExample(page, 'copy.sxe');
  await assemble(page);
  await page.getByRole('tab', { name: '[ 실행 ]' }).click();
  const listing = page.getByRole('textbox', { name: '실행 리스트' });
  // CLOOP +JSUB RDREC at 0006
  await listing.locator('.cm-line', { hasText: /^0006/ }).click();
  await page.getByRole('button', { name: '실행', exact: true }).click();
  await page.waitForFunction(() => document.querySelector('.machine-status').textContent.includes('중단점에서 멈췄습니다.'));
  assert.match(await page.getByRole('table', { name: '레지스터' }).innerText(), /PC\s+000006\s+6/);
  await page.getByRole('button', { name: '한 단계' }).click();
  await page.waitForFunction(() => /PC\s+001036/.test(document.querySelector('.registers').innerText));
  await page.close();
});

test('a double click or Enter on an error puts the caret on its source line', async () => {
  const page = await openWorkbench(browser.context);
  await openExample(page, 'errors.sxe');
  await assemble(page);
  const lines = await errorLines(page);
  assert.ok(lines.length >= 2, 'errors.sxe reports errors');
  const errors = page.getByRole('listbox', { name: '오류 목록' });
  await errors.locator(`[data-line="${lines[0]}"]`).first().dblclick();
  await page.getByRole('contentinfo').or(page.getByRole('region', { name: '상태 표시줄' })).getByText(`줄 : ${lines[0]}`).waitFor();
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), '소스 코드');
  // the gutter marks every line with an error
  assert.equal(await page.locator('.cm-error-gutter .error-mark').count(), new Set(lines).size);

  await errors.locator(`[data-line="${lines[1]}"]`).first().click();
  await page.keyboard.press('Enter');
  await page.getByText(`줄 : ${lines[1]}`).waitFor();

  // a listing line leads to the source line it lists: COPY's CLOOP at 0006 is line 5
  await openExample(page, 'copy.sxe');
  await assemble(page);
  await page.getByRole('tab', { name: 'List Window' }).click();
  await page.getByRole('textbox', { name: '리스트', exact: true }).locator('.cm-line', { hasText: /^0006/ }).dblclick();
  await page.getByText('줄 : 5', { exact: true }).waitFor();
  await page.close();
});

test('F8 and Shift+F8 walk the error lines from the one last shown, round from the other end', async () => {
  const page = await openWorkbench(browser.context);
  await openExample(page, 'errors.sxe');
  await assemble(page);
  const native = nativeAssemble(join(examplesDir, 'errors.sxe')).errorLines;
  assert.ok(native.length >= 3, 'errors.sxe reports several errors');
  const caret = () => page.locator('#caretLine').textContent();
  const press = async (key, line) => {
    await page.keyboard.press(key);
    await page.waitForFunction((l) => document.querySelector('#caretLine').textContent === `줄 : ${l}`, line);
  };
  await page.getByRole('textbox', { name: '소스 코드' }).click();
  for (const line of native) await press('F8', line);
  await press('F8', native[0]);  // round to the first
  await press('Shift+F8', native[native.length - 1]);  // and back round to the last
  await press('Shift+F8', native[native.length - 2]);
  // from the error chosen in the list
  const errors = page.getByRole('listbox', { name: '오류 목록' });
  await errors.locator(`[data-line="${native[1]}"]`).first().dblclick();
  await press('F8', native[2]);
  assert.match(await caret(), /^줄 : /);
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), '소스 코드');
  assert.deepEqual(page.problems, []);
  await page.close();
});

// ". 한글 주석 똠방각하 ·" in code page 949 (똠 only in the unified Hangul code), then a statement.
const CP949_SOURCE = Buffer.from('2e20c7d1b1db20c1d6bcae208c63b9e6b0a2c7cf20a1a40d0a' +
  Buffer.from('PROG\tSTART\t0\r\n\tRSUB\r\n\tEND\tPROG\r\n').toString('hex'), 'hex');
const UTF8_SOURCE = Buffer.from('. 한글 주석 — ünïcödé\nPROG\tSTART\t0\n\tRSUB\n\tEND\tPROG\n', 'utf8');

test('a code page 949 and a UTF-8 source survive open and save byte for byte', async (t) => {
  const page = await openWorkbench(browser.context);
  for (const [name, bytes, comment] of [['hangul.sxe', CP949_SOURCE, '. 한글 주석 똠방각하 ·'], ['utf8.sxe', UTF8_SOURCE, '. 한글 주석 — ünïcödé']]) {
    await t.test(name, async () => {
      await page.locator('#openFile').setInputFiles({ name, mimeType: 'text/plain', buffer: bytes });
      await page.getByRole('tab', { name }).waitFor();
      assert.equal((await text(page, '소스 코드')).split('\n')[0], comment);
      const download = page.waitForEvent('download');
      await page.getByRole('button', { name: '저장', exact: true }).click();
      const file = await download;
      assert.equal(file.suggestedFilename(), name);
      const saved = await (await file.createReadStream()).toArray();
      assert.deepEqual(Buffer.concat(saved), bytes);
    });
  }
  // the passes read the code page 949 source as sicasm does
  await page.locator('#openFile').setInputFiles({ name: 'again.sxe', mimeType: 'text/plain', buffer: CP949_SOURCE });
  await page.getByRole('tab', { name: 'again.sxe' }).waitFor();
  await assemble(page);
  assert.deepEqual(await errorLines(page), []);
  const dir = mkdtempSync(join(tmpdir(), 'sicxe-cp949-'));
  writeFileSync(join(dir, 'again.sxe'), CP949_SOURCE);
  const native = nativeAssemble(join(dir, 'again.sxe'), 'cp949');
  rmSync(dir, { recursive: true });
  assert.equal(native.status, 0);
  assert.equal(await text(page, '목적 프로그램'), native.object.replace(/\n$/, ''));
  assert.equal(await text(page, '리스트'), native.listing.replace(/\n$/, ''));
  await page.close();
});

test('the page comes back with its source after a reload', async () => {
  const page = await openWorkbench(browser.context);
  await openExample(page, 'sic.sxe');
  const source = page.getByRole('textbox', { name: '소스 코드' });
  await source.click();
  await page.keyboard.press('Control+End');
  await page.keyboard.type('. KEPT ACROSS A RELOAD');
  const typed = await text(page, '소스 코드');
  await page.reload();
  await page.waitForSelector('body[data-ready="yes"]');
  assert.equal(await text(page, '소스 코드'), typed);
  await page.getByRole('tab', { name: '*sic.sxe' }).waitFor();
  await page.close();
});

test('a browser without WebAssembly\'s exception handling is told which browsers run the page', async () => {
  const page = await browser.context.newPage();
  // as an older browser answers: the core's try blocks are no WebAssembly it knows
  await page.addInitScript(() => {
    WebAssembly.validate = () => false;
  });
  await page.goto(oneFileUrl('?lang=en'));
  const box = page.getByRole('alertdialog');
  await box.waitFor();
  assert.match(await box.textContent(), /lacks WebAssembly exception handling.*Firefox 100/);
  // the page itself is there, the core not started
  await page.getByRole('textbox', { name: 'Source' }).waitFor();
  assert.equal(await page.evaluate(() => document.body.dataset.ready), undefined);
  await page.close();
});

test('English: the same pages, grids and buttons by their English names', async () => {
  const page = await openWorkbench(browser.context, '?lang=en');
  await page.getByRole('combobox', { name: 'Open an example' }).selectOption('errors.sxe');
  await page.getByRole('button', { name: 'Pass 1' }).click();
  await page.getByRole('tab', { name: 'Symbol table' }).click();
  await page.getByRole('grid', { name: 'Symbol table' }).getByRole('columnheader', { name: 'Address' }).waitFor();
  const errors = page.getByRole('listbox', { name: 'Errors' });
  // the core speaks English too: each error as sicasm --lang en says it, and no Korean left
  const shown = await errors.locator('[data-line]').evaluateAll((items) => items.map((i) => i.textContent));
  const english = nativeMessages(join(examplesDir, 'errors.sxe'), 'en');
  assert.ok(english.length > 0);
  assert.equal(shown.length, english.length);
  english.forEach(({ line, text: message }, i) => assert.ok(shown[i].includes(`${line}: ${message}`), `${shown[i]} / ${message}`));
  assert.ok(!shown.some((s) => /[\uAC00-\uD7A3]/.test(s)), shown.join('\n'));
  const first = errors.locator('[data-line]').first();
  const line = Number(await first.getAttribute('data-line'));
  await first.dblclick();
  await page.getByText(`Line: ${line}`).waitFor();
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Source');
  for (const [role, name] of [['button', 'Pass 2'], ['tab', 'LST Window'], ['tab', 'List Window'], ['tab', 'OBJ Window'],
    ['textbox', 'Listing'], ['textbox', 'Object program'], ['grid', 'OP table']])
    assert.equal(await page.getByRole(role, { name, exact: true, includeHidden: true }).count(), 1, `${role} ${name}`);
  // the switch turns the page back to Korean, and keeps the choice
  await page.getByRole('combobox', { name: 'Language' }).selectOption('ko');
  await page.getByRole('button', { name: '패스2' }).waitFor();
  assert.equal(await page.evaluate(() => localStorage.getItem('sicxe.lang')), 'ko');
  await page.close();
});

test('both forms: the site from a web server, and the one file from disk without the network', async (t) => {
  await t.test('the one file asks for nothing beyond itself', async () => {
    const asked = [];
    const page = await browser.context.newPage();
    page.on('request', (r) => /^(file|blob|data):/.test(r.url()) || asked.push(r.url()));
    await page.route(/^https?:/, (route) => route.abort());
    await page.goto(oneFileUrl('?lang=ko'));
    await page.waitForSelector('body[data-ready="yes"]');
    await openExample(page, 'copy.sxe');
    await assemble(page);
    assert.match(await text(page, '목적 프로그램'), /^HCOPY  000000001077/);
    assert.deepEqual(asked, []);
    await page.close();
  });
  await t.test('the site', async () => {
    const root = join(webDir, 'site');
    const server = createServer((req, res) => {
      const file = join(root, new URL(req.url, 'http://localhost').pathname.replace(/\/$/, '/index.html'));
      if (!file.startsWith(root)) return res.writeHead(403).end();
      let body;
      try {
        body = readFileSync(file);
      } catch {
        return res.writeHead(404).end();
      }
      const type = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' }[extname(file)];
      res.writeHead(200, { 'content-type': `${type}; charset=utf-8` }).end(body);
    });
    await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
    try {
      const page = await browser.context.newPage();
      await page.goto(`http://127.0.0.1:${server.address().port}/?lang=ko`);
      await page.waitForSelector('body[data-ready="yes"]');
      await openExample(page, 'copy.sxe');
      await assemble(page);
      assert.equal(await text(page, '목적 프로그램'), nativeAssemble(join(examplesDir, 'copy.sxe')).object.replace(/\n$/, ''));
      await page.close();
    } finally {
      server.close();
    }
  });
});

test('a source dropped on the page opens, and a .tab the user opens is the table both passes use', async () => {
  const page = await openWorkbench(browser.context);
  await page.evaluate((bytes) => {
    const data = new DataTransfer();
    data.items.add(new File([new Uint8Array(bytes)], 'dropped.sxe'));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, [...CP949_SOURCE]);
  await page.getByRole('tab', { name: 'dropped.sxe' }).waitFor();

  // the sample table without RSUB: the source's RSUB is then an unknown operation, as for sicasm
  const table = readFileSync(join(examplesDir, 'OPTABLE.tab'));
  const row = [...Array(99).keys()].find((r) => table.subarray(r * 40, r * 40 + 7).toString('latin1').startsWith('RSUB'));
  table.fill(0, row * 40, row * 40 + 40);
  const dir = mkdtempSync(join(tmpdir(), 'sicxe-tab-'));
  writeFileSync(join(dir, 'OPTABLE.tab'), table);
  writeFileSync(join(dir, 'dropped.sxe'), CP949_SOURCE);
  const native = spawnSync(join(binDir, 'sicasm'), ['--optable', join(dir, 'OPTABLE.tab'), join(dir, 'dropped.sxe')], { encoding: 'utf8' });
  rmSync(dir, { recursive: true });
  const nativeLines = [...native.stderr.matchAll(/dropped\.sxe:(\d+):/g)].map((m) => Number(m[1]));
  assert.deepEqual(nativeLines, [3]);

  // the grid shows the operations the table holds: one row fewer
  const grid = page.getByRole('grid', { name: 'OP 테이블', includeHidden: true });
  const rows = Number(await grid.getAttribute('aria-rowcount'));
  await page.locator('#opTableFile').setInputFiles({ name: 'OPTABLE.tab', mimeType: 'application/octet-stream', buffer: table });
  await page.waitForFunction((n) => Number(document.querySelector('[aria-label="OP 테이블"]').getAttribute('aria-rowcount')) === n - 1, rows);
  await assemble(page);
  assert.deepEqual(await errorLines(page), nativeLines);
  await page.getByRole('button', { name: '기본 OP 테이블' }).click();
  await page.waitForFunction((n) => Number(document.querySelector('[aria-label="OP 테이블"]').getAttribute('aria-rowcount')) === n, rows);
  await assemble(page);
  assert.deepEqual(await errorLines(page), []);
  await page.close();
});
