// The browser edition's page: the window's pages, grids and buttons, with the same names, over the
// core in a worker. This file lays the page out and ties the controls to the core; each part
// (editor, grids, tabs, document, machine) lives in a file of its own.
import examples from 'virtual:examples';
import { callCore, coreRuns, lastCall } from './core.js';
import { chooseLanguage, currentLanguage, setLanguage, t } from './i18n.js';
import { createEditableTextView, createSourceEditor, createTextView, goToLine, linkScrolling, setText,
  showErrors } from './editor.js';
import { Grid } from './grid.js';
import { Tabs } from './tabs.js';
import { SourceDocument, download } from './document.js';
import { MachinePage } from './machine.js';
import { MacroPages } from './macro.js';
import { OpTableEditor } from './opeditor.js';
import { setOperations } from './sicxe-mode.js';
import { showMessage } from './dialog.js';

const $ = (id) => document.getElementById(id);
const doc = new SourceDocument();
let editor;
let listingSources = []; // the source line of each listing line (0: none)

function div(className, ...children) {
  const d = document.createElement('div');
  d.className = className;
  d.append(...children);
  return d;
}

function titled(name, content) {
  const title = div('table-title');
  title.dataset.text = name;
  return div('titled', title, content);
}

// ---- the pages -------------------------------------------------------------------------------

const views = { macro: new MacroPages() };

function buildLeft() {
  const symbols = div('pane');
  views.symbols = new Grid(symbols, { label: 'NameSymbols' });
  const optable = div('pane');
  views.optable = new Grid(optable, { label: 'NameOpTable' });
  const literals = div('pane');
  views.literals = new Grid(literals, { label: 'NameLiterals' });
  const modifications = div('pane');
  views.modifications = new Grid(modifications, { label: 'NameModifications' });
  const blocks = div('pane');
  views.blocks = new Grid(blocks, { label: 'NameBlocks', titles: ['LayoutTitleSection', 'LayoutTitleBlock',
    'LayoutTitleNumber', 'TitleAddress', 'ModTitleLength'] });
  const sections = div('pane');
  views.sections = new Grid(sections, { label: 'NameSections', titles: ['LayoutTitleSection', 'ModTitleStart',
    'ModTitleLength', 'LayoutTitleDefined', 'LayoutTitleReferenced'] });
  const repaint = (...grids) => () => grids.forEach((g) => g.paint(true));
  views.left = new Tabs($('left'), 'NameLeftPages', [
    { id: 'symbols', text: 'PageSymbols', content: titled('TitleSymbols', symbols), onShow: repaint(views.symbols) },
    { id: 'optable', text: 'PageOpTable', content: titled('TitleOpTable', optable), onShow: repaint(views.optable) },
    { id: 'other', text: 'PageOther', content: div('split', titled('TitleLiterals', literals),
      titled('TitleModifications', modifications)), onShow: repaint(views.literals, views.modifications) },
    { id: 'layout', text: 'PageLayout', content: div('split', titled('TitleBlocks', blocks),
      titled('TitleSections', sections)), onShow: repaint(views.blocks, views.sections) },
    { id: 'macro', text: 'PageMacro', content: views.macro.tables, onShow: () => views.macro.repaint() },
  ]);
}

function buildCenter() {
  const source = div('code');
  const locationsBox = div('code locations');
  const intermediateBox = div('code');
  const lst = div('code', locationsBox, intermediateBox);
  const list = div('code');
  const obj = div('code');
  views.machine = new MachinePage();
  views.center = new Tabs($('center'), 'NameCodePages', [
    { id: 'source', text: () => doc.name, content: source },
    { id: 'expanded', text: 'PageExpanded', content: views.macro.expandedPane,
      onShow: () => views.macro.expanded?.reveal() },
    { id: 'lst', text: 'PageLst', content: lst, onShow: () => {
      views.locations?.reveal();
      views.intermediate?.reveal();
    } },
    { id: 'list', text: 'PageList', content: list, onShow: () => views.listing?.reveal() },
    { id: 'obj', text: 'PageObj', content: obj, onShow: () => views.object?.reveal() },
    { id: 'machine', text: 'PageMachine', content: views.machine.root, onShow: () => views.machine.revealed() },
  ]);
  editor = createSourceEditor(source, {
    label: 'NameSource',
    onChange: (view) => {
      const wasModified = doc.modified;
      doc.changed(() => view.state.doc.toString());
      if (!wasModified) showCaption();
    },
    onCaret: (line, column) => {
      $('caretLine').textContent = t('StatusLineNumber') + line;
      $('caretColumn').textContent = t('StatusColumnNumber') + column;
    },
  });
  // the location column and the intermediate text: the user may edit both before pass 2 reads them
  views.locations = createEditableTextView(locationsBox, { label: 'NameLocations' });
  views.intermediate = createEditableTextView(intermediateBox, { label: 'NameIntermediate' });
  linkScrolling(views.locations.view, views.intermediate.view);
  views.listing = createTextView(list, { label: 'NameListing' });
  views.macro.attach((line) => {
    views.center.show('source');
    goToLine(editor, line);
  });
  // a double click on a listing line leads to the source line it lists
  list.addEventListener('dblclick', (e) => {
    const pos = views.listing.view.posAtCoords({ x: e.clientX, y: e.clientY });
    const line = pos === null ? 0 : listingSources[views.listing.view.state.doc.lineAt(pos).number - 1];
    if (line > 0) {
      views.center.show('source');
      goToLine(editor, line);
    }
  });
  views.object = createTextView(obj, { label: 'NameObject' });
}

function buildBottom() {
  const errors = document.createElement('ul');
  errors.className = 'messages';
  errors.setAttribute('role', 'listbox');
  errors.dataset.label = 'NameErrors';
  errors.tabIndex = 0;
  views.errors = errors;
  errors.addEventListener('dblclick', (e) => followMessage(e.target.closest('li')));
  errors.addEventListener('keydown', (e) => {
    const items = [...errors.children];
    const at = items.indexOf(errors.querySelector('[aria-selected="true"]'));
    if (e.key === 'Enter') {
      // the editor takes the focus: the key must not go on to type a line break there
      e.preventDefault();
      followMessage(items[at]);
    }
    else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      e.preventDefault();
      selectMessage(items[Math.max(0, Math.min(items.length - 1, at + (e.key === 'ArrowDown' ? 1 : -1)))]);
    }
  });
  errors.addEventListener('click', (e) => selectMessage(e.target.closest('li')));
  const monitor = div('code');
  views.bottom = new Tabs($('bottom'), 'NameLogPages', [
    { id: 'debug', text: 'PageDebug', content: errors },
    { id: 'monitor', text: 'PageMonitor', content: monitor, onShow: () => views.monitor?.reveal() },
  ]);
  views.monitor = createTextView(monitor, { label: 'NameMonitor' });
  views.bottom.show('monitor');
}

function selectMessage(item) {
  if (!item) return;
  for (const other of views.errors.children) other.setAttribute('aria-selected', String(other === item));
  views.errors.setAttribute('aria-activedescendant', item.id);
  item.scrollIntoView({ block: 'nearest' });
}

/// A double click or Enter on an error line puts the caret on its source line.
function followMessage(item) {
  if (!item || !item.dataset.line) return;
  selectMessage(item);
  lastErrorShown = [...views.errors.children].indexOf(item);
  views.center.show('source');
  goToLine(editor, Number(item.dataset.line));
}

/// F8 and Shift+F8, as the window has them: the next (previous) error line from the one last
/// shown, however it was reached, round from the other end; before any, the first (the last).
let lastErrorShown = -1;
function stepError(step) {
  const items = [...views.errors.children];
  const count = items.length;
  const from = lastErrorShown >= 0 && lastErrorShown < count ? lastErrorShown : step > 0 ? -1 : count;
  for (let k = 1; k <= count; ++k) {
    const at = (((from + step * k) % count) + count) % count;
    if (!items[at].dataset.line) continue;
    views.bottom.show('debug');
    followMessage(items[at]);
    return;
  }
}

// ---- the passes ------------------------------------------------------------------------------

/// Shows a pass's products; false when the pass did not run (a character the code page lacks).
function showProducts(p) {
  if (p.unencodable) {
    showMessage(p.unencodable.text);
    showErrors(editor, [p.unencodable]);
    goToLine(editor, p.unencodable.line);
    return false;
  }
  for (const [title, text] of p.boxes) showMessage(text, title);
  views.symbols.set(p.symbols.titles, p.symbols.rows);
  views.literals.set(p.literals.titles, p.literals.rows);
  views.modifications.set(p.modifications.titles, p.modifications.rows);
  views.blocks.set(null, p.blocks);
  views.sections.set(null, p.sections);
  views.macro.show(p);
  views.locations.show(p.locations);
  views.intermediate.show(p.intermediate);
  views.listing.show(p.listing);
  views.object.show(p.object);
  const lineOf = new Map(p.errors.filter((e) => e.message >= 0).map((e) => [e.message, e.line]));
  const items = p.messages.map((text, i) => message(text, lineOf.get(i), i));
  for (const e of p.errors.filter((e) => e.message < 0)) items.push(message(e.text, e.line, items.length));
  views.errors.replaceChildren(...items);
  lastErrorShown = -1;  // the list holds this pass's errors now
  showErrors(editor, p.errors);
  if (p.errors.length) views.bottom.show('debug');
  listingSources = p.listingSources;
  if (p.pass === 2) views.machine.setProgram(p.listing, p.listingAddresses, p.object);
  if (p.pass === 0 && !p.errors.length) {
    // the macro step: its tables and the expansion to the front
    views.left.show('macro');
    views.center.show('expanded');
  }
  return true;
}

function message(text, line, i) {
  const item = document.createElement('li');
  item.setAttribute('role', 'option');
  item.setAttribute('aria-selected', 'false');
  item.id = `message-${i}`;
  item.textContent = text;
  if (line) item.dataset.line = String(line);
  return item;
}

// How long the last pass took: in the worker and back (of it the worker's own time, and the time
// handing the products over), and until its products and then its monitoring log were shown.
const timings = { core: 0, worker: 0, handing: 0, shown: 0 };

async function runPass(call, ...args) {
  const start = performance.now();
  const products = await callCore(call, ...args);
  timings.core = performance.now() - start;
  timings.worker = lastCall.worker;
  timings.handing = lastCall.handing;
  // the monitoring log (several lines a statement) follows the other products: the worker makes it
  // ready while the page shows them
  const monitor = callCore('monitor');
  if (!showProducts(products)) {
    await monitor;
    return;
  }
  views.monitor.show((await monitor).monitor);
  timings.shown = performance.now() - start;
  // how many passes the page has shown: a script that drives the page waits for it to grow
  document.body.dataset.passes = String(Number(document.body.dataset.passes || 0) + 1);
}

const macros = () => runPass('macros', new TextEncoder().encode(editor.state.doc.toString()));
const pass1 = () => runPass('pass1', new TextEncoder().encode(editor.state.doc.toString()));

/// Pass 2 reads the intermediate text and its locations as they stand: edited ones go to the
/// workspace first (the worker answers in order).
async function pass2() {
  const locations = views.locations.takeEdit();
  const intermediate = views.intermediate.takeEdit();
  if (locations !== null || intermediate !== null) {
    const encoder = new TextEncoder();
    await callCore('setIntermediate', encoder.encode(locations ?? views.locations.text()),
      encoder.encode(intermediate ?? views.intermediate.text()));
  }
  await runPass('pass2');
}

// ---- files -----------------------------------------------------------------------------------

function showCaption() {
  views.center.caption('source', (doc.modified ? '*' : '') + doc.name);
  document.title = `${doc.name} - ${t('PageTitle')}`;
}

async function openBytes(name, bytes) {
  const opened = await doc.open(name, bytes);
  if (!opened.ok) {
    showMessage(opened.problem + ' ' + name);
    return;
  }
  setText(editor, opened.text);
  doc.saved(opened.text, name);
  showCaption();
  showErrors(editor, []);
  views.center.show('source');
}

async function openFile(file) {
  await openBytes(file.name, new Uint8Array(await file.arrayBuffer()));
}

async function save(name = doc.name) {
  const text = editor.state.doc.toString();
  const encoded = await doc.encode(text);
  if (!encoded.ok) {
    showMessage(encoded.problem);
    return;
  }
  download(name, encoded.bytes);
  doc.saved(text, name);
  showCaption();
}

function newFile() {
  doc.reset(t('DefaultSourceName'));
  setText(editor, '');
  doc.saved('');
  showCaption();
}

/// The operation table the passes use, on its page and in the editor's highlighting.
function showOpTable(table) {
  views.optable.set(table.titles, table.rows);
  setOperations(table.rows.map((r) => r[0]));
}

async function loadOpTable(bytes) {
  showOpTable((await callCore('loadOpTable', bytes)).optable);
}

function wireFiles() {
  $('open').addEventListener('click', () => $('openFile').click());
  $('openFile').addEventListener('change', async () => {
    if ($('openFile').files[0]) await openFile($('openFile').files[0]);
    $('openFile').value = '';
  });
  $('save').addEventListener('click', () => save());
  $('saveAs').addEventListener('click', () => {
    const name = prompt(t('ButtonSaveAs'), doc.name);
    if (name) save(name);
  });
  $('newFile').addEventListener('click', newFile);
  $('opTable').addEventListener('click', () => $('opTableFile').click());
  $('opTableFile').addEventListener('change', async () => {
    const file = $('opTableFile').files[0];
    if (file) {
      await loadOpTable(new Uint8Array(await file.arrayBuffer()));
      views.opEditor.notInUse();
    }
    $('opTableFile').value = '';
  });
  $('builtinOpTable').addEventListener('click', async () => {
    await loadOpTable(new Uint8Array());
    views.opEditor.notInUse();
  });
  $('opEditor').addEventListener('click', () => views.opEditor.open());
  const select = $('examples');
  for (const example of examples) select.append(new Option(example.name, example.name));
  select.addEventListener('change', async () => {
    const example = examples.find((e) => e.name === select.value);
    select.selectedIndex = 0;
    if (example) await openBytes(example.name, Uint8Array.from(atob(example.base64), (c) => c.charCodeAt(0)));
  });
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', async (e) => {
    e.preventDefault();
    const file = e.dataTransfer.files[0];
    if (file) await openFile(file);
  });
  window.addEventListener('beforeunload', (e) => {
    if (!doc.modified) return;
    e.preventDefault();
    e.returnValue = t('LeaveUnsaved');
  });
  // F8 wherever the focus is, the editor included
  window.addEventListener('keydown', (e) => {
    if (e.key !== 'F8' || e.ctrlKey || e.altKey) return;
    e.preventDefault();
    e.stopPropagation();
    stepError(e.shiftKey ? -1 : 1);
  }, { capture: true });
  window.addEventListener('keydown', (e) => {
    if ((e.ctrlKey && e.key.toLowerCase() === 'o') || (e.altKey && e.key.toLowerCase() === 's')) {
      e.preventDefault();
      if (e.key.toLowerCase() === 'o') $('openFile').click();
      else save();
    }
  });
}

// ---- language --------------------------------------------------------------------------------

function applyLanguage(lang, remember) {
  setLanguage(lang, remember);
  // the core's messages and titles too, from the next call on (the worker answers in order)
  callCore('setLanguage', lang);
  $('language').value = lang;
  for (const grid of [views.symbols, views.optable, views.literals, views.modifications, views.blocks, views.sections,
    ...views.macro.grids])
    grid.relabel();
  views.opEditor.relabel();
  const head = editor.state.selection.main.head;
  const line = editor.state.doc.lineAt(head);
  $('caretLine').textContent = t('StatusLineNumber') + line.number;
  $('caretColumn').textContent = t('StatusColumnNumber') + (head - line.from + 1);
  showCaption();
}

// ---- start -----------------------------------------------------------------------------------

async function start() {
  buildLeft();
  buildCenter();
  buildBottom();
  views.opEditor = new OpTableEditor({ onUse: showOpTable });
  wireFiles();
  $('macros').addEventListener('click', macros);
  $('pass1').addEventListener('click', pass1);
  $('pass2').addEventListener('click', pass2);
  $('language').addEventListener('change', () => applyLanguage($('language').value, true));
  applyLanguage(chooseLanguage(), false);
  const kept = doc.restore();
  if (kept !== null) {
    const modified = doc.modified;
    setText(editor, kept);
    doc.modified = modified;
  }
  showCaption();
  document.body.dataset.rendered = 'yes';
  performance.mark('sicxe-rendered');
  if (!coreRuns()) {
    // the passes, opening and saving would each fail on their own: say why once, at the start
    showMessage(t('BrowserTooOld'));
    return;
  }
  try {
    await loadOpTable(new Uint8Array());
    // the table an earlier visit edited and used, in use again
    await views.opEditor.restore();
    document.body.dataset.ready = 'yes';
    performance.mark('sicxe-ready');
  } catch (error) {
    showMessage(t('WorkerFailed') + error.message);
  }
}

start();

/// For scripts that drive the page (the browser tests, a teacher's checker): the whole text of a
/// code box by its accessible name, in the page's language ("리스트", "Listing" ...). The boxes
/// lay out only the lines in view, so their text is not all in the page's elements.
window.sicxe = {
  language: currentLanguage,
  timings,
  text(name) {
    const boxes = { NameSource: { text: () => editor.state.doc.toString() }, NameListing: views.listing,
      NameObject: views.object, NameIntermediate: views.intermediate, NameLocations: views.locations,
      NameMonitor: views.monitor,
      NameMachineListing: views.machine.listing, NameExpanded: views.macro.expanded };
    const found = Object.keys(boxes).find((key) => t(key) === name);
    return found ? boxes[found].text() : null;
  },
};
