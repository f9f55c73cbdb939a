// The machine page: the object program of the last pass 2 loaded by the linking loader and run
// in the worker, in slices so that Stop and the page stay responsive; breakpoints by clicking a
// listing line; registers in hex and decimal; memory around PC or an address; device inputs typed
// or loaded from a file; device outputs shown and downloadable.
import { callCore } from './core.js';
import { createTextView } from './editor.js';
import { coreText, t } from './i18n.js';
import { download } from './document.js';

const SLICE = 200000;
const DEFAULT_LIMIT = 100000000;
const MEMORY_ROWS = 16;

function el(tag, attrs = {}, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs)) {
    if (k.startsWith('data-')) e.setAttribute(k, v);
    else e[k] = v;
  }
  e.append(...children);
  return e;
}

export class MachinePage {
  constructor() {
    this.loaded = false;
    this.loadedObject = null;
    this.object = '';
    this.running = false;
    this.stopAsked = false;
    this.breakpoints = new Set(); // listing lines, from 1
    this.addresses = [];
    this.lineOf = new Map();
    this.state = null;
    this.root = el('div', { className: 'machine' });
    this.build();
  }

  build() {
    const button = (name, action) => {
      const b = el('button', { type: 'button' });
      b.dataset.text = name;
      b.addEventListener('click', action);
      return b;
    };
    this.runButton = button('MachineRun', () => this.run());
    this.stepButton = button('MachineStep', () => this.step());
    this.stopButton = button('MachineStop', () => (this.stopAsked = true));
    this.resetButton = button('MachineReset', () => this.reset());
    this.stopButton.disabled = true;
    this.limit = el('input', { type: 'number', min: 1, value: DEFAULT_LIMIT, className: 'limit' });
    this.limit.dataset.label = 'NameStepLimit';
    const limitLabel = el('label', {}, el('span', { 'data-text': 'MachineStepLimit' }), ' ', this.limit);
    this.status = el('div', { className: 'machine-status' });
    this.status.setAttribute('role', 'status');
    const bar = el('div', { className: 'machine-bar' }, this.runButton, this.stepButton, this.stopButton,
      this.resetButton, limitLabel);

    const listingBox = el('div', { className: 'machine-listing' });
    this.listing = createTextView(listingBox, { label: 'NameMachineListing', onLineClick: (n) => this.toggle(n) });
    const hint = el('div', { className: 'hint', 'data-text': 'MachineBreakpointHint' });

    this.registers = el('table', { className: 'registers' });
    this.registers.dataset.label = 'NameRegisters';
    this.next = el('div', { className: 'next' });

    this.address = el('input', { type: 'text', size: 8, className: 'address', placeholder: 'PC' });
    this.address.dataset.label = 'NameMemoryAddress';
    this.address.addEventListener('change', () => this.showMemory());
    this.memory = el('pre', { className: 'memory', tabIndex: 0 });
    this.memory.setAttribute('role', 'region');
    this.memory.dataset.label = 'NameMemory';
    const memoryBar = el('label', {}, el('span', { 'data-text': 'MachineMemoryAt' }), ' ', this.address);

    this.deviceNumber = el('input', { type: 'text', size: 3, value: 'F1', className: 'device-number' });
    this.deviceNumber.dataset.label = 'NameDeviceNumber';
    this.deviceInput = el('textarea', { rows: 3, className: 'device-input' });
    this.deviceInput.dataset.label = 'NameDeviceInput';
    this.deviceFile = el('input', { type: 'file', hidden: true });
    this.deviceFile.addEventListener('change', () => this.loadDevice());
    const setInput = button('ButtonDeviceSet', () =>
      this.setDevice(this.deviceNumber.value, new TextEncoder().encode(this.deviceInput.value)));
    const loadInput = button('ButtonDeviceLoad', () => this.deviceFile.click());
    this.outputs = el('div', { className: 'device-outputs' });
    this.outputs.setAttribute('role', 'region');
    this.outputs.dataset.label = 'NameDeviceOutputs';
    const devices = el('div', { className: 'devices' }, this.deviceNumber, this.deviceInput, setInput, loadInput,
      this.deviceFile, this.outputs);
    devices.setAttribute('role', 'region');
    devices.dataset.label = 'NameDevices';

    const left = el('div', { className: 'machine-left' }, bar, this.status, listingBox, hint);
    const right = el('div', { className: 'machine-right' }, this.registers, this.next, memoryBar, this.memory, devices);
    this.root.append(left, right);
  }

  /// The products of a pass 2: the listing to set breakpoints on, with the address of each of its
  /// lines' object code (-1: none), and the object program to load.
  setProgram(listing, addresses, object) {
    this.object = object;
    this.listing.show(listing);
    this.addresses = addresses;
    this.lineOf = new Map();
    this.addresses.forEach((a, i) => a >= 0 && !this.lineOf.has(a) && this.lineOf.set(a, i + 1));
    this.breakpoints.clear();
    this.loaded = false;
    this.paintMarks();
  }

  /// The page came to the front: its listing is laid out now, with its marks.
  revealed() {
    this.listing.reveal();
    this.paintMarks();
  }

  async ensureLoaded() {
    if (this.loaded && this.loadedObject === this.object) return true;
    await this.reset();
    return this.loaded;
  }

  async reset() {
    if (this.running) return;
    const state = await callCore('machineLoad');
    this.loaded = state.loaded;
    this.loadedObject = this.object;
    this.breakpoints.clear();
    this.show(state, coreText(state.message));
  }

  async toggle(line) {
    const address = this.addresses[line - 1];
    if (address === undefined || address < 0) return;
    if (!(await this.ensureLoaded())) return;
    const on = !this.breakpoints.has(line);
    if (on) this.breakpoints.add(line);
    else this.breakpoints.delete(line);
    await callCore('setBreakpoint', address, on);
    this.paintMarks();
  }

  async step() {
    if (this.running || !(await this.ensureLoaded())) return;
    const state = await callCore('machineRun', 1);
    this.show(state, state.stop === 'slice' ? t('ExecutedCount') + state.executed : coreText(state.message));
  }

  async run() {
    if (this.running || !(await this.ensureLoaded())) return;
    const limit = Math.max(1, Number(this.limit.value) || DEFAULT_LIMIT);
    const start = this.state ? this.state.executed : 0;
    this.setRunning(true);
    let state = this.state;
    let message = '';
    for (;;) {
      if (this.stopAsked) {
        message = t('RunStopped');
        break;
      }
      const left = limit - (state.executed - start);
      state = await callCore('machineRun', Math.min(SLICE, left));
      if (state.stop !== 'slice') {
        message = coreText(state.message);
        break;
      }
      if (state.executed - start >= limit) {
        message = t('StepLimitReached') + limit;
        break;
      }
      this.status.textContent = t('MachineRunning') + state.executed;
    }
    this.setRunning(false);
    this.show(state, `${message}  (${t('ExecutedCount')}${state.executed - start})`);
  }

  setRunning(on) {
    this.running = on;
    this.stopAsked = false;
    this.runButton.disabled = on;
    this.stepButton.disabled = on;
    this.resetButton.disabled = on;
    this.stopButton.disabled = !on;
  }

  async setDevice(number, bytes) {
    const device = number.trim().toUpperCase().padStart(2, '0');
    if (!/^[0-9A-F]{2}$/.test(device)) return;
    await callCore('setDeviceInput', device, bytes);
    this.show(await callCore('machineState'), this.status.textContent);
  }

  async loadDevice() {
    const file = this.deviceFile.files[0];
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    this.deviceInput.value = new TextDecoder().decode(bytes);
    await this.setDevice(this.deviceNumber.value, bytes);
    this.deviceFile.value = '';
  }

  show(state, message) {
    this.state = state;
    this.status.textContent = message;
    this.registers.replaceChildren(
      el('tr', {}, el('th', {}, ''), el('th', { 'data-text': 'MachineHex' }, t('MachineHex')),
        el('th', { 'data-text': 'MachineDecimal' }, t('MachineDecimal'))),
      ...state.registers.map((r) => el('tr', {}, el('th', {}, r.name), el('td', {}, r.hex), el('td', {}, r.decimal))),
      el('tr', {}, el('th', {}, 'CC'), el('td', {}, state.cc), el('td', {}, '')));
    this.next.textContent = t('MachineNext') + state.next;
    this.showMemory();
    this.outputs.replaceChildren(...state.devices.map((d) => {
      const save = el('button', { type: 'button' }, t('ButtonDownload'));
      save.addEventListener('click', async () => download(`${d.device}.dev`, await callCore('deviceOutput', d.device)));
      return el('div', { className: 'device' }, el('strong', {}, d.device), ` ${t('DeviceReadSoFar')}${d.read}/${d.inputSize} `,
        `${t('DeviceWrittenSoFar')}`, el('code', { className: 'device-written' }, d.written), ' ', save);
    }));
    this.paintMarks();
  }

  async showMemory() {
    if (!this.state) return;
    const pc = parseInt(this.state.registers.find((r) => r.name === 'PC').hex, 16);
    const asked = parseInt(this.address.value, 16);
    const at = Number.isNaN(asked) ? pc : asked;
    const from = Math.max(0, (at & ~15) - 16 * 4);
    const hex = await callCore('machineMemory', from, MEMORY_ROWS * 16);
    const rows = [];
    for (let r = 0; r * 32 < hex.length; ++r) {
      const bytes = hex.slice(r * 32, r * 32 + 32).match(/../g).join(' ');
      rows.push(`${(from + r * 16).toString(16).toUpperCase().padStart(6, '0')}  ${bytes}`);
    }
    this.memory.textContent = rows.join('\n');
  }

  paintMarks() {
    const marks = new Map();
    for (const line of this.breakpoints) marks.set(line, '●');
    if (this.state && this.loaded) {
      const pc = parseInt(this.state.registers.find((r) => r.name === 'PC').hex, 16);
      const line = this.lineOf.get(pc);
      if (line) marks.set(line, (marks.get(line) || '') + '▶');
    }
    this.listing.setMarks(marks);
  }
}
