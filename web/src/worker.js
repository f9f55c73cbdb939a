// The worker around the core: the emscripten module (createSicxeCore) stands before this text in
// the same script. Calls are answered one at a time, in the order the page sent them; a call that
// returns JSON text is parsed here, so the page's thread only receives plain objects.
const ready = createSicxeCore();

self.onmessage = async (event) => {
  const { id, call, args } = event.data;
  try {
    const core = await ready;
    let result = core[call](...args);
    if (typeof result === 'string') result = JSON.parse(result);
    self.postMessage({ id, result });
  } catch (error) {
    self.postMessage({ id, error: String((error && error.message) || error) });
  }
};
