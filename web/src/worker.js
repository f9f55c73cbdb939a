// The worker around the core: the emscripten module (createSicxeCore) stands before this text in
// the same script. Calls are answered one at a time, in the order the page sent them; a call that
// returns JSON text is parsed here, so the page's thread only receives plain objects. A pass
// returns its small products as JSON ("json") and its big ones beside it (texts as bytes, tables
// in compact form, the listing's line tables, null for one the pass left as it was): they go on
// to the page as "products", their buffers handed over, not copied (src/products.js reads them).
// Each answer tells how long the worker spent on it ("spent", ms).
const ready = createSicxeCore();

/// The buffers of the arrays in products (and in the compact tables among them).
function buffers(products) {
  const found = [];
  for (const value of Object.values(products)) {
    if (ArrayBuffer.isView(value)) found.push(value.buffer);
    else if (value && ArrayBuffer.isView(value.cells)) found.push(value.cells.buffer, value.ends.buffer);
  }
  return found;
}

self.onmessage = async (event) => {
  const { id, call, args } = event.data;
  try {
    const core = await ready;
    const began = performance.timeOrigin + performance.now();
    let result = core[call](...args);
    if (typeof result === 'string') result = JSON.parse(result);
    if (result && typeof result.json === 'string') {
      const { json, ...products } = result;
      result = JSON.parse(json);
      const spent = performance.timeOrigin + performance.now() - began;
      self.postMessage({ id, result, products, spent }, buffers(products));
    } else {
      self.postMessage({ id, result, spent: performance.timeOrigin + performance.now() - began });
    }
  } catch (error) {
    self.postMessage({ id, error: String((error && error.message) || error) });
  }
};
