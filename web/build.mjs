// Bundles the page with esbuild and writes the browser edition in its two forms:
//   site/index.html + site/sicxe-workbench.js + site/sicxe-workbench.css   for a web server
//   sicxe-workbench.html                                                   one file, works from disk
// Both carry the core (the emscripten script with its wasm inside) as the worker's text, so both
// start the worker from a Blob.
// Usage: node build.mjs OUT_DIR CORE_JS TEXTS_JS EXAMPLES_DIR
import * as esbuild from 'esbuild';
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const [out, coreJs, textsJs, examplesDir] = process.argv.slice(2);

const virtual = {
  'virtual:worker-source': () =>
    `export default ${JSON.stringify(readFileSync(coreJs, 'utf8') + '\n' + readFileSync(join(here, 'src/worker.js'), 'utf8'))};`,
  'virtual:texts': () => readFileSync(textsJs, 'utf8'),
  'virtual:examples': () => {
    const names = readdirSync(examplesDir).filter((n) => n.endsWith('.sxe')).sort();
    // as base64: the page hands the core the file's own bytes, whatever their encoding
    return `export default ${JSON.stringify(names.map((name) => ({ name, base64: readFileSync(join(examplesDir, name)).toString('base64') })))};`;
  },
};

const result = await esbuild.build({
  entryPoints: [join(here, 'src/main.js')],
  bundle: true,
  format: 'iife',
  minify: true,
  write: false,
  legalComments: 'none',
  target: ['chrome100', 'firefox100', 'safari15'],
  plugins: [{
    name: 'virtual',
    setup(build) {
      build.onResolve({ filter: /^virtual:/ }, (a) => ({ path: a.path, namespace: 'virtual' }));
      build.onLoad({ filter: /.*/, namespace: 'virtual' }, (a) => ({ contents: virtual[a.path](), loader: 'js' }));
    },
  }],
});
const script = result.outputFiles[0].text;
const style = readFileSync(join(here, 'src/style.css'), 'utf8');
const page = readFileSync(join(here, 'index.html'), 'utf8');

mkdirSync(join(out, 'site'), { recursive: true });
writeFileSync(join(out, 'site/sicxe-workbench.js'), script);
writeFileSync(join(out, 'site/sicxe-workbench.css'), style);
writeFileSync(join(out, 'site/index.html'), page
  .replace('<!--style-->', '<link rel="stylesheet" href="sicxe-workbench.css">')
  .replace('<!--script-->', '<script src="sicxe-workbench.js"></script>'));
// A "</script" inside the inline script would end it early: written as "<\/script" it reads the same.
const inline = script.replace(/<\/script/gi, '<\\/script');
writeFileSync(join(out, 'sicxe-workbench.html'), page
  .replace('<!--style-->', () => `<style>\n${style}</style>`)
  .replace('<!--script-->', () => `<script>${inline}</script>`));
