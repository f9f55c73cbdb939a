// What the browser tests share: one browser for a test file, started before its first test and
// closed after its last, and the page driven as a user drives it.
import { before, after } from 'node:test';
import { launch } from './browser.mjs';

/// The test file's browser; its context exists from the first test on.
export function sharedBrowser() {
  let running = null;
  before(async () => {
    running = await launch();
  });
  after(async () => {
    await running.close();
  });
  return {
    get context() {
      return running.context;
    },
  };
}

/// The whole text of a code box by its accessible name.
export const text = (page, name) => page.evaluate((n) => window.sicxe.text(n), name);

/// Clicks the button of a pass (or of the macro step) and waits until the page has shown it.
export async function clickPass(page, name) {
  const shown = await page.evaluate(() => Number(document.body.dataset.passes || 0));
  await page.getByRole('button', { name, exact: true }).click();
  await page.waitForFunction((n) => Number(document.body.dataset.passes || 0) > n, shown);
}
