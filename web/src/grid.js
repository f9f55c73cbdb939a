// A grid of text cells as the window's grids show the core's tables: a title row and the rows
// below, read-only, a click selecting a whole row. Only the rows in view are laid out, so a
// table of 100 000 symbols shows at once.
import { coreText, t } from './i18n.js';

const ROW_HEIGHT = 20;

export class Grid {
  /// label: the name of the grid's accessible name; titles: names of column titles the page owns,
  /// or null when the core hands the titles with the rows.
  constructor(parent, { label, titles = null }) {
    this.titleNames = titles;
    this.titles = [];
    this.rows = [];
    this.selected = -1;
    this.root = document.createElement('div');
    this.root.className = 'grid';
    this.root.setAttribute('role', 'grid');
    this.root.setAttribute('aria-readonly', 'true');
    this.root.dataset.label = label;
    this.root.tabIndex = 0;
    this.head = document.createElement('div');
    this.head.className = 'grid-head';
    this.head.setAttribute('role', 'row');
    this.head.setAttribute('aria-rowindex', '1');
    this.body = document.createElement('div');
    this.body.className = 'grid-body';
    this.space = document.createElement('div');
    this.space.className = 'grid-space';
    this.body.append(this.space);
    this.root.append(this.head, this.body);
    parent.append(this.root);
    this.body.addEventListener('scroll', () => this.paint());
    this.root.addEventListener('keydown', (e) => this.key(e));
    new ResizeObserver(() => this.paint()).observe(this.body);
  }

  /// titles: the core's column titles; rows: arrays of cells.
  set(titles, rows) {
    this.titles = titles || [];
    this.rows = rows;
    this.selected = -1;
    this.root.setAttribute('aria-rowcount', String(rows.length + 1));
    this.relabel();
    this.space.style.height = `${rows.length * ROW_HEIGHT}px`;
    this.paint(true);
  }

  /// The titles again, in the page's language.
  relabel() {
    const titles = this.titleNames ? this.titleNames.map(t) : this.titles.map(coreText);
    this.head.replaceChildren(...titles.map((title) => cell(title, 'columnheader')));
    this.root.style.setProperty('--columns', String(Math.max(titles.length, 1)));
  }

  paint(force = false) {
    const first = Math.floor(this.body.scrollTop / ROW_HEIGHT);
    const count = Math.ceil((this.body.clientHeight || 400) / ROW_HEIGHT) + 1;
    if (!force && first === this.first && count === this.count) return;
    this.first = first;
    this.count = count;
    const shown = [];
    for (let r = first; r < Math.min(this.rows.length, first + count); ++r) {
      const row = document.createElement('div');
      row.className = 'grid-row' + (r === this.selected ? ' selected' : '');
      row.setAttribute('role', 'row');
      row.setAttribute('aria-rowindex', String(r + 2));
      row.setAttribute('aria-selected', String(r === this.selected));
      row.style.top = `${r * ROW_HEIGHT}px`;
      row.append(...this.rows[r].map((text) => cell(text, 'gridcell')));
      row.addEventListener('mousedown', () => this.select(r));
      shown.push(row);
    }
    this.space.replaceChildren(...shown);
  }

  select(r) {
    this.selected = Math.max(0, Math.min(this.rows.length - 1, r));
    const top = this.selected * ROW_HEIGHT;
    if (top < this.body.scrollTop) this.body.scrollTop = top;
    else if (top + ROW_HEIGHT > this.body.scrollTop + this.body.clientHeight)
      this.body.scrollTop = top + ROW_HEIGHT - this.body.clientHeight;
    this.paint(true);
  }

  key(e) {
    const steps = { ArrowDown: 1, ArrowUp: -1, PageDown: 10, PageUp: -10 };
    if (!(e.key in steps) || !this.rows.length) return;
    e.preventDefault();
    this.select(this.selected + steps[e.key]);
  }
}

function cell(text, role) {
  const c = document.createElement('div');
  c.setAttribute('role', role);
  c.className = 'grid-cell';
  c.textContent = text;
  return c;
}
