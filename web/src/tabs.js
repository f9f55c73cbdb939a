// Page controls as the window has them: a row of tabs, one page in front. Each tab is named by a
// text of the window; the tab list is named too, so a screen reader and a test find the same
// pages as in the window.
export class Tabs {
  /// parent: where the control goes; label: the name of the tab list's accessible name;
  /// pages: [{id, text (a text's name, or a function giving the caption), content (an element)}].
  constructor(parent, label, pages) {
    this.pages = pages;
    this.list = document.createElement('div');
    this.list.className = 'tab-list';
    this.list.setAttribute('role', 'tablist');
    this.list.dataset.label = label;
    const panels = document.createElement('div');
    panels.className = 'tab-panels';
    for (const page of pages) {
      page.tab = document.createElement('button');
      page.tab.className = 'tab';
      page.tab.setAttribute('role', 'tab');
      page.tab.id = `tab-${page.id}`;
      if (typeof page.text === 'string') page.tab.dataset.text = page.text;
      else page.tab.textContent = page.text();
      page.panel = document.createElement('div');
      page.panel.className = 'tab-panel';
      page.panel.id = `page-${page.id}`;
      page.panel.setAttribute('role', 'tabpanel');
      page.panel.setAttribute('aria-labelledby', page.tab.id);
      page.tab.setAttribute('aria-controls', page.panel.id);
      page.panel.append(page.content);
      page.tab.addEventListener('click', () => this.show(page.id));
      page.tab.addEventListener('keydown', (e) => this.key(e, page));
      this.list.append(page.tab);
      panels.append(page.panel);
    }
    parent.append(this.list, panels);
    this.show(pages[0].id);
  }

  show(id) {
    for (const page of this.pages) {
      const front = page.id === id;
      page.tab.setAttribute('aria-selected', String(front));
      page.tab.tabIndex = front ? 0 : -1;
      page.panel.hidden = !front;
      if (front && page.onShow) page.onShow();
    }
    this.front = id;
  }

  key(e, page) {
    const at = this.pages.indexOf(page);
    const step = e.key === 'ArrowRight' ? 1 : e.key === 'ArrowLeft' ? -1 : 0;
    if (!step) return;
    const next = this.pages[(at + step + this.pages.length) % this.pages.length];
    this.show(next.id);
    next.tab.focus();
  }

  /// A caption that is not a fixed text (the source's file name).
  caption(id, text) {
    this.pages.find((p) => p.id === id).tab.textContent = text;
  }
}
