// Takes the README's picture of the browser edition: COPY assembled, its listing in front.
// Usage (in web/, after make web): node screenshot.mjs ../docs/browser.png
import { launch, openWorkbench } from './tests/browser.mjs';

const out = process.argv[2];
const browser = await launch();
try {
  const page = await openWorkbench(browser.context, '?lang=ko');
  await page.getByRole('combobox', { name: '예제 열기' }).selectOption('copy.sxe');
  await page.getByRole('tab', { name: 'copy.sxe' }).waitFor();
  for (const name of ['패스1', '패스2']) {
    const shown = await page.evaluate(() => Number(document.body.dataset.passes || 0));
    await page.getByRole('button', { name }).click();
    await page.waitForFunction((n) => Number(document.body.dataset.passes || 0) > n, shown);
  }
  await page.getByRole('tab', { name: 'List Window' }).click();
  await page.getByRole('tab', { name: '  [ 모니터링 ]  ' }).click();
  await page.screenshot({ path: out });
} finally {
  await browser.close();
}
