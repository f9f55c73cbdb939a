// The operation-table editor "OPCODE 작성", as the window's dialog: the 99 rows of a table file as
// a grid of cells, read from a .tab file the user opens (or the built-in table), written back as
// one in the file's own encoding, and a scratch copy kept aside ("임시 파일"). The page adds what a
// browser needs: rows inserted and deleted, the table handed to the passes without a download,
// and the cells kept in the browser's storage on every change, so a closed tab loses nothing.
import { callCore } from './core.js';
import { t } from './i18n.js';
import { download } from './document.js';
import { showMessage } from './dialog.js';

const STORE = 'sicxe.optable';
const TEMP_STORE = 'sicxe.optable.temp';
const USED_STORE = 'sicxe.optable.used'; // the table the passes use, when it came from here
const ROWS = 99;
const COLUMNS = ['OpTitleMnemonic', 'OpTitleOperands', 'OpTitleFormat', 'OpTitleOpcode', 'OpTitleEffect'];
const KEEP_AFTER_MS = 300;

const emptyRows = () => Array.from({ length: ROWS }, () => ['', '', '', '', '']);
const toBase64 = (bytes) => btoa(Array.from(bytes, (b) => String.fromCharCode(b)).join(''));
const fromBase64 = (text) => Uint8Array.from(atob(text || ''), (c) => c.charCodeAt(0));

function element(tag, className, attributes = {}) {
  const e = document.createElement(tag);
  if (className) e.className = className;
  for (const [name, value] of Object.entries(attributes)) e.setAttribute(name, value);
  return e;
}

export class OpTableEditor {
  /// onUse(grid): the passes now use the table whose main-page grid is given.
  constructor({ onUse }) {
    this.onUse = onUse;
    this.name = 'OPTABLE.tab';
    this.encoding = 'cp949';
    this.original = new Uint8Array(); // the bytes the cells were read from: unchanged records keep them
    this.rows = emptyRows();
    this.modified = false;
    this.timer = 0;
    this.last = Promise.resolve(); // the buttons' work, one after another
    this.build();
    window.addEventListener('pagehide', () => this.keep());
    window.addEventListener('beforeunload', (e) => {
      if (!this.modified) return;
      e.preventDefault();
      e.returnValue = t('LeaveUnsaved');
    });
  }

  build() {
    this.root = element('div', 'op-editor', { role: 'dialog', 'aria-modal': 'true' });
    this.root.dataset.label = 'OpEditorCaption';
    const caption = element('div', 'op-editor-caption');
    caption.dataset.text = 'OpEditorCaption';
    const tools = element('div', 'op-editor-tools', { role: 'toolbar' });
    tools.dataset.label = 'NameOpEditorTools';
    // each button's work waits for the one before: a scratch copy being written is there to read
    const button = (text, action, queued = true) => {
      const b = element('button', '', { type: 'button' });
      b.dataset.text = text;
      b.addEventListener('click', () => {
        if (!queued) return action();
        this.last = this.last.then(action).catch((error) => showMessage(String(error.message || error), t('ErrorMessageTitle')));
      });
      tools.append(b);
      return b;
    };
    this.fileInput = element('input', '', { type: 'file', accept: '.tab', hidden: '' });
    this.fileInput.dataset.label = 'NameOpTableFile';
    this.fileInput.addEventListener('change', async () => {
      const file = this.fileInput.files[0];
      this.fileInput.value = '';
      if (!file) return;
      const bytes = new Uint8Array(await file.arrayBuffer());
      this.last = this.last.then(() => this.read(file.name, bytes))
        .catch((error) => showMessage(String(error.message || error), t('ErrorMessageTitle')));
    });
    // the file chooser opens at once, as a click asks; what it reads waits its turn
    button('OpEditorOpen', () => this.fileInput.click(), false);
    button('OpEditorSave', () => this.save());
    button('OpEditorTempOpen', () => this.tempOpen());
    button('OpEditorTempSave', () => this.tempSave());
    button('ButtonBuiltinOpTable', async () => this.read('OPTABLE.tab', await callCore('builtinOpTableFile')));
    button('OpEditorAddRow', () => this.insertRow(), false);
    button('OpEditorDeleteRow', () => this.deleteRow(), false);
    button('OpEditorUse', () => this.use());
    this.closeButton = button('OpEditorClose', () => this.close(), false);
    this.grid = element('div', 'op-grid', { role: 'grid', 'aria-rowcount': String(ROWS + 1) });
    this.grid.dataset.label = 'NameOpTable';
    this.root.append(caption, tools, this.fileInput, this.grid);
    this.root.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') this.close();
      // up and down (Enter too) to the same column of the next row, as in the window's grid
      const cell = e.target.closest && e.target.closest('.op-grid input');
      const step = { ArrowUp: -1, ArrowDown: 1, Enter: 1 }[e.key];
      if (!cell || !step) return;
      const r = Number(cell.dataset.row) - 1 + step;
      if (r < 0 || r >= ROWS) return;
      e.preventDefault();
      this.cells[r][Number(cell.dataset.column)].focus();
    });
    this.grid.addEventListener('input', (e) => {
      const cell = e.target.closest('input');
      if (!cell) return;
      this.rows[Number(cell.dataset.row) - 1][Number(cell.dataset.column)] = cell.value;
      cell.closest('[role="row"]').removeAttribute('aria-invalid');
      this.changed();
    });
    this.grid.addEventListener('focusin', (e) => {
      const cell = e.target.closest('input');
      if (cell) this.current = Number(cell.dataset.row);
    });
  }

  /// The rows into the grid's cells (laid out once; a new table writes the cells' values).
  paint() {
    if (!this.cells) {
      const head = element('div', 'op-row op-head', { role: 'row', 'aria-rowindex': '1' });
      const corner = element('div', 'op-number', { role: 'columnheader' });
      head.append(corner, ...COLUMNS.map((name) => {
        const title = element('div', '', { role: 'columnheader' });
        title.dataset.text = name;
        title.textContent = t(name);
        return title;
      }));
      this.cells = [];
      this.rowElements = [];
      const rows = [];
      for (let r = 1; r <= ROWS; ++r) {
        const row = element('div', 'op-row', { role: 'row', 'aria-rowindex': String(r + 1) });
        const number = element('div', 'op-number', { role: 'rowheader' });
        number.textContent = String(r);
        row.append(number);
        const cells = COLUMNS.map((name, c) => {
          const holder = element('div', '', { role: 'gridcell' });
          const input = element('input', '', { type: 'text', spellcheck: 'false' });
          input.dataset.row = String(r);
          input.dataset.column = String(c);
          input.setAttribute('aria-label', `${t(name)} ${r}`);
          holder.append(input);
          row.append(holder);
          return input;
        });
        this.cells.push(cells);
        this.rowElements.push(row);
        rows.push(row);
      }
      this.grid.replaceChildren(head, ...rows);
    }
    this.rows.forEach((cells, r) => cells.forEach((text, c) => {
      this.cells[r][c].value = text;
    }));
    for (const row of this.rowElements) row.removeAttribute('aria-invalid');
  }

  /// The texts in the page's language (the dialog is in the page only while it is shown).
  relabel() {
    for (const el of this.root.querySelectorAll('[data-text]')) el.textContent = t(el.dataset.text);
    for (const el of [this.root, ...this.root.querySelectorAll('[data-label]')]) el.setAttribute('aria-label', t(el.dataset.label));
    if (!this.cells) return;
    this.cells.forEach((cells, r) => cells.forEach((input, c) => {
      input.setAttribute('aria-label', `${t(COLUMNS[c])} ${r + 1}`);
    }));
    for (const title of this.grid.querySelectorAll('[role="columnheader"][data-text]')) title.textContent = t(title.dataset.text);
  }

  /// Shown over the page, as the window shows its dialog; while closed it is not in the page, so
  /// the page's own grid is the one "OP 테이블" there.
  open() {
    this.back = document.activeElement;
    this.paint();
    this.relabel();
    document.body.append(this.root);
    this.cells[0][0].focus();
  }

  close() {
    this.root.remove();
    if (this.back && this.back.focus) this.back.focus();
  }

  /// A table file's bytes into the cells.
  async read(name, bytes) {
    const table = await callCore('readOpTableFile', bytes);
    this.name = name;
    this.encoding = table.encoding;
    this.original = bytes;
    this.rows = table.rows;
    this.modified = false;
    this.paint();
    this.keep();
    if (table.size !== 99 * 40) showMessage(`${t('OpTableWrongSize')}${name} (${table.size})`, t('ErrorMessageTitle'));
  }

  /// The problems of rows ([{row, text}]) told in one box, each with its row; the rows marked.
  showProblems(problems) {
    for (const row of this.rowElements) row.removeAttribute('aria-invalid');
    for (const p of problems) this.rowElements[p.row - 1].setAttribute('aria-invalid', 'true');
    const lines = problems.map((p) => `${t('OpEditorRow')}${p.row} : ${p.text}`);
    showMessage([t('OpEditorProblems'), ...lines].join('\n'), t('ErrorMessageTitle'));
  }

  /// Written as a .tab in the file's own encoding and offered as a download; then the passes use
  /// it, as the window's "파일 저장" reloads the main table from the file it wrote.
  async save() {
    const written = await callCore('writeOpTableFile', this.rows, this.encoding, this.original);
    if (!written.ok) {
      this.showProblems(written.problems);
      return;
    }
    download(this.name, written.bytes);
    this.original = written.bytes;
    this.modified = false;
    this.keep();
    await this.use();
  }

  /// The cells as the table the passes look operations up in; kept, so that a reload uses it again.
  async use() {
    const table = { rows: this.rows.map((row) => [...row]), encoding: this.encoding, original: this.original };
    const used = await callCore('useOpTable', table.rows, table.encoding, table.original);
    if (!used.ok) {
      this.showProblems(used.problems);
      return false;
    }
    try {
      localStorage.setItem(USED_STORE, JSON.stringify({ ...table, original: toBase64(table.original) }));
    } catch {
      // storage full or refused: the passes use the table until the page goes
    }
    this.onUse(used.optable);
    return true;
  }

  /// The main table was replaced from elsewhere (a .tab opened straight into it, the built-in one).
  notInUse() {
    localStorage.removeItem(USED_STORE);
  }

  /// The scratch copy, kept in the browser's storage as the window keeps OPTABLE.ta beside the table.
  async tempSave() {
    const written = await callCore('writeOpTableFile', this.rows, this.encoding, this.original);
    if (!written.ok) {
      this.showProblems(written.problems);
      return;
    }
    try {
      localStorage.setItem(TEMP_STORE, JSON.stringify({ bytes: toBase64(written.bytes) }));
    } catch (error) {
      showMessage(String(error.message || error), t('ErrorMessageTitle'));
    }
  }

  async tempOpen() {
    let kept = null;
    try {
      kept = JSON.parse(localStorage.getItem(TEMP_STORE) || 'null');
    } catch {
      kept = null;
    }
    if (!kept || typeof kept.bytes !== 'string') {
      showMessage(t('OpTableMissing'), t('ErrorMessageTitle'));
      return;
    }
    const name = this.name;
    await this.read(name, fromBase64(kept.bytes));
  }

  insertRow() {
    const at = Math.max(1, this.current || 1);
    if (this.rows[ROWS - 1].some((cell) => cell !== '')) {
      showMessage(t('OpEditorFull'), t('ErrorMessageTitle'));
      return;
    }
    this.rows.splice(at - 1, 0, ['', '', '', '', '']);
    this.rows.length = ROWS;
    this.paint();
    this.changed();
    this.cells[at - 1][0].focus();
  }

  deleteRow() {
    const at = Math.max(1, this.current || 1);
    this.rows.splice(at - 1, 1);
    this.rows.push(['', '', '', '', '']);
    this.paint();
    this.changed();
    this.cells[at - 1][0].focus();
  }

  changed() {
    this.modified = true;
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.keep(), KEEP_AFTER_MS);
  }

  keep() {
    clearTimeout(this.timer);
    try {
      localStorage.setItem(STORE, JSON.stringify({ name: this.name, encoding: this.encoding,
        original: toBase64(this.original), rows: this.rows, modified: this.modified }));
    } catch {
      // storage full or refused: the grid still holds the cells
    }
  }

  /// The cells an earlier visit left, and the table it gave the passes, in use again.
  async restore() {
    const read = (name) => {
      try {
        const kept = JSON.parse(localStorage.getItem(name) || 'null');
        return kept && Array.isArray(kept.rows) ? kept : null;
      } catch {
        return null;
      }
    };
    const rowsOf = (kept) => emptyRows().map((empty, r) =>
      (Array.isArray(kept.rows[r]) ? empty.map((_, c) => String(kept.rows[r][c] ?? '')) : empty));
    const encodingOf = (kept) => (kept.encoding === 'utf8' ? 'utf8' : 'cp949');
    const used = read(USED_STORE);
    if (used) {
      const table = await callCore('useOpTable', rowsOf(used), encodingOf(used), fromBase64(used.original));
      if (table.ok) this.onUse(table.optable);
    }
    const kept = read(STORE);
    if (!kept) return;
    this.name = kept.name || this.name;
    this.encoding = encodingOf(kept);
    this.original = fromBase64(kept.original);
    this.rows = rowsOf(kept);
    this.modified = Boolean(kept.modified);
  }
}
