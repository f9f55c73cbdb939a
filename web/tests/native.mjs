// The native build's answers, to compare the browser edition with: sicasm's listing, object
// program, error lines and monitoring log for a source, with the sample operation table.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { binDir } from './browser.mjs';

export const examplesDir = resolve('../examples');

/// encoding: the source's, 'utf-8' or 'cp949'.
export function nativeAssemble(source, encoding = 'utf-8') {
  const dir = mkdtempSync(join(tmpdir(), 'sicxe-native-'));
  try {
    const listing = join(dir, 'listing.txt');
    const trace = join(dir, 'trace.txt');
    const run = spawnSync(join(binDir, 'sicasm'),
      ['--optable', join(examplesDir, 'OPTABLE.tab'), '--listing', listing, '--trace', trace, source], { encoding: 'utf8' });
    const name = source.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
    const errorLines = [...run.stderr.matchAll(new RegExp(`^${name}:(\\d+):`, 'gm'))].map((m) => Number(m[1]));
    // the listing and the trace are in the source's encoding: UTF-8, or code page 949, which
    // Python decodes whole (a Node built with small ICU does not know the unified Hangul code)
    const readText = (file) => {
      try {
        return encoding === 'utf-8' ? readFileSync(file, 'utf8')
          : execFileSync('python3', ['-c', 'import sys; sys.stdout.write(open(sys.argv[1], "rb").read().decode("cp949"))', file],
            { encoding: 'utf8' });
      } catch {
        return '';  // pass 1 failed: no listing
      }
    };
    const listingText = readText(listing);
    return { status: run.status, object: run.stdout, listing: listingText, errorLines, trace: readText(trace) };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/// sicasm's error messages for a source in a language ('ko' or 'en'): [{line, text}] in order.
export function nativeMessages(source, lang) {
  const run = spawnSync(join(binDir, 'sicasm'),
    ['--lang', lang, '--optable', join(examplesDir, 'OPTABLE.tab'), source], { encoding: 'utf8' });
  const name = source.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  return [...run.stderr.matchAll(new RegExp(`^${name}:(\\d+): (.*)$`, 'gm'))].map((m) => ({ line: Number(m[1]), text: m[2] }));
}

/// sicrun on an object program with device inputs ({F1: bytes}); the named output devices' bytes.
export function nativeRun(objectText, inputs, outputs) {
  const dir = mkdtempSync(join(tmpdir(), 'sicxe-run-'));
  try {
    writeFileSync(join(dir, 'program.obj'), objectText);
    for (const [device, bytes] of Object.entries(inputs)) writeFileSync(join(dir, `${device}.dev`), bytes);
    spawnSync(join(binDir, 'sicrun'), ['program.obj'], { cwd: dir });
    return Object.fromEntries(outputs.map((d) => [d, readFileSync(join(dir, `${d}.dev`), 'latin1')]));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
