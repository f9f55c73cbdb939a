// The worker around the core: the emscripten module (createSicxeCore) stands before this text in
// the same script. Calls are answered one at a time, in the order the page sent them; a call that
// returns JSON text is parsed here, so the page's thread only receives plain objects. A pass
// returns its small products as JSON ("json") and its big texts and line tables beside it: the
// texts cross as plain strings and the tables' buffers are handed over, not copied.
const ready = createSicxeCore();

self.onmessage = async (event) => {
  const { id, call, args } = event.data;
  try {
    const core = await ready;
    let result = core[call](...args);
    if (typeof result === 'string') result = JSON.parse(result);
    const moved = [];
    if (result && typeof result.json === 'string') {
      const { json, ...rest } = result;
      result = Object.assign(JSON.parse(json), rest);
      for (const value of Object.values(rest)) if (ArrayBuffer.isView(value)) moved.push(value.buffer);
    }
    self.postMessage({ id, result }, moved);
  } catch (error) {
    self.postMessage({ id, error: String((error && error.message) || error) });
  }
};
