// Debian's Chromium driven by playwright-core: no browser download, a fresh profile each time,
// nothing reaching the network.
import { chromium } from 'playwright-core';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

export const webDir = resolve(process.env.SICXE_WEB || '../build-web');
export const binDir = resolve(process.env.SICXE_BIN || '../build/cli');
export const oneFileUrl = (query = '') => pathToFileURL(join(webDir, 'sicxe-workbench.html')).href + query;

/// A browser with a fresh profile folder; close() ends it and removes the folder.
export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'sicxe-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    acceptDownloads: true,
    viewport: { width: 1280, height: 800 },
    args: ['--no-sandbox', '--headless', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
      '--allow-file-access-from-files'],
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

/// A page of the one-file edition opened from disk, the core ready.
export async function openWorkbench(context, query = '?lang=ko') {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  await page.goto(oneFileUrl(query));
  await page.waitForSelector('body[data-ready="yes"]');
  page.problems = problems;
  return page;
}
