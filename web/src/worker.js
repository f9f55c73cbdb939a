// The worker around the core: the emscripten module (createSicxeCore) stands before this text in
// the same script. Calls are answered one at a time, in the order the page sent them; a call that
// returns JSON text is parsed here, so the page's thread only receives plain objects. A pass
// returns its small products as JSON ("json") and its big texts and line tables beside it: the
// texts cross as plain strings and the tables' buffers are handed over, not copied; a product the
// pass left as it was comes as null and is taken from what the worker kept.
const ready = createSicxeCore();

// The big products of the last pass, by name: the core sends a product again only when it changed.
const kept = {};

self.onmessage = async (event) => {
  const { id, call, args } = event.data;
  try {
    const core = await ready;
    let result = core[call](...args);
    if (typeof result === 'string') result = JSON.parse(result);
    const moved = [];
    if (result && typeof result.json === 'string') {
      const { json, ...rest } = result;
      result = JSON.parse(json);
      for (const [key, value] of Object.entries(rest)) {
        // null: the same as last handed over; the tables of names come as a JSON text
        if (value === null) result[key] = kept[key];
        else result[key] = kept[key] = key === 'tables' ? JSON.parse(value) : value;
        if (ArrayBuffer.isView(value)) moved.push(value.buffer);
      }
      Object.assign(result, result.tables);
      delete result.tables;
    }
    self.postMessage({ id, result }, moved);
  } catch (error) {
    self.postMessage({ id, error: String((error && error.message) || error) });
  }
};
