// The macro processor's share of the page, as in the window: NAMTAB, DEFTAB and ARGTAB on a table
// page, and the expanded source on a code page, whose lines lead to the source lines behind them.
import { Grid } from './grid.js';
import { createTextView } from './editor.js';

function pane(...children) {
  const d = document.createElement('div');
  d.className = 'pane';
  d.append(...children);
  return d;
}

function titled(name, content) {
  const title = document.createElement('div');
  title.className = 'table-title';
  title.dataset.text = name;
  const d = document.createElement('div');
  d.className = 'titled';
  d.append(title, content);
  return d;
}

export class MacroPages {
  constructor() {
    const names = pane();
    const definitions = pane();
    const args = pane();
    this.names = new Grid(names, { label: 'NameNamtab',
      titles: ['MacroTitleName', 'MacroTitleFirst', 'MacroTitleLast'] });
    // DEFTAB's rows are numbered as NAMTAB names them.
    this.definitions = new Grid(definitions, { label: 'NameDeftab',
      titles: ['MacroTitleIndex', 'MacroTitleDefinition'] });
    this.args = new Grid(args, { label: 'NameArgtab',
      titles: ['MacroTitleIndex', 'MacroTitleParameter', 'MacroTitleArgument'] });
    this.tables = document.createElement('div');
    this.tables.className = 'split';
    this.tables.append(titled('TitleNamtab', names), titled('TitleDeftab', definitions), titled('TitleArgtab', args));
    this.expandedPane = document.createElement('div');
    this.expandedPane.className = 'code';
    this.sources = [];
  }

  get grids() {
    return [this.names, this.definitions, this.args];
  }

  /// The expanded source's view, once its page is in place; follow(line) shows a source line.
  attach(follow) {
    this.expanded = createTextView(this.expandedPane, { label: 'NameExpanded' });
    this.expandedPane.addEventListener('dblclick', (e) => {
      const view = this.expanded.view;
      const pos = view.posAtCoords({ x: e.clientX, y: e.clientY });
      const line = pos === null ? 0 : this.sources[view.state.doc.lineAt(pos).number - 1];
      if (line > 0) follow(line);
    });
  }

  repaint() {
    for (const grid of this.grids) grid.paint(true);
  }

  /// The bridge's products of the macro step or of a pass.
  show(p) {
    this.names.set(null, p.namtab.rows);
    this.definitions.set(null, p.deftab.rows.map((row, i) => [String(i + 1), ...row]));
    this.args.set(null, p.argtab.rows);
    this.sources = p.expandedSources;
    this.expanded.show(p.expanded);
  }
}
