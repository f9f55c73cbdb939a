// The page's side of the worker: every call of the core is a promise. The worker is started from
// a Blob of the core's script and the worker's text, which works from a web server and from disk
// alike (a page opened from file:// may not start a worker from another file).
import workerSource from 'virtual:worker-source';
import { unpackProducts } from './products.js';

let worker = null;
let nextId = 1;
const pending = new Map();
// The big products of the last pass as the page has them: the core sends one again only when it
// changed.
const kept = {};

/// Where the last answer's time went (ms): the worker's own time in the core, and the rest until the
/// page held the answer (the message both ways, and reading the products).
export const lastCall = { worker: 0, handing: 0 };

function start() {
  const url = URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' }));
  worker = new Worker(url);
  worker.onmessage = (event) => {
    const { id, result, products, spent, error } = event.data;
    const waiting = pending.get(id);
    pending.delete(id);
    if (error !== undefined) {
      waiting.reject(new Error(error));
      return;
    }
    const answer = products ? unpackProducts(result, products, kept) : result;
    lastCall.worker = spent;
    lastCall.handing = performance.now() - waiting.sent - spent;
    waiting.resolve(answer);
  };
  worker.onerror = (event) => {
    for (const waiting of pending.values()) waiting.reject(new Error(event.message || 'worker'));
    pending.clear();
  };
}

/// Whether this browser can run the core: it is built with WebAssembly's own exception handling
/// (Chrome and Edge 95, Firefox 100, Safari 15.2 and later), which an older browser refuses only
/// when the worker compiles it. A module of one function holding an empty try block tells.
export function coreRuns() {
  const tryBlock = [0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 4, 1, 0x60, 0, 0, 3, 2, 1, 0,
    0x0a, 7, 1, 5, 0, 6, 0x40, 0x0b, 0x0b];
  return typeof WebAssembly === 'object' && WebAssembly.validate(new Uint8Array(tryBlock));
}

/// Calls one function of the bridge (web/bridge/Bridge.cpp) with plain arguments.
export function callCore(call, ...args) {
  if (!worker) start();
  return new Promise((resolve, reject) => {
    const id = nextId++;
    pending.set(id, { resolve, reject, sent: performance.now() });
    worker.postMessage({ id, call, args });
  });
}
