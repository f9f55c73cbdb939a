// The browser edition's figures, for make bench: a source of 100 000 lines through both passes in
// headless Chromium against the native sicasm on the same source in the same run (fastest and
// median of five; the worker's own time in the core and the handing over apart; until the page
// holds the products, and until it has shown them with the monitoring log), and how long the
// page's own thread was held meanwhile; the one-file edition's size gzipped; the time to the
// first render of the one file opened from disk.
// Usage: node bench/web-bench.mjs SOURCE (SICXE_WEB, SICXE_BIN as for the tests)
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, openWorkbench, oneFileUrl, webDir, binDir } from '../tests/browser.mjs';

const source = process.argv[2];
const RUNS = 5;
const lines = readFileSync(source, 'latin1').split('\n').length - 1;

/// One run of the native sicasm on the source, in seconds. It runs beside each timed run of the
/// page as well, so that both meet the same load on the machine; the fastest of all counts.
const nativeTimes = [];
function nativeRun() {
  const start = process.hrtime.bigint();
  const run = spawnSync(join(binDir, 'sicasm'), ['--optable', '../examples/OPTABLE.tab', source], { stdio: 'ignore' });
  if (run.status !== 0) throw new Error(`sicasm exit ${run.status}`);
  nativeTimes.push(Number(process.hrtime.bigint() - start) / 1e9);
}

/// Both passes through the buttons; resolves when the page has shown the second.
async function bothPasses(page, onEach = () => {}) {
  for (const name of ['패스1', '패스2']) {
    const shown = await page.evaluate(() => Number(document.body.dataset.passes || 0));
    await page.getByRole('button', { name }).click();
    await page.waitForFunction((n) => Number(document.body.dataset.passes || 0) > n, shown, { timeout: 120000 });
    await onEach();
  }
}

/// Opens a file in the page and waits until the editor holds its lines.
async function open(page, file, count) {
  await page.locator('#openFile').setInputFiles(file);
  await page.waitForFunction((n) => window.sicxe.text('소스 코드').split('\n').length >= n, count);
}

/// Each timed run: both passes until the page holds the products (core), of that the worker's own
/// time in the core (worker) and the rest, the messages and reading the products (handing), then
/// until the page has shown them and the monitoring log that follows them (shown), and the longest
/// the page's thread was held (gap).
async function pageRuns(browser) {
  const page = await openWorkbench(browser.context);
  const runs = [];
  for (let i = 0; i < RUNS; ++i) {
    // The worker sends a product only when it changed since the last pass: every timed run
    // follows both passes of another program, so nothing of the big one is kept from before.
    const other = join('..', 'examples', 'copy.sxe');
    await open(page, other, readFileSync(other, 'latin1').split('\n').length - 1);
    await bothPasses(page);
    await open(page, source, lines);
    nativeRun();
    // the longest the page's thread went without running a timer of 10 ms, during both passes
    await page.evaluate(() => {
      window.benchGap = 0;
      let last = performance.now();
      window.benchTimer = setInterval(() => {
        const now = performance.now();
        window.benchGap = Math.max(window.benchGap, now - last);
        last = now;
      }, 10);
    });
    const run = { core: 0, worker: 0, handing: 0, shown: 0 };
    await bothPasses(page, async () => {
      const t = await page.evaluate(() => window.sicxe.timings);
      for (const key of Object.keys(run)) run[key] += t[key] / 1000;
    });
    run.gap = await page.evaluate(() => (clearInterval(window.benchTimer), window.benchGap));
    if ((await page.evaluate(() => document.querySelectorAll('[data-line]').length)) !== 0) throw new Error('errors');
    runs.push(run);
  }
  await page.close();
  return runs;
}

/// The fastest and the median of the runs, by key.
function spread(runs, key) {
  const sorted = runs.map((r) => r[key]).sort((a, b) => a - b);
  return { min: sorted[0], median: sorted[sorted.length >> 1] };
}

async function firstRender(browser) {
  let best = { rendered: Infinity };
  for (let i = 0; i < RUNS; ++i) {
    // a first visit: no source kept from an earlier one
    await browser.context.clearCookies();
    const page = await browser.context.newPage();
    await page.goto(oneFileUrl('?lang=ko'));
    await page.evaluate(() => localStorage.clear());
    await page.goto(oneFileUrl('?lang=ko'));
    await page.waitForSelector('body[data-ready="yes"]');
    const marks = await page.evaluate(() => ({
      rendered: performance.getEntriesByName('sicxe-rendered')[0].startTime,
      ready: performance.getEntriesByName('sicxe-ready')[0].startTime,
    }));
    if (marks.rendered < best.rendered) best = marks;
    await page.close();
  }
  return best;
}

const browser = await launch();
try {
  for (let i = 0; i < RUNS; ++i) nativeRun();
  const runs = await pageRuns(browser);
  const native = Math.min(...nativeTimes);
  const render = await firstRender(browser);
  const oneFile = readFileSync(join(webDir, 'sicxe-workbench.html'));
  const gzipped = gzipSync(oneFile, { level: 9 }).length;
  const core = spread(runs, 'core');
  const ratio = core.min / native;
  const line = (title, key, unit = 's', digits = 3, scale = 1) => {
    const { min, median } = spread(runs, key);
    return `  ${title.padEnd(38)}${(min * scale).toFixed(digits)} ${unit}  (median ${(median * scale).toFixed(digits)} ${unit})`;
  };
  console.log(`browser edition, ${lines} lines (fastest of ${RUNS} runs, median beside; wall time):`);
  console.log(`  native sicasm, whole process         ${native.toFixed(3)} s  (fastest of ${nativeTimes.length}, beside the page's runs)`);
  console.log(`${line('page: both passes in the worker', 'core')}  ${ratio.toFixed(2)}x native; target at most 4x`);
  console.log(line('  of it the core, in the worker', 'worker'));
  console.log(line('  of it handing the products over', 'handing'));
  console.log(`${line('page: until both passes are shown', 'shown')}  ${(spread(runs, 'shown').min / native).toFixed(2)}x native, monitoring logs included`);
  console.log(line("page's thread held at most", 'gap', 'ms', 0, 1));
  console.log(`  one file: ${(oneFile.length / 1024).toFixed(0)} KB, gzipped ${(gzipped / 1024).toFixed(0)} KB (target at most 1024 KB)`);
  console.log(`  one file from disk: first render ${render.rendered.toFixed(0)} ms, core ready ${render.ready.toFixed(0)} ms`);
  if (ratio > 4 || gzipped > 1024 * 1024) process.exitCode = 1;
} finally {
  await browser.close();
}
