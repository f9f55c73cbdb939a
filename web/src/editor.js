// The source editor (CodeMirror 6): line numbers, error marks beside the lines the passes
// reported, find (Ctrl+F), tab stops eight cells apart and a Tab key that types a tab, SIC/XE
// highlighting; and the read-only views of the passes' texts.
import { EditorState, StateEffect, StateField, RangeSet, Text } from '@codemirror/state';
import { EditorView, keymap, lineNumbers, gutter, GutterMarker, Decoration, drawSelection,
  highlightActiveLine } from '@codemirror/view';
import { defaultKeymap, history, historyKeymap, insertTab } from '@codemirror/commands';
import { search, searchKeymap, highlightSelectionMatches } from '@codemirror/search';
import { syntaxHighlighting, HighlightStyle } from '@codemirror/language';
import { tags } from '@lezer/highlight';
import { sicxe } from './sicxe-mode.js';

const style = HighlightStyle.define([
  { tag: tags.labelName, color: '#7a3e00', fontWeight: 'bold' },
  { tag: tags.keyword, color: '#0000c0' },
  { tag: tags.meta, color: '#8000a0', fontWeight: 'bold' },
  { tag: tags.operator, color: '#c00000', fontWeight: 'bold' },
  { tag: tags.string, color: '#007000' },
  { tag: tags.number, color: '#006080' },
  { tag: tags.comment, color: '#808080', fontStyle: 'italic' },
  { tag: tags.invalid, color: '#c00000', textDecoration: 'underline wavy' },
]);

class ErrorMarker extends GutterMarker {
  constructor(text) {
    super();
    this.text = text;
  }
  toDOM() {
    const mark = document.createElement('span');
    mark.className = 'error-mark';
    mark.textContent = '●';
    mark.title = this.text;
    return mark;
  }
}

/// The error lines of the last pass: [{line, text}], lines from 1.
const setErrors = StateEffect.define();
const errorLine = Decoration.line({ class: 'cm-error-line' });

const errorField = StateField.define({
  create: () => ({ marks: RangeSet.empty, lines: Decoration.none }),
  update(value, tr) {
    let { marks, lines } = value;
    if (tr.docChanged) {
      marks = marks.map(tr.changes);
      lines = lines.map(tr.changes);
    }
    for (const effect of tr.effects) {
      if (!effect.is(setErrors)) continue;
      const doc = tr.state.doc;
      const byLine = new Map();
      for (const e of effect.value) {
        if (e.line < 1 || e.line > doc.lines) continue;
        byLine.set(e.line, (byLine.has(e.line) ? byLine.get(e.line) + '\n' : '') + e.text);
      }
      const sorted = [...byLine.keys()].sort((a, b) => a - b);
      marks = RangeSet.of(sorted.map((l) => new ErrorMarker(byLine.get(l)).range(doc.line(l).from)));
      lines = Decoration.set(sorted.map((l) => errorLine.range(doc.line(l).from)));
    }
    return { marks, lines };
  },
  provide: (field) => EditorView.decorations.from(field, (v) => v.lines),
});

const errorGutter = gutter({
  class: 'cm-error-gutter',
  markers: (view) => view.state.field(errorField).marks,
});

/// The source editor in parent, its accessible name the text named label; onChange(view) after every change of the text, onCaret(line,
/// column) after every move of the caret.
export function createSourceEditor(parent, { label, onChange, onCaret }) {
  const view = new EditorView({
    parent,
    state: EditorState.create({
      doc: '',
      extensions: [
        lineNumbers(),
        errorGutter,
        errorField,
        history(),
        drawSelection(),
        highlightActiveLine(),
        highlightSelectionMatches(),
        search({ top: true }),
        EditorState.tabSize.of(8),
        sicxe,
        syntaxHighlighting(style),
        keymap.of([{ key: 'Tab', run: insertTab }, ...searchKeymap, ...historyKeymap, ...defaultKeymap]),
        EditorView.contentAttributes.of({ 'data-label': label }),
        EditorView.updateListener.of((update) => {
          if (update.docChanged) onChange(update.view);
          if (update.docChanged || update.selectionSet) {
            const head = update.state.selection.main.head;
            const line = update.state.doc.lineAt(head);
            onCaret(line.number, head - line.from + 1);
          }
        }),
      ],
    }),
  });
  return view;
}

export function showErrors(view, errors) {
  view.dispatch({ effects: setErrors.of(errors) });
}

/// Puts the caret on a line (from 1), selects it, shows it and gives the editor the focus.
export function goToLine(view, number) {
  const doc = view.state.doc;
  if (number < 1 || number > doc.lines) return false;
  const line = doc.line(number);
  view.dispatch({ selection: { anchor: line.from, head: line.to }, effects: EditorView.scrollIntoView(line.from, { y: 'center' }) });
  view.focus();
  return true;
}

export function setText(view, text) {
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text } });
}

class TextMarker extends GutterMarker {
  constructor(text) {
    super();
    this.text = text;
  }
  eq(other) {
    return other.text === this.text;
  }
  toDOM() {
    return document.createTextNode(this.text);
  }
}

/// Marks beside lines of a read-only view (breakpoints, the next instruction): Map line -> text.
const setMarks = StateEffect.define();
const marksField = StateField.define({
  create: () => RangeSet.empty,
  update(marks, tr) {
    for (const effect of tr.effects) {
      if (!effect.is(setMarks)) continue;
      const doc = tr.state.doc;
      const sorted = [...effect.value.keys()].filter((l) => l >= 1 && l <= doc.lines).sort((a, b) => a - b);
      marks = RangeSet.of(sorted.map((l) => new TextMarker(effect.value.get(l)).range(doc.line(l).from)));
    }
    return marks;
  },
});

/// A text the passes wrote as the editor's document. Their lines are joined by LF alone, which a
/// plain split finds in a third less time than the editor's own search for any line break (a
/// monitoring log of seven million characters); a text with a CR is left to the editor.
function asDoc(text) {
  return text.includes('\r') ? text : Text.of(text.split('\n'));
}

/// A read-only view of a text the passes wrote. gutterText(n) names line n in the strip at the
/// left (the location column beside the intermediate text), or line numbers when none is given.
// A view on a page behind another cannot measure itself, and CodeMirror then lays out far more
// than it shows (seconds for 100 000 lines): a text shown there waits until its page comes to the
// front. show() keeps the text (laid out at once when the view is visible), reveal() lays it out
// once the page is in front, text() gives the whole text, laid out or not.
function lazyText(view, extensions) {
  let pending = null;
  const reveal = () => {
    if (pending === null) return;
    view.setState(EditorState.create({ doc: asDoc(pending), extensions }));
    pending = null;
  };
  return {
    show(text) {
      pending = text;
      if (view.dom.offsetParent !== null) reveal();
    },
    reveal,
    text: () => pending ?? view.state.doc.toString(),
  };
}

export function createTextView(parent, { label, gutterText, onLineClick }) {
  const numbers = lineNumbers({
    formatNumber: (n) => (gutterText ? gutterText(n) ?? '' : String(n)),
    domEventHandlers: onLineClick
      ? { mousedown: (view, block) => (onLineClick(view.state.doc.lineAt(block.from).number), true) }
      : {},
  });
  const extensions = [
    onLineClick ? [marksField, gutter({ class: 'cm-mark-gutter', markers: (v) => v.state.field(marksField) })] : [],
    numbers,
    EditorState.readOnly.of(true),
    EditorState.tabSize.of(8),
    drawSelection(),
    search({ top: true }),
    keymap.of([...searchKeymap, ...defaultKeymap]),
    EditorView.contentAttributes.of({ 'data-label': label, 'aria-readonly': 'true' }),
    onLineClick
      ? EditorView.domEventHandlers({
          click: (event, view) => {
            const pos = view.posAtCoords({ x: event.clientX, y: event.clientY });
            if (pos !== null) onLineClick(view.state.doc.lineAt(pos).number);
          },
        })
      : [],
  ];
  const view = new EditorView({ parent, state: EditorState.create({ doc: '', extensions }) });
  const lazy = lazyText(view, extensions);
  return {
    view,
    show: lazy.show,
    reveal: lazy.reveal,
    text: lazy.text,
    setMarks(marks) {
      view.dispatch({ effects: setMarks.of(marks) });
    },
  };
}

/// A text the passes wrote that the user may edit before the next pass reads it (the intermediate
/// text and its location column): shown as createTextView shows a text, but editable, with undo.
/// takeEdit() gives the text when the user changed it since it was last shown or taken, else null.
export function createEditableTextView(parent, { label, numbers = false }) {
  let edited = false;
  const extensions = [
    numbers ? lineNumbers() : [],
    history(),
    EditorState.tabSize.of(8),
    drawSelection(),
    highlightActiveLine(),
    search({ top: true }),
    keymap.of([{ key: 'Tab', run: insertTab }, ...searchKeymap, ...historyKeymap, ...defaultKeymap]),
    EditorView.contentAttributes.of({ 'data-label': label }),
    EditorView.updateListener.of((update) => {
      if (update.docChanged) edited = true;
    }),
  ];
  const view = new EditorView({ parent, state: EditorState.create({ doc: '', extensions }) });
  const lazy = lazyText(view, extensions);
  return {
    view,
    show(text) {
      lazy.show(text);
      edited = false;
    },
    reveal: lazy.reveal,
    text: lazy.text,
    takeEdit() {
      if (!edited) return null;
      edited = false;
      return view.state.doc.toString();
    },
  };
}

/// Two views scrolled as one, line beside line (the location column beside the intermediate text).
export function linkScrolling(a, b) {
  let busy = false;
  const follow = (from, to) => () => {
    if (busy) return;
    busy = true;
    to.scrollDOM.scrollTop = from.scrollDOM.scrollTop;
    busy = false;
  };
  a.scrollDOM.addEventListener('scroll', follow(a, b));
  b.scrollDOM.addEventListener('scroll', follow(b, a));
}
